/*
 * Fills a combo box from zoom steps, a text file, a preset file, a folder or the node's own text,
 * and carries the choice between box, node, channel and host parameter. fillItems picks the source
 * and has to run before a selection is made. Node changes come in through valueTreePropertyChanged
 * and choices go out through comboBoxChanged; writingNode is set around their value writes so that
 * these do not come back as outside changes. itemTexts, presetNames and folderFiles are looked up
 * by the selected position, so they are refilled along with the menu.
 */
#include "TambornComboBox.h"

#include "ItemLists.h"

#include <EditorServices.h>
#include <TambornPluginParameter.h>
#include <TambornPluginProcessor.h>
#include <Utilities.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <utility>

namespace
{
    // A test of characters, not a parse: "-3" and "1.5" pass, and so does "1-2". The callers take
    // the number with getIntValue().
    bool isNumberText (const juce::String& text)
    {
        return text.isNotEmpty() && text.containsOnly ("0123456789.-");
    }
}

// Runs changes with label rebuilds held back and afterwards does one rebuild if any was asked for.
// Several setColour calls in a row therefore cost one new label instead of one each.
template <typename Changes>
void TambornComboBox::withOneLabelRebuild (Changes&& changes)
{
    {
        // The inner block ends the deferral before the rebuild below; inside it,
        // lookAndFeelChanged() would only note the request again.
        const juce::ScopedValueSetter<bool> defer (labelRebuildsDeferred, true);
        changes();
    }

    // The exchange clears the request as it reads it, so it is not served a second time by a later
    // batch.
    if (std::exchange (labelRebuildPending, false))
        lookAndFeelChanged();
}

// The base class makes a new label on each call, so while labelRebuildsDeferred is set the call is
// only remembered for withOneLabelRebuild.
void TambornComboBox::lookAndFeelChanged()
{
    // A colour change comes here too, through the framework's colourChanged().
    if (labelRebuildsDeferred)
    {
        labelRebuildPending = true;
        return;
    }

    juce::ComboBox::lookAndFeelChanged();
}

TambornComboBox::TambornComboBox (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      widgetData (widgetNode)
{
    widgetData.addListener (this);
    // Set before the look-and-feel goes onto the box, so that the font is already there when the
    // first label is built.
    lookAndFeel.customFont = editor.getProcessor().customTypeface;

    withOneLabelRebuild ([this]
    {
        setLookAndFeel (&lookAndFeel);
        applyColours();
        const auto menuColour = juce::Colour::fromString (WidgetTree::getString (widgetData, PropertyIds::menuColour));
        setColour (juce::ComboBox::outlineColourId, juce::Colour::fromString (WidgetTree::getString (widgetData, PropertyIds::outlineColour)));
        // The cast picks the overload that takes alpha from 0 to 255, where 128 is about half
        // opaque.
        setColour (juce::PopupMenu::highlightedTextColourId, menuColour.withAlpha (static_cast<juce::uint8> (128)));
        lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, menuColour.withAlpha (static_cast<juce::uint8> (128)));
        // Asks for the rebuild even if none of the calls above led to one.
        labelRebuildPending = true;
    });
    tooltipText = WidgetTree::getString (widgetData, PropertyIds::popupText);
    setEditableText (false);
    setTextWhenNothingSelected ({});
    setWantsKeyboardFocus (false);

    getProperties().set ("isPresetCombo", false);
    getProperties().set ("fontSize", static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::fontSize)));
    getProperties().set ("corners", WidgetTree::getNumber (widgetData, PropertyIds::corners));

    applyCommonProperties (*this, widgetData);

    // A box with a file type takes its items from disk, so the node's text is emptied;
    // fillPresetNames and fillFolderFiles put the names they list there.
    const auto fileType = WidgetTree::getString (widgetData, PropertyIds::fileType);
    if (fileType.isNotEmpty())
        WidgetTree::setProperty (widgetData, PropertyIds::text, juce::String(), this);

    // The selections below go by position or name, so the items have to exist first.
    fillItems (widgetData);

    if (WidgetTree::getString (widgetData, PropertyIds::mode) != "resize")
    {
        // A preset box on a string channel sets this flag as well, which is why the preset case is
        // tested before the string case when the node's value changes.
        isStringCombo = WidgetTree::getString (widgetData, PropertyIds::channelType) == "string";

        if (isStringCombo && ! fileType.contains ("snaps"))
        {
            initialiseStringBox();
        }
        else if (fileType.contains ("snaps"))
        {
            isPresetCombo = true;
            getProperties().set ("isPresetCombo", true);
            selectActivePreset (WidgetTree::getString (widgetData, PropertyIds::value));
        }
        else
        {
            // The channel holds what the orchestra set since the last refresh.
            const auto current = editor.readControlChannel (channel);
            setSelectedItemIndex ((current.has_value() ? static_cast<int> (*current) : intValue) - 1, juce::dontSendNotification);
        }
    }
}

