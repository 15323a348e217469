/*
 * Checks the soundfiler widget against small wave files written into the test's scratch folder.
 * Each test writes a file, loads a document that names it and opens the editor, then works on the
 * waveform view with made-up mouse events, button callbacks or property changes. Results are read
 * from the visible range, the widget's data, the Csound channels and snapshots. Selections reach
 * the channels through the message loop, so the tests run it after the mouse is released and
 * before they read a channel. Reopening the editor builds a new view on the same processor.
 */
#include "EditorFixture.h"

#include <TambornSoundfiler.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    /** A mono sine of the given length at 44.1 kHz. */
    void writeWave (const juce::File& file, int numSamples)
    {
        // The folder is created first because a name may contain one, such as sounds/tone.wav. The
        // old file is deleted because a FileOutputStream opens an existing file at its end, and
        // the new data would follow the old.
        juce::WavAudioFormat format;
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        // The writer takes over the stream, so both close when this function returns and the file
        // is complete before a test loads it.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);

        juce::AudioBuffer<float> buffer (1, numSamples);
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (0, i, 0.8f * std::sin (juce::MathConstants<float>::twoPi * 220.0f * (float) i / 44100.0f));
        writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
    }

    // Positions are relative to the component. A drag is told by position differing from
    // downPosition, so the calls of one gesture must pass the same downPosition; the event's own
    // dragged flag stays false.
    juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, juce::Point<float> downPosition)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, downPosition, now, 1, false };
    }
}

class SoundfilerWidget : public EditorFixture
{
protected:
    // The default names two channels: the first receives the start of the selection and the second
    // its length, both in samples.
    TambornSoundfiler& openView (const juce::String& file, const juce::String& channels = "channel(\"start\", \"length\")")
    {
        load ("form size(420, 220)\nsoundfiler bounds(0, 0, 400, 200), file(\"" + file + "\"), " + channels);
        return *reopenEditorsView();
    }

    /** Closes the editor, opens it again and finds its view. */
    TambornSoundfiler* reopenEditorsView()
    {
        // The old editor goes first, and views found earlier must not be used after this call. The
        // processor stays, so the new view is built from the widget data as it stands.
        closeEditor();
        TambornSoundfiler* found = nullptr;
        for (auto* component : openEditor().widgetComponents)
            if (auto* view = dynamic_cast<TambornSoundfiler*> (component))
                found = view;
        EXPECT_NE (found, nullptr);
        return found;
    }
};

TEST_F (SoundfilerWidget, RelativeWaveLoadsAndADragWritesTheRegionInSamples)
{
    // The name in the document is relative and includes a subfolder, so it has to be resolved
    // against the document's folder.
    writeWave (scratch.folder.getChildFile ("sounds/tone.wav"), 44100);
    auto& view = openView ("sounds/tone.wav");
    auto& waveform = view.soundfiler;

    ASSERT_TRUE (waveform.fileLoaded);
    EXPECT_NEAR (waveform.getTotalLength(), 1.0, 1.0e-6);
    EXPECT_EQ (waveform.sampleRate, 44100.0f);

    // From a quarter to three quarters of the width: half a second from 0.25 s.
    const juce::Point<float> down { 100.0f, 100.0f };
    // The view is 400 pixels wide and shows one second, so x = 100 is sample 100 / 400 * 44100 =
    // 11025, and the 200 pixels dragged are 22050 samples.
    waveform.mouseDown (mouseAt (waveform, down, down));
    waveform.mouseDrag (mouseAt (waveform, { 300.0f, 100.0f }, down));
    waveform.mouseUp (mouseAt (waveform, { 300.0f, 100.0f }, down));
    runMessageLoopFor (50);

    EXPECT_EQ (WidgetTree::getNumber (view.widgetData, PropertyIds::regionStart), 11025.0f);
    EXPECT_EQ (WidgetTree::getNumber (view.widgetData, PropertyIds::regionLength), 22050.0f);
    EXPECT_EQ (channel ("start"), 11025.0);
    EXPECT_EQ (channel ("length"), 22050.0);
}

TEST_F (SoundfilerWidget, LeftDragMovesTheStartAndAClickReportsLengthZero)
{
    writeWave (scratch.folder.getChildFile ("tone.wav"), 44100);
    auto& waveform = openView ("tone.wav").soundfiler;

    const juce::Point<float> down { 200.0f, 100.0f };
    // Dragging left from 200 to 100 makes the lower end the start: 11025, with the same length. A
    // negative length is never reported.
    waveform.mouseDown (mouseAt (waveform, down, down));
    waveform.mouseDrag (mouseAt (waveform, { 100.0f, 100.0f }, down));
    waveform.mouseUp (mouseAt (waveform, { 100.0f, 100.0f }, down));
    runMessageLoopFor (50);
    EXPECT_EQ (channel ("start"), 11025.0);
    EXPECT_EQ (channel ("length"), 11025.0);

    // A press and release at one place replaces the earlier selection: the start becomes 200 / 400
    // * 44100 = 22050 and the length falls to 0.
    waveform.mouseDown (mouseAt (waveform, down, down));
    waveform.mouseUp (mouseAt (waveform, down, down));
    runMessageLoopFor (50);
    EXPECT_EQ (channel ("start"), 22050.0);
    EXPECT_EQ (channel ("length"), 0.0);
}

