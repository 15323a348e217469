/*
 * Feeds identifier text to the WidgetTree parser and checks which properties it writes, mostly
 * through tables of cases. A HandlerCase row goes to expectWrites, which builds a node of the
 * given type, has NodeDump parse the text into it and compares the resulting changes as text. That
 * text includes kind and order, so an int in place of a double, or two properties swapped, fails a
 * row. Functions that turn text into colours, numbers or decimal counts are called directly. Each
 * case starts from its own node, so rows don't affect one another.
 */
#include "NodeDump.h"

#include <ArgumentHandlers.h>

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace
{
    using Properties = std::initializer_list<std::pair<juce::Identifier, juce::var>>;

    /** One parse of text into a node of type that already holds the given properties. */
    struct HandlerCase
    {
        // Handlers branch on this: the same identifier can write different properties, or none,
        // for another type.
        const char* type;
        // Set before the parse. Handlers may extend, overwrite or replace these values, and
        // several rows depend on which of the three happens.
        Properties existing;
        const char* text;
        // One line per changed property, in stored order, and "" when nothing changes. A property
        // from existing that keeps its value is not listed.
        const char* written;
    };

    // The type and text are added to the failure message because every row fails at this same
    // source line.
    void expectWrites (const HandlerCase& c)
    {
        EXPECT_EQ (NodeDump::parseChanges (NodeDump::makeNode (c.type, c.existing), c.text), juce::String (c.written))
            << "type " << c.type << ", text " << c.text;
    }

    juce::var list (std::initializer_list<juce::var> elements)
    {
        return juce::Array<juce::var> (elements);
    }

    // Makes a list of a chosen length filled with one text, for the label cases where the stored
    // length decides whether a list is kept.
    juce::var strings (int count, const juce::String& text)
    {
        juce::Array<juce::var> elements;

        for (int i = 0; i < count; ++i)
            elements.add (text);

        return elements;
    }
}

