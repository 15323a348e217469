/*
 * Runs Csound documents through the plugin and checks what the signal display widgets draw, by
 * pixel and by label. The display and dispfft opcodes produce points while blocks are rendered; a
 * display fetches them in timerCallback() and paints them, and the tests read the result from a
 * component snapshot. Where a test steps this by hand the order is fixed: load a document, open
 * the editor, render blocks, call timerCallback(), take the snapshot. One test leaves the polling
 * to the widgets' own timers while a second thread renders. Small helpers turn lit pixels back
 * into amplitudes or frequencies.
 */
#include "EditorFixture.h"
#include "GenTableFixture.h"
#include "HostEvents.h"

#include <TambornSignalDisplay.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <atomic>
#include <thread>

namespace
{
    // The opcode line goes between the oscillator and the output, so it can read aOut, a sine of
    // amplitude 0.9 at 440 Hz. The sample rate is fixed at 44100 because the waveform test counts
    // samples per pixel.
    juce::String displayDocument (const juce::String& widgetLine, const juce::String& opcodeLine)
    {
        // The --displays option has to stay, since the widgets draw what the display opcodes
        // produce. The note lasts 3600 seconds, so the signal does not end while a test is
        // rendering.
        return "<Tamborn>\nform size(460, 140)\n" + widgetLine + "\n</Tamborn>\n"
               "<CsoundSynthesizer>\n<CsOptions>\n-n -m0 --displays\n</CsOptions>\n<CsInstruments>\n"
               "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
               "instr 1\naOut oscili 0.9, 440\n" + opcodeLine + "\nouts aOut, aOut\nendin\n"
               "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
    }
}

// Holds one display between calls: openDisplay() has to run before tick(). Tests with several
// widgets, or with an editor they reopen, use signalDisplays() instead and call timerCallback()
// themselves.
class SignalDisplayWidget : public EditorFixture
{
protected:
    TambornSignalDisplay& openDisplay (const juce::String& widgetLine, const juce::String& opcodeLine)
    {
        // The document is loaded before the editor opens, so that the editor builds its components
        // from this document's widget line.
        loadDocument (displayDocument (widgetLine, opcodeLine));
        TambornSignalDisplay* found = nullptr;
        // The components are of mixed types, so the cast picks out the displays. With more than
        // one in the document the last would win; the documents passed here hold a single one.
        for (auto* component : openEditor().widgetComponents)
            if (auto* display = dynamic_cast<TambornSignalDisplay*> (component))
                found = display;
        EXPECT_NE (found, nullptr);
        display = found;
        return *found;
    }

    // Plays the part of one timer period without waiting for it, which keeps the tests independent
    // of real time.
    juce::Image tick()
    {
        // Blocks come first: the callback can only fetch points that the engine has already
        // produced, and the snapshot then shows what that callback fetched.
        renderBlocks (12);
        display->timerCallback();
        return display->createComponentSnapshot (display->getLocalBounds());
    }

    // Null until openDisplay() has run; tick() uses it without a check.
    TambornSignalDisplay* display = nullptr;
};

TEST_F (SignalDisplayWidget, SpectroscopeDrawsWithinThreeTicks)
{
    auto& view = openDisplay ("signaldisplay bounds(0, 0, 400, 120), signalVariable(\"aOut\"), displayType(\"spectroscope\"), backgroundColour(10, 10, 10)",
                              "dispfft aOut, 0.1, 1024");
    // Read back from the widget's own data rather than repeated as a constant, so the comparison
    // follows the colour given in the line above.
    const auto background = juce::Colour::fromString (WidgetTree::getString (view.node, PropertyIds::backgroundColour));

    int traced = 0;
    // Ends at the first tick that leaves a trace. The spectrum may need several ticks' worth of
    // blocks to fill its 0.1 second period, and three ticks, 36 blocks, is the limit allowed.
    for (int ticks = 0; ticks < 3 && traced == 0; ++ticks)
    {
        const auto image = tick();
        // Below the frequency strip and left of the zoom buttons.
        for (int y = 20; y < image.getHeight() - 30; ++y)
            for (int x = 0; x < 350; ++x)
                traced += image.getPixelAt (x, y) != background ? 1 : 0;
    }

    EXPECT_GT (traced, 0);
}