TambornComboBox::~TambornComboBox()
{
    // A box that goes needs no new label.
    labelRebuildsDeferred = true;
    // Clearing the look-and-feel calls lookAndFeelChanged(), which the flag above turns into a
    // mere note.
    setLookAndFeel (nullptr);
    widgetData.removeListener (this);
}

// Works from the node alone, so it can be asked before a box exists.
bool TambornComboBox::listensToItself (juce::ValueTree node)
{
    return WidgetTree::getString (node, PropertyIds::fileType).contains ("snaps")
        || WidgetTree::getString (node, PropertyIds::channelType).contains ("string");
}

// Wider than the isPresetCombo flag: a file type of exactly "preset" counts here too, and the node
// is read afresh on each call.
bool TambornComboBox::isPresetChoice() const
{
    const auto fileType = WidgetTree::getString (widgetData, PropertyIds::fileType);
    return fileType.contains ("snaps") || fileType == "preset";
}

juce::File TambornComboBox::documentFolder() const
{
    return juce::File (csdFile).getParentDirectory();
}

void TambornComboBox::applyColours()
{
    const auto colour = [this] (const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (widgetData, property));
    };

    // The menu's window draws with the look-and-feel's colours, so they go there as well.
    for (auto* target : { static_cast<juce::Component*> (this), static_cast<juce::Component*> (nullptr) })
    {
        // A null target stands for the look-and-feel, which is not a Component and so cannot be in
        // the same list.
        const auto set = [this, target] (int colourId, juce::Colour value)
        {
            if (target != nullptr)
                target->setColour (colourId, value);
            else
                lookAndFeel.setColour (colourId, value);
        };

        set (juce::ComboBox::backgroundColourId, colour (PropertyIds::colour));
        set (juce::ComboBox::textColourId, colour (PropertyIds::fontColour));
        set (juce::PopupMenu::backgroundColourId, colour (PropertyIds::menuColour));
        set (juce::PopupMenu::textColourId, colour (PropertyIds::fontColour));
    }
}

//==============================================================================
void TambornComboBox::fillItems (juce::ValueTree)
{
    const auto align = WidgetTree::getString (widgetData, PropertyIds::align);
    // Any text but "left" and "centre", the empty one included, aligns right.
    const auto justification = align == "left"     ? juce::Justification::centredLeft
                             : align == "centre"   ? juce::Justification::centred
                                                   : juce::Justification::centredRight;
    if (getJustificationType().getFlags() != justification)
        setJustificationType (justification);

    if (WidgetTree::getString (widgetData, PropertyIds::mode) == "resize")
    {
        fillZoomSteps();
        return;
    }

    // Emptied whatever the source, so that names or files of an earlier fill cannot be looked up
    // with positions in the new menu.
    presetNames.clear();
    folderFiles.clear();

    const auto fileType = WidgetTree::getString (widgetData, PropertyIds::fileType);
    // The fill functions write the names they find into the node's text; without this guard that
    // write would come back as a text change and could start another fill.
    const juce::ScopedValueSetter<bool> writing (writingNode, true);

    // A named text file wins over the file type, and the node's own text is used only when neither
    // is given.
    if (WidgetTree::getString (widgetData, PropertyIds::file).isNotEmpty())
        fillFileLines();
    else if (fileType.contains (".snaps"))
        fillPresetNames();
    else if (fileType.isNotEmpty())
        fillFolderFiles();
    else
        fillTextItems();
}

void TambornComboBox::fillZoomSteps()
{
    clear (juce::sendNotification);
    // Ids 1 to 7 stand for 50% to 200% in steps of 25: id 3 is 25 + 75 = 100%.
    for (int id = 1; id <= 7; ++id)
        addItem (juce::String (25 + id * 25) + "%", id);

    const auto zoomIndex = owner->getProcessor().zoomIndex;
    // zoomIndex is used directly as an item id, with -1 meaning that the processor has none and
    // the node's value decides.
    setSelectedId (zoomIndex != -1 ? zoomIndex : static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::value)),
                   juce::sendNotificationAsync);
}