TEST (ColourArgumentTests, ParseColour)
{
    struct Case { const char* text; const char* stored; };

    // Three or four parts are red, green, blue and an optional alpha, and the result prints as hex
    // with alpha first and leading zeros dropped. Empty parts count as 0, so "1, 2, 3," has alpha
    // 0 and gives 10203. Each part keeps its low byte: 300 becomes 2c and -1 becomes ff. Two or
    // five parts give 0. A single number from 1 to 255 is a grey, while 0, numbers outside the
    // range and unknown names give white.
    const Case cases[] {
        { "255, 0, 0",       "ffff0000" },
        { "255,0,0",         "ffff0000" },
        { "255, 0, 0, 0",    "ff0000" },
        { "255, 128, 0, 128", "80ff8000" },
        { "255, 0",          "0" },
        { "1, 2, 3, 4, 5",   "0" },
        { "255,,0",          "ffff0000" },
        { "1, 2, 3,",        "10203" },
        { "300, -1, 256",    "ff2cff00" },
        { "99999999999, 0, 0", "ffff0000" },
        { "0",               "ffffffff" },
        { "00",              "ffffffff" },
        { "128",             "ff808080" },
        { " 1 ",             "ff010101" },
        { "256",             "ffffffff" },
        { "-5",              "ffffffff" },
        { "red",             "ffff0000" },
        { "RED",             "ffff0000" },
        { " cornflowerblue ", "ff6495ed" },
        { "reed",            "ffffffff" },
        { "",                "ffffffff" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (WidgetTree::parseColour (c.text).toString(), juce::String (c.stored)) << c.text;
}

TEST (ColourArgumentTests, SetColourChoosesThePropertyByIndexAndType)
{
    struct Case { const char* type; const char* identifier; const char* written; };

    // Without an index, checkbox and presetbutton write onColour but combobox writes colour. An
    // index of 0 or 1 picks the plain or the on property, though combobox uses colour for both. An
    // index of 2 writes nothing, and neither does an identifier with different capitals.
    const Case cases[] {
        { "checkbox",     "colour",       "onColour" },
        { "checkbox",     "colour:1",     "onColour" },
        { "checkbox",     "colour:0",     "colour" },
        { "presetbutton", "colour",       "onColour" },
        { "combobox",     "colour",       "colour" },
        { "combobox",     "colour:1",     "colour" },
        { "rslider",      "colours(",     "colour" },
        { "label",        "fontColour",   "fontColour" },
        { "label",        "fontColour:0", "fontColour" },
        { "button",       "fontColour:1", "onFontColour" },
        { "label",        "fontColour:2", "" },
        { "label",        "colour:2",     "" },
        { "label",        "Colour",       "" },
    };

    for (const auto& c : cases)
    {
        auto node = NodeDump::makeNode (c.type);
        // The node is a handle, so a deep copy is needed to see afterwards what changed.
        const auto before = node.createCopy();
        WidgetTree::setColour ("0, 0, 255", node, c.identifier);

        // The colour is stored as a hex string, here blue with full alpha. An empty name in the
        // row means the dump of changes must be empty as well.
        const auto expected = juce::String (c.written).isEmpty() ? juce::String()
                                                                 : juce::String (c.written) + " string \"ff0000ff\"";
        EXPECT_EQ (NodeDump::dumpChanges (before, node), expected) << c.type << " " << c.identifier;
    }
}

TEST (NumericArgumentTests, CountDecimalPlaces)
{
    struct Case { const char* text; int places; };

    // A trailing zero doesn't count, so "0.10" gives 1. At the size of 12345678.25 single
    // precision holds whole numbers only, so the fraction is lost and the count is 0. Spelling
    // matters too: "0.001" gives 3 but "1e-3" gives 26. Infinity and NaN must give 0 rather than
    // keep the loop running.
    const Case cases[] {
        { "1", 0 }, { "0.5", 1 }, { "0.25", 2 }, { "0.01", 2 }, { "0.001", 3 }, { "0.10", 1 },
        { "0.987654321", 8 }, { "1234567890.5", 0 }, { "123456789.5", 0 }, { "12345678.25", 0 },
        { "1e-3", 26 }, { "abc", 0 }, { "", 0 }, { "-0.5", 1 }, { "inf", 0 }, { "nan", 0 },
        { "1e-45", 0 }, { "3.4e38", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (countDecimalPlaces (c.text), c.places) << c.text;

    // The float loop ends for every fraction.
    for (int exponent = -45; exponent <= 38; ++exponent)
        EXPECT_LE (countDecimalPlaces ("1.2345678e" + juce::String (exponent)), 150) << exponent;
}

// For range, the limits stay in double precision while value, skew and increment pass through
// float, which is why 0.2 is stored as 0.20000000298023224 next to an exact 0.1. The range
// property is max minus min, computed from the doubles. The xypad handlers do the reverse: the
// value stays exact and the difference is in single precision.
TEST (NumericArgumentTests, Ranges)
{
    // Fewer than three arguments write nothing, and a sixth is ignored. Skew and increment appear
    // only when given. decimalplaces is counted from the increment, so 0.001 gives 3, and is 2
    // without one. A pair such as 0.2:0.8 fills minValue and maxValue, but three joined parts fill
    // neither. For xypad, decimalplaces is the fourth argument itself, or 0 if absent; in the last
    // row the second call replaces 3 with 1 in its original place.
    const HandlerCase cases[] {
        { "rslider", {}, "range(0, 1)", "" },
        { "rslider", {}, "range(0, 1, 0.5)",
          "min double 0\nmax double 1\nvalue double 0.5\ndecimalplaces int 2\nrange double 1" },
        { "rslider", {}, "range(0, 1, 0.5, 0.5, 0.01)",
          "min double 0\nmax double 1\nvalue double 0.5\nsliderSkew double 0.5\nincrement double 0.009999999776482582\n"
          "decimalplaces int 2\nrange double 1" },
        { "rslider", {}, "range(0, 10, 5, 1, 1)",
          "min double 0\nmax double 10\nvalue double 5\nsliderSkew double 1\nincrement double 1\ndecimalplaces int 0\nrange double 10" },
        { "hrange", {}, "range(0, 1, 0.2:0.8)",
          "min double 0\nmax double 1\nminValue double 0.20000000298023224\nmaxValue double 0.800000011920929\n"
          "decimalplaces int 2\nrange double 1" },
        { "hrange", {}, "range(0, 1, 0.2:0.5:0.8)", "min double 0\nmax double 1\ndecimalplaces int 2\nrange double 1" },
        { "rslider", {}, "range(0.1, 0.3, 0.2)",
          "min double 0.1\nmax double 0.3\nvalue double 0.20000000298023224\ndecimalplaces int 2\nrange double 0.19999999999999998" },
        { "rslider", {}, "range(-1, 1, 0, 1, 0.001, 99)",
          "min double -1\nmax double 1\nvalue double 0\nsliderSkew double 1\nincrement double 0.0010000000474974513\n"
          "decimalplaces int 3\nrange double 2" },
        { "xypad", {}, "rangeX(0, 100, 50)",
          "minxX double 0\nmaxX double 100\nvalueX double 50\nrangeX double 100\ndecimalplaces double 0" },
        { "xypad", {}, "rangeY(0.1, 0.3, 0.2, 2)",
          "minY double 0.1\nmaxY double 0.3\nvalueY double 0.2\nrangeY double 0.20000001788139343\ndecimalplaces double 2" },
        { "xypad", {}, "rangeX(0, 1, 0, 3) rangeY(0, 1, 0, 1)",
          "minxX double 0\nmaxX double 1\nvalueX double 0\nrangeX double 1\ndecimalplaces double 1\n"
          "minY double 0\nmaxY double 1\nvalueY double 0\nrangeY double 1" },
    };

    for (const auto& c : cases)
        expectWrites (c);

    // Called directly with another identifier, the handler writes nothing.
    auto node = NodeDump::makeNode ("rslider");
    WidgetTree::parseRange ({ "0", "1", "2" }, node, "Range");
    // The node already has one property when makeNode returns it, so a count of 1 means that
    // nothing was added.
    EXPECT_EQ (node.getNumProperties(), 1);
}

// Arguments overwrite a longer stored list position by position, and elements beyond them survive:
// ampRange(0, 1, 3) over { -1, 1, 1, 0.01 } keeps 0.01. A single stored value, or a list of one,
// is kept in front instead and the arguments are appended after it.
TEST (NumericArgumentTests, AmpRangeUsesOnlyElementsThatExist)
{
    // The amprange_ properties are copied from the finished list, not from the arguments. With a
    // stored 0 and arguments -1, 1, 2, everything moves along by one: the minimum is 0, the
    // maximum -1, the table number 1 and the quantise 2. The quantise is copied only when the list
    // has exactly four elements, so a fifth argument leaves it out.
    const HandlerCase cases[] {
        { "gentable", {}, "ampRange(-1, 1, 2, 0.5)",
          "ampRange array [double -1, double 1, double 2, double 0.5]\namprange_min double -1\namprange_max double 1\n"
          "amprange_tablenumber double 2\namprange_quantise double 0.5" },
        { "gentable", {}, "ampRange(-1, 1, 2, 0.5, 9)",
          "ampRange array [double -1, double 1, double 2, double 0.5, double 9]\namprange_min double -1\namprange_max double 1\n"
          "amprange_tablenumber double 2" },
        { "gentable", { { PropertyIds::ampRange, 0 } }, "ampRange(-1, 1, 2)",
          "ampRange array [int 0, double -1, double 1, double 2]\namprange_min int 0\namprange_max double -1\n"
          "amprange_tablenumber double 1\namprange_quantise double 2" },
        { "gentable", { { PropertyIds::ampRange, list ({ -1, 1, 1, 0.01 }) } }, "ampRange(0, 1, 3)",
          "ampRange array [double 0, double 1, double 3, double 0.01]\namprange_min double 0\namprange_max double 1\n"
          "amprange_tablenumber double 3\namprange_quantise double 0.01" },
        // Past the end of the stored list, arguments are appended.
        { "gentable", { { PropertyIds::ampRange, list ({ -1, 1, 1 }) } }, "ampRange(0, 1, 3, 0.1)",
          "ampRange array [double 0, double 1, double 3, double 0.10000000149011612]\namprange_min double 0\namprange_max double 1\n"
          "amprange_tablenumber double 3\namprange_quantise double 0.10000000149011612" },
        // Too few elements: only those that exist are copied.
        { "gentable", {}, "ampRange(-1)", "ampRange array [double -1]\namprange_min double -1" },
        { "gentable", {}, "ampRange()", "ampRange void" },
        { "gentable", { { PropertyIds::ampRange, list ({ 5 }) } }, "ampRange(6)",
          "ampRange array [int 5, double 6]\namprange_min int 5\namprange_max double 6" },
    };

    for (const auto& c : cases)
        expectWrites (c);
}

// Several handlers store the same input twice in different shapes. tableNumbers(1, 2:3) keeps the
// group 2:3 as a nested list in tableConfig but flattens it in tableNumber. On a gentable,
// scrubberPosition also writes a sample and a table, and the table comes from the stored
// tableNumber when the second argument is absent. A soundfiler gets only the list.
TEST (NumericArgumentTests, ScrubberKeysTablesAndShapes)
{
    // The scrubber's table is cut to an int, so 3.7 gives 3 although the list keeps 3.7. bounds
    // needs four arguments and ignores a fifth. Empty parentheses differ by handler: keyPressed
    // stores a 0, points stores one empty text and tableNumber stores void. fontStyle matches
    // whole phrases, with case and word order significant, so "italic bold" gives 0. A rounded
    // shape is stored as "square" with corners set to 5, while a sharp one leaves corners alone.
    const HandlerCase cases[] {
        { "gentable", { { PropertyIds::tableNumber, list ({ 2.0 }) } }, "scrubberPosition(100)",
          "scrubberPosition array [int 100]\nscrubberposition_sample int 100\nscrubberposition_table int 2" },
        { "gentable", {}, "scrubberPosition(100, 3.7)",
          "scrubberPosition array [int 100, double 3.7]\nscrubberposition_sample int 100\nscrubberposition_table int 3" },
        { "gentable", { { PropertyIds::tableNumber, 7 } }, "scrubberPosition(1)",
          "scrubberPosition array [int 1]\nscrubberposition_sample int 1\nscrubberposition_table int 7" },
        { "gentable", {}, "scrubberPosition(1, 1e300)",
          "scrubberPosition array [int 1, double 1e+09]\nscrubberposition_sample int 1\nscrubberposition_table int 1000000000" },
        { "soundfiler", {}, "scrubberPosition(12.9)", "scrubberPosition array [int 12]" },
        { "keyboard", {}, "keyPressed()",             "keyPressed array [int 0]" },
        { "keyboard", {}, "keyPressed(60, 64, 67)",   "keyPressed array [int 60, int 64, int 67]" },
        { "gentable", {}, "tableNumber(1)",           "tableConfig array [double 1]\ntableNumber array [double 1]" },
        { "gentable", {}, "tableNumbers(1, 2:3)",
          "tableConfig array [double 1, array [string \" 2\", string \"3\"]]\n"
          "tableNumber array [double 1, string \" 2\", string \"3\"]" },
        { "gentable", {}, "tableNumber(4::)",
          "tableConfig array [array [string \"4\", string \"\", string \"\"]]\n"
          "tableNumber array [string \"4\", string \"\", string \"\"]" },
        { "gentable", {}, "tableNumber()",            "tableConfig void\ntableNumber void" },
        { "rslider", {}, "bounds(10, 20, 30)",        "" },
        { "rslider", {}, "bounds(10.1, 20, 30, 40, 50)",
          "left double 10.100000381469727\ntop double 20\nwidth double 30\nheight double 40" },
        { "path", {}, "points()",                     "points array [string \"\"]" },
        { "path", {}, "points(1, 2 )",                "points array [string \"1\", string \"2\"]" },
        { "label", {}, "fontStyle(bold)",             "fontStyle int 1" },
        { "label", {}, "fontStyle( bold italic underlined )", "fontStyle int 7" },
        { "label", {}, "fontStyle(italic underlined)", "fontStyle int 6" },
        { "label", {}, "fontStyle(Bold)",             "fontStyle int 0" },
        { "label", {}, "fontStyle(italic bold)",      "fontStyle int 0" },
        { "label", {}, "fontStyle()",                 "fontStyle int 0" },
        { "light", { { PropertyIds::corners, 2 } }, "shape(\"rounded\")", "corners int 5\nshape string \"square\"" },
        { "light", { { PropertyIds::corners, 2 } }, "shape(\"sharp\")",   "shape string \"square\"" },
        { "light", {}, "shape(circle)",               "shape string \"circle\"" },
    };

    for (const auto& c : cases)
        expectWrites (c);
}

// comborange counts the texts given, before a lone button or filebutton text is doubled to cover
// both states, so text(Push) stores two elements but a comborange of 1. For numbered menus it is
// the length of the whole list.
TEST (TextArgumentTests, ItemsAndMenus)
{
    // A numbered items call marks its first text with "subM:" and is appended if the list already
    // holds such menus: three texts plus two give 5. Otherwise it replaces what was there, so One,
    // Two, Three disappear. The stored text "subMarine" lacks the colon and doesn't count as a
    // menu. populate also empties text on a combobox, but not on a listbox, and not when it has no
    // arguments.
    const HandlerCase cases[] {
        { "button",     {}, "text(Push)",          "text array [string \"Push\", string \"Push\"]\ncomborange int 1" },
        { "filebutton", {}, "text(Open)",          "text array [string \"Open\", string \"Open\"]\ncomborange int 1" },
        { "label",      {}, "text(Push)",          "text array [string \"Push\"]\ncomborange int 1" },
        { "button",     {}, "text(On, Off)",       "text array [string \"On\", string \"Off\"]\ncomborange int 2" },
        { "label",      {}, "text()",              "text void\ncomborange int 0" },
        { "combobox",   {}, "items(One, Two, Three) items:1(More, A, B)",
          "text array [string \"subM:More\", string \"A\", string \"B\"]\ncomborange int 3" },
        { "combobox",   {}, "items:1(File, Open, Save) items:2(Edit, Cut)",
          "text array [string \"subM:File\", string \"Open\", string \"Save\", string \"subM:Edit\", string \"Cut\"]\ncomborange int 5" },
        { "combobox",   { { PropertyIds::text, "subMarine" } }, "items:1(a)",
          "text array [string \"subM:a\"]\ncomborange int 1" },
        { "combobox",   {}, "populate(*.wav)",
          "populate array [string \"*.wav\"]\nfileType string \"*.wav\"\ntext string \"\"" },
        { "listbox",    {}, "populate(*.wav)",     "populate array [string \"*.wav\"]\nfileType string \"*.wav\"" },
        { "combobox",   {}, "populate(*.snaps, presets, 1)",
          "populate array [string \"*.snaps\", string \"presets\", string \"1\"]\nfileType string \"*.snaps\"\n"
          "currentDir string \"presets\"\nignoreLastOpenedDir int 1\ntext string \"\"" },
        { "combobox",   {}, "populate()",          "populate void\nfileType string \"\"" },
    };

    for (const auto& c : cases)
        expectWrites (c);
}

// The first imgFile argument selects the state and the node's type decides which property receives
// the file. A groupbox has no states and takes the file alone, while an image node writes nothing.
TEST (TextArgumentTests, ImagesFilmstripsAndImports)
{
    // The frame count of a filmstrip is stored as the string "64", not as a number, and its two
    // absent trailing arguments are stored as empty strings. Imported file names are trimmed on
    // both sides.
    const HandlerCase cases[] {
        { "checkbox",   {}, "imgFile(Off, a.png)",        "imgbuttonoff string \"a.png\"" },
        { "filebutton", {}, "imgFile(ON, b.png)",         "imgbuttonon string \"b.png\"" },
        { "button",     {}, "imgFile(over, c.png)",       "imgbuttonover string \"c.png\"" },
        { "rslider",    {}, "imgFile(Background, d.png)", "imgsliderbg string \"d.png\"" },
        { "hslider",    {}, "imgFile(knob, k.png)",       "imgslider string \"k.png\"" },
        { "groupbox",   {}, "imgFile(e.png)",             "imggroupbox string \"e.png\"" },
        { "image",      {}, "imgFile(on, f.png)",         "" },
        { "rslider",    {}, "filmstrip(knob.png, 64)",
          "filmStripImage string \"knob.png\"\nfilmStripFrames string \"64\"\nfilmStripRemoveFrom1 string \"\"\nfilmStripRemoveFrom2 string \"\"" },
        { "form",       {}, "import(a.plant, b.txt )",    "importfiles array [string \"a.plant\", string \"b.txt\"]" },
        { "form",       {}, "bundle(web)",                "bundle array [string \"web\"]" },
        { "form",       {}, "import()",                   "importfiles void" },
    };

    for (const auto& c : cases)
        expectWrites (c);
}

// The index after the colon selects the element to replace, and the others are kept. Positions
// that don't exist yet are filled with "0", so index 2 on { "white" } gives white, 0 and red. No
// index means element 0, so a second unindexed call overwrites the first. A negative index writes
// nothing.
TEST (TextArgumentTests, ColourArrays)
{
    const HandlerCase cases[] {
        { "gentable", { { PropertyIds::tableColour, list ({ "white" }) } }, "tableColour:2(255, 0, 0)",
          "tableColour array [string \"white\", string \"0\", string \"ffff0000\"]" },
        { "gentable", { { PropertyIds::tableColour, list ({ "a", "b", "c" }) } }, "tableColour:1(0, 0, 255)",
          "tableColour array [string \"a\", string \"ff0000ff\", string \"c\"]" },
        { "gentable", {}, "tableColour(red) tableColours(blue)", "tableColour array [string \"ff0000ff\"]" },
        // A single value stays first, ahead of the filler.
        { "signaldisplay", { { PropertyIds::tableColour, "lime" } }, "tableColour:1(255, 0, 0)",
          "tableColour array [string \"lime\", string \"ffff0000\", string \"0\"]" },
        { "signaldisplay", { { PropertyIds::tableColour, "lime" } }, "tableColour(255, 0, 0)",
          "tableColour array [string \"ffff0000\", string \"0\"]" },
        { "vmeter", {}, "meterColour(0, 0, 255)",    "meterColour array [string \"ff0000ff\"]" },
        { "vmeter", {}, "meterColour:1(0, 0, 255)",  "meterColour array [string \"0\", string \"ff0000ff\"]" },
        { "vmeter", {}, "meterColour:-1(0, 0, 255)", "" },
    };

    for (const auto& c : cases)
        expectWrites (c);
}

TEST (TextArgumentTests, SequencerCellsAndLabels)
{
    auto labels = strings (64, "");
    // getArray returns the var's own array, so this edits labels in place. The marker shows
    // whether existing labels survive a write to another index.
    labels.getArray()->set (3, "keep");

    // The first two arguments are stored as ints and the last one as the text, with its leading
    // space. With just two arguments the second serves twice, as 2 and as " 2". Backslashes in the
    // text become double quotes.
    const HandlerCase cases[] {
        { "eventsequencer", {}, "cellData(2, 5, C4)",     "celldata array [int 2, int 5, string \" C4\"]" },
        { "eventsequencer", {}, "cellData(0, 0, a, b)",   "celldata array [int 0, int 0, string \" b\"]" },
        { "eventsequencer", {}, "cellData(1, 2)",         "celldata array [int 1, int 2, string \" 2\"]" },
        { "eventsequencer", {}, "cellData(1, 2, \\hi\\)", "celldata array [int 1, int 2, string \" \\\"hi\\\"\"]" },
        { "eventsequencer", {}, "cellData()",             "celldata array [int 0, int 0, string \"\"]" },
    };

    for (const auto& c : cases)
        expectWrites (c);

    // The map holds only the positions worth checking, since spelling out all 64 labels would hide
    // the point of a row.
    struct LabelCase { juce::var existing; const char* text; std::map<int, juce::String> expected; int size; };

    // Indices joined by colons all receive the same label. A missing list, or one shorter than 64,
    // is replaced by 64 empty labels, so the ten "s" texts are lost. Index 70 lies past the end,
    // so its label is appended at 64 and the size grows to 65. A negative index changes nothing. A
    // lone argument is both index and label.
    const LabelCase labelCases[] {
        { {},                "colPrefix(0:2:4, X)",  { { 0, " X" }, { 2, " X" }, { 4, " X" } }, 64 },
        { labels,            "colPrefix(1, Y)",      { { 1, " Y" }, { 3, "keep" } },                64 },
        { strings (64, "s"), "colPrefix(70, Z)",     { { 63, "s" }, { 64, " Z" } },                 65 },
        { strings (64, "s"), "colPrefix(-1, Z)",     { { 0, "s" }, { 63, "s" } },                   64 },
        { strings (10, "s"), "colPrefix(1, Z)",      { { 0, "" }, { 1, " Z" } },                    64 },
        { {},                "colPrefix(5)",         { { 5, "5" } },                                64 },
    };

    for (const auto& c : labelCases)
    {
        auto node = NodeDump::makeNode ("eventsequencer", { { PropertyIds::colPrefix, c.existing } });
        WidgetTree::parseIdentifiers (node, c.text);

        const auto stored = node.getProperty (PropertyIds::colPrefix);
        // A fatal assertion, because the lookups below would index past the end of a list that is
        // too short. It ends the whole test, so later rows are not run.
        ASSERT_EQ (stored.size(), c.size) << c.text;

        for (auto& [index, text] : c.expected)
            EXPECT_EQ (stored[index].toString(), text) << c.text << " at " << index;
    }

    // Row labels turn backslashes into quotes just as cell texts do.
    auto rows = NodeDump::makeNode ("eventsequencer");
    WidgetTree::parseIdentifiers (rows, "rowPrefix(0, \\a\\)");
    EXPECT_EQ (rows.getProperty (PropertyIds::rowPrefix)[0].toString(), " \"a\"");
}

TEST (TextArgumentTests, EscapedTexts)
{
    // The C++ literals add one level of escaping, so \\n reaches the parser as a backslash and an
    // n. The valuePrefix handler drops such a sequence, turning a\tb into ab, while in the popup
    // texts it still shows in the dump. Spaces are kept, both inside quotes and after a comma.
    const HandlerCase cases[] {
        { "rslider", {}, "valuePrefix(\\n)",           "valuePrefix array [string \"\"]" },
        { "rslider", {}, "valuePostfix(\" Hz\")",      "valuePostfix array [string \" Hz\"]" },
        { "rslider", {}, "valuePrefix(a\\tb, c)",      "valuePrefix array [string \"ab\", string \" c\"]" },
        { "rslider", {}, "popupPrefix(a\\nb)",         "popupPrefix array [string \"a\\nb\"]" },
        { "rslider", {}, "popupPostfix(\\t)",          "popupPostfix array [string \"\\t\"]" },
        { "rslider", {}, "popupPrefix()",              "popupPrefix void" },
    };

    for (const auto& c : cases)
        expectWrites (c);
}

TEST (TextArgumentTests, ChannelsAndWidgetArrays)
{
    // The first channel also becomes the name, and an xypad copies its two channels to xChannel
    // and yChannel. Channel texts are trimmed, but the base name of a widgetArray is not, so " b"
    // gives " b1". Its numbering starts at 1, and a count of 0 stores void in place of both lists
    // while still writing arraySize and baseChannel.
    const HandlerCase cases[] {
        { "rslider", {}, "channel(gain)",        "channel array [string \"gain\"]\nname string \"gain\"" },
        { "xypad",   {}, "channel(x, y)",
          "channel array [string \"x\", string \"y\"]\nxChannel string \"x\"\nyChannel string \"y\"\nname string \"x\"" },
        { "rslider", {}, "channels(a, b, c)",    "channel array [string \"a\", string \"b\", string \"c\"]\nname string \"a\"" },
        { "rslider", {}, "channelArray( a )",    "channel array [string \"a\"]\nname string \"a\"" },
        { "rslider", {}, "channel()",            "channel array [string \"\"]\nname string \"\"" },
        { "rslider", {}, "widgetArray(osc, 3)",
          "widgetArray array [string \"osc1\", string \"osc2\", string \"osc3\"]\narraySize int 3\nbaseChannel string \"osc\"\n"
          "identChannelArray array [string \"osc_ident1\", string \"osc_ident2\", string \"osc_ident3\"]" },
        { "rslider", {}, "widgetArray(osc, 0)",
          "widgetArray void\narraySize int 0\nbaseChannel string \"osc\"\nidentChannelArray void" },
        { "rslider", {}, "widgetArray( b, 1)",
          "widgetArray array [string \" b1\"]\narraySize int 1\nbaseChannel string \" b\"\nidentChannelArray array [string \" b_ident1\"]" },
    };

    for (const auto& c : cases)
        expectWrites (c);

    // With no arguments the result is a list of one empty text, not an empty list, so code that
    // reads the first element finds one.
    EXPECT_EQ (NodeDump::describe (WidgetTree::parseTextList ({})), "array [string \"\"]");
    EXPECT_EQ (NodeDump::describe (WidgetTree::parseTextList ({ " a ", "b" })), "array [string \"a\", string \"b\"]");
}

TEST (ArgumentReaderTests, IntegersAndNumbers)
{
    // single is a double so that the rounding done by float stays visible: 2.7 comes back as
    // 2.700000047683716.
    struct Case { const char* text; int integer; double number; double single; };

    // Leading spaces and a sign are accepted, and reading stops at the first character that
    // doesn't fit. readInteger knows no exponent, so "1e3" is 1 there but 1000 for the other two.
    // Integers too large for an int stop at its limits. The lowest int is written as a subtraction
    // because 2147483648 doesn't fit in an int literal.
    const Case cases[] {
        { "2.7",          2,            2.7,   2.700000047683716 },
        { " -12abc",      -12,          -12.0, -12.0 },
        { "+5",           5,            5.0,   5.0 },
        { "abc",          0,            0.0,   0.0 },
        { "",             0,            0.0,   0.0 },
        { "99999999999",  2147483647,   99999999999.0, 99999997952.0 },
        { "-99999999999", -2147483647 - 1, -99999999999.0, -99999997952.0 },
        { "0.1",          0,            0.1,   0.10000000149011612 },
        { "1e3",          1,            1000.0, 1000.0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (WidgetTree::readInteger (c.text), c.integer) << c.text;
        EXPECT_EQ (WidgetTree::readNumber (c.text), c.number) << c.text;
        EXPECT_EQ (WidgetTree::readSinglePrecision (c.text), c.single) << c.text;
    }

    // Cuts towards zero, where rounding down would give -4. Casting an out-of-range double or NaN
    // to int is undefined in C++, so the function has to settle those cases itself.
    EXPECT_EQ (WidgetTree::truncateToInt (-3.9), -3);
    EXPECT_EQ (WidgetTree::truncateToInt (1e300), 2147483647);
    EXPECT_EQ (WidgetTree::truncateToInt (std::numeric_limits<double>::quiet_NaN()), 0);
}
