/*
 * Checks what combo boxes list and what a choice in them sends. Items come from a text list, a
 * text file, a folder's files, a preset file or the zoom steps, and describeMenu renders the menu
 * as item text followed by item id. A choice runs through the message loop to the channel, the
 * node and, depending on the box, the host parameter, the preset or the editor's zoom. Item
 * indices count from 0 while ids and numeric values count from 1, so the expected numbers often
 * differ by one.
 */
#include "EditorFixture.h"
#include "WidgetTestHelpers.h"

#include <TambornComboBox.h>
#include <TambornPluginParameter.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

class ComboBoxWidgets : public EditorFixture
{
protected:
    TambornComboBox& box (const juce::String& name) { return findWidget<TambornComboBox> (editor(), name); }

    /** A user's choice: the framework delivers it asynchronously. */
    void choose (TambornComboBox& comboBox, int index)
    {
        // The notification is only posted here, so without the message loop run below the checks
        // after a choice would still see the old value.
        comboBox.setSelectedItemIndex (index, juce::sendNotificationAsync);
        runMessageLoopFor (30);
    }

    // This is the normalised value as the host sees it, not the value in the channel.
    float hostValue (const juce::String& name) { return processor->findHostParameter (name)->hostParameter->getValue(); }
};

TEST_F (ComboBoxWidgets, AFolderBoxListsTheMatchingFilesIgnoringCaseAndSendsTheChoice)
{
    // The text file must be left out by the "*.wav" pattern, and the order of writing differs from
    // the order expected in the menu.
    scratch.write ("sounds/b.wav", "x");
    scratch.write ("sounds/A.wav", "x");
    scratch.write ("sounds/c.txt", "x");
    load ("form size(400, 300)\ncombobox bounds(10, 10, 120, 25), channel(\"sample\"), channelType(\"string\"), "
          "populate(\"*.wav\", \"sounds\")");
    openEditor();
    auto& combo = box ("sample");

    EXPECT_EQ (describeMenu (*combo.getRootMenu()), juce::StringArray ({ "A 1", "b 2" }));
    // The menu text drops the extension, so the full path is kept in a list that runs parallel to
    // the items.
    EXPECT_EQ (combo.folderFiles[0], scratch.folder.getChildFile ("sounds/A.wav"));

    choose (combo, 1);
    // The channel receives the name without its extension, while the node keeps "b.wav".
    EXPECT_EQ (stringChannel ("sample"), "b");
    EXPECT_EQ (WidgetTree::getString (widget ("sample"), PropertyIds::value), "b.wav");

    // The folder did not change: the rebuilt box keeps its choice.
    combo.fillItems (widget ("sample"));
    EXPECT_EQ (combo.getSelectedItemIndex(), 1);
}

TEST_F (ComboBoxWidgets, AStringBoxSendsTheItemTextAndItsHostValue)
{
    load ("form size(400, 300)\ncombobox bounds(10, 10, 120, 25), channel(\"mode\"), channelType(\"string\"), "
          "text(\"one\", \"two\", \"three\", \"four\")");
    openEditor();
    auto& combo = box ("mode");
    // No choice has been made yet: opening the editor is enough to put the first text into the
    // channel.
    EXPECT_EQ (stringChannel ("mode"), "one");

    choose (combo, 1);
    EXPECT_EQ (stringChannel ("mode"), "two");
    // The channel carries the text, but the host parameter stays a number, which must move with
    // the choice.
    EXPECT_FLOAT_EQ (hostValue ("mode"), 0.475f);
    EXPECT_EQ (WidgetTree::getString (widget ("mode"), PropertyIds::value), "two");
}

TEST_F (ComboBoxWidgets, SubMenuGroupsKeepTheirItemTextsForAStringBox)
{
    load ("form size(400, 300)\ncombobox bounds(10, 10, 120, 25), channel(\"patch\"), channelType(\"string\"), "
          "text(\"Misc\", \"subM:Bass\", \"Sub 1\", \"Sub 2\", \"subM:Empty\", \"subM:Lead\", \"Saw\")");
    openEditor();
    auto& combo = box ("patch");

    // Each "subM:" text opens a group. "Misc" stands before the first group and is not listed, and
    // "Empty" has no items, so its group is dropped. Ids run on across groups, which gives "Saw"
    // id 3.
    EXPECT_EQ (describeMenu (*combo.getRootMenu()), juce::StringArray ({ "[Bass]", "Sub 1 1", "Sub 2 2", "[Lead]", "Saw 3" }));
    EXPECT_EQ (combo.itemTexts, juce::StringArray ({ "Sub 1", "Sub 2", "Saw" }));

    // Index 2 counts across the groups, so the third entry of itemTexts must be the text sent, not
    // the third text of the document.
    choose (combo, 2);
    EXPECT_EQ (stringChannel ("patch"), "Saw");
    EXPECT_TRUE (std::isfinite (hostValue ("patch")));
}

