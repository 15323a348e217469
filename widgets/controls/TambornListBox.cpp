/*
 * Fills a list from a text file, the node's own items, a preset file or a folder, and turns the
 * chosen row into a channel value. The constructor sorts the widget into a string list, a number
 * list or a preset list, and later changes are handled by that kind. Number and preset lists write
 * row + 1 straight to Csound. A string list instead sets the node's value, and the handler for
 * that property highlights the row and writes the string channel. Item texts, folder files and
 * preset names share row numbers, so they must be filled together.
 */
#include "TambornListBox.h"

#include "ItemLists.h"

#include <EditorServices.h>
#include <TambornPluginProcessor.h>
#include <Utilities.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    // Whole strings are compared, so a type such as "*.wav" is treated as a folder pattern
    // instead.
    bool isPresetFileType (const juce::String& fileType)
    {
        return fileType == "preset" || fileType == "*.snaps" || fileType == ".snaps" || fileType == "snaps";
    }
}

TambornListBox::TambornListBox (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      widgetData (widgetNode)
{
    addAndMakeVisible (listBox);
    listBox.setRowHeight (20);
    listBox.setModel (this);

    getProperties().set ("isPresetCombo", false);
    readColours();
    setName (WidgetTree::getString (widgetData, PropertyIds::name));
    widgetData.addListener (this);
    applyCommonProperties (*this, widgetData);
    // The rows must exist before the code below can look one up or select it.
    fillItems (widgetData);
    // Only 1 and 2 have an effect; with another number neither click handler chooses a row.
    clicksToChoose = static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::numberOfClicks));
    setLookAndFeel (&ownLook);

    const auto fileType = WidgetTree::getString (widgetData, PropertyIds::fileType);

    if (WidgetTree::getString (widgetData, PropertyIds::channelType) == "string")
    {
        isStringList = true;
        if (fileType.isNotEmpty())
            WidgetTree::setProperty (widgetData, PropertyIds::text, juce::String(), this);

        // The list shows what the channel holds and writes nothing: the orchestra may have
        // set it since the node last followed it.
        const auto current = editor.readStringChannel (channel);
        // A missing or empty channel falls back to the value saved in the node.
        currentValueText = current.has_value() && current->isNotEmpty() ? *current : WidgetTree::getString (widgetData, PropertyIds::value);

        // The value may be a row's text or, for a folder list, the full path that was written to
        // the channel. Texts are tried first, then paths. The index in folderFiles is also the
        // row: a match at folderFiles[2] selects row 2.
        auto found = itemTexts.indexOf (currentValueText);
        for (int i = 0; found < 0 && i < folderFiles.size(); ++i)
            if (folderFiles[i].getFullPathName() == currentValueText)
                found = i;

        if (found >= 0)
            listBox.selectRow (found);
    }
    else if (! fileType.contains ("snaps"))
    {
        const auto current = editor.readControlChannel (channel);
        // Channel values count from 1 and rows from 0, so 3 selects row 2, and 0 gives -1, which
        // is no row.
        listBox.selectRow ((current.has_value() ? static_cast<int> (*current) : intValue) - 1);
    }
    else
    {
        isPresetList = true;
        getProperties().set ("isPresetCombo", true);
        // A preset list starts on its first row when the value is 0. This moves the highlight and
        // does not load the preset.
        listBox.selectRow (juce::jmax (intValue - 1, 0));
    }

    listBox.setColour (juce::ListBox::backgroundColourId, juce::Colour::fromString (colourText));
    listBox.lookAndFeelChanged();
    listBox.setBounds (getLocalBounds());

    if (const juce::File fontFile (editor.customFontFile()); editor.customFontFile().isNotEmpty() && fontFile.existsAsFile())
        if (const auto face = loadTypefaceFromFile (fontFile))
            rowFont = juce::Font (face).withHeight (14.0f);
}

TambornListBox::~TambornListBox()
{
    setLookAndFeel (nullptr);
    widgetData.removeListener (this);
    // The list box must not call back into a model that is being destroyed.
    listBox.setModel (nullptr);
}

juce::File TambornListBox::documentFolder() const
{
    return juce::File (csdFile).getParentDirectory();
}