void TambornComboBox::fillFileLines()
{
    clear (juce::dontSendNotification);
    itemTexts.clear();

    const auto lines = ItemLists::readFileLines (documentFolder().getChildFile (WidgetTree::getString (widgetData, PropertyIds::file)));
    for (int i = 0; i < lines.size(); ++i)
    {
        // JUCE does not accept an item without text. The id still counts the skipped line, so "a",
        // "", "b" get ids 1 and 3, while their positions in the menu and in itemTexts are 0 and 1.
        if (lines[i].isEmpty())
            continue;

        addItem (lines[i], i + 1);
        itemTexts.add (lines[i]);
    }
}

void TambornComboBox::fillPresetNames()
{
    const auto fileType = WidgetTree::getString (widgetData, PropertyIds::fileType);
    const auto located = ItemLists::locatePresetFile (csdFile, fileType, ItemLists::PresetRule::comboBox);
    // Kept even when no such file exists; the later loadPreset calls pass this path on.
    presetFile = located.getFullPathName();
    clear (juce::dontSendNotification);
    itemTexts.clear();

    // A missing or empty file leaves the box without items and the node's text as it was.
    if (! located.existsAsFile() || located.getSize() == 0)
        return;

    const auto presets = owner->getProcessor().presetFiles.read (located);
    if (presets == nullptr)
        return;

    auto names = PresetFiles::namesOf (*presets);
    // Sorting ignores case and happens only when sort is 1; otherwise the names stay in the order
    // namesOf gives them.
    if (static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::sort)) == 1)
        names.sort (true);

    for (int i = 0; i < names.size(); ++i)
        if (names[i].isNotEmpty())
            addItem (names[i], i + 1);

    presetNames = names;
    // A file without presets cannot have an active one, and a name left over would be taken up by
    // selectActivePreset.
    if (names.isEmpty())
        owner->setActivePresetName ({});

    juce::Array<juce::var> texts;
    for (const auto& name : names)
        texts.add (name);
    WidgetTree::setProperty (widgetData, PropertyIds::text, texts);
}

void TambornComboBox::fillFolderFiles()
{
    currentDir = expandDirectoryMacros (WidgetTree::getString (widgetData, PropertyIds::currentDir));
    listedFolder = ItemLists::listingFolder (csdFile, currentDir);
    const auto listing = ItemLists::listFolderItems (listedFolder, WidgetTree::getString (widgetData, PropertyIds::fileType));
    // Assigned before the early return below, because fillItems has just emptied it and
    // comboBoxChanged looks files up here even when the items stay.
    folderFiles = listing.files;

    // An unchanged folder keeps its items and with them the selection.
    if (listing.displayNames == itemTexts && getNumItems() == itemTexts.size())
        return;

    clear (juce::dontSendNotification);
    itemTexts = listing.displayNames;
    for (int i = 0; i < itemTexts.size(); ++i)
        addItem (itemTexts[i], i + 1);

    // clear() dropped the selection, so the remembered value is put back by name. Folder and
    // extension are cut off first, as the items have neither: "sounds/kick.wav" looks for "kick".
    if (currentValueText.isNotEmpty())
        setText (documentFolder().getChildFile (currentValueText).getFileNameWithoutExtension(), juce::sendNotificationAsync);

    juce::Array<juce::var> texts;
    for (const auto& name : itemTexts)
        texts.add (name);
    WidgetTree::setProperty (widgetData, PropertyIds::text, texts, this);
}

void TambornComboBox::fillTextItems()
{
    itemTexts.clear();
    clear (juce::dontSendNotification);

    // Only an array gives items; a single string or a missing text leaves the box empty.
    const auto* elements = WidgetTree::getProperty (widgetData, PropertyIds::text).getArray();
    if (elements == nullptr)
        return;

    // One header anywhere switches the whole list to sub-menus.
    const auto hasGroups = std::any_of (elements->begin(), elements->end(),
                                        [] (const juce::var& element) { return element.toString().contains ("subM:"); });

    if (! hasGroups)
    {
        // Empty elements add no item and no text, so that a position in the menu is a
        // position in itemTexts.
        for (int i = 0; i < elements->size(); ++i)
        {
            const auto text = (*elements)[i].toString();
            if (text.isEmpty())
                continue;

            // The id keeps the element's place in the node, gaps included, while itemTexts stays
            // without gaps.
            addItem (text, i + 1);
            itemTexts.add (text);
        }
        return;
    }

    // Elements before the first header belong to no group and are left out. The items'
    // texts are kept in menu order so that a string box can send them and its host value.
    juce::String header;
    juce::PopupMenu group;
    int nextId = 1;

    const auto closeGroup = [&]
    {
        // The five characters of "subM:" are cut off, so "subM:Drums" becomes "Drums". A header
        // with no items after it adds no sub-menu.
        if (header.isNotEmpty() && group.getNumItems() > 0)
            getRootMenu()->addSubMenu (header.substring (5), group);
        // A fresh menu, or the next group would start with the items of this one.
        group = {};
    };

    for (const auto& element : *elements)
    {
        const auto text = element.toString();
        if (text.contains ("subM:"))
        {
            closeGroup();
            header = text;
        }
        else if (header.isNotEmpty())
        {
            // Ids run on across the groups: after a first group of three, the next item gets id 4
            // and its text lies at itemTexts[3].
            group.addItem (nextId++, text);
            itemTexts.add (text);
        }
    }

    // The last group has no following header to close it.
    closeGroup();
}

