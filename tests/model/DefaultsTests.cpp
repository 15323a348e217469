/*
 * Checks what WidgetTree::fillFromLine writes into a node for a line of widget text and a line
 * number: which properties, in what order, with what values and of what kind. Most tests go
 * through nodeFromLine, then compare the node as a whole dump, as a list of property names, or
 * property by property against a table of expected texts. The dump tests read golden files, so
 * these must have been written by a run with TAMBORN_GOLDEN=1 before a normal run can pass.
 * Adding, moving or retyping a default therefore shows up in the golden files, and often in the
 * tables here too.
 */
#include "DefaultsGolden.h"
#include "WidgetDefaults.h"

#include <gtest/gtest.h>

namespace
{
    namespace id = PropertyIds;

    // Starts from a node without properties, which matters because fillFromLine treats an empty
    // node differently from one that already holds some. Tests that need a filled node build their
    // own instead of calling this.
    juce::ValueTree nodeFromLine (const juce::String& line, int lineNumber)
    {
        juce::ValueTree node ("widget");
        WidgetTree::fillFromLine (node, line, lineNumber);
        return node;
    }

    // Gives the value with its kind, as in "int 3" or "string \"rslider3\"", so that a table row
    // can tell a number from its text form and a one-element array from a plain string.
    juce::String describe (const juce::ValueTree& node, const juce::Identifier& name)
    {
        // ValueTree::getProperty gives a void value for a missing property, so without this check
        // "absent" and a stored void would look alike. The tables need both: populate of a
        // combobox is "void", left of a hostbpm is "absent".
        if (! node.hasProperty (name))
            return "absent";
        return NodeDump::describe (node.getProperty (name));
    }

    // Keeps the node's storage order, which is what the order tests compare.
    juce::StringArray propertyNames (const juce::ValueTree& node)
    {
        juce::StringArray names;
        for (int i = 0; i < node.getNumProperties(); ++i)
            names.add (node.getPropertyName (i).toString());
        return names;
    }

    // Puts the names into one std::string, so that a failed comparison prints both whole lists and
    // a misplaced name can be seen, rather than just that two arrays differ.
    std::string joined (const juce::StringArray& names)
    {
        return names.joinIntoString (" ").toStdString();
    }

    // Zero-based place of a property in the node, or -1 when the node lacks it. In a filled node
    // scaleX is at 0 and automatable at 8.
    int propertyIndex (const juce::ValueTree& node, const juce::Identifier& name)
    {
        return propertyNames (node).indexOf (name.toString());
    }

    // The names that come first in a filled node, whatever its type word, in the order they are
    // written. There are 39, at indexes 0 to 38, so whatever follows them starts at 39. Neither
    // name nor type is among them. A new common default has to be entered here at its exact place,
    // and the fixed indexes in the first FillFromLine test move with it.
    const juce::StringArray commonDefaultNames {
        "scaleX", "scaleY", "resize", "presetIgnore", "guiMode", "automation", "active", "isparent",
        "automatable", "parentDir", "manufacturer", "imgdebug", "allowBoundsUpdate", "identChannelMessage",
        "popupText", "alpha", "visible", "rotate", "pivotX", "moveBehind", "pivotY", "lineNumber",
        "decimalplaces", "update", "arraySize", "plant", "baseChannel", "typeface", "mouseInteraction",
        "surrogatelinenumber", "valuePrefix", "valuePostfix", "filmStripImage", "filmStripFrames",
        "filmStripRemoveFrom1", "filmStripRemoveFrom2", "opcodeDir", "opcode6Dir64", "openGL"
    };

    //==============================================================================
    // Golden dumps of the node that a line holding only a type word gives.

    struct GoldenCase
    {
        // The whole line given to fillFromLine, possibly empty.
        juce::String word;
        // Stands for the word in the golden file's name and in the test's name. It differs from
        // the word where the word would not do: an empty word would leave both without a stem, and
        // RSlider could meet rslider in one file where the file system ignores case.
        juce::String label;
        // Goes into the node, the file name and the test name, so the same word at two line
        // numbers has two golden files.
        int lineNumber;
    };

