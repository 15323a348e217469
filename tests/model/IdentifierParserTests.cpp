/*
 * Feeds identifier text to WidgetTree::parseIdentifiers and checks which properties land on the
 * node, in which order and with which kind. The tables go through expectWrites, which parses each
 * row into a new node, so no row depends on an earlier one. The other tests call the parser
 * directly where the node's earlier content, its listeners, its limits or the elapsed time matter.
 * Expected texts use the line format of NodeDump, so a change of kind alone, such as int to
 * double, fails a row.
 */
#include "NodeDump.h"

#include <ArgumentHandlers.h>

#include <gtest/gtest.h>

#include <chrono>

namespace
{
    // One row of a table. An empty type leaves the type property off the node, and an empty
    // written text means that the parse must change nothing. Otherwise written holds one line per
    // changed property, joined by line feeds with none after the last.
    struct ParseCase
    {
        const char* type;
        const char* text;
        const char* written;
    };

    // The node is built as a temporary, and parseChanges copies it before the parse to have
    // something to compare with. A property that is written again with the same value and kind is
    // therefore not listed.
    void expectWrites (const ParseCase& c)
    {
        // EXPECT lets the remaining rows run after a failure. Since the rows of all tables fail at
        // this one place, the streamed type and text are what identifies the row.
        EXPECT_EQ (NodeDump::parseChanges (NodeDump::makeNode (c.type), juce::String::fromUTF8 (c.text)),
                   juce::String (c.written))
            << "type " << c.type << ", text " << c.text;
    }
}

// A property keeps the place of its first write, and a later write only replaces its value. The
// expected lines therefore follow first writes, not the last group that set a property.
TEST (IdentifierParserTests, StoresKindsInTheOrderOfFirstWrite)
{
    // In the first row range writes value as its third number, 0.5, and value(0.1) then replaces
    // it in place, so value stands between max and sliderSkew. The 0.1 passes through a float and
    // widens to 0.10000000149011612, while 0.5 is exact and prints unchanged. The second item of
    // my_list keeps its leading blank, but that of channel loses it. A single channel, as in the
    // second row, writes no xChannel or yChannel.
    const ParseCase cases[] {
        { "rslider", "rslider range(0, 1, 0.5, 0.5, 0.01) value(0.1) my_list(a, b) trackerColour(255, 0, 0) channel(\"x\", \"y\")",
          "min double 0\n"
          "max double 1\n"
          "value double 0.10000000149011612\n"
          "sliderSkew double 0.5\n"
          "increment double 0.009999999776482582\n"
          "decimalplaces int 2\n"
          "range double 1\n"
          "my_list array [string \"a\", string \" b\"]\n"
          "trackerColour string \"ffff0000\"\n"
          "channel array [string \"x\", string \"y\"]\n"
          "xChannel string \"x\"\n"
          "yChannel string \"y\"\n"
          "name string \"x\"" },
        { "rslider", "rslider bounds(10, 10, 60, 60) channel(\"gain\")",
          "left double 10\ntop double 10\nwidth double 60\nheight double 60\n"
          "channel array [string \"gain\"]\nname string \"gain\"" },
        { "rslider", "  bounds(10.5, 20, 30, 40)", "left double 10.5\ntop double 20\nwidth double 30\nheight double 40" },
    };

    for (const auto& c : cases)
        expectWrites (c);
}

