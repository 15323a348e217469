/*
 * Offers a menu of preset actions and preset files, and stores, loads or deletes the files through
 * the editor that owns the widget. A click builds the menu and fills the list of paths, and the
 * chosen id comes back later and is matched against that same list. A preset can also be loaded by
 * setting the node's value to a file path, and a new name arrives through the node from the name
 * window. Because loading writes the value itself, the loadingPreset flag keeps that write from
 * starting another load. Results go to the orchestra as a state number and a path on the widget's
 * channel.
 */
#include "TambornPresetButton.h"

#include "TambornButton.h"

#include <EditorServices.h>
#include <Launcher.h>
#include <LookFont.h>
#include <TambornPluginProcessor.h>
#include <Utilities.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    /** The text after the last separator, up to the last dot when that stands at least two
        characters after the separator. */
    juce::String stemOf (const juce::String& path)
    {
        const auto name = path.fromLastOccurrenceOf ("/", false, false);
        // "Bass.v2.snaps" gives "Bass.v2", while ".snaps" keeps its whole name because its only
        // dot is at index 0.
        const auto dot = name.lastIndexOfChar ('.');
        return dot >= 1 ? name.substring (0, dot) : name;
    }

    juce::Array<juce::File> sortedChildren (const juce::File& folder, int kind, bool recursive, const juce::String& pattern)
    {
        auto children = folder.findChildFiles (kind, recursive, pattern);
        // The order in which a folder lists its files depends on the platform, so they are sorted
        // by full path, ignoring case, to keep the menu the same everywhere.
        std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
        });
        return children;
    }
}

TambornPresetButton::TambornPresetButton (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      node (widgetNode)
{
    node.addListener (this);
    applyCommonProperties (*this, node);
    setColours (node);

    tooltipText = WidgetTree::getString (node, PropertyIds::popupText);
    if (tooltipText.isNotEmpty())
        setTooltip (tooltipText);

    // A value that is the path of an existing file shows as the bare file name, and any other
    // value shows as it stands. Only an empty value falls back to the widget's text.
    const auto value = WidgetTree::getString (node, PropertyIds::value);
    if (value.isNotEmpty())
        setButtonText (juce::File::isAbsolutePath (value) && juce::File (value).existsAsFile()
                           ? juce::File (value).getFileNameWithoutExtension() : value);
    else
        setButtonText (TambornWidgetBase::textValue.replace ("\\n", "\n"));

    showNameAsText = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::presetNameAsText)) == 1;

    for (const auto* kind : { "buttonon", "buttonoff" })
        resolveImageFiles (*this, node, csdFile, kind);
    // The button listens to its own clicks, which is how buttonClicked opens the menu.
    addListener (this);

    auto& properties = getProperties();
    properties.set ("outlinecolour", WidgetTree::getString (node, PropertyIds::outlineColour));
    properties.set ("outlinethickness", WidgetTree::getNumber (node, PropertyIds::outlineThickness));
    properties.set ("corners", WidgetTree::getNumber (node, PropertyIds::corners));

    LookFont::setStyle (editor.widgetFont(), static_cast<int> (WidgetTree::getNumber (node, PropertyIds::fontStyle)));
    if (editor.formStyle() != "legacy" && WidgetTree::getString (node, PropertyIds::style) == "flat" && TambornButton::hasNoImages (node))
    {
        LookFont::attach (*this, editor.widgetFont());
        setLookAndFeel (&lookAndFeels->flat);
    }

    // Any number but 0 leaves the actions out of the menu; the preset files stay.
    readOnly = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::readOnly));
    // Both folders are read once, here, so a later change of these properties has no effect on the
    // menu.
    userFolder = readFolder (PropertyIds::userFolder);
    factoryFolder = readFolder (PropertyIds::factoryFolder);
}

