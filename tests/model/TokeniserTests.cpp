/*
 * Checks how WidgetTree::tokeniseLine cuts a line into group names and argument texts, which come
 * back as two parallel lists. The tables compare both lists as one joined text, and the last test
 * feeds very long lines and checks counts and lengths.
 */
#include <WidgetTree.h>

#include <gtest/gtest.h>

namespace
{
    /** The groups as "name(argument text)" joined by " | ". */
    juce::String describeTokens (const juce::String& line)
    {
        // Entry i of one list belongs to entry i of the other, so their sizes must agree. If they
        // do not, the loop still runs, because StringArray returns an empty string for an index
        // out of range.
        const auto tokens = WidgetTree::tokeniseLine (line);
        EXPECT_EQ (tokens.names.size(), tokens.argumentTexts.size());

        juce::StringArray groups;

        for (int i = 0; i < tokens.names.size(); ++i)
            groups.add (tokens.names[i] + "(" + tokens.argumentTexts[i] + ")");

        return groups.joinIntoString (" | ");
    }
}

TEST (TokeniserTests, CutsLinesIntoNamesAndArgumentTexts)
{
    struct Case { const char* line; const char* groups; };

    // A group ends at the first ")" outside quotes, so a(b(c)) has the argument text "b(c" and the
    // last ")" is dropped. Quotes are removed, but they protect what they enclose. A group that is
    // never closed is lost, unless an open quote runs to the end of the line: then the rest
    // becomes its argument text. Blanks vanish from names, and a group without a name is skipped.
    const Case cases[] {
        { "rslider bounds(10, 10, 60, 60) channel(\"gain\")",   "rsliderbounds(10, 10, 60, 60) | channel(gain)" },
        { "bounds(10, 10, 60, 60) channel(\"gain\") ; comment", "bounds(10, 10, 60, 60) | channel(gain)" },
        { "bounds(1, 2) trailing words",                        "bounds(1, 2)" },
        { "bounds(1, 2, 3, 4",                                  "" },
        { "",                                                   "" },
        { ")",                                                  "" },
        { "text(\"a)b\")",                                      "text(a)b)" },
        { "text(\"Off\", \"On\")",                              "text(Off, On)" },
        { "active()",                                           "active()" },
        { "(1, 2) channel(x)",                                  "channel(x)" },
        { "bounds(1, 2, 3, 4) junk channel(x)",                 "bounds(1, 2, 3, 4) | junkchannel(x)" },
        { "bounds (10, 10, 60, 60)",                            "bounds(10, 10, 60, 60)" },
        { "  , ) bounds(1), , channel(x)",                      "bounds(1) | channel(x)" },
        { "colour:1(255, 0, 0) items:2(a)",                     "colour:1(255, 0, 0) | items:2(a)" },
        { "text(\"(x\")",                                       "text((x)" },
        { "range(0, 1, (2)",                                    "range(0, 1, (2)" },
        { "a(b(c))",                                            "a(b(c)" },
        { "text(\"a, b\") value(1)",                            "text(a, b) | value(1)" },
        { "text(\"unclosed) value(1)",                          "text(unclosed) value(1))" },
        { "name(x\"y\"z)",                                      "name(xyz)" },
        { "\tbounds(1)",                                        "bounds(1)" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (describeTokens (c.line), juce::String (c.groups)) << c.line;
}

TEST (TokeniserTests, HandlesLongAndHostileLinesInLinearTime)
{
    juce::StringArray groups;

    for (int i = 0; i < 20000; ++i)
        groups.add ("value(" + juce::String (i) + ")");

    const auto tokens = WidgetTree::tokeniseLine (groups.joinIntoString (" "));
    // ASSERT, because the next line reads the last entry.
    ASSERT_EQ (tokens.names.size(), 20000);
    EXPECT_EQ (tokens.argumentTexts[19999], "19999");

    const auto closers = juce::String::repeatedString (")", 100000);
    EXPECT_EQ (WidgetTree::tokeniseLine (closers).names.size(), 0);

    // The first "(" opens the group and the other 99999 belong to its argument text, since nesting
    // is not counted. The single ")" then closes it.
    const auto openers = "x" + juce::String::repeatedString ("(", 100000) + ")";
    const auto nested = WidgetTree::tokeniseLine (openers);
    ASSERT_EQ (nested.names.size(), 1);
    EXPECT_EQ (nested.argumentTexts[0].length(), 99999);
}
