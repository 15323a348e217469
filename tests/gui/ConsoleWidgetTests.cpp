/*
 * Checks the console widget that shows the orchestra's printed output. Rendered blocks make the
 * orchestra print, and the message loop then has to run before the text reaches the widget. The
 * tests cover how soon a line appears, how the text is kept within its bound, the switch of font,
 * and that lines arrive complete and in order while several readers are at work.
 */
#include "EditorFixture.h"
#include "WidgetTestHelpers.h"

#include <TambornCsoundConsole.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

class ConsoleWidgets : public EditorFixture
{
protected:
    TambornCsoundConsole& console() { return findWidget<TambornCsoundConsole> (editor(), "console"); }
};

TEST_F (ConsoleWidgets, AnOrchestrasPrintsAppearWithinTwoHundredMilliseconds)
{
    // The print happens when the instrument starts, so it needs rendered audio, not just an open
    // editor.
    load ("form size(400, 300)\ncsoundoutput bounds(10, 10, 380, 200), channel(\"console\"), name(\"console\")",
          "prints \"hello from the orchestra\\n\"\na1 oscili 0.1, 440\nouts a1, a1");
    openEditor();
    renderBlocks (2);

    const auto start = juce::Time::getMillisecondCounter();
    // The loop ends as soon as the text arrives, and after 200 ms at the latest, so the check
    // below fails instead of hanging.
    while (! console().getText().contains ("hello from the orchestra") && juce::Time::getMillisecondCounter() - start < 200)
        runMessageLoopFor (10);

    EXPECT_TRUE (console().getText().contains ("hello from the orchestra"));
    EXPECT_FALSE (console().getText().containsIgnoreCase ("midi channel"));
}

TEST_F (ConsoleWidgets, TheTextStaysWithinItsBoundAndKeepsTheNewestLines)
{
    load ("form size(400, 300)\ncsoundoutput bounds(10, 10, 380, 200), channel(\"console\"), name(\"console\")");
    openEditor();
    auto& shown = console();
    // With the timer stopped, the text comes from the appends below alone.
    shown.stopTimer();

    juce::String chunk;
    for (int block = 0; block < 100; ++block)
    {
        chunk.clear();
        // Lines are numbered through across blocks: the last is 99 * 10000 + 9999 = 999999, which
        // is the one that must survive at the end.
        for (int line = 0; line < 10000; ++line)
            chunk << "line " << block * 10000 + line << "\n";
        shown.appendConsoleText (chunk);
    }

    const auto text = shown.getText();
    EXPECT_LE (text.length(), TambornCsoundConsole::maximumTextLength);
    // The lower bound rules out trimming that throws away nearly everything, and the start of the
    // text must fall on a line's beginning, not in the middle of one.
    EXPECT_GT (text.length(), TambornCsoundConsole::maximumTextLength / 2);
    EXPECT_TRUE (text.endsWith ("line 999999\n"));
    EXPECT_TRUE (text.startsWith ("line "));
}

TEST_F (ConsoleWidgets, TheStyleSwitchesBetweenMonospacedAndTheDefaultFont)
{
    load ("form size(400, 300)\ncsoundoutput bounds(10, 10, 380, 200), channel(\"console\"), name(\"console\"), style(\"monospaced\")");
    openEditor();
    auto& shown = console();
    EXPECT_TRUE (shown.isMonospaced);
    EXPECT_EQ (shown.getFont().getTypefaceName(), juce::Font::getDefaultMonospacedFontName());

    // The change is made on the node while the editor is open, and the console must follow it
    // within the call.
    WidgetTree::setString (widget ("console"), PropertyIds::style, "plain");
    EXPECT_FALSE (shown.isMonospaced);
}

TEST_F (ConsoleWidgets, LosesNoLineWhileTheProcessorsDrainAndTheEditorsTimerRunToo)
{
    // The counter rises by one per control cycle, and a print interval of 0 prints on each of
    // them, so the ticks run 1, 2, 3 without gaps.
    load ("form size(400, 300)\ncsoundoutput bounds(10, 10, 380, 200), channel(\"console\"), name(\"console\")",
          "kcount init 0\nkcount += 1\nprintks \"tick %d\\n\", 0, kcount\na1 oscili 0.1, 440\nouts a1, a1");
    openEditor();

    // Blocks and message-loop turns interleaved, so the processor's drain, the console's
    // timer and the editor's own timer all run while the orchestra prints.
    for (int round = 0; round < 20; ++round)
    {
        renderBlocks (2);
        runMessageLoopFor (30);
    }

    // The drain may still hold lines of the last blocks: pump until the console shows as
    // many ticks as the tail holds, both read in the same turn.
    const auto ticksIn = [] (const juce::String& text)
    {
        // Other engine output may share the console, so only the tick lines are compared.
        juce::StringArray ticks;
        for (const auto& line : juce::StringArray::fromLines (text))
            if (line.startsWith ("tick "))
                ticks.add (line);
        return ticks;
    };

    juce::StringArray kept, shown;
    const auto start = juce::Time::getMillisecondCounter();
    do
    {
        runMessageLoopFor (50);
        kept = ticksIn (processor->consoleTail.getText());
        shown = ticksIn (console().getText());
    }
    while ((kept.isEmpty() || shown.size() != kept.size()) && juce::Time::getMillisecondCounter() - start < 5000);

    // This guards against a pass on a nearly empty console.
    ASSERT_GT (kept.size(), 100);
    ASSERT_EQ (shown.size(), kept.size());
    // Equal counts alone could hide a line missing from both texts. Comparing each tick with its
    // position exposes a lost, doubled or swapped line: entry 0 must be "tick 1".
    for (int i = 0; i < shown.size(); ++i)
        ASSERT_EQ (shown[i], "tick " + juce::String (i + 1));
}