TEST_F (SignalDisplayWidget, WaveformCrossesZeroWhereTheSignalDoes)
{
    // The display opcode collects 0.01 seconds, which is 441 samples at 44100 Hz, and the widget
    // is 441 pixels wide. Changing the width, the period or the rate alone breaks the match
    // between sample index and column used below.
    openDisplay ("signaldisplay bounds(0, 0, 441, 120), signalVariable(\"aOut\"), displayType(\"waveform\"), zoom(-1), "
                              "colour(255, 255, 255), backgroundColour(0, 0, 0)",
                              "display aOut, 0.01");

    juce::Image image;
    for (int ticks = 0; ticks < 3; ++ticks)
        image = tick();

    // No block is rendered between the last tick and this call, so these points belong to the
    // image just taken.
    const auto points = editor().copySignalPoints ("aOut", "waveform");
    const juce::ScopedLock lock (points.lock);
    const auto& samples = points.samples;
    // Stops the test here, because an index is compared with an image column from now on.
    ASSERT_EQ (samples.size(), 441);

    // A 440 Hz sine at 44.1 kHz crosses zero every 50.1 samples, one sample per pixel here.
    juce::Array<float> crossings;
    // A crossing is a change of sign, with an exact zero counted as positive. Its place between
    // two samples comes from a straight line: -0.02 followed by 0.04 gives i - 1 + (-0.02 /
    // -0.06), a third of the way. The divisor can't be zero, since the two values lie on different
    // sides.
    for (int i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f))
            crossings.add ((float) (i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));

    // 441 samples divided by 50.1 leaves room for eight crossings at any phase. The check also
    // covers the use of crossings[2] at the end.
    ASSERT_GE (crossings.size(), 8);
    for (int i = 1; i < crossings.size(); ++i)
        EXPECT_NEAR (crossings[i] - crossings[i - 1], 44100.0f / 880.0f, 0.5f);

    // The trace passes the middle row within a pixel of each crossing.
    const auto middle = (image.getHeight() / 2);
    for (auto crossing : crossings)
    {
        // One bright pixel in a square of three by three is enough, which allows for rounding of
        // the column and for how the line is smoothed. Columns outside the image read as
        // transparent and so don't count.
        bool lit = false;
        for (int x = juce::roundToInt (crossing) - 1; x <= juce::roundToInt (crossing) + 1; ++x)
            for (int y = middle - 1; y <= middle + 1; ++y)
                lit = lit || image.getPixelAt (x, y).getBrightness() > 0.3f;
        EXPECT_TRUE (lit) << "crossing at " << crossing;
    }

    // And is dark half a period away from a crossing, on the middle row.
    const auto between = juce::roundToInt (crossings[2] + 25.0f);
    // 25 pixels on is midway between two crossings, where the sine is near its peak of 0.9 and the
    // trace is therefore far from the middle row.
    EXPECT_LT (image.getPixelAt (between, middle).getBrightness(), 0.3f);
}

TEST_F (SignalDisplayWidget, ZoomStaysThroughResizesAndStepsWithinItsLimits)
{
    auto& view = openDisplay ("signaldisplay bounds(0, 0, 300, 120), signalVariable(\"aOut\"), zoom(3)", "dispfft aOut, 0.1, 1024");
    EXPECT_EQ (view.getZoom(), 3);

    // The widths go up, down and back to 300. A zoom worked out anew from the strip's width at
    // each step could drift, and the last width makes the strip's expected size easy to state.
    for (int width : { 310, 320, 300, 280, 300 })
        view.setSize (width, 120);

    EXPECT_EQ (view.getZoom(), 3);
    // The strip is zoom + 1 times as wide as the widget: 1200 pixels at zoom 3, and just the
    // widget's width at zoom 0.
    EXPECT_EQ (view.frequencyStrip.getWidth(), 4 * 300);
    EXPECT_GT (view.frequencyStrip.labelCount, 0);

    // From 3, thirty steps would lead to 33, so this meets the upper limit of 20. The 25 steps
    // back are five more than needed and meet the lower limit of 0.
    view.zoomIn (30);
    EXPECT_EQ (view.getZoom(), 20);
    for (int i = 0; i < 25; ++i)
        view.zoomOut();
    EXPECT_EQ (view.getZoom(), 0);
    EXPECT_LT (view.scrollBar.getX(), 0) << "the scroll bar leaves the widget at zoom 0";
}

