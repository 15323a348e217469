/*
 * Pins how a changed widget node is written back into its line of text. A line is parsed into a
 * ValueTree, the tree is altered, and updateLineText() gets both the tree and the old line,
 * rewriting groups where they stand and appending what the line lacks. The tests climb from
 * cutting a line into groups, through the text of single identifiers, to whole lines and a fixture
 * file compared with stored results. Spaces in the expected texts are part of the output. Many
 * checks parse the result again, because a rewrite must read back as the same widget.
 */
#include "WidgetLineWriter.h"

#include <gtest/gtest.h>

namespace
{
    // The line number affects the result: an rslider parsed at -99 treats "rslider-99" as a
    // channel not worth writing. A line and its rewrite therefore have to be parsed with the same
    // number to be comparable.
    juce::ValueTree parseLine (const juce::String& line, int lineNumber = -99)
    {
        juce::ValueTree node ("WidgetFromLine_0");
        WidgetTree::fillFromLine (node, line, lineNumber);
        return node;
    }

    // Moves the widget described by the line and returns the new line. The old text goes in twice,
    // once to build the node and once as the text to edit.
    juce::String rewrite (const juce::String& line, juce::Rectangle<int> newBounds, int lineNumber = -99)
    {
        auto node = parseLine (line, lineNumber);
        WidgetTree::setBounds (node, newBounds);
        return WidgetTree::updateLineText (node, line);
    }

    juce::var makeArray (std::initializer_list<juce::var> elements)
    {
        juce::Array<juce::var> array;

        for (auto& element : elements)
            array.add (element);

        // Converts to a var holding the array, the form in which identifiers with several values
        // are stored.
        return array;
    }

    /** Everything the writers can say about a node, one identifier per line. */
    juce::String writerView (juce::ValueTree node)
    {
        juce::StringArray names { "type", "bounds" };
        names.addArray (WidgetTree::getIdentifierKeywords());
        juce::StringArray lines;

        // Naming each identifier on its own line lets a failed comparison of two views show which
        // one differs.
        for (auto& name : names)
            lines.add (name + ": " + WidgetTree::identifierText (node, name));

        return lines.joinIntoString ("\n");
    }

    juce::File writerData (const juce::String& name)
    {
        return juce::File (TAMBORN_TEST_DATA_DIR).getChildFile ("writer").getChildFile (name);
    }

    juce::StringArray fixtureLines()
    {
        juce::StringArray lines;
        lines.addLines (writerData ("lines.txt").loadFileAsString());
        // Without blank lines, an index means the same widget in the fixture and in the stored
        // results. The numbers the tests pass on count these remaining lines, not those of the
        // file.
        lines.removeEmptyStrings();
        return lines;
    }

    // Shifts relative to the present place, so the new bounds differ from the old whatever the
    // line said, even when it gave none and the defaults apply.
    juce::Rectangle<int> movedBounds (juce::ValueTree node)
    {
        return WidgetTree::getBounds (node).translated (5, 7);
    }
}

TEST (SplitIdentifierGroups, CutsAtClosingBracketsOutsideQuotes)
{
    // The closing bracket is dropped from each group, and text after the last one forms a final
    // group of its own. A bracket with nothing before it gives an empty group. A backslash does
    // not protect a quote: in the last case the quote after it closes the text, the next bracket
    // cuts, and the following quote opens a text that never ends, so the remaining brackets cut
    // nothing.
    const struct { const char* text; juce::StringArray groups; } cases[] {
        { "", {} },
        { "rslider bounds(10, 10, 60, 60), channel(\"gain\")", { "rslider bounds(10, 10, 60, 60", ", channel(\"gain\"" } },
        { "label text(\"a)b\") x", { "label text(\"a)b\"", " x" } },
        { "groupbox bounds(0, 0, 1, 1) {", { "groupbox bounds(0, 0, 1, 1", " {" } },
        { ")", { "" } },
        { "a())", { "a(", "" } },
        { "text(\"\\\")\") y(1)", { "text(\"\\\"", "\") y(1)" } },
    };

    for (auto& c : cases)
        EXPECT_EQ (WidgetTree::splitIdentifierGroups (c.text), c.groups) << c.text;

    // Positions count characters, not bytes.
    const auto accented = juce::String (juce::CharPointer_UTF8 ("label text(\"\xc3\xa9)\") y(1)"));
    const juce::StringArray accentedGroups { juce::String (juce::CharPointer_UTF8 ("label text(\"\xc3\xa9)\"")), " y(1" };
    EXPECT_EQ (WidgetTree::splitIdentifierGroups (accented), accentedGroups);
}