TEST_F (SoundfilerWidget, UndecodableAndMissingFilesShowAnEmptyViewAndSayWhy)
{
    scratch.write ("noise.wav", "this is not audio");
    const juce::Colour background (0xff000000);

    // The first file exists but holds plain text, the second does not exist. Both have to end in
    // the same state, with no length and a message on the console.
    for (const auto* name : { "noise.wav", "absent.wav" })
    {
        SCOPED_TRACE (name);
        auto& view = openView (name);
        EXPECT_FALSE (view.soundfiler.fileLoaded);
        EXPECT_EQ (view.soundfiler.getTotalLength(), 0.0);
        EXPECT_TRUE (processor->drainConsoleMessages().contains ("not shown"));

        // Nothing but the message is drawn: the waveform lane stays background.
        const auto image = view.soundfiler.createComponentSnapshot (view.soundfiler.getLocalBounds());
        EXPECT_EQ (image.getPixelAt (20, 30), background);
        closeEditor();
    }
}

TEST_F (SoundfilerWidget, ZoomButtonsStepAndClampTheZoom)
{
    writeWave (scratch.folder.getChildFile ("tone.wav"), 44100);
    auto& waveform = openView ("tone.wav").soundfiler;

    // Starts within one step of the limit, so that the step would go past 1.0 and has to be
    // clamped. The callback is called directly with the button as its source, in place of a click.
    waveform.setZoom (0.95);
    waveform.changeListenerCallback (&waveform.zoomInButton);
    EXPECT_DOUBLE_EQ (waveform.zoom, 1.0);
    // At full zoom a hundredth of the one second file remains in view, so the range never shrinks
    // to nothing.
    EXPECT_NEAR (waveform.visibleRange.getLength(), 0.01, 1.0e-9);

    waveform.setZoom (0.05);
    waveform.changeListenerCallback (&waveform.zoomOutButton);
    EXPECT_DOUBLE_EQ (waveform.zoom, 0.0);

    // A negative zoom turns the zoom controls off; it isn't clamped to 0 like a step of the
    // button.
    waveform.setZoom (-1.0);
    EXPECT_FALSE (waveform.zoomInButton.isVisible());
}

TEST_F (SoundfilerWidget, FileSetLaterIsFoundAndLoadedInTheDocumentsFolder)
{
    writeWave (scratch.folder.getChildFile ("later.wav"), 22050);
    auto& view = openView ("");
    ASSERT_FALSE (view.soundfiler.fileLoaded);
    // Makes sure that a file of this name in the working directory can't be the reason why the
    // load below succeeds.
    ASSERT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("later.wav").exists());

    // The view reacts within this call, so no message loop is needed before the checks. The 22050
    // samples make half a second.
    WidgetTree::setString (view.widgetData, PropertyIds::file, "later.wav");
    EXPECT_TRUE (view.soundfiler.fileLoaded);
    EXPECT_NEAR (view.soundfiler.getTotalLength(), 0.5, 1.0e-6);
    // Holds the name as the document gives it, not the full path that was found.
    EXPECT_EQ (view.currentFile, "later.wav");

    // A file that does not decode leaves no earlier waveform behind.
    scratch.write ("noise.wav", "this is not audio");
    WidgetTree::setString (view.widgetData, PropertyIds::file, "noise.wav");
    EXPECT_FALSE (view.soundfiler.fileLoaded);
    EXPECT_EQ (view.soundfiler.getTotalLength(), 0.0);
}