TEST (FrequencyStrip, LabelsAndTheirCountFromTheWidth)
{
    // From 1000 Hz up the label changes to kHz with one decimal, so 2205 becomes 2.2 and 11025
    // keeps its zero as 11.0. Below that the number stays whole.
    struct Case { int frequency; const char* text; };
    for (const auto& c : { Case { 441, "441Hz" }, Case { 2205, "2.2kHz" }, Case { 11025, "11.0kHz" }, Case { 0, "0Hz" } })
        EXPECT_EQ (FrequencyRangeDisplayComponent::labelFor (c.frequency), c.text);

    FrequencyRangeDisplayComponent strip (juce::Colours::white, juce::Colours::black);
    // Several sizes in a row, because a count that was added to at each resize would pass for a
    // single one.
    for (int i = 0; i < 5; ++i)
        strip.setSize (260 + i, 18);
    EXPECT_EQ (strip.labelCount, 6) << "narrow strips keep their labels through every resize";

    // The expected counts fit one label for each 40 pixels, rounded down but at least one: 260 to
    // 264 gives 6, 20 gives 1 and 400 gives 10.
    strip.setSize (20, 18);
    EXPECT_EQ (strip.labelCount, 1);
    strip.setSize (400, 18);
    EXPECT_EQ (strip.labelCount, 10);
}

namespace
{
    // Unlike displayDocument() this sets no sr, so a test can choose the rate through
    // prepareToPlay(). The opcode lines follow both oscillators and may define further signals
    // from them, as aSoft does.
    juce::String twoSignalDocument (const juce::String& widgetLines, const juce::String& opcodeLines, int frequency = 440)
    {
        return "<Tamborn>\nform size(1000, 300)\n" + widgetLines + "\n</Tamborn>\n"
               "<CsoundSynthesizer>\n<CsOptions>\n-n -m0 --displays\n</CsOptions>\n<CsInstruments>\n"
               "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
               "instr 1\naSig oscili 0.5, " + juce::String (frequency) + "\naSig2 oscili 0.05, 220\n" + opcodeLines
               + "\nouts aSig, aSig2\nendin\n"
               "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
    }

    // Keeps the order of widgetComponents, and tests index the result by the order of the widgets
    // in the document. The pointers belong to the editor passed in, so they are fetched again
    // after each reopening.
    juce::Array<TambornSignalDisplay*> signalDisplays (TambornPluginEditor& editor)
    {
        juce::Array<TambornSignalDisplay*> found;
        for (auto* component : editor.widgetComponents)
            if (auto* display = dynamic_cast<TambornSignalDisplay*> (component))
                found.add (display);
        return found;
    }

    /** The peak of a waveform's points, which tells a 0.5 sine from a 0.05 one. */
    float peakOf (const juce::Image& image)
    {
        // The highest lit row: 0.5 reaches a quarter of the height, 0.05 stays near the middle.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                    return 1.0f - 2.0f * (float) y / (float) image.getHeight();
        // Reached when no pixel is bright enough. Otherwise the row decides: in an image 140 high,
        // row 35 gives 1 - 70 / 140 = 0.5, and the middle row 70 gives 0.
        return 0.0f;
    }
}