    // Pairs each word with two line numbers. The labels must be unique, since two cases with the
    // same label and number would share a golden file and a test name.
    std::vector<GoldenCase> goldenCases()
    {
        // First the word, then its label.
        std::vector<std::pair<juce::String, juce::String>> words;

       // Expands the vocabulary list into one push_back per entry, with the text as both word and
       // label. A word added to TAMBORN_WIDGET_TYPES thus gets its two cases without a change
       // here, but they fail until their golden files are written.
       #define TAMBORN_ADD_TYPE_WORD(name, text) words.push_back ({ text, text });
        TAMBORN_WIDGET_TYPES (TAMBORN_ADD_TYPE_WORD)
       #undef TAMBORN_ADD_TYPE_WORD

        for (auto* word : { "stepper", "hostbpm", "hostppqpos", "hostplaying", "hostrecording", "hosttime" })
            words.push_back ({ word, word });

        // The last three words cover input without a default set: an unknown word, a known word in
        // the wrong case, and no word.
        words.push_back ({ "foo", "unknown-foo" });
        words.push_back ({ "RSlider", "unknown-mixed-case" });
        words.push_back ({ "", "empty-line" });

        // A positive and a negative line number, because the number becomes part of default names:
        // rslider gives rslider12 and rslider-99.
        std::vector<GoldenCase> cases;
        for (auto& [word, label] : words)
            for (auto lineNumber : { 12, -99 })
                cases.push_back ({ word, label, lineNumber });
        return cases;
    }

    // Holds no state; it exists to carry the GoldenCase parameter.
    class DefaultsGoldenTest : public testing::TestWithParam<GoldenCase> {};

    // Compares the whole dump, so a change in a property's place or kind fails just as a changed
    // value does. With rslider and -99 the file is rslider.line-99.txt in the defaults folder.
    TEST_P (DefaultsGoldenTest, TypeWordAloneGivesTheGoldenNode)
    {
        const auto& param = GetParam();
        const auto actual = DefaultsGolden::dump (nodeFromLine (param.word, param.lineNumber));
        const auto golden = DefaultsGolden::file (param.label + ".line" + juce::String (param.lineNumber) + ".txt");

        // When regenerating, the test returns before the comparison and passes if the file could
        // be written. Such a run proves nothing about the defaults; the changed golden files have
        // to be looked at instead.
        if (DefaultsGolden::regenerating())
        {
            // Succeeds as well when the folder already exists. Without the folder the write below
            // would fail.
            ASSERT_TRUE (golden.getParentDirectory().createDirectory());
            // Writes UTF-8 without a byte order mark and with plain line feeds. The default line
            // ending of replaceWithText is CR LF, which would not match the "\n" that dump puts
            // after each property.
            ASSERT_TRUE (golden.replaceWithText (actual, false, false, "\n"));
            return;
        }

        // loadFileAsString gives an empty string for a missing file, so without this check the
        // failure would look like a node full of unexpected properties instead of a missing file.
        ASSERT_TRUE (golden.existsAsFile()) << golden.getFullPathName() << " is missing; run with TAMBORN_GOLDEN=1";
        EXPECT_EQ (golden.loadFileAsString().toStdString(), actual.toStdString()) << golden.getFileName();
    }

    // Without a name function the cases would be numbered, and adding a word to the vocabulary
    // would shift the names of those after it.
    INSTANTIATE_TEST_SUITE_P (AllTypeWords, DefaultsGoldenTest, testing::ValuesIn (goldenCases()),
                              [] (const testing::TestParamInfo<GoldenCase>& info)
                              {
                                  // GoogleTest allows letters, digits and underscores in these
                                  // names, so dashes are replaced and a minus sign is spelled out:
                                  // unknown-foo at -99 becomes unknown_foo_lineMinus99.
                                  return (info.param.label.replaceCharacter ('-', '_') + "_line"
                                          + (info.param.lineNumber < 0 ? "Minus" : "")
                                          + juce::String (std::abs (info.param.lineNumber))).toStdString();
                              });

    //==============================================================================
    TEST (FillFromLine, WritesCommonDefaultsThenTypeThenWidgetArrayThenTheSet)
    {
        // The line gives bounds but no channel, so the name still comes from the type word and
        // line number 3.
        const auto node = nodeFromLine ("rslider bounds(10, 10, 60, 60)", 3);
        const auto names = propertyNames (node);

        // Requires at least 42 names, since index 41 is read below. StringArray gives an empty
        // string for an index out of range, which would make a short node fail with a misleading
        // message.
        ASSERT_GT (names.size(), commonDefaultNames.size() + 2);
        for (int i = 0; i < commonDefaultNames.size(); ++i)
            EXPECT_EQ (names[i], commonDefaultNames[i]) << "at " << i;

        // The common defaults fill 0 to 38, so type is at 39, widgetArray at 40, and the rslider
        // set begins at 41 with top.
        EXPECT_EQ (names[39], "type");
        EXPECT_EQ (names[40], "widgetArray");
        EXPECT_EQ (names[41], "top");
        EXPECT_EQ (describe (node, id::lineNumber), "int 3");
        EXPECT_EQ (describe (node, id::type), "string \"rslider\"");
        EXPECT_EQ (describe (node, id::widgetArray), "string \"\"");
        EXPECT_EQ (describe (node, id::name), "string \"rslider3\"");
        // The set has written its own bounds by now; the line's identifiers come afterwards and
        // win.
        EXPECT_EQ (WidgetTree::getBounds (node), juce::Rectangle<int> (10, 10, 60, 60));
    }

