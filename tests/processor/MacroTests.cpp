/*
 * Checks how #define lines become macro texts and how $ references in widget lines are replaced by
 * them. The fixture loads a small document, sets a screen size and collects three definitions, so
 * the tests start from the same five macros. They then read the text map and the parallel name and
 * string lists, or send lines through expand.
 */
#include "ProcessorTestDocuments.h"

#include <TambornPluginProcessor.h>

#include <gtest/gtest.h>

namespace
{
    class Macros : public testing::Test
    {
    protected:
        Macros()
            : document (scratch.write ("Synth.csd", makeDocument ("form caption(\"Synth\")"))),
              processor (document, TambornPluginProcessor::busLayoutFromCsd (document))
        {
            processor.screenWidth = 600;
            processor.screenHeight = 400;
            // The screen size has to be set first, because collectMacros turns it into the
            // $SCREEN_WIDTH and $SCREEN_HEIGHT texts, 600 and 400 here.
            processor.collectMacros ({ "#define SIZE 50, 50", "#define X 20", "#define QUIET 1 ; no body" });
        }

        juce::String expand (juce::String line)
        {
            processor.expandMacros (line);
            return line;
        }

        // Members are initialised in this order: the document is written into scratch, then the
        // processor is built from it.
        ScratchFolder scratch;
        juce::File document;
        TambornPluginProcessor processor;
    };
}

TEST_F (Macros, DefinitionsAndLists)
{
    EXPECT_EQ (processor.macroText["$SIZE"].toString(), "  50, 50 ");
    EXPECT_EQ (processor.macroText["$QUIET"].toString(), "  ");
    EXPECT_EQ (processor.macroText["$SCREEN_WIDTH"].toString(), "600");

    const auto* names = processor.macroNames.getArray();
    const auto* strings = processor.macroStrings.getArray();
    ASSERT_TRUE (names != nullptr && strings != nullptr);
    // Three definitions plus the two screen entries, which come last, at indexes 3 and 4.
    EXPECT_EQ (names->size(), 5);
    EXPECT_EQ ((*names)[0].toString(), "$SIZE");
    EXPECT_EQ ((*strings)[0].toString(), " 50, 50");
    EXPECT_EQ ((*names)[4].toString(), "$SCREEN_HEIGHT");
    EXPECT_EQ ((*strings)[4].toString(), "400");
}

TEST_F (Macros, Expansion)
{
    struct Case
    {
        const char* line;
        const char* expanded;
    };

    const Case cases[] = {
        { "rslider bounds(0, 0, $SCREEN_WIDTH, $SCREEN_HEIGHT)", "rslider bounds(0, 0, 600, 400)" },
        { "rslider size($SIZE)", "rslider size(  50, 50 )" },
        { "rslider bounds(0,$X, 10, 10)", "rslider bounds(0,$X, 10, 10)" },   // no token starts at the reference
        { "rslider bounds($UNDEFINED, 10, 20, 30)", "rslider bounds( 10, 20, 30)" },
        { "rslider bounds(0, 0, 10, 10) text($QUIET)", "rslider bounds(0, 0, 10, 10) text(  )" },
    };

    for (const auto& testCase : cases)
        EXPECT_EQ (expand (testCase.line), juce::String (testCase.expanded)) << testCase.line;
}

TEST_F (Macros, ListsKeepTheirSizeOverRepeatedLoads)
{
    // Without definitions the lists of the last call are kept; the screen entries must not
    // pile up behind them, one pair more on every load.
    processor.collectMacros ({ "rslider bounds(0, 0, 10, 10)" });
    // A copy, so that the loads below cannot change what the lists are compared with.
    const auto expectedNames = *processor.macroNames.getArray();

    for (int load = 0; load < 50; ++load)
        processor.createCsound (document, false);

    processor.collectMacros ({ "rslider bounds(0, 0, 10, 10)" });
    ASSERT_NE (processor.macroNames.getArray(), nullptr);
    EXPECT_EQ (*processor.macroNames.getArray(), expectedNames);
    EXPECT_EQ (processor.macroStrings.getArray()->size(), expectedNames.size());
}