TEST_F (SoundfilerWidget, PropertyChangesAndSelectionsKeepTheVisibleRange)
{
    // 4410 samples, a tenth of a second, so the range from 256 to 768 is only part of the file and
    // a reset to the full length would be noticed.
    writeWave (scratch.folder.getChildFile ("tone.wav"), 4410);
    load ("form size(420, 220)\nsoundfiler bounds(0, 0, 400, 200), file(\"tone.wav\"), channel(\"start\", \"length\"), "
          "sampleRange(256, 768), showScrubber(1)");

    for (int round = 0; round < 2; ++round)
    {
        auto* found = reopenEditorsView();
        ASSERT_NE (found, nullptr);
        auto& waveform = found->soundfiler;
        // A copy, taken before anything is changed, so the later comparisons are exact and not
        // against a moving value.
        const auto shown = waveform.visibleRange;
        EXPECT_NEAR (shown.getStart(), 256.0 / 44100.0, 1.0e-6) << "round " << round;
        EXPECT_NEAR (shown.getEnd(), 768.0 / 44100.0, 1.0e-6) << "round " << round;

        renderBlocks (4);
        WidgetTree::setColour ("255, 0, 0", found->widgetData, "colour");
        runMessageLoopFor (20);
        EXPECT_EQ (waveform.visibleRange, shown) << "a colour change, round " << round;

        const juce::Point<float> down { 100.0f, 100.0f };
        waveform.mouseDown (mouseAt (waveform, down, down));
        waveform.mouseDrag (mouseAt (waveform, { 300.0f, 100.0f }, down));
        waveform.mouseUp (mouseAt (waveform, { 300.0f, 100.0f }, down));
        runMessageLoopFor (50);
        renderBlocks (4);
        // 512 samples over 400 pixels are 1.28 samples a pixel, so x = 100 lies 128 samples after
        // the range's start at 256.
        EXPECT_EQ (channel ("start"), 256.0 + 128.0) << "round " << round;
        EXPECT_EQ (waveform.visibleRange, shown) << "a fresh selection, round " << round;

        // The scrubber's own property still moves it.
        const auto before = waveform.scrubber.getRectangle();
        // Sample 512 is 256 after the start of the range, and 256 / 1.28 gives x = 200. The second
        // round uses 576, which gives 250, so the scrubber has to move again in the reopened view.
        WidgetTree::setNumber (found->widgetData, PropertyIds::scrubberPosition, 512.0f + 64.0f * (float) round);
        EXPECT_NE (waveform.scrubber.getRectangle(), before);
        EXPECT_NEAR (waveform.scrubber.getRectangle().getBoundingBox().getX(), 200.0f + 50.0f * (float) round, 1.0f);
    }
}

TEST_F (SoundfilerWidget, AZoomedViewDrawsTheSelectionAsWideAsTheDrag)
{
    writeWave (scratch.folder.getChildFile ("tone.wav"), 44100);
    load ("form size(420, 220)\nsoundfiler bounds(0, 0, 400, 200), file(\"tone.wav\"), channel(\"start\", \"length\"), zoom(0.8)");

    // Columns of the lane that the selection changed since before.
    const auto changedColumns = [] (const juce::Image& before, const juce::Image& after)
    {
        // Counts a column once, at its first changed pixel. The rows start at 12 and stop 26 above
        // the bottom, which leaves the edges of the view out of the count.
        int count = 0;
        for (int x = 0; x < after.getWidth(); ++x)
            for (int y = 12; y < after.getHeight() - 26; ++y)
                if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                {
                    ++count;
                    break;
                }
        return count;
    };

    for (int round = 0; round < 2; ++round)
    {
        auto* found = reopenEditorsView();
        ASSERT_NE (found, nullptr);
        auto& waveform = found->soundfiler;
        // A zoom of 0.8 leaves 1 - 0.8 of the file in view, 0.2 seconds over 400 pixels.
        ASSERT_NEAR (waveform.visibleRange.getLength(), 0.2, 1.0e-6) << "a fifth of the second in view";

        // A drag to the right, then one to the left: each 100 pixels, a twentieth of a second.
        for (const auto& [from, to] : { std::pair { 100.0f, 200.0f }, std::pair { 300.0f, 200.0f } })
        {
            const juce::Point<float> down { from, 100.0f };
            waveform.mouseDown (mouseAt (waveform, down, down));
            runMessageLoopFor (30);
            // Taken after the press, so what the press itself changed, such as an earlier
            // selection, is in both pictures and only the drag's effect is counted.
            const auto before = waveform.createComponentSnapshot (waveform.getLocalBounds());

            waveform.mouseDrag (mouseAt (waveform, { to, 100.0f }, down));
            waveform.mouseUp (mouseAt (waveform, { to, 100.0f }, down));
            runMessageLoopFor (50);
            renderBlocks (2);

            const auto trace = "round " + juce::String (round) + ", from " + juce::String (from);
            // 100 of 400 pixels are a quarter of 0.2 seconds, 0.05 seconds or 2205 samples. One
            // sample is allowed for rounding.
            EXPECT_NEAR (channel ("length"), 2205.0, 1.0) << trace;
            // The drawn selection has to match the mouse's path of 100 pixels, not the share of
            // the whole file, which would be 20 pixels. Two columns are allowed for its edges.
            EXPECT_NEAR (changedColumns (before, waveform.createComponentSnapshot (waveform.getLocalBounds())), 100, 2) << trace;
        }
    }
}
