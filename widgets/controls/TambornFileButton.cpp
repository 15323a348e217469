/*
 * Turns clicks on a push button into file choices or preset actions, picked by a mode string that
 * the constructor reads from the widget's node. Choosers and alerts return before the user has
 * answered, so the path is written, or the named preset stored or removed, in their callbacks. One
 * session member holds whichever dialog is open, and starting another replaces it. Changes to the
 * node arrive on a separate path that restyles the button and, in the chooser modes, sends the
 * node's file to the channel again.
 */
#include "TambornFileButton.h"

#include "ButtonColours.h"

#include <EditorServices.h>
#include <LookFont.h>
#include <TambornPluginProcessor.h>
#include <Utilities.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    // In these three modes the node's file is the button's value, so it is sent at construction
    // and on node changes. The preset modes must stay out of this list, or their channel would
    // receive a path.
    bool isChooserMode (const juce::String& mode)
    {
        return mode == "file" || mode == "save" || mode == "directory";
    }

    // The result is the number the alert's callback receives. This file uses 1 for the accepting
    // button and 0 for the refusing one.
    Dialogs::Button returnButton (const juce::String& text, int result)
    {
        return { text, result, juce::KeyPress (juce::KeyPress::returnKey) };
    }

    Dialogs::Button escapeButton (const juce::String& text, int result)
    {
        return { text, result, juce::KeyPress (juce::KeyPress::escapeKey) };
    }
}

TambornFileButton::TambornFileButton (juce::ValueTree node, EditorServices& ownerEditor)
    : TambornWidgetBase (&ownerEditor),
      widgetData (node)
{
    widgetData.addListener (this);
    applyCommonProperties (*this, node);
    setColours (node);

    if (const auto tip = WidgetTree::getString (node, PropertyIds::popupText); tip.isNotEmpty())
        setTooltip (tip);

    // The node spells a line break as a backslash followed by the letter n, which has to become a
    // real line break before it is shown.
    setButtonText (TambornWidgetBase::textValue.replace ("\\n", "\n"));
    // JUCE choosers expect patterns separated by semicolons, so "*.wav *.aif" becomes
    // "*.wav;*.aif".
    filePatterns = WidgetTree::getString (node, PropertyIds::fileType).replace (" ", ";");

    const auto documentPath = document().getFullPathName();
    resolveImageFiles (*this, node, documentPath, "buttonon");
    resolveImageFiles (*this, node, documentPath, "buttonoff");
    addListener (this);

    mode = WidgetTree::getString (node, PropertyIds::mode);
    // Gives the channel its starting path, so it does not have to wait for a first click.
    if (isChooserMode (mode))
        sendFileToChannel (node);

    const auto fontStyle = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::fontStyle));
    // A legacy form only gets the font style and keeps its inherited look. Elsewhere the flat look
    // is used only if no on, off or over image is named.
    if (owner->formStyle() == "legacy")
    {
        LookFont::setStyle (owner->widgetFont(), fontStyle);
    }
    else if (WidgetTree::getString (node, PropertyIds::style) == "flat"
             && WidgetTree::getString (node, PropertyIds::imgbuttonon).isEmpty()
             && WidgetTree::getString (node, PropertyIds::imgbuttonoff).isEmpty()
             && WidgetTree::getString (node, PropertyIds::imgbuttonover).isEmpty())
    {
        LookFont::setStyle (owner->widgetFont(), fontStyle);
        LookFont::attach (*this, owner->widgetFont());
        setLookAndFeel (&lookAndFeels->flat);
    }
}

TambornFileButton::~TambornFileButton()
{
    // JUCE does not own a look-and-feel set this way, so it is detached before the lookAndFeels
    // member goes.
    setLookAndFeel (nullptr);
    widgetData.removeListener (this);
    // Dialog callbacks capture this, so an open dialog is ended while the button's members still
    // exist.
    session.reset();
}

juce::File TambornFileButton::document()
{
    // Names are taken beside the document itself, never beside a temporary copy of it.
    return owner->getProcessor().documentFile;
}

// The outline and corner values go into the component's property set, not into fields. Changing
// that set does not redraw a JUCE component, hence the explicit repaint.
void TambornFileButton::setColours (juce::ValueTree node)
{
    applyButtonColours (*this, node);
    getProperties().set ("outlinecolour", WidgetTree::getString (node, PropertyIds::outlineColour));
    getProperties().set ("outlinethickness", WidgetTree::getNumber (node, PropertyIds::outlineThickness));
    getProperties().set ("corners", WidgetTree::getNumber (node, PropertyIds::corners));
    repaint();
}