// The name picks the rule, and the rule decides the kind, how missing arguments are treated and
// whether anything is written. size(100) writes nothing because it needs both numbers, while
// sampleRange(100) fills the missing end with the int -1, though a given end is a double.
// refreshFiles(0) still stores 1, because its argument is not used.
TEST (IdentifierParserTests, DispatchRows)
{
    // Integers stop at the first character that is no digit, so popup(2.7) gives 2, and
    // popup(99999999999) is held at 1000000000. Colours are stored as hexadecimal alpha, red,
    // green, blue without leading zeros: outlineColour(0, 0, 255, 0) is 000000ff and becomes "ff".
    // The index of colour picks the property, 0 for colour and 1 for onColour, and index 2 writes
    // nothing. For the combobox rows the index is dropped, the first item gains the prefix
    // "subM:", and comborange is the number of items.
    const ParseCase cases[] {
        // Numbers in single precision, integers by atoi, texts trimmed.
        { "rslider", "value(abc)",                     "value double 0" },
        { "rslider", "value(12abc)",                   "value double 12" },
        { "rslider", "alpha(0.5) ffttableNumber(2)",   "alpha double 0.5\nffttableNumber double 2" },
        { "rslider", "popup(2.7) resize(x)",           "popup int 2\nresize int 0" },
        { "rslider", "fontSize(-12)",                  "fontSize int -12" },
        { "rslider", "popup(99999999999)",             "popup int 1000000000" },
        { "label",   "align( centre ) file(a b.png)",  "align string \"centre\"\nfile string \"a b.png\"" },
        { "label",   "name()",                         "name string \"\"" },
        // Infinite in single precision: held at the bound of every widget number.
        { "rslider", "value(1e400)",                   "value double 1e+09" },
        // channelType "string" turns the numeric row into text, from where it stands.
        { "texteditor", "channelType(\"string\") value(hello)", "channelType string \"string\"\nvalue string \"hello\"" },
        { "texteditor", "value(hello) channelType(\"string\")", "value double 0\nchannelType string \"string\"" },
        // The fixed rules.
        { "encoder", "min(-1) max(1)",                 "minenabled int 1\nmin double -1\nmaxenabled int 1\nmax double 1" },
        { "image",   "pos(5, 6.5)",                    "left double 5\ntop double 6.5" },
        { "image",   "size(100)",                      "" },
        { "image",   "size(100, 50)",                  "width double 100\nheight double 50" },
        { "image",   "crop(1, 2)",                     "cropX double 1\ncropY double 2\ncropWidth double 0\ncropHeight double 0" },
        { "image",   "rotate(45)",                     "pivotX double 0\npivotY double 0\nrotate double 45" },
        { "image",   "rescale(2, 0.1)",                "scaleX double 2\nscaleY double 0.10000000149011612" },
        { "eventsequencer", "matrixSize(4, 8.9)",      "matrixRows double 4\nmatrixCols double 8" },
        { "soundfiler", "sampleRange(100)",            "startPos double 100\nendPos int -1" },
        { "soundfiler", "sampleRange(100, 200)",       "startPos double 100\nendPos double 200" },
        { "filebutton", "refreshFiles(0)",             "refreshFiles int 1" },
        { "rslider", "sliderBounds(1, 2)",             "sliderBounds array [string \"1\", string \" 2\"]" },
        { "path",    "svgElement(a, b)",               "svgElement string \"a b\"" },
        { "signaldisplay", "signalVariable()",         "signalVariable array [string \"\"]" },
        { "signaldisplay", "signalVariable(a, b)",     "signalVariable array [string \"a\", string \"b\"]" },
        { "signaldisplay", "updateRate(50)",           "updaterate double 50" },
        { "webview", "mountPoint(\"web/site\")",       "mountPoint string \"web/site\"" },
        // The form's update mode and import list, which the processor reads.
        { "form",    "guiMode(\"queue\")",              "guiMode string \"queue\"" },
        { "form",    "importfiles(\"a.txt\", \"b.xml\")", "importfiles array [string \"a.txt\", string \" b.xml\"]" },
        // Colours: as text under their own name, or through setColour.
        { "rslider",  "trackerColour(red)",            "trackerColour string \"ffff0000\"" },
        { "rslider",  "outlineColour(0, 0, 255, 0)",   "outlineColour string \"ff\"" },
        { "checkbox", "colour:1(255, 0, 0)",           "onColour string \"ffff0000\"" },
        { "checkbox", "colour:0(255, 0, 0)",           "colour string \"ffff0000\"" },
        { "checkbox", "colour:2(255, 0, 0)",           "" },
        { "label",    "fontColour:1(0, 255, 0)",       "onFontColour string \"ff00ff00\"" },
        // Unknown names: lists when they hold "_", nothing otherwise.
        { "rslider", "mylist(a, b) width(10) color(255, 0, 0) Value(1)", "" },
        { "rslider", "amprange_min(3) my_empty()",     "amprange_min array [string \"3\"]\nmy_empty void" },
        { "rslider", "_(1)",                           "_ array [string \"1\"]" },
        // Index suffixes are cut for dispatch.
        { "combobox", "items:2(a, b)",                 "text array [string \"subM:a\", string \"b\"]\ncomborange int 2" },
        { "combobox", "text:5()",                      "text array [string \"subM:\"]\ncomborange int 1" },
    };

    for (const auto& c : cases)
        expectWrites (c);
}