//==============================================================================
void TambornComboBox::initialiseStringBox()
{
    const auto fileType = WidgetTree::getString (widgetData, PropertyIds::fileType);
    if (fileType.isNotEmpty())
        WidgetTree::setProperty (widgetData, PropertyIds::text, juce::String(), this);

    // The channel holds the item the orchestra has (the node may not have caught up yet);
    // the box shows it and writes nothing.
    const auto current = owner->readStringChannel (channel);
    // The node's value is used only when the channel is missing or holds an empty text.
    currentValueText = current.has_value() && current->isNotEmpty() ? *current : WidgetTree::getString (widgetData, PropertyIds::value);
    currentDir = expandDirectoryMacros (WidgetTree::getString (widgetData, PropertyIds::currentDir));
    listedFolder = ItemLists::listingFolder (csdFile, currentDir);

    // Items from a folder carry no extension, so a value such as "kick.wav" is cut to "kick"
    // before the search.
    if (listedFolder.getChildFile (currentValueText).existsAsFile())
        currentValueText = listedFolder.getChildFile (currentValueText).getFileNameWithoutExtension();

    // A literal match comes first, so an item called "2" is found by its text. Failing that, a
    // number is a position from 0: with three items "2" is the third, while "3" is out of range
    // and ends at the first item.
    auto found = itemTexts.indexOf (currentValueText);
    if (found < 0 && isNumberText (currentValueText) && juce::isPositiveAndBelow (currentValueText.getIntValue(), itemTexts.size()))
        found = currentValueText.getIntValue();

    setSelectedItemIndex (juce::jmax (found, 0), juce::dontSendNotification);
}

void TambornComboBox::selectActivePreset (juce::String name)
{
    // A preset that is already active in the editor overrides the name passed in.
    if (const auto active = owner->getActivePresetName(); active.isNotEmpty())
        name = active;

    // A name the file does not hold gives way to the first preset; with no presets at all it is
    // kept.
    if (! presetNames.contains (name) && ! presetNames.isEmpty())
        name = presetNames[0];

    owner->setActivePresetName (name);
    owner->writeStringChannel (channel, name);
    // Silent, so that comboBoxChanged does not run and load the preset merely because the box
    // shows it.
    setSelectedItemIndex (juce::jmax (presetNames.indexOf (name), 0), juce::dontSendNotification);
}

void TambornComboBox::showStringValue()
{
    auto text = WidgetTree::getString (widgetData, PropertyIds::value).removeCharacters ("\"");
    // A number is taken as a position from 0 straight away, without the search for a literal match
    // that initialiseStringBox makes first. The quotes are gone by now, so a quoted number counts
    // too.
    if (isNumberText (text))
        text = itemTexts[text.getIntValue()];

    currentValueText = documentFolder().getChildFile (text).getFileNameWithoutExtension();

    // A text that matches no item leaves the selection alone but still goes to the channel and the
    // node below.
    if (const auto found = itemTexts.indexOf (currentValueText); found >= 0)
        setSelectedItemIndex (found, juce::sendNotificationAsync);

    owner->writeStringChannel (channel, currentValueText);
    // Writes back the form without folder and extension; valueTreePropertyChanged, the caller,
    // holds writingNode, so this does not call back in here.
    WidgetTree::setProperty (widgetData, PropertyIds::value, currentValueText);
}

// Selects by text: a name among the items becomes the selection, any other is merely displayed.
void TambornComboBox::showCurrentPreset (const juce::String& presetName)
{
    setText (presetName, juce::sendNotificationAsync);
}