juce::File TambornListBox::presetFile() const
{
    return ItemLists::locatePresetFile (csdFile, WidgetTree::getString (widgetData, PropertyIds::fileType), ItemLists::PresetRule::listBox);
}

void TambornListBox::readColours()
{
    colourText = WidgetTree::getString (widgetData, PropertyIds::colour);
    highlightColourText = WidgetTree::getString (widgetData, PropertyIds::highlightColour);
    fontColourText = WidgetTree::getString (widgetData, PropertyIds::fontColour);
}

int TambornListBox::getNumRows()
{
    return itemTexts.size();
}

void TambornListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    g.fillAll (juce::Colour::fromString (selected ? highlightColourText : colourText));
    g.setColour (juce::Colour::fromString (fontColourText));
    g.setFont (rowFont);
    // JUCE returns an empty string for an index outside the array, so a row beyond the items is
    // painted blank.
    g.drawFittedText (itemTexts[row], 0, 0, width, height, justification, 1);
}

void TambornListBox::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (clicksToChoose == 1)
        selectRow (row);

    // Written on each click, even when choosing takes a double click.
    owner->writeStringChannel (ReservedChannels::CURRENT_WIDGET, WidgetTree::getString (widgetData, PropertyIds::channel));
}

void TambornListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (clicksToChoose == 2)
        selectRow (row);
}

void TambornListBox::resized()
{
    listBox.setBounds (getLocalBounds());
}

//==============================================================================
void TambornListBox::fillItems (juce::ValueTree)
{
    // All three lists are emptied together, so a row number cannot reach files or presets left
    // from an earlier source. The sources are then tried in a fixed order: a named file, the
    // node's text if there is no file type, presets, and last a folder listing.
    itemTexts.clear();
    folderFiles.clear();
    presetNames.clear();

    const auto file = WidgetTree::getString (widgetData, PropertyIds::file);
    const auto fileType = WidgetTree::getString (widgetData, PropertyIds::fileType);

    if (file.isNotEmpty())
    {
        // A full path stays as it is; a relative one is taken from the document's folder.
        itemTexts = ItemLists::readFileLines (documentFolder().getChildFile (file));
    }
    else if (fileType.isEmpty())
    {
        // Empty elements are skipped and do not count as rows. The items A, empty, B put B in row
        // 1, so choosing it writes 2. A text property that is no array gives no rows.
        if (const auto* elements = WidgetTree::getProperty (widgetData, PropertyIds::text).getArray())
            for (const auto& element : *elements)
                if (element.toString().isNotEmpty())
                    itemTexts.add (element.toString());
    }
    else if (isPresetFileType (fileType))
    {
        // The rows are the presets, so that a choice has a name to load.
        presetNames = owner->getProcessor().presetFiles.names (presetFile());
        itemTexts = presetNames;
    }
    else
    {
        // The expanded folder is kept so that a later property change can tell whether the node's
        // folder has moved.
        currentDir = expandDirectoryMacros (WidgetTree::getString (widgetData, PropertyIds::currentDir));
        const auto listing = ItemLists::listFolderItems (ItemLists::listingFolder (csdFile, currentDir), fileType);
        folderFiles = listing.files;
        itemTexts = listing.displayNames;
    }

    const auto align = WidgetTree::getString (widgetData, PropertyIds::align);
    // Text other than "left" or "centre", including an empty property, aligns to the right.
    justification = align == "left" ? juce::Justification::centredLeft
                  : align == "centre" ? juce::Justification::centred
                                      : juce::Justification::centredRight;
    // JUCE's list box does not notice changes in its model, so it has to be told after each
    // refill.
    listBox.updateContent();
}

void TambornListBox::showCurrentPreset (const juce::String&)
{
    listBox.selectRow (itemTexts.size() - 1);
}

// Goes straight to Csound, and the value is dropped while there is no instance.
void TambornListBox::writeChannelDirectly (float value)
{
    if (auto& processor = owner->getProcessor(); processor.csound != nullptr)
        processor.csound->SetChannel (channel.toRawUTF8(), static_cast<double> (value));
}