TEST_F (SignalDisplayWidget, EachDisplayShowsTheVariableOfItsExactNameAndEveryUpdate)
{
    // The very large updaterate keeps the widgets' own timers out of the way, so a display moves
    // on only when the test calls timerCallback().
    const juce::String look = ", displayType(\"waveform\"), zoom(-1), colour(255, 255, 255), backgroundColour(0, 0, 0), updaterate(1000000)";
    loadDocument (twoSignalDocument ("signaldisplay bounds(0, 0, 441, 140), signalVariable(\"aSig\")" + look + "\n"
                                     "signaldisplay bounds(0, 150, 441, 140), signalVariable(\"aSig2\")" + look + "\n"
                                     "signaldisplay bounds(0, 0, 441, 140), signalVariable(\"aSig\")" + look,
                                     // aSig2's window is made first: its caption holds "aSig" too.
                                     "display aSig2, 0.01\ndisplay aSig, 0.01"));
    // The engine runs before the editor is opened below, so the displays have to find signals
    // whose windows already exist.
    renderBlocks (12);

    // The second round opens a new editor on the same running engine, which shows that the
    // displays find their signals again.
    for (int round = 0; round < 2; ++round)
    {
        closeEditor();
        const auto displays = signalDisplays (openEditor());
        ASSERT_EQ (displays.size(), 3);

        for (int tick = 0; tick < 3; ++tick)
        {
            renderBlocks (12);
            // All three callbacks run after the same blocks and before any snapshot. A block in
            // between could give the twins different updates and spoil the comparison.
            for (auto* display : displays)
                display->timerCallback();

            // The first and third widgets have the same bounds, but a snapshot paints one
            // component by itself, so neither covers the other here.
            const auto first = displays[0]->createComponentSnapshot (displays[0]->getLocalBounds());
            const auto second = displays[1]->createComponentSnapshot (displays[1]->getLocalBounds());
            const auto twin = displays[2]->createComponentSnapshot (displays[2]->getLocalBounds());
            EXPECT_NEAR (peakOf (first), 0.5f, 0.05f) << "round " << round << ", tick " << tick;
            EXPECT_NEAR (peakOf (second), 0.05f, 0.05f) << "aSig2 is not aSig, round " << round << ", tick " << tick;
            // The second display of aSig drew the same update, not a share of them.
            EXPECT_EQ (twin.getPixelAt (0, 0), first.getPixelAt (0, 0));
            int differing = 0;
            for (int y = 0; y < first.getHeight(); ++y)
                for (int x = 0; x < first.getWidth(); ++x)
                    differing += first.getPixelAt (x, y) != twin.getPixelAt (x, y) ? 1 : 0;
            EXPECT_EQ (differing, 0) << "round " << round << ", tick " << tick;

            // A repaint without new points draws the last ones again.
            const auto again = displays[0]->createComponentSnapshot (displays[0]->getLocalBounds());
            EXPECT_NEAR (peakOf (again), 0.5f, 0.05f);
        }
    }
}

TEST_F (SignalDisplayWidget, TheSpectrogramKeepsItsHistoryThroughRepaints)
{
    loadDocument (twoSignalDocument ("signaldisplay bounds(0, 0, 400, 200), signalVariable(\"aSig\"), displayType(\"spectrogram\"), "
                                     "backgroundColour(0, 0, 0), updaterate(1000000)",
                                     "dispfft aSig, 0.05, 1024"));
    auto* display = signalDisplays (openEditor()).getFirst();
    ASSERT_NE (display, nullptr);

    // Each tick renders new blocks and then polls, so the picture builds up over 40 updates
    // instead of showing just the latest one.
    for (int tick = 0; tick < 40; ++tick)
    {
        renderBlocks (6);
        display->timerCallback();
    }

    // Looks at every second pixel in both directions, a quarter of the image, which is enough for
    // a count that is compared with itself.
    const auto litPixels = [display]
    {
        const auto image = display->createComponentSnapshot (display->getLocalBounds());
        int lit = 0;
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                lit += image.getPixelAt (x, y) != juce::Colour (0xff000000) ? 1 : 0;
        return lit;
    };

    const auto before = litPixels();
    saveSnapshotIfAsked (display->createComponentSnapshot (display->getLocalBounds()), "spectrogram");
    EXPECT_GT (before, 20);
    // A repaint is only queued, so the message loop has to run before the count is taken again. No
    // callback happens in between, and an unchanged count therefore means that the history was
    // kept.
    display->repaint();
    runMessageLoopFor (20);
    EXPECT_EQ (litPixels(), before) << "a repaint keeps the columns drawn so far";
}

namespace
{
    /** The middle of the columns from `from` to `to` whose trace reaches highest below the
        frequency strip, and the row it reaches; -1 for the column when nothing is lit. */
    std::pair<double, int> highestColumn (const juce::Image& image, int from, int to)
    {
        // The best row starts at the image height, so the first lit pixel wins, and later columns
        // are searched no lower than the best row so far. If columns 50 and 51 reach row 40 and
        // column 52 reaches row 45, first is 50, last is 51 and the result is 51.0.
        int first = -1, last = -1, bestTop = image.getHeight();
        for (int x = juce::jmax (0, from); x < juce::jmin (to, image.getWidth()); ++x)
            for (int y = 20; y <= bestTop && y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getBrightness() > 0.1f)
                {
                    // Only a higher row starts a new group; a column that ties keeps first and
                    // moves last, which puts a flat top's centre in the middle.
                    if (y < bestTop)
                        first = x;
                    last = x;
                    bestTop = y;
                    break;
                }

        // Pixel centres: a line at x lights the columns either side of it.
        return { first < 0 ? -1.0 : (first + last) / 2.0 + 0.5, bestTop };
    }