TEST (IdentifierKeywords, HoldsTheWordsInBuildOrder)
{
    const auto keywords = WidgetTree::getIdentifierKeywords();
    ASSERT_EQ (keywords.size(), 208);
    EXPECT_EQ (keywords[0], "mouseOverKeyOutlineThickness");
    EXPECT_EQ (keywords[207], "bpm");

    auto distinct = keywords;
    // Compares case-sensitively. Of the 208 entries two repeat an earlier word, so code walking
    // the list meets those words twice.
    distinct.removeDuplicates (false);
    EXPECT_EQ (distinct.size(), 206);
}

TEST (IdentifierText, FollowsTheWriterTable)
{
    // value() comes after range() and replaces its third figure, which is why the expected range
    // reads 0.7 and not 0.5.
    auto rslider = parseLine ("rslider bounds(10, 20, 60, 60) range(0, 1, 0.5, 1, 0.01) alpha(0.25) value(0.7)");
    auto hrange = parseLine ("hrange range(0, 100, 20:80, 1, 1)");
    auto button = parseLine ("button colour:1(0, 255, 0)");
    auto gentable = parseLine ("gentable tableColour:0(255, 0, 0) tableColour:1(0, 0, 255)");
    auto channels = parseLine ("rslider channel(\"a\", \"b\")");

    auto widgetArray = parseLine ("rslider");
    // A fractional size loses its fraction on writing: 4.7 becomes 4.
    WidgetTree::setProperty (widgetArray, PropertyIds::arraySize, 4.7);
    WidgetTree::setProperty (widgetArray, PropertyIds::baseChannel, "osc");

    auto bigNumber = parseLine ("rslider");
    // Far above what is written: the expected text caps it at 8192.
    WidgetTree::setProperty (bigNumber, PropertyIds::fontSize, 1234567);

    // An empty text means that nothing is to be written: the name is unknown, the value is the
    // default as with alpha(1), or another identifier carries it, as range() does for a slider's
    // value and increment. A slider's range and bounds are written even at their defaults. The
    // same name can differ by type: fontColour:1 loses its index on a label but keeps it on a
    // button. Trailing blanks and commas, as after tableNumber, belong to the text.
    const struct { juce::ValueTree node; const char* name; const char* text; } cases[] {
        { rslider, "items", "" },
        { rslider, "noSuchIdentifier", "" },
        { rslider, "type", "rslider" },
        { rslider, "range", "range(0, 1, 0.7, 1, 0.01)" },
        { parseLine ("rslider"), "range", "range(0, 1, 0, 1, 0.001)" },
        { rslider, "value", "" },
        { rslider, "increment", "" },
        { rslider, "alpha", "alpha(0.25)" },
        { parseLine ("rslider alpha(1)"), "alpha", "" },
        { rslider, "bounds", "bounds(10, 20, 60, 60)" },
        { parseLine ("rslider"), "bounds", "bounds(10, 10, 60, 60)" },
        { hrange, "range", "range(0, 100, 20:80, 1, 1)" },
        { hrange, "min", "min(0)" },
        { button, "colour:1", "colour:1(0, 255, 0, 255)" },
        { button, "colour", "" },
        { gentable, "tableColour:", "tableColour:0(255, 0, 0, 255) tableColour:1(0, 0, 255, 255) " },
        { gentable, "tableColour", "" },
        { widgetArray, "widgetArray", "widgetArray(\"osc\", 4)" },
        { parseLine ("rslider channel(\"rslider-99\")"), "channel", "" },
        { channels, "channel", "channel(\"a\", \"b\")" },
        { bigNumber, "fontSize", "fontSize(8192)" },
        { parseLine ("gentable tableNumber(1, 2)"), "tableNumber", "tableNumber(1.0, 2.0), " },
        { parseLine ("gentable ampRange(-1, 1, 2, 0.01)"), "ampRange", "ampRange(-1.0, 1.0, 2.0, 0.0100)" },
        { parseLine ("gentable sampleRange(10, 20)"), "sampleRange", "sampleRange(10, 20)" },
        { parseLine ("image rotate(45, 1, 2)"), "rotate", "rotate(45, 1, 2)" },
        { parseLine ("rslider filmstrip(\"knob.png\", 64)"), "filmstrip", "filmstrip(\"knob.png\", 64)" },
        { parseLine ("rslider filmstrip(\"knob.png\", 64, 1, 2)"), "filmstrip", "filmstrip(\"knob.png\", 64, 1, 2)" },
        { parseLine ("checkbox imgFile(\"Off\", \"a.png\")"), "imgFile", "imgFile(\"Off\", \"a.png\") " },
        { parseLine ("groupbox imgFile(\"g.png\")"), "imgFile", "imgFile(\"g.png\")" },
        { parseLine ("combobox channelType(\"string\") value(\"kick\")"), "value", "value(\"kick\")" },
        { parseLine ("label fontColour:1(255, 0, 0)"), "fontColour:1", "fontColour(255, 0, 0, 255)" },
        { parseLine ("button fontColour:1(255, 0, 0)"), "fontColour:1", "fontColour:1(255, 0, 0, 255)" },
        { parseLine ("gentable fontColour:1(255, 0, 0)"), "fontColour:1", "fontColour:1(255, 0, 0, 255)" },
        { parseLine ("presetbutton textColour(255, 0, 0)"), "textColour", "" },
        { parseLine ("gentable channel(\"t\")"), "channel", "" },
    };

    for (auto& c : cases)
        EXPECT_EQ (WidgetTree::identifierText (c.node, c.name), c.text)
            << WidgetTree::getString (c.node, PropertyIds::type) << " " << c.name;
}