TambornPresetButton::~TambornPresetButton()
{
    node.removeListener (this);
    removeListener (this);
    // The looks are members and are destroyed before the TextButton base, so the button lets go of
    // them first.
    setLookAndFeel (nullptr);
    // The name window is a child of the form, not of this button; deleting it also takes it off
    // the form.
    nameWindow.reset();
}

// Reads a list of up to three items: folder, file pattern and sub-menu flag. A missing or blank
// pattern keeps the default, and only a third item of 1 asks for a sub-menu.
TambornPresetButton::PresetFolder TambornPresetButton::readFolder (const juce::Identifier& property) const
{
    PresetFolder presets;
    const auto items = WidgetTree::getProperty (node, property);
    const auto* list = items.getArray();

    // Without the property there is no folder at all, never one named "undefined".
    if (list == nullptr || list->isEmpty() || (*list)[0].toString().trim().isEmpty())
        return presets;

    // A relative folder counts from the folder of the csd file. An absolute one is taken as it is,
    // since getChildFile returns an absolute path unchanged.
    presets.folder = juce::File (csdFile).getParentDirectory().getChildFile (expandDirectoryMacros ((*list)[0].toString()));
    if (list->size() > 1 && (*list)[1].toString().trim().isNotEmpty())
        presets.pattern = (*list)[1].toString().trim();
    presets.asSubMenu = list->size() > 2 && (*list)[2].toString().trim().getIntValue() == 1;
    return presets;
}

void TambornPresetButton::setColours (juce::ValueTree widgetNode)
{
    TambornButton::applyColours (*this, widgetNode, false);
}

//==============================================================================
void TambornPresetButton::buttonClicked (juce::Button*)
{
    // The menu is shown without waiting, so it is shared with the callback and lives until the
    // answer has come.
    auto menu = std::make_shared<juce::PopupMenu>();
    buildPresetMenu (*menu);

    const auto colour = [this] (const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (node, property));
    };
    // The colours are read at each click, so changes in the node show the next time the menu
    // opens.
    menuLook.setColour (juce::PopupMenu::backgroundColourId, colour (PropertyIds::backgroundColour));
    menuLook.setColour (juce::PopupMenu::textColourId, colour (PropertyIds::textColour));
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, colour (PropertyIds::highlightedTextColour));
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, colour (PropertyIds::highlightedItemColour));
    menu->setLookAndFeel (&menuLook);

    menu->showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                         [safe = juce::Component::SafePointer<TambornPresetButton> (this), menu] (int result)
                         {
                             // The widget may be deleted while the menu is open, and then the
                             // answer is dropped. Closing the menu without a choice gives 0, which
                             // no branch of handleMenuResult takes.
                             if (safe != nullptr)
                                 safe->handleMenuResult (result);
                         });
}

void TambornPresetButton::buildPresetMenu (juce::PopupMenu& menu)
{
    // The list is built anew with each menu, so files added or deleted on disk are noticed. The
    // ids are valid only with the list of the same build.
    presetPaths.clear();

    if (readOnly == 0)
    {
        // The browser kind of menu saves over the current file or through a file dialog; the other
        // kind asks for a name and can remove presets.
        if (static_cast<int> (WidgetTree::getNumber (node, PropertyIds::presetBrowser)) == 1)
        {
            menu.addItem (saveId, "Save");
            if (static_cast<int> (WidgetTree::getNumber (node, PropertyIds::saveAs)) == 1)
                menu.addItem (saveAsId, "Save As");
            menu.addItem (presetFolderId, "Preset Folder");
        }
        else
        {
            menu.addItem (saveNewId, "Save");
            menu.addItem (removeId, "Remove");
        }
    }

    menu.addSeparator();

    // One counter runs through both folders: with three user files at 10000 to 10002, the first
    // factory file gets 10003, which is index 3 in presetPaths.
    int nextId = presetIdBase;
    for (const auto* presets : { &userFolder, &factoryFolder })
    {
        if (! presets->isDefined())
            continue;

        // JUCE skips a separator that comes first or follows another one, so an empty section
        // leaves no double line.
        menu.addSeparator();
        addFolderItems (menu, *presets, nextId);
    }
}