    /** The frequency that the strip's labels, running linearly over its width, give a column of the display. */
    double labelledFrequency (const FrequencyRangeDisplayComponent& strip, double column)
    {
        // Subtracting the strip's x turns a column of the widget into a position on the strip,
        // also when it is scrolled. With the strip at -880 and 1760 wide, column 440 is position
        // 1320, three quarters of the range.
        return strip.minimumFrequency + (strip.maximumFrequency - strip.minimumFrequency) * (column - strip.getX()) / strip.getWidth();
    }
}

TEST_F (SignalDisplayWidget, ASpectrumPeakStandsUnderTheLabelOfItsFrequency)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        // The tone is 3000 Hz at 0.5 times 0.2, an amplitude of 0.1. The labels are drawn in the
        // background colour so that their text can't be taken for the trace.
        loadDocument (twoSignalDocument ("signaldisplay bounds(0, 0, 1000, 200), signalVariable(\"aSoft\"), displayType(\"spectroscope\"), "
                                         "zoom(-1), colour(255, 255, 255), backgroundColour(0, 0, 0), fontColour(0, 0, 0), updaterate(1000000)",
                                         "aSoft = aSig * 0.2\ndispfft aSoft, 0.05, 1024", 3000));
        // Sets the rate after loading, and the next line makes sure that the engine really took
        // it, since each expected frequency below depends on it.
        processor->prepareToPlay (rate, blockSize);
        ASSERT_EQ (processor->csound->GetSr(), rate);

        for (int round = 0; round < 2; ++round)
        {
            closeEditor();
            auto* display = signalDisplays (openEditor()).getFirst();
            ASSERT_NE (display, nullptr);

            juce::Image image;
            for (int tick = 0; tick < 3; ++tick)
            {
                renderBlocks (24);
                display->timerCallback();
            }
            image = display->createComponentSnapshot (display->getLocalBounds());
            saveSnapshotIfAsked (image, "spectrum-" + juce::String (static_cast<int> (rate)));

            const auto [best, bestTop] = highestColumn (image, 0, image.getWidth());
            ASSERT_GE (best, 0.0);
            ASSERT_LT (bestTop, image.getHeight() - 20) << "the peak stands out";

            // The strip's labels run linearly from its minimum to its maximum over its width.
            const auto& strip = display->frequencyStrip;
            EXPECT_EQ (strip.minimumFrequency, 0);
            // Bin 511 is the last one shown of a 1024 point transform: 22006 Hz at 44100 and 47906
            // Hz at 96000, with the fraction cut off.
            EXPECT_EQ (strip.maximumFrequency, static_cast<int> (511 * rate / 1024.0));
            // The tolerance is one bin, about 43 Hz at the lower rate and 93.75 Hz at the higher.
            EXPECT_NEAR (labelledFrequency (strip, best), 3000.0, rate / 1024.0) << "round " << round << ", column " << best;
        }
        closeEditor();
    }
}

// Adds nothing to the fixture, but gives the threading test a suite name by which it can be
// selected.
class EditorThreadsDisplays : public SignalDisplayWidget {};