// Apart from the common handler, nothing here looks at which property changed, so even a new
// colour sends the file again in a chooser mode.
void TambornFileButton::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property)
{
    setColours (node);
    onCommonPropertyChanged (*this, node, property);
    setButtonText (TambornWidgetBase::textValue.replace ("\\n", "\n"));
    if (isChooserMode (mode))
        sendFileToChannel (node);
    setTooltip (popupTextForValue (node));
}

juce::String TambornFileButton::toForwardSlashes (const juce::String& path)
{
    return path.replace ("\\", "/");
}

void TambornFileButton::sendFileToChannel (juce::ValueTree node)
{
    const auto fileText = WidgetTree::getString (node, PropertyIds::file);
    // getChildFile keeps an absolute path as it is. For /songs/synth.csd, "kick.wav" is sent as
    // /songs/kick.wav if that file exists, otherwise as the plain text "kick.wav". An empty
    // property sends an empty string.
    const auto resolved = document().getParentDirectory().getChildFile (fileText);
    const auto path = fileText.isNotEmpty() && resolved.existsAsFile() ? resolved.getFullPathName() : fileText;
    owner->writeStringChannel (channel, toForwardSlashes (path));
}

juce::File TambornFileButton::presetFileFor (const juce::String& fileType, const juce::File& document)
{
    // The three general patterns take the document's own name. Other text is used as a file name,
    // so "bank.snaps" with /songs/synth.csd gives /songs/bank.snaps.
    const auto presetFile = fileType == "*.snaps" || fileType == ".snaps" || fileType == "*"
                                ? document.withFileExtension (".snaps")
                                : document.getParentDirectory().getChildFile (fileType);

    if (presetFile.existsAsFile())
        return presetFile;

    // The fallback lies in a folder named after the document, so equally named preset files of two
    // differently named documents stay apart.
    const auto fallback = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("TambornAudio")
                              .getChildFile (document.getFileNameWithoutExtension())
                              .getChildFile (presetFile.getFileName());
    // When neither file exists the path beside the document is returned, so callers must expect a
    // file that is not there yet.
    return fallback.existsAsFile() ? fallback : presetFile;
}

// Guards both removing and overwriting. With protectedItems 2 and the items Init, Bass and Lead,
// the first two are refused and Lead is allowed.
bool TambornFileButton::isPresetRemovable (const juce::String& name)
{
    for (auto child : owner->getProcessor().widgetTree)
    {
        const auto type = WidgetTree::getString (child, PropertyIds::type);
        if ((type != "combobox" && type != "listbox") || ! WidgetTree::getString (child, PropertyIds::fileType).contains ("snaps"))
            continue;

        const auto protectedCount = static_cast<int> (WidgetTree::getNumber (child, PropertyIds::protectedItems));
        const auto items = WidgetTree::getProperty (child, PropertyIds::text);
        const auto* list = items.getArray();
        const auto count = list != nullptr ? list->size() : 0;

        // This also guards the loop below: a text property that is no array counts as 0 items, so
        // the loop can only be reached with nothing to protect and the null list is not touched.
        if (count < protectedCount)
            return false;

        for (int i = 0; i < protectedCount; ++i)
            if (list->getReference (i).toString() == name)
                return false;
    }

    return true;
}

juce::File TambornFileButton::startLocation()
{
    const auto currentDir = expandDirectoryMacros (WidgetTree::getString (widgetData, PropertyIds::currentDir));
    const auto folder = document().getParentDirectory();
    auto start = folder;

    // A folder that does not exist opens the chooser in the document's folder.
    if (currentDir.isNotEmpty() && folder.getChildFile (currentDir).exists())
        start = folder.getChildFile (currentDir);

    // The last opened folder beats currentDir unless ignoreLastOpenedDir is set. It is empty until
    // a folder is recorded, and again after a cancelled save or folder choice.
    if (WidgetTree::getNumber (widgetData, PropertyIds::ignoreLastOpenedDir) == 0.0f && owner->lastOpenedFolder().isNotEmpty())
        start = juce::File (owner->lastOpenedFolder());

    return start;
}

void TambornFileButton::buttonClicked (juce::Button*)
{
    // Worked out for every mode but used only by the preset ones.
    const auto presetFile = presetFileFor (WidgetTree::getString (widgetData, PropertyIds::fileType), document());

    if (mode == "file")
    {
        choose ("Choose File", juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, false, false);
    }
    else if (mode == "save")
    {
        choose ("Choose File", juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles, true, false);
    }
    else if (mode == "directory")
    {
        choose ("Open Directory", juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories, false, true);
    }
    else if (mode == "snapshot" || mode == "preset")
    {
        // No name is passed here, unlike in the named modes. The last argument tells storing
        // (false) from removing (true). The lists are refreshed after the store so that they can
        // pick up its result.
        owner->storePreset ({}, presetFile.getFullPathName(), false);
        owner->refreshListWidgets();
    }
    else if (mode == "remove preset")
    {
        askRemovePreset (presetFile);
    }
    else if (mode == "named preset" || mode == "named snapshot")
    {
        // The host hears of the change once a name was given.
        askPresetName (presetFile);
        return;
    }

    notifyHost();
}