// Covers what happens to the text before its groups are dispatched: comments are cut, the leading
// type word is removed, and blanks outside the parentheses vanish.
TEST (IdentifierParserTests, CleanUpRules)
{
    // A semicolon ends the text in the first row, but those inside the populate and svgElement
    // arguments survive, and the value group after them is still read. The type word goes only
    // from the start of the text: in "value(1) rslider value(2)" the second one stays and joins
    // the next name. That name is unknown and holds no "_", so value remains 1.
    const ParseCase cases[] {
        { "rslider", "value(1) ; value(2)",                    "value double 1" },
        { "rslider", "value(1)\tchannel(x)",                   "value double 1\nchannel array [string \"x\"]\nname string \"x\"" },
        { "combobox", "populate(*.wav;*.aif) value(1)",        "populate array [string \"*.wav;*.aif\"]\nfileType string \"*.wav;*.aif\"\n"
                                                               "text string \"\"\nvalue double 1" },
        { "path",    "svgElement(<a;b>) value(3)",             "svgElement string \"<a;b>\"\nvalue double 3" },
        // On svgElement texts no index is cut: fontColour:0 is a colour text, colour:1 matches nothing.
        { "path",    "svgElement(x) fontColour:0(255, 0, 0) colour:1(0, 255, 0)",
                                                               "svgElement string \"x\"\nfontColour:0 string \"ffff0000\"" },
        { "rslider", "<Tamborn>",                              "" },
        { "rslider", "   </Tamborn>  ",                        "" },
        { "rslider", "",                                       "" },
        { "rslider", " \t ; only a comment value(1)",          "" },
        // A whole word only: the type is removed when a blank, "(" or the end follows it.
        { "line",    "lineThickness(2)",                       "lineThickness double 2" },
        { "line",    "line lineThickness(2)",                  "lineThickness double 2" },
        { "table",   "tableNumber(3)",                         "tableConfig array [double 3]\ntableNumber array [double 3]" },
        { "rslider", "rslider",                                "" },
        { "rslider", "value(1) rslider value(2)",              "value double 1" },  // glued into rslidervalue
        // No type: the text is only trimmed.
        { "",        "  value(5)  ",                           "value double 5" },
    };

    for (const auto& c : cases)
        expectWrites (c);
}

// Guards the exception for one pair of type and name. A texteditor keeps the commas of text as
// content, while its items, and the text of a label, are split at them.
TEST (IdentifierParserTests, TextEditorTextIsNotSplit)
{
    // comborange follows the number of stored entries, so the unsplit "Hello, world" gives 1 and
    // the split one gives 2.
    const ParseCase cases[] {
        { "label",      "text(Hello, world)", "text array [string \"Hello\", string \"world\"]\ncomborange int 2" },
        { "texteditor", "text(Hello, world)", "text array [string \"Hello, world\"]\ncomborange int 1" },
        { "texteditor", "items(a, b)",        "text array [string \"a\", string \"b\"]\ncomborange int 2" },
    };

    for (const auto& c : cases)
        expectWrites (c);
}