    // A word without a set is not an error: type takes the first word as it stands and the node
    // gets 41 properties in all.
    TEST (FillFromLine, WordsWithoutADefaultSetGiveTypeAndCommonDefaultsOnly)
    {
        // type is the expected first word, which the second and third rows show is neither folded
        // to lower case nor trimmed.
        struct Case { const char* line; const char* type; };
        const Case cases[] {
            { "foo", "foo" },
            { "RSlider", "RSlider" },         // type words are case-sensitive
            { " rslider", "" },               // a leading blank makes the first word empty
            { "hslider2", "hslider2" },       // a type word of the vocabulary without a set
        };

        for (auto& testCase : cases)
        {
            const auto node = nodeFromLine (testCase.line, 12);
            // A copy, so adding the two names leaves the shared list as it was for the next row.
            auto expected = commonDefaultNames;
            expected.addArray ({ "type", "widgetArray" });

            EXPECT_EQ (joined (propertyNames (node)), joined (expected)) << testCase.line;
            EXPECT_EQ (WidgetTree::getString (node, id::type), testCase.type) << testCase.line;
            // These lines carry no channel, so nothing but a default set could have written a
            // name. With a channel even foo gets one, as RealWidgetLines shows.
            EXPECT_FALSE (node.hasProperty (id::name)) << testCase.line;
        }
    }

    // Here widgetArray is at 39 and type at 40, the reverse of other lines. What counts is that
    // the line is empty, not that the word is: " rslider" also has an empty type but keeps the
    // usual order.
    TEST (FillFromLine, EmptyLineWritesTypeOnlyAfterWidgetArray)
    {
        auto expected = commonDefaultNames;
        expected.addArray ({ "widgetArray", "type" });

        const auto node = nodeFromLine ("", 12);
        EXPECT_EQ (joined (propertyNames (node)), joined (expected));
        EXPECT_EQ (describe (node, id::type), "string \"\"");
    }

    // The blank after the word ends it and must not become part of the type or of the composed
    // name. Full dumps are compared, so order and kinds have to agree too. The words include some
    // with a default set and foo without one.
    TEST (FillFromLine, DefaultTreeOfTheWriterIgnoresTheTrailingBlank)
    {
        for (auto* word : { "rslider", "table", "form", "eventsequencer", "foo" })
            EXPECT_EQ (DefaultsGolden::dump (nodeFromLine (juce::String (word) + " ", -99)),
                       DefaultsGolden::dump (nodeFromLine (word, -99))) << word;
    }

    //==============================================================================
    // Names, channels and types composed from the type word and the line number.