TEST_F (ComboBoxWidgets, EmptyTextsAndLinesAddNoItemButUseUpTheirId)
{
    scratch.write ("items.txt", "first\n\nthird\n");
    load ("form size(400, 300)\n"
          "combobox bounds(10, 10, 120, 25), channel(\"texts\"), text(\"a\", \"\", \"c\")\n"
          "combobox bounds(10, 50, 120, 25), channel(\"lines\"), file(\"items.txt\")");
    openEditor();

    // The empty second text still takes id 2, so "c" keeps id 3. An id therefore cannot be turned
    // into an index by subtracting 1 once a gap exists.
    EXPECT_EQ (describeMenu (*box ("texts").getRootMenu()), juce::StringArray ({ "a 1", "c 3" }));
    EXPECT_EQ (describeMenu (*box ("lines").getRootMenu()), juce::StringArray ({ "first 1", "third 3" }));
    // The list of texts holds no gap: "third" has id 3 but sits at index 1.
    EXPECT_EQ (box ("lines").itemTexts, juce::StringArray ({ "first", "third" }));
}

TEST_F (ComboBoxWidgets, ANumericBoxFollowsItsValueAndTheEditorSetsItsParameter)
{
    load ("form size(400, 300)\ncombobox bounds(10, 10, 120, 25), channel(\"wave\"), text(\"a\", \"b\", \"c\", \"d\"), value(2)");
    openEditor();
    auto& combo = box ("wave");
    // Numeric values count from 1, so value 2 selects index 1.
    EXPECT_EQ (combo.getSelectedItemIndex(), 1);
    EXPECT_EQ (channel ("wave"), 2.0);

    WidgetTree::setNumber (widget ("wave"), PropertyIds::value, 3.0f);
    EXPECT_EQ (combo.getSelectedItemIndex(), 2);
    // The selection follows the node at once, but the channel is checked after a turn of the
    // message loop. Value 3 arrives there unchanged.
    runMessageLoopFor (30);
    EXPECT_EQ (channel ("wave"), 3.0);

    choose (combo, 3);
    EXPECT_EQ (channel ("wave"), 4.0);
}

TEST_F (ComboBoxWidgets, TheZoomBoxListsTheStepsAndZoomsTheEditor)
{
    load ("form size(400, 300)\ncombobox bounds(10, 10, 120, 25), mode(\"resize\"), value(3)");
    openEditor();
    runMessageLoopFor (30);
    juce::ValueTree node;
    // The document gives this box no channel, so its node is found by the one assigned to it, and
    // the node's name then leads to the component.
    for (const auto child : processor->widgetTree)
        if (WidgetTree::getString (child, PropertyIds::channel) == "PluginResizerCombBox")
            node = child;
    ASSERT_TRUE (node.isValid());
    auto& combo = box (WidgetTree::getString (node, PropertyIds::name));

    EXPECT_EQ (combo.getNumItems(), 7);
    EXPECT_EQ (combo.getItemText (0), "50%");
    EXPECT_EQ (combo.getItemText (6), "200%");
    EXPECT_EQ (combo.getSelectedId(), 3);

    choose (combo, 4);
    // Index 4 is the fifth step, and both the processor and the node store it counted from 1.
    EXPECT_EQ (processor->zoomIndex, 5);
    EXPECT_EQ (WidgetTree::getNumber (node, PropertyIds::value), 5.0f);
}