TEST_F (EditorThreadsDisplays, DisplaysPollWhileTheAudioThreadDraws)
{
    const juce::String look = ", updaterate(5), backgroundColour(0, 0, 0)";
    loadDocument (twoSignalDocument ("signaldisplay bounds(0, 0, 300, 140), signalVariable(\"aSig\"), displayType(\"waveform\")" + look + "\n"
                                     "signaldisplay bounds(0, 150, 300, 140), signalVariable(\"aSig\"), displayType(\"spectroscope\")" + look + "\n"
                                     "signaldisplay bounds(310, 0, 300, 140), signalVariable(\"aSig\"), displayType(\"spectrogram\")" + look,
                                     "display aSig, 0.005\ndispfft aSig, 0.01, 1024"));
    const auto displays = signalDisplays (openEditor());
    ASSERT_EQ (displays.size(), 3);

    // Both threads use these two, so they are atomic; the buffers belong to the audio thread
    // alone.
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        while (running)
        {
            {
                // Taken around each block, as a host's wrapper does. The inner scope releases it
                // before the sleep, so the message thread can get in between blocks.
                const juce::ScopedLock lock (processor->getCallbackLock());
                processor->processBlock (buffer, midi);
            }
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // The displays' timers copy the points while the engine draws them.
    for (int i = 0; i < 50 && blocks < 200; ++i)
    {
        runMessageLoopFor (10);
        for (auto* display : displays)
            display->createComponentSnapshot (display->getLocalBounds());
    }
    // The flag has to be cleared before join(), which would otherwise wait for ever. The join
    // comes before the locals that the thread refers to go out of scope.
    running = false;
    audio.join();

    // Too few blocks would mean that drawing and polling hardly overlapped, and the test would
    // show little.
    EXPECT_GE (blocks.load(), 20);
    EXPECT_GT (displays[1]->frequencyStrip.maximumFrequency, 20000) << "the spectroscope drew";
}

TEST_F (SignalDisplayWidget, AZoomedSpectrumScrollsToItsEndWithThePeaksUnderTheirLabels)
{
    loadDocument (twoSignalDocument ("signaldisplay bounds(0, 0, 880, 200), signalVariable(\"aTones\"), displayType(\"spectroscope\"), "
                                     "colour(255, 255, 255), backgroundColour(0, 0, 0), fontColour(0, 0, 0), updaterate(1000000)",
                                     "aTones = oscili:a(0.25, 3000) + oscili:a(0.25, 12000) + oscili:a(0.25, 18000)\n"
                                     "dispfft aTones, 0.05, 1024"));
    const auto binWidth = 44100.0 / 1024.0;

    for (int round = 0; round < 2; ++round)
    {
        closeEditor();
        auto* display = signalDisplays (openEditor()).getFirst();
        ASSERT_NE (display, nullptr);
        const auto& strip = display->frequencyStrip;

        display->zoomInButton.mouseDown (mouseEvent (display->zoomInButton, { 10.0f, 10.0f }));
        runMessageLoopFor (30);
        ASSERT_EQ (display->getZoom(), 1);
        ASSERT_EQ (strip.getWidth(), 2 * 880);

        // The start is checked first because the drag begins with the thumb at the left end of the
        // bar.
        for (const auto toTheEnd : { false, true })
        {
            const auto trace = "round " + juce::String (round) + (toTheEnd ? ", scrolled to the end" : ", at the start");

            // The thumb taken from its left end and dragged well past the bar's right end.
            if (toTheEnd)
            {
                auto& bar = display->scrollBar;
                const juce::Point<float> down { 5.0f, (float) bar.getHeight() / 2.0f };
                bar.mouseDown (mouseEvent (bar, down));
                bar.mouseDrag (dragEvent (bar, down, down + juce::Point<float> (2000.0f, 0.0f)));
                bar.mouseUp (dragEvent (bar, down, down + juce::Point<float> (2000.0f, 0.0f)));
                runMessageLoopFor (30);
            }
            // The strip is 1760 wide and the view 880, so the furthest scroll is -880, however far
            // the mouse went.
            EXPECT_EQ (strip.getX(), toTheEnd ? -880 : 0) << trace << ": the scroll reaches the whole strip";

            for (int tick = 0; tick < 3; ++tick)
            {
                renderBlocks (24);
                display->timerCallback();
            }
            const auto image = display->createComponentSnapshot (display->getLocalBounds());

            // Each peak that the labels put inside the widget stands where they put it.
            int peaksInView = 0;
            // At the start only 3000 Hz is in view, near column 240. Scrolled to the end, 12000 Hz
            // stands near column 80 and 18000 Hz near column 560.
            for (const auto frequency : { 3000.0, 12000.0, 18000.0 })
            {
                const auto labelledAt = strip.getX() + strip.getWidth() * (frequency - strip.minimumFrequency)
                                                           / (strip.maximumFrequency - strip.minimumFrequency);
                // Keeps the search window of 30 pixels on either side within the widget's 880
                // columns.
                if (labelledAt < 30.0 || labelledAt > 820.0)
                    continue;

                ++peaksInView;
                const auto [column, top] = highestColumn (image, static_cast<int> (labelledAt) - 30, static_cast<int> (labelledAt) + 30);
                EXPECT_LT (top, image.getHeight() - 60) << trace << ", " << frequency << " Hz stands out";
                EXPECT_NEAR (labelledFrequency (strip, column), frequency, 2.0 * binWidth) << trace << ", column " << column;
            }
            // Guards against a pass in which each frequency was skipped and nothing was compared.
            EXPECT_GE (peaksInView, 1) << trace;
        }
    }
}