// Parsing merges into a node and does not reset it, so properties that the text leaves out must
// survive.
TEST (IdentifierParserTests, ChangesOnlyWhatTheTextNamesOnAnExistingNode)
{
    // The channel already holds the value that the text will give it. This shows that name is
    // still derived from the channel when the channel itself does not change.
    auto node = NodeDump::makeNode ("rslider", { { PropertyIds::value, 0.25 }, { PropertyIds::channel, juce::Array<juce::var> { "gain" } } });
    WidgetTree::parseIdentifiers (node, "bounds(1, 2, 3, 4) channel(gain)");

    // The full dump is compared here, not just the changes, so that the untouched value and the
    // order are checked too. Existing properties keep their places and new ones follow them.
    EXPECT_EQ (NodeDump::dump (node),
               "type string \"rslider\"\n"
               "value double 0.25\n"
               "channel array [string \"gain\"]\n"
               "left double 1\ntop double 2\nwidth double 3\nheight double 4\n"
               "name string \"gain\"");
}

// ValueTree sends a property change only when the new value differs from the stored one, and
// arrays are compared by their elements. The second parse stays silent only if no property passes
// through a temporary value: clearing one and setting it again would count as two changes.
TEST (IdentifierParserTests, ReparsingTheSameTextNotifiesNobody)
{
    // Counts property changes only. The other listener callbacks keep their empty defaults.
    struct Counter : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
        int changes = 0;
    };

    juce::ValueTree tree ("TambornWidgetData");
    auto node = NodeDump::makeNode ("gentable");
    tree.appendChild (node, nullptr);

    // The listener sits on the parent, which also hears the property changes of its children, so
    // the node must have been added to the tree for the counts to rise.
    Counter counter;
    tree.addListener (&counter);

    const juce::String text = "bounds(1, 2, 3, 4) channel(x, y) value(0.1) text(a, b) tableNumber(1, 2:3) ampRange(-1, 1, 1) colour(red)";
    WidgetTree::parseIdentifiers (node, text);
    // Proves that the counter is connected, since otherwise the zero expected from the second
    // parse would mean nothing.
    EXPECT_GT (counter.changes, 10);

    counter.changes = 0;
    WidgetTree::parseIdentifiers (node, text);
    EXPECT_EQ (counter.changes, 0);

    // One changed number must cause exactly one notification, with no derived property written
    // along with it.
    WidgetTree::parseIdentifiers (node, "value(0.2)");
    EXPECT_EQ (counter.changes, 1);

    // The counter is declared after the tree and so is destroyed before it. Detaching it here
    // leaves no dangling listener.
    tree.removeListener (&counter);
}