TEST_F (ComboBoxWidgets, PresetNamesAreInByteOrderOrSortedIgnoringCase)
{
    // In byte order "B" (66) comes before "a" (97), while ignoring case puts "a" first. The ids
    // follow the order shown, so the same preset has a different id in each case.
    const struct { const char* sort; juce::StringArray items; } cases[] {
        { "0", { "B 1", "a 2" } },
        { "1", { "a 1", "B 2" } },
    };

    for (const auto& testCase : cases)
    {
        load ("form size(400, 300)\ncombobox bounds(10, 10, 120, 25), channel(\"presets\"), populate(\"*.snaps\"), sort("
              + juce::String (testCase.sort) + ")");
        // The file is written after the load but before the editor opens, so the names listed must
        // be read after loading.
        scratch.write ("Synth.snaps", R"({"a": {}, "B": {}})");
        openEditor();
        EXPECT_EQ (describeMenu (*box ("presets").getRootMenu()), testCase.items) << testCase.sort;
        closeEditor();
    }
}

TEST_F (ComboBoxWidgets, APresetChoiceLoadsThePresetAndChoosingItAgainReloadsIt)
{
    scratch.write ("Synth.snaps", R"({"Bright": {"cutoff": 900.0}, "Dark": {"cutoff": 200.0}})");
    load ("form size(400, 300)\ncombobox bounds(10, 10, 120, 25), channel(\"presets\"), populate(\"*.snaps\")\n"
          "rslider bounds(10, 50, 60, 60), channel(\"cutoff\"), range(0, 1000, 500)");
    openEditor();
    auto& combo = box ("presets");
    EXPECT_TRUE (static_cast<bool> (combo.getProperties()["isPresetCombo"]));
    // Opening sends the first preset's name without any choice by the user.
    EXPECT_EQ (stringChannel ("presets"), "Bright");

    choose (combo, 1);
    EXPECT_EQ (stringChannel ("presets"), "Dark");
    EXPECT_EQ (editor().getActivePresetName(), "Dark");
    EXPECT_EQ (WidgetTree::getNumber (widget ("cutoff"), PropertyIds::value), 200.0f);

    // The value moves away from the preset's 200 so that a reload can be told from no action at
    // all.
    WidgetTree::setNumber (widget ("cutoff"), PropertyIds::value, 600.0f);
    // The framework reports no change when the selected item is picked again. The selected item
    // therefore carries a menu action of its own that reloads the preset, and the other item has
    // none.
    juce::PopupMenu::MenuItemIterator items (*combo.getRootMenu());
    items.next();
    EXPECT_EQ (items.getItem().action, nullptr);
    items.next();
    ASSERT_NE (items.getItem().action, nullptr);
    items.getItem().action();
    EXPECT_EQ (WidgetTree::getNumber (widget ("cutoff"), PropertyIds::value), 200.0f);
}

TEST_F (ComboBoxWidgets, TheTooltipIsThePopupTextAndColoursFollowTheNode)
{
    load ("form size(400, 300)\ncombobox bounds(10, 10, 120, 25), channel(\"c\"), popupText(\"Pick one\"), colour(255, 0, 0), "
          "fontColour(0, 255, 0), items(\"One\", \"Two\")");
    // The framework draws the shown text in a label inside the box, so the colour that counts is
    // the label's, not the box's.
    const auto labelTextColour = [] (juce::ComboBox& combo)
    {
        for (auto* child : combo.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label->findColour (juce::Label::textColourId);
        // Without a label this gives transparent black, which matches none of the expected
        // colours, so the check fails.
        return juce::Colour();
    };

    // The first round expects the document's colours and then changes the node. The second opens a
    // new editor on the same node, so it must start with the changed colours: blue behind yellow.
    for (int round = 0; round < 2; ++round)
    {
        openEditor();
        auto& combo = box ("c");
        EXPECT_EQ (combo.getTooltip(), "Pick one");
        const auto background = round == 0 ? juce::Colour (255, 0, 0) : juce::Colour (0, 0, 255);
        const auto text = round == 0 ? juce::Colour (0, 255, 0) : juce::Colour (255, 255, 0);
        EXPECT_EQ (combo.findColour (juce::ComboBox::backgroundColourId), background) << "round " << round;
        EXPECT_EQ (labelTextColour (combo), text) << "the shown text takes the font colour, round " << round;

        WidgetTree::setString (widget ("c"), PropertyIds::colour, juce::Colour (0, 0, 255).toString());
        WidgetTree::setString (widget ("c"), PropertyIds::fontColour, juce::Colour (255, 255, 0).toString());
        EXPECT_EQ (combo.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0, 0, 255));
        EXPECT_EQ (labelTextColour (combo), juce::Colour (255, 255, 0)) << "round " << round;
        closeEditor();
    }
}