void TambornPresetButton::addFolderItems (juce::PopupMenu& menu, const PresetFolder& presets, int& nextId)
{
    juce::PopupMenu kindMenu;
    // Files go straight into the main menu or are first gathered in a menu of their own, and the
    // code below need not know which.
    auto& target = presets.asSubMenu ? kindMenu : menu;

    const auto addFiles = [this, &nextId, &presets] (juce::PopupMenu& into, const juce::File& folder)
    {
        for (const auto& file : sortedChildren (folder, juce::File::findFiles, false, presets.pattern))
        {
            // The id and the path must be added together and in this order: handleMenuResult finds
            // the path by subtracting presetIdBase from the id, so adding one without the other
            // would load the wrong file.
            into.addItem (nextId++, stemOf (file.getFullPathName()));
            presetPaths.add (file.getFullPathName());
        }
    };

    addFiles (target, presets.folder);

    // The search goes down through all levels, but each folder found becomes a sub-menu directly
    // under the target, so nested folders appear side by side.
    for (const auto& subFolder : sortedChildren (presets.folder, juce::File::findDirectories, true, "*"))
    {
        juce::PopupMenu folderMenu;
        addFiles (folderMenu, subFolder);
        // Folders with no matching file are left out.
        if (folderMenu.getNumItems() > 0)
            target.addSubMenu (stemOf (subFolder.getFullPathName()), folderMenu);
    }

    // Added last because addSubMenu takes a copy: items put into kindMenu afterwards would not
    // show.
    if (presets.asSubMenu)
        menu.addSubMenu (stemOf (presets.folder.getFullPathName()), kindMenu);
}

//==============================================================================
void TambornPresetButton::writeState (int action)
{
    // The whole part is the action and the fraction is random, from 0 to just below 1, so doing
    // the same action twice still changes the channel, for instance from 4.37 to 4.81. Without a
    // running Csound nothing is written.
    if (auto& processor = owner->getProcessor(); processor.csound != nullptr)
        processor.csound->SetChannel (ReservedChannels::PRESET_STATE.toRawUTF8(),
                                      action + static_cast<double> (juce::Random::getSystemRandom().nextFloat()));
}

void TambornPresetButton::writePathToChannel (const juce::File& file)
{
    // An empty file is sent as an empty string, which says that no preset is chosen.
    owner->writeStringChannel (channel, file == juce::File() ? juce::String() : file.getFullPathName());
}

void TambornPresetButton::reportToConsole (const juce::String& message)
{
    owner->getProcessor().reportPresetProblem (message);
}

void TambornPresetButton::showPresetFile (const juce::File& file)
{
    // Setting the value calls valueTreePropertyChanged at once, and the flag stops it from loading
    // the file. The setter restores the former state at the end, so it can also be used inside
    // another guarded step.
    const juce::ScopedValueSetter<bool> guard (loadingPreset, true);
    WidgetTree::setString (node, PropertyIds::value, file == juce::File() ? juce::String() : file.getFullPathName());
    writePathToChannel (file);
}

void TambornPresetButton::loadPresetFile (const juce::File& file)
{
    {
        // Loading may set this button's own value from the preset, and the flag keeps that from
        // starting a second load inside the first.
        const juce::ScopedValueSetter<bool> guard (loadingPreset, true);
        writePathToChannel (file);
        owner->loadPreset (stemOf (file.getFullPathName()), file.getFullPathName());
    }

    // The preset may hold this button's own entry, which named another file or none: the
    // value and the channel name the file just loaded, so the refresh finds nothing to load.
    showPresetFile (file);
}

bool TambornPresetButton::isFactoryPreset (const juce::File& file) const
{
    const auto inside = [&file] (const PresetFolder& presets)
    {
        return presets.isDefined() && (file.isAChildOf (presets.folder) || file == presets.folder);
    };

    // The factory folder is asked first, so a file that lies in both folders, as when one contains
    // the other, counts as a factory preset. A file in neither does too.
    return inside (factoryFolder) || ! inside (userFolder);
}

