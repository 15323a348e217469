/*
 * Loads the media example into the processor, opens the editor on it and finds the widgets by
 * type, not by name. The first test checks the table's length, then plays a key and expects sound
 * and spectrum points. The second repeats the length check while the processor's rate is still
 * zero, so it measures with Csound's own rate.
 */
#include "EditorFixture.h"

#include <TambornKeyboard.h>
#include <TambornSignalDisplay.h>
#include <TambornSoundfiler.h>

// The media example opens with its three widgets, shows its table and plays a key.
TEST_F (EditorFixture, MediaExampleShowsItsTablePlaysAndDrawsTheSpectrum)
{
    loadDocument (juce::File (TAMBORN_MEDIA_EXAMPLE).loadFileAsString());
    ASSERT_EQ (processor->compileResult, 0);
    // The host's rate, which the sound-file view shows tables at.
    processor->setRateAndBufferSizeDetails (44100.0, blockSize);
    auto& editor = openEditor();

    TambornKeyboard* keyboard = nullptr;
    TambornSoundfiler* view = nullptr;
    TambornSignalDisplay* display = nullptr;
    for (auto* component : editor.widgetComponents)
    {
        // The first component of each type is kept. A failed cast gives null, so the search goes
        // on with the next component.
        keyboard = keyboard != nullptr ? keyboard : dynamic_cast<TambornKeyboard*> (component);
        view = view != nullptr ? view : dynamic_cast<TambornSoundfiler*> (component);
        display = display != nullptr ? display : dynamic_cast<TambornSignalDisplay*> (component);
    }
    ASSERT_NE (keyboard, nullptr);
    ASSERT_NE (view, nullptr);
    ASSERT_NE (display, nullptr);

    EXPECT_TRUE (view->soundfiler.fileLoaded);
    // Seconds times the rate gives samples: 4096 / 44100 is about 0.0929 s, with one sample
    // allowed for rounding.
    EXPECT_NEAR (view->soundfiler.getTotalLength() * processor->getSampleRate(), 4096.0, 1.0);

    processor->keyboardState.noteOn (1, 60, 0.8f);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    for (int block = 0; block < 20; ++block)
    {
        const juce::ScopedLock lock (processor->getCallbackLock());
        processor->processBlock (buffer, midi);
        peak = juce::jmax (peak, buffer.getMagnitude (0, 0, blockSize));
    }
    EXPECT_GT (peak, 0.01f);

    // Called by hand after the blocks are rendered, so the check does not wait for a timer.
    display->timerCallback();
    EXPECT_FALSE (editor.copySignalPoints ("aOut", "spectroscope").samples.isEmpty());
}

// Opened before the host has set a rate, the view shows the table at the engine's rate.
TEST_F (EditorFixture, MediaExampleShowsItsTableBeforeTheHostSetsARate)
{
    loadDocument (juce::File (TAMBORN_MEDIA_EXAMPLE).loadFileAsString());
    ASSERT_EQ (processor->compileResult, 0);
    ASSERT_EQ (processor->getSampleRate(), 0.0);
    auto& editor = openEditor();

    TambornSoundfiler* view = nullptr;
    for (auto* component : editor.widgetComponents)
        view = view != nullptr ? view : dynamic_cast<TambornSoundfiler*> (component);
    ASSERT_NE (view, nullptr);

    EXPECT_TRUE (view->soundfiler.fileLoaded);
    EXPECT_NEAR (view->soundfiler.getTotalLength() * processor->csound->GetSr(), 4096.0, 1.0);
}
