/*
 * Checks how list boxes are filled, which row they select and what a click sends. Rows come from
 * the widget line, a folder, a preset file or a text file, and are there once the editor is open;
 * files must therefore be written before the document is loaded. A click then goes through the
 * list's own callbacks, and the outcome is read from the channel and from the node's value.
 * Numeric lists send the row counted from 1, while string lists send a text or a full path.
 */
#include "EditorFixture.h"
#include "WidgetTestHelpers.h"

#include <TambornListBox.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

class ListBoxWidgets : public EditorFixture
{
protected:
    TambornListBox& list (const juce::String& name) { return findWidget<TambornListBox> (editor(), name); }

    // The row is selected before the callback, as a JUCE list box does for a real click. With two
    // clicks only the double-click callback is called, so the two ways of sending can be told
    // apart.
    void click (TambornListBox& listBox, int row, int clicks = 1)
    {
        const auto event = mouseEventAt (listBox, { 5.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier, clicks);
        listBox.listBox.selectRow (row);
        if (clicks == 2)
            listBox.listBoxItemDoubleClicked (row, event);
        else
            listBox.listBoxItemClicked (row, event);
    }
};

TEST_F (ListBoxWidgets, ANumericListSendsTheRowNumberOnTheClicksItAsksFor)
{
    load ("form size(400, 300)\n"
          "listbox bounds(10, 10, 100, 100), channel(\"one\"), text(\"a\", \"\", \"c\", \"d\"), value(3)\n"
          "listbox bounds(120, 10, 100, 100), channel(\"two\"), text(\"a\", \"b\"), numberOfClicks(2)");
    openEditor();
    auto& single = list ("one");
    auto& twice = list ("two");

    // The empty item is dropped before rows are numbered, so value(3) means the third remaining
    // text, "d", at row index 2.
    EXPECT_EQ (single.itemTexts, juce::StringArray ({ "a", "c", "d" }));
    EXPECT_EQ (single.listBox.getSelectedRow(), 2);
    click (single, 0);
    EXPECT_EQ (channel ("one"), 1.0);
    click (single, 1);
    EXPECT_EQ (channel ("one"), 2.0);

    // Zero is a value that no row sends, so it shows whether the single click below wrote
    // anything.
    setChannel ("two", 0.0);
    click (twice, 1);
    EXPECT_EQ (channel ("two"), 0.0);
    // The single click sends no row, but it still names the list as the current widget.
    EXPECT_EQ (stringChannel ("CURRENT_WIDGET"), "two");
    click (twice, 1, 2);
    EXPECT_EQ (channel ("two"), 2.0);
}

TEST_F (ListBoxWidgets, AStringListSelectsTheRowItsValueNamesAndSendsIt)
{
    load ("form size(400, 300)\n"
          "listbox bounds(10, 10, 100, 100), channel(\"word\"), channelType(\"string\"), text(\"red\", \"green\", \"blue\"), value(\"green\")\n"
          "listbox bounds(120, 10, 100, 100), channel(\"none\"), channelType(\"string\"), text(\"x\", \"y\"), value(\"z\")");
    openEditor();
    auto& words = list ("word");

    EXPECT_EQ (words.listBox.getSelectedRow(), 1);
    EXPECT_EQ (stringChannel ("word"), "green");
    // A value that names no row started the channel on the first row; opening the editor
    // shows that row and writes nothing.
    EXPECT_EQ (stringChannel ("none"), "x");
    EXPECT_EQ (list ("none").listBox.getSelectedRow(), 0);
    // The channel starts on "x", but the node keeps the unmatched "z": showing the first row does
    // not rewrite the value.
    EXPECT_EQ (WidgetTree::getString (widget ("none"), PropertyIds::value), "z");

    click (words, 2);
    EXPECT_EQ (stringChannel ("word"), "blue");
    EXPECT_EQ (WidgetTree::getString (widget ("word"), PropertyIds::value), "blue");

    // The value "-1" clears the selection, unlike other text that matches no row at start-up,
    // where the first row is shown.
    WidgetTree::setString (widget ("word"), PropertyIds::value, "-1");
    EXPECT_EQ (words.listBox.getNumSelectedRows(), 0);
}

TEST_F (ListBoxWidgets, AFolderListSendsTheChosenFilesFullPath)
{
    // The files are created in the order b, A, so the list order checked below has to come from
    // their names.
    scratch.write ("loops/b.wav", "x");
    scratch.write ("loops/A.wav", "x");
    load ("form size(400, 300)\nlistbox bounds(10, 10, 100, 100), channel(\"loop\"), channelType(\"string\"), populate(\"*.wav\", \"loops\")");
    openEditor();
    auto& loops = list ("loop");
    EXPECT_EQ (loops.itemTexts, juce::StringArray ({ "A", "b" }));

    click (loops, 1);
    const auto chosen = scratch.folder.getChildFile ("loops/b.wav").getFullPathName();
    // The row shows "b" without its extension, so the full path sent here cannot be taken from the
    // row's text.
    EXPECT_EQ (WidgetTree::getString (widget ("loop"), PropertyIds::value), chosen);
    EXPECT_EQ (stringChannel ("loop"), chosen);
}

TEST_F (ListBoxWidgets, APresetListShowsThePresetsAndLoadsTheChosenOne)
{
    scratch.write ("Synth.snaps", R"({"Bright": {"cutoff": 900.0}, "Dark": {"cutoff": 200.0}})");
    load ("form size(400, 300)\nlistbox bounds(10, 10, 100, 100), channel(\"bank\"), populate(\".snaps\")\n"
          "rslider bounds(120, 10, 60, 60), channel(\"cutoff\"), range(0, 1000, 500)");
    openEditor();
    auto& bank = list ("bank");

    EXPECT_EQ (bank.itemTexts, juce::StringArray ({ "Bright", "Dark" }));
    EXPECT_EQ (bank.presetNames, bank.itemTexts);
    EXPECT_TRUE (static_cast<bool> (bank.getProperties()["isPresetCombo"]));

    click (bank, 1);
    EXPECT_EQ (editor().getActivePresetName(), "Dark");
    // The slider starts at 500, so 200 can only have come from the chosen "Dark" preset.
    EXPECT_EQ (WidgetTree::getNumber (widget ("cutoff"), PropertyIds::value), 200.0f);
    // Besides loading the preset, the list sends its own row number: row index 1 becomes 2.
    EXPECT_EQ (channel ("bank"), 2.0);
}

TEST_F (ListBoxWidgets, FileRowsKeepEmptyLinesAndRowsPaintInTheirColours)
{
    scratch.write ("rows.txt", "one\n\nthree");
    load ("form size(400, 300)\nlistbox bounds(10, 10, 100, 100), channel(\"rows\"), file(\"rows.txt\"), "
          "colour(0, 0, 255), highlightColour(255, 0, 0), value(1)");
    openEditor();
    auto& rows = list ("rows");
    // The empty line stays as a row, unlike the empty item in a text list, so row numbers keep
    // matching the file's line numbers.
    EXPECT_EQ (rows.itemTexts, juce::StringArray ({ "one", "", "three" }));

    const auto image = rows.createComponentSnapshot (rows.getLocalBounds());
    // The sample at x = 95 lies near the right edge, clear of the short texts. At y = 2 it is in
    // the first row, which value(1) selects; at y = 22 it is below that row and shows the plain
    // colour.
    EXPECT_EQ (image.getPixelAt (95, 2), juce::Colour (255, 0, 0));
    EXPECT_EQ (image.getPixelAt (95, 22), juce::Colour (0, 0, 255));
}