bool TambornPresetButton::storeInto (const juce::File& file, const juce::String& presetName)
{
    // Checked beforehand so that the message can name the missing folder and not just a failed
    // write.
    if (! file.getParentDirectory().isDirectory())
    {
        reportToConsole ("Preset \"" + presetName + "\" not saved: the folder " + file.getParentDirectory().getFullPathName() + " does not exist");
        return false;
    }

    owner->storePreset (presetName, file.getFullPathName(), false);

    // The store call gives no result that is used here, so the file is read back, and only a file
    // that now holds the name counts as saved. Callers report the new state only after this
    // returns true.
    const auto stored = owner->getProcessor().presetFiles.read (file);

    if (stored == nullptr || ! stored->contains (presetName.toStdString()))
    {
        reportToConsole ("Preset \"" + presetName + "\" not saved: " + file.getFullPathName() + " could not be written");
        return false;
    }

    return true;
}

void TambornPresetButton::saveAs()
{
    Dialogs::Chooser request;
    request.title = "Save as";
    request.start = userFolder.folder;
    request.patterns = userFolder.pattern;
    request.flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                  | juce::FileBrowserComponent::warnAboutOverwriting;

    // The dialog answers later, so its session is kept in a member and the callback holds a
    // pointer that turns null if the button is deleted meanwhile.
    chooser = Dialogs::choose (request, [safe = juce::Component::SafePointer<TambornPresetButton> (this)] (const juce::File& chosen)
    {
        // An empty file means that the dialog was cancelled.
        if (safe == nullptr || chosen == juce::File())
            return;

        // The preset is named after the file's stem, because loadPresetFile looks for it under
        // that name.
        if (! safe->storeInto (chosen, stemOf (chosen.getFullPathName())))
            return;

        // Reached only after a confirmed store, so a failed save changes neither the state nor the
        // path.
        safe->writeState (saveAsId);
        safe->showPresetFile (chosen);
    });
}

void TambornPresetButton::handleMenuResult (int menuId)
{
    if (menuId == saveId)
    {
        // With no preset chosen yet, or its file gone from disk, there is nothing to save over, so
        // the user is asked for a file. saveAs then reports its own state and path.
        if (! currentPresetFile.existsAsFile())
        {
            saveAs();
            return;
        }

        if (storeInto (currentPresetFile, stemOf (currentPresetFile.getFullPathName())))
        {
            writePathToChannel (currentPresetFile);
            writeState (saveId);
        }
    }
    else if (menuId == saveAsId)
    {
        saveAs();
    }
    else if (menuId == presetFolderId)
    {
        // The state is written only when the folder exists and could be opened.
        if (userFolder.folder.isDirectory() && Launcher::openFolder (userFolder.folder))
            writeState (presetFolderId);
    }
    else if (menuId >= presetIdBase && menuId - presetIdBase < presetPaths.size())
    {
        writeState (4);
        const juce::File preset (presetPaths[menuId - presetIdBase]);
        loadPresetFile (preset);
        currentPresetFile = preset;
        if (showNameAsText)
            setButtonText (stemOf (preset.getFullPathName()));
    }
    else if (menuId == saveNewId)
    {
        showPresetNameWindow();
    }
    else if (menuId == removeId)
    {
        // Refused before any state is written, so the orchestra hears nothing of a removal that
        // did not take place.
        if (currentPresetFile != juce::File() && isFactoryPreset (currentPresetFile))
        {
            reportToConsole ("Preset \"" + stemOf (currentPresetFile.getFullPathName()) + "\" not removed: "
                             + currentPresetFile.getFullPathName() + " is a factory preset");
            return;
        }

        writeState (6);
        // The path is looked up in the list of the last menu. If it is not there the index is -1,
        // and removing that from a StringArray does nothing.
        const auto found = presetPaths.indexOf (currentPresetFile.getFullPathName());
        if (currentPresetFile != juce::File())
            currentPresetFile.deleteFile();
        presetPaths.remove (found);

        // The last path still listed is loaded next: after C is removed from A, B, C it is B. An
        // empty list gives an empty file, which clears the value and the channel.
        const auto last = presetPaths.isEmpty() ? juce::File() : juce::File (presetPaths[presetPaths.size() - 1]);
        loadPresetFile (last);
        currentPresetFile = last;
    }
}