    TEST (DefaultNames, ComposedFromTypeWordAndLineNumber)
    {
        // name and channel hold the text that describe gives, kind included, because sets differ
        // in whether channel is a string or an array. type is listed apart from word since some
        // words are rewritten: sourcebutton becomes loadbutton, and its name is composed from the
        // new type as loadbutton12.
        struct Case { const char* word; int lineNumber; const char* type; const char* name; const char* channel; };
        // The rows show that no single rule covers the sets. Channel may differ from name
        // (checkbox0 and check0), split in two (vrange, xypad), be absent or be void. form and the
        // host words leave the number out of the name. A name that is just "12" comes from sets
        // that append the number to the node's current name, which is empty in a fresh node.
        const Case cases[] {
            { "rslider",         0,   "rslider",         "string \"rslider0\"",         "array [string \"rslider0\"]" },
            { "rslider",         -99, "rslider",         "string \"rslider-99\"",       "array [string \"rslider-99\"]" },
            { "nslider",         12,  "nslider",         "string \"nslider12\"",        "array [string \"nslider12\"]" },
            { "encoder",         12,  "encoder",         "string \"encoder12\"",        "array [string \"encoder12\"]" },
            { "vrange",          7,   "vrange",          "string \"vrange7\"",          "array [string \"rangesliderMin7\", string \"rangesliderMax7\"]" },
            { "hrange",          7,   "hrange",          "string \"hrange7\"",          "array [string \"rangesliderMin7\", string \"rangesliderMax7\"]" },
            { "xypad",           7,   "xypad",           "string \"xypad7\"",           "array [string \"xChan7\", string \"yChan7\"]" },
            { "sourcebutton",    12,  "loadbutton",      "string \"loadbutton12\"",     "string \"loadbutton12\"" },
            { "infobutton",      12,  "infobutton",      "string \"infobutton12\"",     "string \"infobutton12\"" },
            { "optionbutton",    12,  "optionbutton",    "string \"optionbutton12\"",   "string \"optionbutton12\"" },
            { "button",          -99, "button",          "string \"button-99\"",        "array [string \"button-99\"]" },
            { "checkbox",        0,   "checkbox",        "string \"checkbox0\"",        "array [string \"check0\"]" },
            { "presetbutton",    12,  "presetbutton",    "string \"presetbutton12\"",   "array [string \"presetbutton12\"]" },
            { "combobox",        5,   "combobox",        "string \"combobox5\"",        "array [string \"combo5\"]" },
            { "listbox",         5,   "listbox",         "string \"listbox5\"",         "array [string \"listbox5\"]" },
            { "label",           -99, "label",           "string \"label-99\"",         "string \"label-99\"" },
            { "textbox",         0,   "textbox",         "string \"textbox0\"",         "string \"textbox0\"" },
            { "texteditor",      12,  "texteditor",      "string \"texteditor12\"",     "string \"texteditor12\"" },
            { "csoundoutput",    12,  "csoundoutput",    "string \"csoundoutput12\"",   "string \"csoundoutput12\"" },
            { "form",            12,  "form",            "string \"form\"",             "string \"form\"" },
            { "groupbox",        -99, "groupbox",        "string \"groupbox-99\"",      "string \"groupbox-99\"" },
            { "image",           0,   "image",           "string \"image0\"",           "string \"image0\"" },
            { "gentable",        12,  "gentable",        "string \"gentable12\"",       "string \"gentable12\"" },
            { "soundfiler",      12,  "soundfiler",      "string \"soundfiler12\"",     "void" },
            { "fftdisplay",      12,  "signaldisplay",   "string \"signaldisplay12\"",  "string \"signaldisplay12\"" },
            { "signaldisplay",   -99, "signaldisplay",   "string \"signaldisplay-99\"", "string \"signaldisplay-99\"" },
            { "keyboard",        12,  "keyboard",        "string \"keyboard12\"",       "string \"keyboard12\"" },
            { "keyboarddisplay", 12,  "keyboarddisplay", "string \"keyboarddisplay12\"", "string \"keyboarddisplay12\"" },
            { "eventsequencer",  12,  "eventsequencer",  "string \"12\"",               "absent" },
            { "eventsequencer",  -99, "eventsequencer",  "string \"-99\"",              "absent" },
            { "path",            12,  "path",            "string \"path12\"",           "string \"Path12\"" },
            { "line",            12,  "line",            "string \"12\"",               "string \"line12\"" },
            { "line",            -99, "line",            "string \"-99\"",              "string \"line-99\"" },
            { "light",           12,  "light",           "string \"12\"",               "absent" },
            { "screw",           12,  "screw",           "string \"12\"",               "absent" },
            { "cvinput",         12,  "cvinput",         "string \"12\"",               "absent" },
            { "cvoutput",        12,  "cvoutput",        "string \"12\"",               "absent" },
            { "hmeter",          12,  "hmeter",          "string \"hmeter12\"",         "string \"hmeter12\"" },
            { "vmeter",          12,  "vmeter",          "string \"vmeter12\"",         "string \"vmeter12\"" },
            { "webview",         12,  "webview",         "string \"webview12\"",        "absent" },
            { "table",           12,  "table",           "string \"12\"",               "absent" },
            { "stepper",         12,  "stepper",         "string \"stepper12\"",        "absent" },
            { "stepper",         -99, "stepper",         "string \"stepper-99\"",       "absent" },
            { "hostbpm",         12,  "hostbpm",         "string \"hostbpm\"",          "absent" },
            { "hosttime",        -99, "hosttime",        "string \"hosttime\"",         "absent" },
        };

        // The line number varies by row, with 0 and -99 among them, to show that neither is
        // treated as "no number".
        for (auto& testCase : cases)
        {
            const auto node = nodeFromLine (testCase.word, testCase.lineNumber);
            const auto where = juce::String (testCase.word) + " at line " + juce::String (testCase.lineNumber);

            EXPECT_EQ (WidgetTree::getString (node, id::type), testCase.type) << where;
            EXPECT_EQ (describe (node, id::name), testCase.name) << where;
            EXPECT_EQ (describe (node, id::channel), testCase.channel) << where;
        }
    }

    // With a fresh node these sets give "12"; with a node already named lamp they give lamp12. The
    // last five rows are the contrast: their sets replace the old name with type word and number.
    TEST (DefaultNames, SomeSetsAppendTheLineNumberToTheNodesCurrentName)
    {
        struct Case { const char* word; const char* name; };
        const Case cases[] {
            { "light",          "lamp12" },
            { "screw",          "lamp12" },
            { "cvinput",        "lamp12" },
            { "line",           "lamp12" },
            { "eventsequencer", "lamp12" },
            { "table",          "lamp12" },
            { "path",           "path12" },
            { "hmeter",         "hmeter12" },
            { "webview",        "webview12" },
            { "gentable",       "gentable12" },
            { "rslider",        "rslider12" },
        };

        for (auto& testCase : cases)
        {
            juce::ValueTree node ("widget");
            // Set before the fill, so the node is not empty and keeps lamp until the type's set is
            // applied. The null argument means no undo manager.
            node.setProperty (id::name, "lamp", nullptr);
            WidgetTree::fillFromLine (node, testCase.word, 12);
            EXPECT_EQ (WidgetTree::getString (node, id::name), testCase.name) << testCase.word;
        }
    }