TEST (IdentifierText, KeepsAnEncodersLimits)
{
    // An encoder has no range() here to hold its limits, so each is written by itself, and only
    // when it was set.
    const auto encoder = parseLine ("encoder min(-5) max(5)");
    EXPECT_EQ (WidgetTree::identifierText (encoder, "min"), "min(-5)");
    EXPECT_EQ (WidgetTree::identifierText (encoder, "max"), "max(5)");

    const auto defaultEncoder = parseLine ("encoder");
    EXPECT_EQ (WidgetTree::identifierText (defaultEncoder, "min"), "");
    EXPECT_EQ (WidgetTree::identifierText (defaultEncoder, "max"), "");

    // A slider carries its limits in range() only.
    EXPECT_EQ (WidgetTree::identifierText (parseLine ("rslider range(-5, 5, 0)"), "min"), "");

    // The limits must survive a move that has nothing to do with them. Reading min() back also has
    // to switch minenabled on again.
    const auto moved = rewrite ("encoder bounds(0, 0, 60, 60) min(-5) max(5)", { 1, 2, 60, 60 });
    const auto reparsed = parseLine (moved);
    EXPECT_EQ (WidgetTree::getNumber (reparsed, PropertyIds::min), -5.0f);
    EXPECT_EQ (WidgetTree::getNumber (reparsed, PropertyIds::max), 5.0f);
    EXPECT_EQ (WidgetTree::getProperty (reparsed, PropertyIds::minenabled), juce::var (1));
}

