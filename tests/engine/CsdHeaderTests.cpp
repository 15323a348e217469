/*
 * Runs two text parsers over tables of short document fragments, without an engine. One looks up a
 * number in the orchestra header and the other turns define lines of a section into command-line
 * options. The tables pin down exact behaviour, including results that look odd, so a change in
 * parsing shows up as a failing row named by its description.
 */
#include <CsdHeader.h>

#include <gtest/gtest.h>

namespace
{
    struct HeaderCase
    {
        const char* description;
        const char* text;
        const char* name;
        int expected;
    };

    const HeaderCase headerCases[] = {
        { "plain value", "<CsInstruments>\nnchnls = 2\n", "nchnls", 2 },
        { "comment after the value", "<CsInstruments>\nnchnls = 2 ; stereo\n", "nchnls", 2 },
        { "tabs between name, = and value", "<CsInstruments>\nksmps\t=\t64\n", "ksmps", 64 },
        { "leading blanks", "<CsInstruments>\n    sr = 48000\n", "sr", 48000 },
        { "nchnls_i before nchnls matches nchnls", "<CsInstruments>\nnchnls_i = 1\nnchnls = 2\n", "nchnls", 1 },
        { "sr matches any name holding those letters", "<CsInstruments>\ngisrc = 7\nsr = 44100\n", "sr", 7 },
        { "line before <CsInstruments> is not seen", "nchnls = 6\n<CsInstruments>\n", "nchnls", 2 },
        { "only the exact <CsInstruments> line counts", " <CsInstruments>\nnchnls = 6\n", "nchnls", 2 },
        { "missing nchnls counts as 2", "<CsInstruments>\nsr = 44100\n", "nchnls", 2 },
        { "missing nchnls_i is -1", "<CsInstruments>\nnchnls = 2\n", "nchnls_i", -1 },
        { "missing ksmps is -1", "<CsInstruments>\nsr = 44100\n", "ksmps", -1 },
        { "value that is no number reads 0", "<CsInstruments>\nksmps = abc\n", "ksmps", 0 },
        { "value in a block comment is not seen", "<CsInstruments>\n/* ksmps = 10\n*/\nksmps = 20\n", "ksmps", 20 },
        { "commented-out name before = is ignored", "<CsInstruments>\n; ksmps = 10\nksmps = 20\n", "ksmps", 20 },
        { "stray */ before the first comment goes with that comment",
          "*/\n<CsInstruments>\n/* ksmps = 10 */\nksmps = 30\n", "ksmps", 30 },
        { "second stray */ before an unterminated /* ends the removal",
          "*/ a */\n<CsInstruments>\nksmps = 16\n/* never closed\n", "ksmps", 16 },
        { "every copy of a comment span is removed",
          "<CsInstruments>\n/*x*/\n/* /*x*/ksmps = 5 */\nksmps = 6\n", "ksmps", 6 },
        { "crlf line ends", "<CsInstruments>\r\nnchnls = 4\r\n", "nchnls", 4 },
    };

    struct MacroCase
    {
        const char* description;
        const char* text;
        // Complete options in the order of their lines; an empty list means that no option may be
        // made.
        std::vector<std::string> expected;
    };

    // The body is put in double quotes, so quotes inside it get a backslash. Runs of blanks shrink
    // to one: "255,  0, 0" becomes "255, 0, 0". A name without a body still gives an option, with
    // an empty value.
    const MacroCase macroCases[] = {
        { "simple macro", "<Tamborn>\n#define SPEED 0.5\n</Tamborn>\n", { "--omacro:SPEED=\"0.5\"" } },
        { "body of several words, joined by single blanks", "<Tamborn>\n#define STYLE  colour(255,  0, 0)\n</Tamborn>\n",
          { "--omacro:STYLE=\"colour(255, 0, 0)\"" } },
        { "quoted text in the body is escaped", "<Tamborn>\n#define LABEL text(\"Hi there\")\n</Tamborn>\n",
          { "--omacro:LABEL=\"text(\\\"Hi there\\\")\"" } },
        { "indented define", "<Tamborn>\n   #define A 1\n</Tamborn>\n", { "--omacro:A=\"1\"" } },
        { "lines before the section give nothing", "#define EARLY 1\n<Tamborn>\n#define LATE 2\n</Tamborn>\n",
          { "--omacro:LATE=\"2\"" } },
        { "lines after the section end give nothing", "<Tamborn>\n</Tamborn>\n#define AFTER 1\n", {} },
        { "name without body", "<Tamborn>\n#define EMPTY\n</Tamborn>\n", { "--omacro:EMPTY=\"\"" } },
        { "no section, no options", "#define A 1\n", {} },
    };
}

TEST (CsdHeader, ReadsHeaderValuesWithTheirQuirks)
{
    for (const auto& testCase : headerCases)
        EXPECT_EQ (readCsdHeaderValue (testCase.text, testCase.name), testCase.expected) << testCase.description;

    // Only the text up to character index 100 of the line is read.
    const auto padding = juce::String::repeatedString (" ", 100);
    // Here 64 starts at index 107, beyond the part that is read, so the value is blank and counts
    // as 0.
    EXPECT_EQ (readCsdHeaderValue ("<CsInstruments>\nksmps =" + padding + "64\n", "ksmps"), 0);
    // The same padding behind the value does no harm, since 64 sits at index 8.
    EXPECT_EQ (readCsdHeaderValue ("<CsInstruments>\nksmps = 64" + padding + "\n", "ksmps"), 64);
}

TEST (CsdHeader, MakesOneMacroOptionPerDefineLine)
{
    for (const auto& testCase : macroCases)
    {
        const auto options = macroOptionsFromText (testCase.text);
        std::vector<std::string> actual;

        // Converted to std::string so that whole vectors can be compared, which checks number and
        // order as well as text.
        for (const auto& option : options)
            actual.push_back (option.toStdString());

        EXPECT_EQ (actual, testCase.expected) << testCase.description;
    }
}