    // A fresh node takes a copy of its type's defaults; a node that already holds properties
    // gets the sets written one by one. Both must give the same node, at any line number and
    // with the line's own identifiers on top.
    TEST (FillFromLine, CopiedDefaultsEqualTheWrittenSets)
    {
        // Collects the vocabulary plus some words from outside it, among them foo, which has no
        // default set.
        juce::StringArray words;
       // Takes just the text of each entry; the macro's name argument is unused here.
       #define TAMBORN_ADD_TYPE_WORD(name, text) words.add (text);
        TAMBORN_WIDGET_TYPES (TAMBORN_ADD_TYPE_WORD)
       #undef TAMBORN_ADD_TYPE_WORD
        words.addArray ({ "stepper", "hostbpm", "hosttime", "foo" });

        // Serves solely to make a node non-empty before it is filled. It must not be a property
        // that fillFromLine writes, or removing it later would take away a real value.
        const juce::Identifier seed ("seedProperty");

        for (const auto& word : words)
        {
            // Names and channels contain the line number, so a copy of the defaults that kept the
            // number it was first made with would fail here. Zero, a negative and a long number
            // are included.
            for (const auto lineNumber : { 0, 7, -3, 123456 })
            {
                // The empty rest compares bare defaults; the other one checks that identifiers
                // land in the same places and with the same kinds on both kinds of node.
                for (const auto& rest : { juce::String(), juce::String (" bounds(1, 2, 30, 40) channel(\"c\", \"d\") text(\"T\")") })
                {
                    const auto line = word + rest;
                    // Takes the route for a fresh node, since nodeFromLine starts without
                    // properties.
                    const auto copied = nodeFromLine (line, lineNumber);

                    juce::ValueTree written ("widget");
                    // One property is enough to send fillFromLine down the route that writes the
                    // sets one by one.
                    written.setProperty (seed, 1, nullptr);
                    WidgetTree::fillFromLine (written, line, lineNumber);
                    // dump lists every property, so the seed has to go before comparing. It sits
                    // at index 0 with scaleX at 1; removing it moves the others down by one and
                    // keeps their order.
                    written.removeProperty (seed, nullptr);

                    EXPECT_EQ (DefaultsGolden::dump (copied).toStdString(), DefaultsGolden::dump (written).toStdString())
                        << "\"" << line << "\" at line " << lineNumber;
                }
            }
        }
    }

    //==============================================================================
    // Values whose kind is easy to get wrong.