TEST (IdentifierText, EscapesLineFeedsAndTabsInTexts)
{
    // In the line these are a backslash and a letter; parsing turns them into a real line feed and
    // tab.
    const juce::String line ("rslider bounds(0, 0, 60, 60) popupPrefix(\"a\\nb\\tc\")");
    const auto node = parseLine (line);
    ASSERT_EQ (WidgetTree::getString (node, PropertyIds::popupPrefix), "a\nb\tc");
    EXPECT_EQ (WidgetTree::identifierText (node, "popupPrefix"), "popupPrefix(\"a\\nb\\tc\")");

    const auto rewritten = WidgetTree::updateLineText (node, line);
    // A raw line feed would break the widget's line in two, so the writer has to put the escapes
    // back.
    EXPECT_FALSE (rewritten.containsAnyOf ("\n\r\t")) << rewritten;
    EXPECT_EQ (WidgetTree::getString (parseLine (rewritten), PropertyIds::popupPrefix), "a\nb\tc");

    auto label = parseLine ("label");
    // A text held as an array takes another form than the plain string above, and its elements
    // need the same escaping.
    WidgetTree::setProperty (label, PropertyIds::text, makeArray ({ "one\ttwo\nthree" }));
    EXPECT_EQ (WidgetTree::identifierText (label, "text"), "text(\"one\\ttwo\\nthree\")");
}

TEST (IdentifierText, WritesNothingForMissingArrayElements)
{
    auto gentable = parseLine ("gentable");
    // ampRange() is written with four figures, so three elements are not enough, and the whole
    // identifier is left out rather than written in part.
    WidgetTree::setProperty (gentable, PropertyIds::ampRange, makeArray ({ -1.0, 1.0, 2.0 }));
    EXPECT_EQ (WidgetTree::identifierText (gentable, "ampRange"), "");

    // Set past the accessors, which store an empty array as void.
    auto label = parseLine ("label");
    label.setProperty (PropertyIds::text, juce::Array<juce::var>(), nullptr);
    EXPECT_EQ (WidgetTree::identifierText (label, "text"), "");
    label.setProperty (PropertyIds::tableColour, juce::Array<juce::var>(), nullptr);
    EXPECT_EQ (WidgetTree::identifierText (label, "tableColour:"), "");
}

TEST (UpdateLineText, RewritesGroupsAndAppendsWhatDiffers)
{
    const juce::Rectangle<int> moved { 20, 30, 60, 60 };

    // Text between groups is kept as it stands. In the first case alpha(1) is the default and
    // writes nothing, so the blanks on both sides of it remain, while range() is appended because
    // a slider's range is written even at its default. items() vanishes from its place and returns
    // at the end as text(), which leaves a third blank beside the dropped rangeX(). The unknown
    // _myArray() and the word $STYLE are left alone, and new groups go to the very end, even
    // behind an opening brace.
    const struct { const char* line; const char* expected; } cases[] {
        { "rslider bounds(10,10,60,60) alpha(1) channel(\"gain\")",
          "rslider bounds(20, 30, 60, 60)  channel(\"gain\") range(0, 1, 0, 1, 0.001)" },
        { "rslider bounds(10, 10, 60, 60), alpha(0.5), channel(\"gain\")",
          "rslider bounds(20, 30, 60, 60), alpha(0.5), channel(\"gain\") range(0, 1, 0, 1, 0.001)" },
        { "rslider bounds(10, 10, 60, 60) items(\"a\", \"b\") rangeX(0, 1, 0) channel(\"c\")",
          "rslider bounds(20, 30, 60, 60)   channel(\"c\") range(0, 1, 0, 1, 0.001) text(\"a\", \"b\")" },
        { "rslider bounds(10, 10, 60, 60) _myArray(1, 2, 3) channel(\"c\")",
          "rslider bounds(20, 30, 60, 60) _myArray(1, 2, 3) channel(\"c\") range(0, 1, 0, 1, 0.001)" },
        { "rslider bounds(10, 10, 60, 60)",
          "rslider bounds(20, 30, 60, 60) range(0, 1, 0, 1, 0.001)" },
        { "rslider bounds(10, 10, 60, 60) channel(\"c\") {",
          "rslider bounds(20, 30, 60, 60) channel(\"c\") { range(0, 1, 0, 1, 0.001)" },
        { "rslider $STYLE bounds(1, 2, 3, 4) channel(\"c\")",
          "rslider $STYLE bounds(20, 30, 60, 60) channel(\"c\") range(0, 1, 0, 1, 0.001)" },
    };

    for (auto& c : cases)
        EXPECT_EQ (rewrite (c.line, moved), c.expected) << c.line;
}