void TambornComboBox::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // Ignores the changes this box makes itself while filling, selecting or reporting a choice.
    if (writingNode)
        return;

    if (property == PropertyIds::value)
    {
        const juce::ScopedValueSetter<bool> writing (writingNode, true);

        if (isPresetCombo)
        {
            // A preset box does not use the value itself: it follows the editor's active preset
            // and stays put when there is none.
            if (const auto name = owner->getActivePresetName(); name.isNotEmpty())
                selectActivePreset (name);
        }
        else if (isStringCombo)
        {
            showStringValue();
        }
        else
        {
            const auto update = static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::update)) == 1;
            // Values count from 1 and positions from 0, so value 3 selects position 2 and value 0
            // selects nothing. Listeners hear of it only when update is 1.
            setSelectedItemIndex (static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::value)) - 1,
                                  update ? juce::sendNotificationAsync : juce::dontSendNotification);
        }

        repaint();
        return;
    }

    // Each changed colour would otherwise build its own label.
    withOneLabelRebuild ([this] { applyColours(); });
    tooltipText = popupTextForValue (widgetData);

    if (! isPresetCombo && (property == PropertyIds::currentDir || property == PropertyIds::populate || property == PropertyIds::update))
        fillItems (widgetData);

    // A new text refills a string box in any case, another box only when its automatable property
    // is 0.
    if (property == PropertyIds::text
        && (isStringCombo || static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::automatable)) == 0))
        fillItems (widgetData);

    if (static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::refreshFiles)) == 1)
    {
        // Reset before the refill, so that one request gives one refill; as a ValueTree reports
        // only real changes, the next 1 is noticed again.
        WidgetTree::setNumber (widgetData, PropertyIds::refreshFiles, 0.0f);
        fillItems (widgetData);
    }

    onCommonPropertyChanged (*this, widgetData, property);
    repaint();
}

//==============================================================================
void TambornComboBox::comboBoxChanged (juce::ComboBox*)
{
    if (WidgetTree::getString (widgetData, PropertyIds::mode) == "resize")
        return;

    const auto index = getSelectedItemIndex();
    // The value written below is the box's own choice and must not be handled as a change from
    // outside.
    const juce::ScopedValueSetter<bool> writing (writingNode, true);

    if (isPresetChoice())
    {
        const auto name = presetNames[index];
        owner->writeStringChannel (channel, name);
        owner->setActivePresetName (name);
        WidgetTree::setProperty (widgetData, PropertyIds::value, name);
        owner->loadPreset (name, presetFile);

        const auto selectedId = getSelectedId();
        // JUCE reports no change when the selected item is picked again, so that item gets an
        // action that loads the preset once more. The other items have theirs removed, or picking
        // one that was selected earlier would load it twice, by its action and by the change.
        for (juce::PopupMenu::MenuItemIterator items (*getRootMenu()); items.next();)
        {
            auto& item = items.getItem();
            item.action = item.itemID == selectedId ? std::function<void()> ([safe = juce::Component::SafePointer<TambornComboBox> (this)]
                                                                             { if (safe != nullptr) safe->applyPresetItem(); })
                                                    : std::function<void()>();
        }
        return;
    }

    if (! WidgetTree::getString (widgetData, PropertyIds::channelType).contains ("string"))
        return;

    // The host parameter chooses among the same items, files or texts.
    const auto setHostParameter = [this, index] (int itemCount)
    {
        // The added 0.9 keeps the value inside the item's slot: position 2 of 4 gives 2.9 / 4 =
        // 0.725, and 0.725 times 4 truncates back to 2. The count is checked because it is the
        // divisor.
        if (auto* record = owner->findHostParameterForComponent (getName()); record != nullptr && itemCount > 0)
            record->setValue ((static_cast<float> (index) + 0.9f) / static_cast<float> (itemCount));
    };

    if (WidgetTree::getString (widgetData, PropertyIds::fileType).isNotEmpty())
    {
        const auto file = folderFiles[index];
        // The channel gets the name without extension, the node below the full file name.
        owner->writeStringChannel (channel, file.getFileNameWithoutExtension());
        setHostParameter (folderFiles.size());
        WidgetTree::setProperty (widgetData, PropertyIds::value, file.getFileName());
        return;
    }

    // itemTexts holds only texts that became items, so the menu position fits even where empty
    // elements or lines were skipped.
    const auto text = itemTexts[index];
    owner->writeStringChannel (channel, text);
    setHostParameter (itemTexts.size());
    WidgetTree::setProperty (widgetData, PropertyIds::value, text);
}

// Runs from the menu action that comboBoxChanged puts on the selected item. It loads the preset
// again and repeats the channel and node writes, but leaves the active name, which was set when
// the item was first chosen.
void TambornComboBox::applyPresetItem()
{
    const auto name = presetNames[getSelectedItemIndex()];
    owner->loadPreset (name, presetFile);
    owner->writeStringChannel (channel, name);

    const juce::ScopedValueSetter<bool> writing (writingNode, true);
    WidgetTree::setProperty (widgetData, PropertyIds::value, name);
}
