/*
 * Opens a local file or a web address when clicked. The target is read from the node once, at
 * construction, and later node changes only restyle the button and update its text. The button
 * listens to its own clicks and to the node, so the destructor detaches it from the node.
 */
#include "TambornInfoButton.h"

#include "ButtonColours.h"

#include "Launcher.h"

#include <EditorServices.h>
#include <LookFont.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

TambornInfoButton::TambornInfoButton (juce::ValueTree node, EditorServices& ownerEditor, const juce::String& formStyle)
    : TambornWidgetBase (&ownerEditor),
      widgetData (node)
{
    widgetData.addListener (this);
    applyCommonProperties (*this, node);
    applyButtonColours (*this, node);
    setButtonText (TambornWidgetBase::textValue.replace ("\\n", "\n"));
    target = WidgetTree::getString (node, PropertyIds::file);

    const auto documentPath = owner->getProcessor().documentFile.getFullPathName();
    resolveImageFiles (*this, node, documentPath, "buttonon");
    resolveImageFiles (*this, node, documentPath, "buttonoff");
    addListener (this);

    // The flat look would compete with button images, so it is used only when none of the three is
    // named.
    if (formStyle != "legacy"
        && WidgetTree::getString (node, PropertyIds::style) == "flat"
        && WidgetTree::getString (node, PropertyIds::imgbuttonon).isEmpty()
        && WidgetTree::getString (node, PropertyIds::imgbuttonoff).isEmpty()
        && WidgetTree::getString (node, PropertyIds::imgbuttonover).isEmpty())
    {
        // This button draws in the framework's default font, not the document's.
        LookFont::attach (*this, juce::Font());
        setLookAndFeel (&lookAndFeels->flat);
    }
}

TambornInfoButton::~TambornInfoButton()
{
    widgetData.removeListener (this);
    // Detached before the lookAndFeels member goes, since JUCE keeps only a pointer to it.
    setLookAndFeel (nullptr);
}

// A file wins over an address: with /songs/synth.csd, "manual.pdf" opens /songs/manual.pdf if it
// exists. A target that is neither an existing file nor a web address does nothing.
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
    applyButtonColours (*this, node);
    onCommonPropertyChanged (*this, node, property);
    setButtonText (TambornWidgetBase::textValue.replace ("\\n", "\n"));
}
