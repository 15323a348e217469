#include "TambornInfoButton.h"

#include "Launcher.h"

#include <EditorServices.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

TambornInfoButton::TambornInfoButton (juce::ValueTree node, EditorServices& ownerEditor, const juce::String& formStyle)
    : TambornWidgetBase (&ownerEditor),
      widgetData (node)
{
    widgetData.addListener (this);
    applyCommonProperties (*this, node);
    setColours (node);
    setButtonText (TambornWidgetBase::text.replace ("\\n", "\n"));
    target = WidgetTree::getString (node, PropertyIds::file);

    const auto documentPath = owner->getProcessor().documentFile.getFullPathName();
    resolveImageFiles (*this, node, documentPath, "buttonon");
    resolveImageFiles (*this, node, documentPath, "buttonoff");
    addListener (this);

    if (formStyle != "legacy"
        && WidgetTree::getString (node, PropertyIds::style) == "flat"
        && WidgetTree::getString (node, PropertyIds::imgbuttonon).isEmpty()
        && WidgetTree::getString (node, PropertyIds::imgbuttonoff).isEmpty()
        && WidgetTree::getString (node, PropertyIds::imgbuttonover).isEmpty())
        setLookAndFeel (&flatLookAndFeel);
}

TambornInfoButton::~TambornInfoButton()
{
    widgetData.removeListener (this);
    setLookAndFeel (nullptr);
}

void TambornInfoButton::setColours (juce::ValueTree node)
{
    const auto colourOf = [&node] (const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (node, property));
    };

    setColour (juce::TextButton::textColourOffId, colourOf (PropertyIds::fontColour));
    setColour (juce::TextButton::buttonColourId, colourOf (PropertyIds::colour));
    setColour (juce::TextButton::textColourOnId, colourOf (PropertyIds::onFontColour));
    setColour (juce::TextButton::buttonOnColourId, colourOf (PropertyIds::onColour));
}

void TambornInfoButton::buttonClicked (juce::Button*)
{
    // Relative to the document itself, never to a temporary copy of it.
    const auto resolved = owner->getProcessor().documentFile.getParentDirectory().getChildFile (target);

    // The opener is given the path or address as one argument; nothing else is accepted.
    if (target.isNotEmpty() && resolved.existsAsFile())
        Launcher::openFile (resolved);
    else if (Launcher::isWebAddress (target))
        Launcher::openWebAddress (target);
}

void TambornInfoButton::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property)
{
    setColours (node);
    onCommonPropertyChanged (*this, node, property);
    setButtonText (TambornWidgetBase::text.replace ("\\n", "\n"));
}
