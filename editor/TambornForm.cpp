#include "TambornForm.h"

#include <EditorServices.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

TambornForm::TambornForm (EditorServices& ownerEditor)
    : TambornWidgetBase (&ownerEditor),
      editor (ownerEditor)
{
    setOpaque (false);
    // Listeners move with the handle, so this holds for the node the editor assigns later.
    widgetTree.addListener (this);
}

TambornForm::~TambornForm()
{
    widgetTree.removeListener (this);
}

void TambornForm::setWidgetTree (juce::ValueTree node)
{
    widgetTree = node;

    // What is in force now, so that a later change back to the document's own values
    // (openGL 0 after a form that starts with 1) is not taken for no change.
    lastLatency = editor.getProcessor().latencySetting;
    lastOpenGL = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::openGL)) == 1 ? 1 : 0;
}

void TambornForm::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

bool TambornForm::isInterestedInFileDrag (const juce::StringArray&) { return true; }
bool TambornForm::isInterestedInTextDrag (const juce::String&) { return true; }

void TambornForm::writeDropPosition (int x, int y)
{
    editor.writeControlChannel (ReservedChannels::MOUSE_X, static_cast<float> (x));
    editor.writeControlChannel (ReservedChannels::MOUSE_Y, static_cast<float> (y));
}

void TambornForm::filesDropped (const juce::StringArray& files, int x, int y)
{
    writeDropPosition (x, y);
    editor.writeStringChannel (ReservedChannels::LAST_FILE_DROPPED, files[0]);
}

void TambornForm::textDropped (const juce::String& droppedText, int x, int y)
{
    writeDropPosition (x, y);
    editor.writeStringChannel (ReservedChannels::LAST_TEXT_DROPPED, droppedText);
}

void TambornForm::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property)
{
    auto& processor = editor.getProcessor();
    const auto latency = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::latency));

    if (property == PropertyIds::latency && latency != lastLatency)
    {
        processor.latencySetting = latency;
        processor.reportLatency();
        lastLatency = latency;
    }

    const auto openGL = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::openGL));
    if (openGL != lastOpenGL)
    {
        if (openGL == 1)
            editor.attachOpenGLContext();
        else
            editor.detachOpenGLContext();

        lastOpenGL = openGL;
    }
}