    TEST (DefaultKinds, ValuesKeepTheKindOfTheirSet)
    {
        // property is an Identifier, so a row can take one from id or make one from a string, as
        // the textbox rows do.
        struct Case { const char* word; juce::Identifier property; const char* expected; };
        // Several fractions are float values widened to double: 0.699999988079071 is 0.7 as a
        // float. A set that wrote the double 0.7 instead would fail, while hslider's
        // trackerThickness is a true double 0.1. Other rows fix int against double for the same
        // property, such as corners, which is double 3 for a checkbox and int 3 for a label, or
        // automatable, which is double 1 for rslider and int 0 for light.
        const Case cases[] {
            { "rslider",         id::automatable,          "double 1" },
            { "rslider",         id::increment,            "double 0.001" },
            { "rslider",         id::textBoxColour,        "string \"0\"" },
            { "rslider",         id::outlineColour,        "string \"ff3a3a3a\"" },
            { "rslider",         id::trackerInsideRadius,  "double 0.699999988079071" },
            { "rslider",         id::markerEnd,            "double 0.8999999761581421" },
            { "rslider",         id::trackerCentre,        "double 0.10000000149011612" },
            { "rslider",         id::valueTextBoxBounds,   "void" },
            { "rslider",         id::sliderBounds,         "void" },
            { "rslider",         juce::Identifier ("textbox"), "absent" },
            { "hslider",         id::valueTextBoxBounds,   "absent" },
            { "hslider",         id::trackerThickness,     "double 0.1" },
            { "nslider",         id::value,                "int 0" },
            { "nslider",         id::velocity,             "int 50" },
            { "nslider",         id::fontSize,             "int -1" },
            { "nslider",         id::decimalplaces,        "int 0" },
            { "encoder",         id::increment,            "int 1" },
            { "encoder",         id::min,                  "int -10000" },
            { "encoder",         juce::Identifier ("textbox"), "double 0" },
            { "encoder",         id::valueTextBox,         "absent" },
            { "vrange",          juce::Identifier ("textbox"), "double 0" },
            { "vrange",          id::textBoxColour,        "string \"0\"" },
            { "hrange",          id::minValue,             "absent" },
            { "xypad",           id::backgroundColour,     "string \"644b555a\"" },
            { "xypad",           id::outlineThickness,     "int 0" },
            { "xypad",           id::decimalplaces,        "int 0" },
            { "checkbox",        id::corners,              "double 3" },
            { "checkbox",        id::text,                 "string \"\"" },
            { "button",          id::text,                 "array [string \"Push me\", string \"Push me\"]" },
            { "presetbutton",    id::value,                "string \"\"" },
            { "presetbutton",    id::automatable,          "int 0" },
            { "filebutton",      id::value,                "int 0" },
            { "loadbutton",      id::automatable,          "double 0" },
            { "optionbutton",    id::comborange,           "int 3" },
            { "combobox",        id::populate,             "void" },
            { "combobox",        id::corners,              "double 3" },
            { "combobox",        id::comborange,           "int 7" },
            { "listbox",         id::value,                "int 1" },
            { "listbox",         id::automatable,          "int 0" },
            { "label",           id::corners,              "int 3" },
            { "label",           id::colour,               "string \"0\"" },
            { "texteditor",      id::outlineColour,        "string \"0\"" },
            { "texteditor",      id::channelType,          "string \"string\"" },
            { "csoundoutput",    id::fontColour,           "string \"ff6495ed\"" },
            { "form",            id::titleBarGradient,     "double 0.15000000596046448" },
            { "form",            id::titleBarHeight,       "double 24" },
            { "form",            id::fontColour,           "string \"\"" },
            { "form",            id::guiRefresh,           "int 128" },
            { "gentable",        id::ampRange,             "array [int -1, int 1, int -1, double 0.01]" },
            { "gentable",        id::tableColour,          "array [string \"ff00ff00\"]" },
            { "gentable",        id::scrubberPosition,     "array [int 0, int -1]" },
            { "soundfiler",      id::scrubberPosition,     "int 0" },
            { "signaldisplay",   id::tableColour,          "string \"ff00ff00\"" },
            { "signaldisplay",   juce::Identifier ("updaterate"), "int 100" },
            { "signaldisplay",   id::signalVariable,       "array [string \"\"]" },
            { "keyboard",        id::keyPressed,           "absent" },
            { "keyboarddisplay", id::keyPressed,           "void" },
            { "keyboarddisplay", id::keyReleased,          "void" },
            { "keyboard",        id::mouseOverKeyColour,   "string \"ffffff00\"" },
            { "keyboard",        id::keyDownColour,        "string \"80ffff00\"" },
            { "keyboard",        id::keySeparatorColour,   "string \"66000000\"" },
            { "path",            id::points,               "array [int 0, int 0]" },
            { "path",            id::outlineColour,        "string \"0\"" },
            { "vmeter",          id::orientation,          "string \"vertical\"" },
            { "vmeter",          id::meterColour,          "array [string \"ff00ff00\"]" },
            { "vmeter",          id::value,                "double 0" },
            { "light",           id::automatable,          "int 0" },
            { "webview",         id::serverPort,           "int 8089" },
            { "table",           id::tableColour,          "array [string \"white\", string \"cornflowerblue\", string \"yellow\", string \"lime\", string \"green\", string \"pink\"]" },
            { "stepper",         id::colour,               "string \"ffffffff\"" },
            { "hostbpm",         id::left,                 "absent" },
        };

        // The message names word and property, because the expected text alone, such as "int 0",
        // occurs in many rows.
        for (auto& testCase : cases)
            EXPECT_EQ (describe (nodeFromLine (testCase.word, 12), testCase.property), testCase.expected)
                << testCase.word << " " << testCase.property.toString();
    }

    // When a type's set writes a property that the common defaults have already written, the value
    // is replaced where it stands rather than moved to the end.
    TEST (DefaultKinds, PropertiesOfTheCommonDefaultsKeepTheirPlace)
    {
        // foo has no set, so this node shows the common defaults untouched.
        const auto common = nodeFromLine ("foo", 1);
        const auto slider = nodeFromLine ("rslider", 1);

        for (auto* name : { "automatable", "visible", "decimalplaces", "valuePrefix", "type" })
            EXPECT_EQ (propertyIndex (slider, juce::Identifier (name)), propertyIndex (common, juce::Identifier (name))) << name;

        // automatable is at index 8 in both nodes, yet goes from int 0 to double 1: the set
        // changes value and kind but not place.
        EXPECT_EQ (describe (common, id::automatable), "int 0");
        EXPECT_EQ (describe (slider, id::automatable), "double 1");
    }

    //==============================================================================
    // Whole lines: the line's identifiers are applied after every default.