TEST (UpdateLineText, AppendsAnIdentifierTheLineLacks)
{
    auto node = parseLine ("rslider bounds(10, 10, 60, 60)");
    // Set on the node after parsing, so the old line has no group to rewrite and channel() must be
    // appended, here ahead of range().
    WidgetTree::setProperty (node, PropertyIds::channel, makeArray ({ "gain" }));
    EXPECT_EQ (WidgetTree::updateLineText (node, "rslider bounds(10, 10, 60, 60)"),
               "rslider bounds(10, 10, 60, 60) channel(\"gain\") range(0, 1, 0, 1, 0.001)");
}

TEST (UpdateLineText, ReplacesEveryOccurrenceOfAGroup)
{
    auto node = parseLine ("rslider alpha(0.5) bounds(1, 1, 1, 1) alpha(0.5)");
    // Both copies match the old value, and one left at 0.5 would contradict the node.
    WidgetTree::setProperty (node, PropertyIds::alpha, 0.25);
    EXPECT_EQ (WidgetTree::updateLineText (node, "rslider alpha(0.5) bounds(1, 1, 1, 1) alpha(0.5)"),
               "rslider alpha(0.25) bounds(1, 1, 1, 1) alpha(0.25) range(0, 1, 0, 1, 0.001)");
}

TEST (UpdateLineText, LeavesMacroTextsAlone)
{
    const juce::String line ("rslider bounds(10,10,60,60) channel(\"gain\")");
    auto node = parseLine (line);
    // The entries have to equal the writer's own text, blanks included. Because they do,
    // bounds(10,10,60,60) is not even respaced and the default range() is not appended, so the
    // line comes back untouched.
    WidgetTree::setProperty (node, PropertyIds::macrostrings,
                             makeArray ({ "bounds(10, 10, 60, 60)", "range(0, 1, 0, 1, 0.001)" }));
    EXPECT_EQ (WidgetTree::updateLineText (node, line), line);
}

TEST (UpdateLineText, EmptyLineGivesTheTypeAndTheAppendedGroups)
{
    // With no old text to edit, the result starts from the node's type and gains whatever is worth
    // writing. A line of blanks counts as empty.
    const auto node = parseLine ("rslider bounds(1, 2, 3, 4)");
    EXPECT_EQ (WidgetTree::updateLineText (node, ""), "rslider bounds(1, 2, 3, 4) range(0, 1, 0, 1, 0.001)");
    EXPECT_EQ (WidgetTree::updateLineText (node, "   "), "rslider bounds(1, 2, 3, 4) range(0, 1, 0, 1, 0.001)");
}

TEST (UpdateLineText, KeepsTheFirstIdentifierOfRenamedTypes)
{
    for (auto* line : { "fftdisplay bounds(1, 2, 300, 200) channel(\"f\")",
                        "sourcebutton bounds(1, 2, 30, 20) channel(\"s\")" })
    {
        const auto rewritten = rewrite (line, { 40, 50, 60, 70 });
        // Taken from the line rather than from the node's type, as the word the user wrote is the
        // one that must survive.
        const juce::String typeWord (juce::String (line).upToFirstOccurrenceOf (" ", false, false));
        EXPECT_TRUE (rewritten.startsWith (typeWord + " bounds(40, 50, 60, 70)")) << rewritten;
        EXPECT_EQ (WidgetTree::getBounds (parseLine (rewritten)), juce::Rectangle<int> (40, 50, 60, 70)) << rewritten;
    }
}