void TambornFileButton::notifyHost()
{
    owner->getProcessor().updateHostDisplay();
}

// The save and directory values travel with the callback because chooserResult treats an empty
// answer differently for them.
void TambornFileButton::choose (const juce::String& title, int flags, bool save, bool directory)
{
    session = Dialogs::choose ({ title, startLocation(), filePatterns, flags },
                               [this, save, directory] (const juce::File& chosen) { chooserResult (chosen, save, directory); });
}

void TambornFileButton::chooserResult (const juce::File& chosen, bool save, bool directory)
{
    const auto path = chosen.getFullPathName();
    // An empty path means nothing was chosen. Opening a file then leaves everything as it was,
    // while the save and folder modes go on and clear the channel, the node's file and the
    // remembered folder.
    if (path.isEmpty() && ! save && ! directory)
        return;

    owner->writeStringChannel (channel, toForwardSlashes (path));
    WidgetTree::setString (widgetData, PropertyIds::file, toForwardSlashes (path));
    // The parent is remembered even for a folder choice: picking /loops/drums makes the next
    // chooser start in /loops.
    owner->setLastOpenedFolder (path.isEmpty() ? juce::String() : chosen.getParentDirectory().getFullPathName());

    if (save)
        owner->refreshListWidgets();
}

void TambornFileButton::askRemovePreset (const juce::File& presetFile)
{
    const auto activeName = owner->getActivePresetName();

    if (! isPresetRemovable (activeName))
    {
        owner->getProcessor().reportPresetProblem ("Preset \"" + activeName + "\" not removed: it is a protected factory preset");
        Dialogs::Alert alert;
        alert.title = "Preset";
        alert.message = "This preset cannot be removed";
        alert.buttons.add (returnButton ("Ok", 1));
        // This runs from the click and not from a dialog's answer, so the session can be replaced
        // directly.
        session = Dialogs::showAlert (alert, {});
        return;
    }

    Dialogs::Alert alert;
    alert.title = "Preset";
    alert.message = "Are you sure you wish to remove this preset?";
    alert.width = 200;
    alert.height = 100;
    alert.buttons.add (returnButton ("Yes", 1));
    alert.buttons.add (escapeButton ("No", 0));
    // The name and file are copied into the callback: the file reference ends with the click, and
    // the preset removed must be the one active when the question was asked, even if another
    // becomes active meanwhile.
    session = Dialogs::showAlert (alert, [this, activeName, presetFile] (int result, const juce::String&)
    {
        if (result != 1)
            return;

        owner->storePreset (activeName, presetFile.getFullPathName(), true);
        owner->refreshListWidgets();
    });
}

void TambornFileButton::askPresetName (const juce::File& presetFile)
{
    Dialogs::Alert alert;
    alert.title = "Preset";
    alert.message = "(will overwrite previous preset of same name)";
    alert.width = 200;
    alert.height = 100;
    alert.fieldName = "text";
    alert.fieldText = "enter preset name";
    alert.buttons.add (returnButton ("OK", 1));
    alert.buttons.add (escapeButton ("Cancel", 0));

    session = Dialogs::showAlert (alert, [this, presetFile] (int result, const juce::String& fieldText)
    {
        // Cancel is turned into an empty name, so it ends in the same way as an empty field.
        const auto name = result == 1 ? fieldText : juce::String();
        if (name.isEmpty())
            return;

        // Storing under an existing name overwrites it, so a protected name is refused here just
        // as it is for removal.
        if (isPresetRemovable (name))
        {
            owner->setActivePresetName (name);
            owner->writeStringChannel (channel, name);
            owner->storePreset (name, presetFile.getFullPathName(), false);
            owner->refreshListWidgets();
            notifyHost();
            return;
        }

        owner->getProcessor().reportPresetProblem ("Preset \"" + name + "\" not stored: it is a protected factory preset");
        Dialogs::Alert refusal;
        refusal.title = "Preset";
        refusal.message = "You can not remove this preset";
        refusal.buttons.add (returnButton ("OK", 1));
        // Replacing the session from inside its own answer would delete the running callback.
        juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<TambornFileButton> (this), refusal]
        {
            // The button may be deleted between posting this call and running it, in which case
            // the pointer is null and no alert is shown.
            if (safeThis != nullptr)
                safeThis->session = Dialogs::showAlert (refusal, {});
        });
        notifyHost();
    });
}