// No exact result is expected for these texts. The test asks only that the parser returns in time
// and that the node stays within fixed sizes.
TEST (IdentifierParserTests, MalformedInputAlwaysYieldsABoundedNode)
{
    const auto longWord = juce::String::repeatedString ("a", 100000);
    // Ten thousand groups with only two different names: the work grows with the text, but the
    // number of properties must not.
    const auto manyGroups = juce::String::repeatedString ("value(1) channel(\"x\") ", 5000);
    const auto deepParens = juce::String::repeatedString ("(", 50000) + juce::String::repeatedString (")", 50000);

    // The closing 0 ends the string, because CharPointer_UTF32 carries no length. It must stay
    // last when characters are added.
    const juce::juce_wchar controls[] { 1, 2, 0x7f, 0x80, 0xff, 0xfffd, 0x1f600, 0x10ffff, 0 };
    const auto binaryBytes = juce::String (juce::CharPointer_UTF32 (controls));

    const juce::String texts[] {
        "bounds(1, 2, 3, 4",
        "bounds((((",
        "))))",
        ")(",
        "text(\"abc) value(1)",
        "\"\"\"",
        "text(\"a\"b\"c\")",
        "(1)(2)(3)",
        ":(1) ::(2) _:(3)",
        "(",
        ",,,,",
        "value(" + juce::String::repeatedString ("9", 5000) + ")",
        "range(1e308, -1e308, 1e308, nan, inf)",
        "range(0, 1, 0, 1, 0.0000000000000000000000000000000000000000000001)",
        "rangeX(inf, -inf, nan, nan) rangeY(1e39, -1e39, 0)",
        "bounds(nan, inf, -inf, 1e39) scrubberPosition(1, 1e300)",
        "popup(-99999999999999999999) matrixSize(99999999999, -99999999999)",
        "tableColour:2000000000(1, 2, 3) meterColour:-5(1, 2, 3) tableColour:99999999999999999999(1)",
        "widgetArray(x, 2000000000)",
        "widgetArray(, -7)",
        "colPrefix(" + juce::String::repeatedString ("1:", 2000) + ", Z)",
        "colPrefix(-99999999999:99999999999, Z)",
        "ampRange() ampRange(1) tableNumber(:::) keyPressed()",
        "cellData() populate() filmstrip() imgFile() import() valuePrefix() channel() text() items:() colour()",
        longWord + "(1)",
        longWord + "_(1)",
        "value(" + longWord + ")",
        manyGroups,
        deepParens,
        binaryBytes,
        binaryBytes + "(" + binaryBytes + ") value(" + binaryBytes + ")",
        "svgElement(" + binaryBytes + ") fontColour:0(" + binaryBytes + ")",
    };

    // The empty type covers a node without a type property. The named types matter because the
    // same group can take another rule on another type, as text does on a texteditor.
    const char* types[] { "", "rslider", "texteditor", "gentable", "table", "combobox", "checkbox" };

    const auto start = std::chrono::steady_clock::now();

    for (auto* type : types)
    {
        for (const auto& text : texts)
        {
            // A new node for each pair keeps the property count from adding up over the texts. The
            // second parse runs on the properties that the first one left behind.
            auto node = NodeDump::makeNode (type);
            WidgetTree::parseIdentifiers (node, text);
            WidgetTree::parseIdentifiers (node, text);

            EXPECT_TRUE (node.isValid());
            // Only the start of the text is printed, since some inputs are 100000 characters or
            // longer.
            EXPECT_LE (node.getNumProperties(), 200) << text.substring (0, 80);

            for (int i = 0; i < node.getNumProperties(); ++i)
            {
                // The local copy keeps the array alive while its elements are counted. getArray
                // returns null for a value that is not an array.
                const auto value = node.getProperty (node.getPropertyName (i));

                if (auto* elements = value.getArray())
                {
                    EXPECT_LE (elements->size(), 5000) << node.getPropertyName (i).toString();
                }
            }
        }
    }

    // One limit covers all types and texts together. It is wide enough for slow builds, yet work
    // that grows with the square of the longest inputs can exceed it.
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (10));
}

// Two kinds of limit are checked: an index out of range makes the whole group void, while a count
// that is too large is reduced to the limit.
TEST (IdentifierParserTests, OversizedIndicesAndCountsAreCapped)
{
    // 256 is the first index refused at the upper end and -1 the first at the lower end. The
    // longest one does not fit an int, so it must not wrap round into the valid range.
    const ParseCase cases[] {
        { "gentable", "tableColour:2000000000(1, 2, 3)",     "" },
        { "gentable", "tableColour:256(1, 2, 3)",            "" },
        { "gentable", "tableColour:-1(1, 2, 3)",             "" },
        { "vmeter",   "meterColour:99999999999999(1, 2, 3)", "" },
    };

    for (const auto& c : cases)
        expectWrites (c);

    auto table = NodeDump::makeNode ("gentable");
    WidgetTree::parseIdentifiers (table, "tableColour:255(255, 0, 0)");
    const auto colours = table.getProperty (PropertyIds::tableColour);
    // The highest valid index, 255, makes an array of 256 entries. ASSERT stops the test here,
    // before entry 255 is read from a shorter array.
    ASSERT_EQ (colours.size(), 256);
    EXPECT_EQ (colours[255].toString(), "ffff0000");

    auto row = NodeDump::makeNode ("checkbox");
    WidgetTree::parseIdentifiers (row, "widgetArray(\"box\", 2000000000)");
    EXPECT_EQ (static_cast<int> (row.getProperty (PropertyIds::arraySize)), WidgetTree::widgetArrayLimit);
    EXPECT_EQ (row.getProperty (PropertyIds::widgetArray).size(), WidgetTree::widgetArrayLimit);
    // The numbers in the names start at 1 while the array starts at 0, so entry 1023 ends in 1024.
    // The limit must therefore be at least 1024 for this line to hold.
    EXPECT_EQ (row.getProperty (PropertyIds::identChannelArray)[1023].toString(), "box_ident1024");
}