TEST (UpdateLineText, WritesEveryChangedImageOfAButton)
{
    const juce::String line ("button bounds(0, 0, 60, 20) imgFile(on, a.png)");
    auto node = parseLine (line);
    // The line has no group for this image, so the rewrite must add a second imgFile(). The
    // existing one is brought into the writer's form, with quotes and a capital "On".
    WidgetTree::setProperty (node, PropertyIds::imgbuttonoff, "b.png");
    const auto rewritten = WidgetTree::updateLineText (node, line);
    EXPECT_EQ (rewritten, "button bounds(0, 0, 60, 20) imgFile(\"On\", \"a.png\") imgFile(\"Off\", \"b.png\")");

    const auto reparsed = parseLine (rewritten);
    EXPECT_EQ (WidgetTree::getString (reparsed, PropertyIds::imgbuttonon), "a.png");
    EXPECT_EQ (WidgetTree::getString (reparsed, PropertyIds::imgbuttonoff), "b.png");

    // Groups already written in the writer's form stay as they are.
    EXPECT_EQ (WidgetTree::updateLineText (reparsed, rewritten), rewritten);
}

// Real widget lines of every type, moved by (5, 7) and rewritten. Set TAMBORN_GOLDEN=1 to
// regenerate the expected lines after a reviewed change of the writer's output.
TEST (UpdateLineText, MatchesTheGoldenRewrites)
{
    const auto lines = fixtureLines();
    // An empty or unreadable fixture would otherwise pass, since the loops below would have
    // nothing to compare.
    ASSERT_GE (lines.size(), 46);
    juce::StringArray rewritten;

    for (int i = 0; i < lines.size(); ++i)
    {
        auto node = parseLine (lines[i], i + 1);
        WidgetTree::setBounds (node, movedBounds (node));
        rewritten.add (WidgetTree::updateLineText (node, lines[i]));
    }

    const auto goldenFile = writerData ("rewritten.txt");

    // The file is read back right after this, so a regenerating run compares the output with
    // itself and passes; the difference has to be judged in the stored file.
    if (juce::SystemStats::getEnvironmentVariable ("TAMBORN_GOLDEN", {}) == "1")
        goldenFile.replaceWithText (rewritten.joinIntoString ("\n") + "\n");

    juce::StringArray expected;
    expected.addLines (goldenFile.loadFileAsString());
    expected.removeEmptyStrings();
    // The loop below indexes both lists by the same number, so unequal sizes must stop the test
    // here.
    ASSERT_EQ (expected.size(), lines.size());

    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ (rewritten[i], expected[i]) << lines[i];
}

TEST (UpdateLineText, RoundTripKeepsEveryWrittenValue)
{
    const auto lines = fixtureLines();
    juce::StringArray typesSeen;

    for (int i = 0; i < lines.size(); ++i)
    {
        auto node = parseLine (lines[i], i + 1);
        WidgetTree::setBounds (node, movedBounds (node));
        const auto rewritten = WidgetTree::updateLineText (node, lines[i]);
        // Uses the same number as the first parse, or names derived from it would differ.
        const auto reparsed = parseLine (rewritten, i + 1);

        EXPECT_EQ (writerView (reparsed), writerView (node)) << lines[i] << "\n" << rewritten;
        EXPECT_EQ (WidgetTree::getBounds (reparsed), WidgetTree::getBounds (node)) << rewritten;
        // Checked apart from the view because a generated channel name is written as nothing, so
        // the view could not show a change in it.
        EXPECT_EQ (WidgetTree::getString (reparsed, PropertyIds::channel),
                   WidgetTree::getString (node, PropertyIds::channel)) << rewritten;

        // Identifiers appended behind a brace are not read back as groups of their own.
        if (! lines[i].contains ("{"))
        {
            // Writing an unchanged node into its own output must alter nothing, or a line would
            // drift with each save.
            EXPECT_EQ (WidgetTree::updateLineText (reparsed, rewritten), rewritten) << "not stable: " << lines[i];
        }

        typesSeen.add (lines[i].upToFirstOccurrenceOf (" ", false, false));
    }

   // Expands to one check per row of the type table, so a new widget type needs its own line in
   // the fixture, and with it a stored result.
   #define TAMBORN_EXPECT_TYPE_COVERED(name, text) EXPECT_TRUE (typesSeen.contains (text)) << text;
    TAMBORN_WIDGET_TYPES (TAMBORN_EXPECT_TYPE_COVERED)
   #undef TAMBORN_EXPECT_TYPE_COVERED
}