    TEST (FillFromLine, LineValuesOverrideDefaultsInPlace)
    {
        // The line overrides a common default (alpha) as well as values of the slider's own set.
        const auto node = nodeFromLine ("rslider alpha(0.5) channel(\"gain\") colour(255, 0, 0)", 4);
        // Also an rslider node, but without identifiers, so the places compared below belong to
        // the same type.
        const auto common = nodeFromLine ("rslider", 4);

        EXPECT_EQ (describe (node, id::alpha), "double 0.5");
        EXPECT_EQ (propertyIndex (node, id::alpha), propertyIndex (common, id::alpha));
        EXPECT_EQ (WidgetTree::getString (node, id::channel), "gain");
        // Colours are stored as hex text with alpha first: 255, 0, 0 without a fourth number
        // becomes opaque red, ffff0000.
        EXPECT_EQ (WidgetTree::getString (node, id::colour), "ffff0000");
        // A channel in the line also becomes the name, replacing the default rslider4.
        EXPECT_EQ (WidgetTree::getString (node, id::name), "gain");
    }

    // The rewritten type has another length than the word in the line. If the type were skipped by
    // its new length, the first row would lose 13 characters instead of 10, leaving "unds(1, 2, 3,
    // 4)", and the bounds would be missed. The last two rows are the same types written directly.
    TEST (FillFromLine, RewrittenTypesKeepTheirFirstIdentifier)
    {
        struct Case { const char* line; const char* type; juce::Rectangle<int> bounds; };
        const Case cases[] {
            { "fftdisplay bounds(1, 2, 3, 4)",                      "signaldisplay", { 1, 2, 3, 4 } },
            { "sourcebutton bounds(5, 6, 70, 80) text(\"Load\")",  "loadbutton",    { 5, 6, 70, 80 } },
            { "signaldisplay bounds(1, 2, 3, 4)",                   "signaldisplay", { 1, 2, 3, 4 } },
            { "loadbutton bounds(5, 6, 70, 80)",                    "loadbutton",    { 5, 6, 70, 80 } },
        };

        for (auto& testCase : cases)
        {
            const auto node = nodeFromLine (testCase.line, 12);
            EXPECT_EQ (WidgetTree::getString (node, id::type), testCase.type) << testCase.line;
            EXPECT_EQ (WidgetTree::getBounds (node), testCase.bounds) << testCase.line;
        }
    }

    // A semicolon ends the part of the line that is read, whether at the start or after
    // identifiers.
    TEST (FillFromLine, CommentsAreNotParsed)
    {
        const auto commentedOut = nodeFromLine (";rslider bounds(1, 2, 3, 4)", 12);
        // left would be in the node if bounds had been read.
        EXPECT_FALSE (commentedOut.hasProperty (id::left));

        const auto trailing = nodeFromLine ("hslider bounds(1, 2, 3, 4) ; channel(\"x\")", 12);
        EXPECT_EQ (WidgetTree::getBounds (trailing), juce::Rectangle<int> (1, 2, 3, 4));
        // The channel stands after the semicolon, so the default composed from type word and line
        // number remains.
        EXPECT_EQ (WidgetTree::getString (trailing, id::channel), "hslider12");
    }