void TambornPresetButton::showPresetNameWindow()
{
    // Made at the first use and kept, so it takes the picture text held at that moment and later
    // openings only show it again.
    if (nameWindow == nullptr)
    {
        nameWindow = std::make_unique<TambornPopupWindow> (node, pictureText, true);
        auto& form = owner->formComponent();
        // The window is 300 wide and centred: on a form 800 wide it starts at x 250.
        nameWindow->setBounds (form.getWidth() / 2 - 150, 100, 300, 150);
        form.addChildComponent (*nameWindow);
    }

    nameWindow->setVisible (true);
    nameWindow->toFront (true);
    nameWindow->setAlwaysOnTop (true);
}

void TambornPresetButton::saveNewPreset (const juce::String& name)
{
    // Must come first, since the target path below is built from the user folder.
    if (! userFolder.isDefined())
    {
        reportToConsole ("Preset \"" + name + "\" not saved: the preset button names no user folder");
        return;
    }

    // The name comes from the name window or the orchestra: it may only name a file of the
    // user folder itself.
    const auto base = userFolder.folder.getChildFile (name);
    // The extension comes from the pattern: "*.snaps" gives "snaps", and a pattern without a dot
    // is itself the extension.
    const auto extension = userFolder.pattern.contains (".") ? userFolder.pattern.fromFirstOccurrenceOf (".", false, false)
                                                             : userFolder.pattern;
    // Replaces what follows the last dot in the name, so "Bass.v2" becomes "Bass.snaps". The
    // preset is stored as "Bass", the stem of that file, which is the name a later load asks for.
    const auto newFile = base.withFileExtension (extension);

    if (name.trim().isEmpty() || name.containsAnyOf ("/\\") || name.contains ("..")
        || newFile.getParentDirectory() != userFolder.folder)
    {
        reportToConsole ("Preset \"" + name + "\" not saved: a preset name may not be empty or hold a path");
        return;
    }

    if (! storeInto (newFile, stemOf (base.getFullPathName())))
        return;

    writeState (5);
    // Only names the new file: its values are the ones just stored, so there is no need to load
    // them.
    showPresetFile (newFile);
}

void TambornPresetButton::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == PropertyIds::value)
    {
        const auto path = WidgetTree::getString (node, PropertyIds::value);
        // A host state sets the value with the values it holds: the file's would replace them.
        if (! loadingPreset && ! owner->getProcessor().restoringHostState
            && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            loadPresetFile (juce::File (path));
        // Runs whether or not a file was loaded, so the text also follows values that a load or a
        // host state has set.
        if (showNameAsText)
            setButtonText (stemOf (path));
    }
    else if (property == PropertyIds::svgElement)
    {
        // Only kept for the name window, which draws it; the button itself does not change.
        pictureText = WidgetTree::getString (node, PropertyIds::svgElement);
    }
    else if (property == TambornPopupWindow::newPresetName)
    {
        // The name is copied before the property is cleared, as it would be lost otherwise.
        const auto name = node[TambornPopupWindow::newPresetName].toString();
        // Cleared without telling anyone, so that confirming the same name again saves again.
        node.setPropertyExcludingListener (this, TambornPopupWindow::newPresetName, {}, nullptr);
        saveNewPreset (name);
    }
    else
    {
        onCommonPropertyChanged (*this, node, property);
        setColours (node);
        setButtonText (TambornWidgetBase::textValue.replace ("\\n", "\n"));
        setTooltip (popupTextForValue (node));
    }
}