// Acts on a choice, whereas listBox.selectRow moves the highlight. Row 0 writes 1, matching the
// constructor's conversion back to a row.
void TambornListBox::selectRow (int row)
{
    const auto fileType = WidgetTree::getString (widgetData, PropertyIds::fileType);

    if (fileType.contains ("snaps") || fileType.contains ("preset"))
    {
        owner->loadPreset (presetNames[row], presetFile().getFullPathName());
        writeChannelDirectly (static_cast<float> (row + 1));
        owner->writeStringChannel (ReservedChannels::CURRENT_WIDGET, WidgetTree::getString (widgetData, PropertyIds::channel));
        return;
    }

    if (! WidgetTree::getString (widgetData, PropertyIds::channelType).contains ("string"))
    {
        writeChannelDirectly (static_cast<float> (row + 1));
        return;
    }

    // Only the node is changed here; showStringValue writes the channel in answer. Folder lists
    // store the file's full path and other lists the row's text, and a row without a file stores
    // an empty string.
    WidgetTree::setString (widgetData, PropertyIds::value,
                           fileType.isNotEmpty() ? (juce::isPositiveAndBelow (row, folderFiles.size()) ? folderFiles[row].getFullPathName() : juce::String())
                                                 : itemTexts[row]);
}

void TambornListBox::showStringValue()
{
    currentValueText = WidgetTree::getString (widgetData, PropertyIds::value).removeCharacters ("\"");
    if (currentValueText.isEmpty())
        return;

    // This value clears the highlight and returns before the channel is written.
    if (currentValueText == "-1")
    {
        listBox.deselectAllRows();
        return;
    }

    // Read before the block below may change currentDir, so the rest of this method works with the
    // folder as it was on entry.
    const auto folderText = expandDirectoryMacros (WidgetTree::getString (widgetData, PropertyIds::currentDir));

    // A value naming something that exists moves the list to its folder: /loops/kick.wav sets
    // currentDir to /loops and refills the rows, so the lookup below searches the new ones.
    if (folderText.isNotEmpty() && documentFolder().getChildFile (currentValueText).exists())
    {
        const auto chosen = documentFolder().getChildFile (currentValueText);
        currentValueText = chosen.getFullPathName();
        WidgetTree::setString (widgetData, PropertyIds::currentDir, chosen.getParentDirectory().getFullPathName());
        fillItems (widgetData);
    }

    const auto folder = folderText.isEmpty() ? documentFolder() : documentFolder().getChildFile (folderText);
    // The row is looked up by the file name without its extension, so /loops/kick.wav is searched
    // for as "kick".
    if (folderText.isNotEmpty() && folder.getChildFile (currentValueText).exists())
        currentValueText = juce::File (folder.getChildFile (currentValueText)).getFileNameWithoutExtension();

    const auto row = itemTexts.indexOf (currentValueText);
    if (row >= 0)
        listBox.selectRow (row);

    // With a folder set, the channel gets the full path of the row found, or an empty string if
    // there is none. Without one it gets the value itself, even when no row matches.
    owner->writeStringChannel (channel, folderText.isNotEmpty() ? (row >= 0 ? folderFiles[row].getFullPathName() : juce::String())
                                                                : currentValueText);
}

void TambornListBox::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property != PropertyIds::value)
    {
        onCommonPropertyChanged (*this, widgetData, property);
        readColours();

        const auto expanded = expandDirectoryMacros (WidgetTree::getString (widgetData, PropertyIds::currentDir));
        // Refilling may read files or a folder, so most property changes should not cause it. A
        // different folder, new text or a populate request does.
        if (WidgetTree::getString (widgetData, PropertyIds::currentDir) != currentDir
            || property == PropertyIds::populate || property == PropertyIds::text)
        {
            fillItems (widgetData);
            currentDir = expanded;
        }

        // The flag works as a one-time request. A ValueTree does not report setting an equal
        // value, so it must return to 0 for the next 1 to count as a change.
        if (static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::refreshFiles)) == 1)
            WidgetTree::setNumber (widgetData, PropertyIds::refreshFiles, 0.0f);

        listBox.repaint();
        return;
    }

    // A preset list does not follow its value; its row moves through clicks and showCurrentPreset.
    if (isPresetList)
        return;

    if (isStringList)
    {
        showStringValue();
        return;
    }

    // Highlights only, so a value of 2 marks row 1 without writing the channel again.
    listBox.selectRow (static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::value)) - 1);
}