    TEST (FillFromLine, RealWidgetLines)
    {
        struct Case
        {
            const char* line;
            const char* type;
            juce::Rectangle<int> bounds;
            const char* name;
            // Read through getString, which gives the first entry where there are several:
            // channel("x", "y") of the xypad reads as x.
            const char* channel;
        };

        // Some rows carry a special point. size on a form sets width and height and leaves the
        // position at 0, 0. The comma inside "Hello, world" and the brace after groupbox do not
        // disturb parsing. identChannel leaves name and channel alone. A leading tab is skipped,
        // unlike the leading blank tested above. foo has no default set but still takes bounds and
        // channel from its line.
        const Case cases[] {
            { "form caption(\"Synth\") size(420, 310) guiMode(\"queue\")", "form", { 0, 0, 420, 310 }, "form", "form" },
            { "rslider bounds(10, 20, 70, 70) channel(\"cutoff\") range(20, 20000, 1000, 0.3, 1)", "rslider", { 10, 20, 70, 70 }, "cutoff", "cutoff" },
            { "hslider bounds(5, 100, 200, 30) channel(\"vol\") text(\"Volume\")", "hslider", { 5, 100, 200, 30 }, "vol", "vol" },
            { "button bounds(10, 10, 80, 30) channel(\"trigger\") text(\"Off\", \"On\") latched(0)", "button", { 10, 10, 80, 30 }, "trigger", "trigger" },
            { "checkbox bounds(300, 10, 100, 20) channel(\"bypass\") text(\"Bypass\")", "checkbox", { 300, 10, 100, 20 }, "bypass", "bypass" },
            { "combobox bounds(10, 50, 100, 20) channel(\"wave\") text(\"Sine\", \"Saw\", \"Square\")", "combobox", { 10, 50, 100, 20 }, "wave", "wave" },
            { "label bounds(10, 80, 120, 16) text(\"Hello, world\") identChannel(\"labelIdent\")", "label", { 10, 80, 120, 16 }, "label12", "label12" },
            { "groupbox bounds(0, 0, 300, 200) text(\"Envelope\") {", "groupbox", { 0, 0, 300, 200 }, "groupbox12", "groupbox12" },
            { "gentable bounds(10, 220, 380, 100) tableNumber(1) ampRange(-1, 1, 1)", "gentable", { 10, 220, 380, 100 }, "gentable12", "gentable12" },
            { "xypad bounds(10, 10, 250, 210) channel(\"x\", \"y\") rangeX(0, 1, 0.5) rangeY(0, 1, 0.5)", "xypad", { 10, 10, 250, 210 }, "x", "x" },
            { "keyboard bounds(10, 400, 600, 80)", "keyboard", { 10, 400, 600, 80 }, "keyboard12", "keyboard12" },
            { "nslider bounds(10, 10, 60, 25) channel(\"transpose\") range(-12, 12, 0, 1, 1)", "nslider", { 10, 10, 60, 25 }, "transpose", "transpose" },
            { "image bounds(0, 0, 50, 50) colour(\"red\") shape(\"ellipse\")", "image", { 0, 0, 50, 50 }, "image12", "image12" },
            { "\tvslider bounds(1, 2, 3, 4)", "vslider", { 1, 2, 3, 4 }, "vslider12", "vslider12" },
            { "foo bounds(1, 2, 3, 4) channel(\"x\")", "foo", { 1, 2, 3, 4 }, "x", "x" },
        };

        for (auto& testCase : cases)
        {
            const auto node = nodeFromLine (testCase.line, 12);
            EXPECT_EQ (WidgetTree::getString (node, id::type), testCase.type) << testCase.line;
            EXPECT_EQ (WidgetTree::getBounds (node), testCase.bounds) << testCase.line;
            EXPECT_EQ (WidgetTree::getString (node, id::name), testCase.name) << testCase.line;
            EXPECT_EQ (WidgetTree::getString (node, id::channel), testCase.channel) << testCase.line;
        }
    }

    // The index after the colon counts from zero, so :1 replaces cornflowerblue, the second of the
    // table's six default colours. The other entries keep their colour names; they are not turned
    // into hex.
    TEST (FillFromLine, TableColourIndexReplacesOneColourName)
    {
        const auto node = nodeFromLine ("table tableColour:1(255, 0, 0)", 12);
        const auto colours = WidgetTree::getProperty (node, id::tableColour);

        // These two checks stop the test before the entries are read, so a value that became a
        // single colour or a shorter array is reported as such.
        ASSERT_TRUE (colours.isArray());
        ASSERT_EQ (colours.size(), 6);
        EXPECT_EQ (colours[0].toString(), "white");
        EXPECT_EQ (colours[1].toString(), "ffff0000");
        EXPECT_EQ (colours[2].toString(), "yellow");
    }

    TEST (FillFromLine, RefillingANodeNotifiesOnlyWhatChanges)
    {
        // Keeps the name of each changed property in the order of the calls, repeats included,
        // since the test checks the exact sequence.
        struct Recorder : juce::ValueTree::Listener
        {
            void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
            {
                changed.add (property.toString());
            }

            juce::StringArray changed;
        };

        // The listener goes on the parent, because a ValueTree also reports changes in its
        // children. This is how a listener on the whole tree would see a refill.
        juce::ValueTree root ("root");
        juce::ValueTree node ("widget");
        root.appendChild (node, nullptr);
        // The first fill happens before the recorder is attached, so its writes are not recorded.
        WidgetTree::fillFromLine (node, "hslider bounds(1, 2, 3, 4)", 12);

        Recorder recorder;
        root.addListener (&recorder);
        // The node ends as it began, but passes through other values. automatable and
        // decimalplaces go back to the common defaults, then top, left, width and height to those
        // of the hslider set. name goes from hslider12 to hslider and back, the set restores
        // decimalplaces and automatable, and last bounds puts 1, 2, 3, 4 back. That makes 14
        // notifications, two for each of seven properties.
        WidgetTree::fillFromLine (node, "hslider bounds(1, 2, 3, 4)", 12);
        // The tree keeps a plain pointer to the listener, and recorder is destroyed before root,
        // so it has to be detached here.
        root.removeListener (&recorder);

        // name is first written as the plain type word, then with the line number.
        // The common defaults reset what the set then writes again; name is first written
        // as the plain type word. Values equal to the stored ones notify nobody.
        EXPECT_EQ (recorder.changed.joinIntoString (" "),
                   "automatable decimalplaces top left width height name name "
                   "decimalplaces automatable left top width height");
    }
}
