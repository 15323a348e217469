// The processor driven as a host drives it: an audio thread renders block after block, the
// test's own thread is the message thread (timers, posted calls) and a third thread makes the
// host's calls (construction, prepare, state) while both run.
#include "MessageLoop.h"
#include "StateTestProcessor.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include <pthread.h>

namespace
{
    // Used for prepareToPlay as well as for the buffers, so the processor gets blocks of the size
    // it was prepared for. At 44100 Hz a block lasts about 5.8 ms.
    constexpr int blockSize = 256;

    /** Renders blocks under the callback lock, as the wrapper does, until stopped; a paused
        renderer stands still between blocks, as a host's audio thread while it is inactive. */
    class AudioThread
    {
    public:
        // Rendering starts at once, so the processor must be prepared beforehand and whatever the
        // hook refers to must outlive this object.
        explicit AudioThread (TambornPluginProcessor& target, std::function<void (int)> beforeEachBlock = {})
            : processor (target), hook (std::move (beforeEachBlock)), thread ([this] { run(); })
        {
        }

        ~AudioThread()      { stop(); }

        // May be called more than once, as the destructor does after an explicit stop: joinable is
        // false after the first join. The counters keep their values and can be read afterwards.
        void stop()
        {
            running = false;
            if (thread.joinable())
                thread.join();
        }

        // Returns once no block is being rendered. The order matters: active is cleared first and
        // rendering read second, while run sets rendering first and reads active second, so a
        // block cannot slip in unseen between the two. Don't call it with the callback lock held:
        // a renderer waiting for that lock would never clear rendering.
        void pause()
        {
            active = false;
            while (rendering)
                std::this_thread::yield();
        }

        void resume()       { active = true; }

        std::atomic<int> blocks { 0 };
        std::atomic<int> nonFiniteSamples { 0 };

    private:
        void run()
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;

            while (running)
            {
                // Set before active is read, which pause relies on; swapped, pause could return
                // just before a block starts.
                rendering = true;

                if (active)
                {
                    // The hook gets the number of blocks finished so far and runs on this thread
                    // without the callback lock, so what it calls has to cope with the other
                    // threads on its own.
                    if (hook)
                        hook (blocks);

                    {
                        const juce::ScopedLock sl (processor.getCallbackLock());
                        processor.processBlock (buffer, midi);
                    }

                    // The samples are checked after the lock is released, which keeps the time it
                    // is held down to the processBlock call. The buffer belongs to this thread.
                    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                        for (int i = 0; i < buffer.getNumSamples(); ++i)
                            if (! std::isfinite (buffer.getSample (channel, i)))
                                ++nonFiniteSamples;

                    // Counted after the block is complete, so a test that waits for the number to
                    // rise knows that the hook and processBlock of that block are over.
                    ++blocks;
                }

                rendering = false;
                // Leaves the callback lock free for a while, as the gaps between a host's callbacks do.
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        }

        TambornPluginProcessor& processor;
        std::function<void (int)> hook;
        std::atomic<bool> running { true }, active { true }, rendering { false };
        // Declared last because members are initialised in the order of their declaration: run
        // begins at once and reads the flags and the hook, which must exist by then.
        std::thread thread;
    };

    /** Runs function on a thread of its own, as a host's call; its destructor dispatches
        messages until the function is done, so that the message thread's lock is taken and
        given back as in a host. */
    struct HostThread
    {
        // finished is set as the very last step, after work has returned. It is declared before
        // the thread, so it is initialised before the thread can write to it.
        explicit HostThread (std::function<void()> function)
            : thread ([this, work = std::move (function)] { work(); finished = true; })
        {
        }

        ~HostThread()
        {
            // A plain join would block the message thread, and work that waits for the message
            // lock or for a posted call would wait forever. Dispatching in slices of 2 ms lets it
            // through. The object therefore has to be destroyed on the message thread.
            while (! finished)
                runMessageLoopFor (2);
            thread.join();
        }

        std::atomic<bool> finished { false };
        std::thread thread;
    };

    /** Runs function on a host thread and returns once it is done. */
    void runOnHostThread (std::function<void()> function)
    {
        // The waiting is done by the destructor at the end of this scope, so references captured
        // by the function stay valid for the whole call.
        HostThread host (std::move (function));
    }

    // Renders on the calling thread and returns the peak of the first channel. An AudioThread on
    // the same processor should be stopped or paused first, or the two would share the engine's
    // blocks between them.
    float peakOf (TambornPluginProcessor& target, int numBlocks)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        float peak = 0.0f;

        for (int i = 0; i < numBlocks; ++i)
        {
            const juce::ScopedLock sl (target.getCallbackLock());
            target.processBlock (buffer, midi);
            peak = juce::jmax (peak, buffer.getMagnitude (0, 0, blockSize));
        }

        return peak;
    }

    // True for a block holding a JSON object with a "daw state" entry. Exceptions are switched off
    // in the parser, so damaged text gives a discarded value, which is no object, and the result
    // is false. readString stops at the block's closing NUL.
    bool isHostState (const juce::MemoryBlock& block)
    {
        juce::MemoryInputStream stream (block, false);
        const auto json = nlohmann::json::parse (stream.readString().toStdString(), nullptr, false);
        return json.is_object() && json.contains ("daw state");
    }

    class MixedThreads : public ProcessorWithDocument
    {
    protected:
        float valueOf (const juce::String& channel) const
        {
            return WidgetTree::getNumber (widget (channel), PropertyIds::value);
        }

        TambornPluginParameter& record (const juce::String& name) const
        {
            // An ASSERT can only be used in functions returning void, hence the EXPECT. The name
            // has to be one of a parameter in the loaded document.
            auto* found = processor->findHostParameter (name);
            EXPECT_NE (found, nullptr) << name;
            return *found;
        }
    };

    // Each thread gets a knob of its own in the test that uses this: the message thread moves
    // gain, the audio thread cutoff and the host thread res. Meter and tag are written by the
    // orchestra.
    const juce::String queueSection = "form caption(\"Threads\") size(400, 300) guiMode(\"queue\")\n"
                                      "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 1)\n"
                                      "rslider bounds(80, 10, 60, 60), channel(\"cutoff\"), range(0, 1000, 500)\n"
                                      "rslider bounds(150, 10, 60, 60), channel(\"res\"), range(0, 1, 0.5)\n"
                                      "hslider bounds(10, 80, 200, 20), channel(\"meter\"), range(0, 100, 0)\n"
                                      "label bounds(10, 110, 100, 20), channel(\"tag\"), text(\"Tag\")";
}

TEST_F (MixedThreads, ConstructionAndDestructionOnAHostThread)
{
    // The init pass of the first period reads the tree the constructor just parsed; the
    // queued colour updates keep the message thread's timers busy up to the deletion.
    documentText = makeDocument ("form caption(\"Host\") size(400, 300) guiMode(\"queue\")\n"
                                 "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 0.75)",
                                 "ileft tambornGet \"gain\", \"left\"\nchnset ileft, \"initLeft\"\n"
                                 "kcount init 0\nkcount += 1\nktick metro 200\n"
                                 "tambornSet ktick, \"gain\", \"colour\", kcount % 255, 0, 0\n"
                                 "a1 oscili 0.5, 440\nouts a1, a1");
    document = scratch.write ("Synth.csd", documentText);

    for (int round = 0; round < 5; ++round)
    {
        // Assigned on the host thread, while this thread dispatches messages until construction is
        // over; only then is the processor touched here.
        runOnHostThread ([this] { processor = makeProcessor(); });
        ASSERT_EQ (processor->compileResult, 0);
        EXPECT_EQ (processor->pluginName, "Host");
        EXPECT_EQ (channelValue (*processor, "gain"), 0.75);
        // The orchestra's init pass stored the left edge of bounds(10, 10, 60, 60). It is read
        // before prepareToPlay, so the tree was already filled when the constructor ran the first
        // period.
        EXPECT_EQ (channelValue (*processor, "initLeft"), 10.0);

        runOnHostThread ([this] { processor->prepareToPlay (44100.0, blockSize); });
        runMessageLoopFor (30);
        // 40 blocks are about 0.23 seconds, some 100 cycles of the 440 Hz tone with amplitude 0.5,
        // so the peak is sure to pass 0.4.
        EXPECT_GT (peakOf (*processor, 40), 0.4f);

        // A posted widget update is still waiting when the host deletes the instance.
        auto tree = processor->widgetTree;
        // No messages are dispatched between this and the deletion's start, so the widget's update
        // is still pending when the destructor runs.
        record ("gain").hostParameter->setValue (0.25f);
        runOnHostThread ([this] { processor.reset(); });
        // Gives messages and timers left over from the deleted instance a chance to run; one that
        // still used the processor would show up here.
        runMessageLoopFor (30);
        EXPECT_EQ (tree.getNumChildren(), 0) << "whatever still shares the tree sees it empty";
    }
}

TEST_F (MixedThreads, DeletionOnAHostThreadWaitsForAReloadInProgress)
{
    /** Tells when the message thread has begun a load. */
    struct LoadWatch : public juce::Logger
    {
        // createCsound logs its own name when it begins, which serves as the signal. Changing that
        // log text would let the wait below run out and fail the test.
        void logMessage (const juce::String& message) override
        {
            if (message == "TambornPluginProcessor::createCsound")
                loadStarted.signal();
        }

        // A manual-reset event: it stays signalled, so the host thread also sees a load that began
        // before it started to wait.
        juce::WaitableEvent loadStarted { true };
    };

    auto documentWithCaption = [] (const juce::String& caption)
    {
        return makeDocument ("form caption(\"" + caption + "\") size(400, 300) autoUpdate() guiMode(\"queue\")\n"
                             "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 1)");
    };

    document = scratch.write ("Synth.csd", documentWithCaption ("Before"));
    processor = makeProcessor();
    ASSERT_EQ (processor->compileResult, 0);
    processor->prepareToPlay (44100.0, blockSize);
    auto tree = processor->widgetTree;

    LoadWatch watch;
    // Installed after the first instance is built, so that the constructor's own load doesn't set
    // the event. The logger is not owned by JUCE and must be taken out again before watch goes out
    // of scope.
    juce::Logger::setCurrentLogger (&watch);
    document.replaceWithText (documentWithCaption ("After"));
    // Two seconds ahead, because a file rewritten within the same second could otherwise carry the
    // time of the version already loaded.
    document.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (2));
    processor->fileWatchCounter = 0;

    // The host deletes the instance while the live reload runs on the message thread.
    std::atomic<bool> deletedDuringLoad { false };
    {
        // The destructor of host dispatches the messages in which the timer starts the reload. The
        // inner scope ends there, so both the reload and the deletion are over before the checks.
        HostThread host ([&]
        {
            // Gives up after five seconds, so a reload that never begins fails the test instead of
            // hanging it.
            deletedDuringLoad = watch.loadStarted.wait (5000);
            processor.reset();
        });
    }

    juce::Logger::setCurrentLogger (nullptr);
    runMessageLoopFor (30);
    // Without this the test could pass although the deletion had not met a reload at all.
    EXPECT_TRUE (deletedDuringLoad);
    EXPECT_EQ (processor, nullptr);
    EXPECT_EQ (tree.getNumChildren(), 0) << "the reload finished before the deletion emptied the tree";
}

TEST_F (MixedThreads, ReloadsWhileRenderingAndSavingState)
{
    auto documentWithGain = [] (int version)
    {
        // The version shows in two places, the caption and the gain default: version 3 is named V3
        // and starts with a gain of 0.6.
        return makeDocument ("form caption(\"V" + juce::String (version) + "\") size(400, 300) autoUpdate()\n"
                             "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, " + juce::String (0.2 * version) + ")",
                             "kgain chnget \"gain\"\na1 oscili 0.5 * kgain, 440\nouts a1, a1");
    };

    document = scratch.write ("Synth.csd", documentWithGain (1));
    processor = makeProcessor();
    ASSERT_EQ (processor->compileResult, 0);
    processor->prepareToPlay (44100.0, blockSize);

    AudioThread audio (*processor);
    std::atomic<bool> reloading { true };
    std::atomic<int> states { 0 }, badStates { 0 };

    // The host saves its project over and over while the document is edited.
    HostThread host ([&]
    {
        while (reloading)
        {
            // Each saved block must be whole, whether it was taken before, after or during a
            // reload; a half-built state would be counted as bad.
            if (! isHostState (saveState (*processor)))
                ++badStates;
            ++states;
        }
    });

    constexpr int lastVersion = 6;
    const auto startTime = juce::Time::getCurrentTime();

    for (int version = 2; version <= lastVersion; ++version)
    {
        document.replaceWithText (documentWithGain (version));
        // File times have whole seconds here: each version gets a second of its own.
        document.setLastModificationTime (startTime + juce::RelativeTime::seconds (version));

        // Even versions come in through the timer's file watch, odd ones through a direct call, so
        // both ways of reloading meet the saving and rendering threads.
        if (version % 2 == 0)
        {
            // The live-reload watch looks at the document on its next tick.
            processor->fileWatchCounter = 0;
            runMessageLoopFor (60);
        }
        else
        {
            // Audio isn't paused for this: createCsound has to keep the renderer away from the
            // engine it replaces.
            processor->createCsound (document, false);
            runMessageLoopFor (20);
        }

        // Checked for each version, since a reload missed by the watch would otherwise be hidden
        // by the next one.
        EXPECT_EQ (processor->pluginName, "V" + juce::String (version));
    }

    // The host thread may still need the message thread to finish its last save, so messages are
    // dispatched until it is done, before anything is checked.
    reloading = false;
    while (! host.finished)
        runMessageLoopFor (2);
    audio.stop();

    EXPECT_EQ (processor->compileResult, 0);
    EXPECT_NEAR (channelValue (*processor, "gain"), 0.2 * lastVersion, 1.0e-6);
    EXPECT_GT (audio.blocks, 0);
    EXPECT_EQ (audio.nonFiniteSamples, 0);
    EXPECT_GT (states, 0);
    EXPECT_EQ (badStates, 0);
    // The last version sets the gain to 1.2, and the oscillator has half of that as its amplitude,
    // so the expected peak is 0.6.
    EXPECT_NEAR (peakOf (*processor, 8), 0.5f * 0.2f * lastVersion, 0.01f) << "the last document plays";
}

TEST_F (MixedThreads, StateParametersAndWidgetsFromEveryThread)
{
    load (queueSection,
          "kcount init 0\nkcount += 1\n"
          "tambornSetValue \"meter\", kcount % 100, 1\n"
          "ktick metro 200\ntambornSet ktick, \"tag\", \"colour\", kcount % 255, 0, 0\n"
          "kgain chnget \"gain\"\na1 oscili 0.5 * kgain, 440\nouts a1, a1");
    processor->prepareToPlay (44100.0, blockSize);
    runMessageLoopFor (30);

    auto& cutoff = record ("cutoff");
    auto& gain = record ("gain");
    auto& res = record ("res");

    // The audio thread passes the host's automation in before each block, as the wrapper does.
    std::atomic<float> lastCutoff { 0.0f };
    // The pattern runs through 0, 0.05 and so on up to 0.95 and starts over, so the values change
    // from block to block and a stale one is easy to tell.
    AudioThread audio (*processor, [&] (int block)
    {
        const auto normalised = static_cast<float> (block % 20) / 20.0f;
        cutoff.hostParameter->setValue (normalised);
        // Noted after the parameter is set, so once the thread has stopped, this is the value it
        // passed in last.
        lastCutoff = normalised;
    });

    std::atomic<bool> saving { true };
    std::atomic<int> restores { 0 };
    std::atomic<float> lastRes { 0.0f };
    HostThread host ([&]
    {
        for (int step = 0; saving; ++step)
        {
            // Restoring can write back a value another thread has changed since the save. That is
            // why the test compares final values only after every thread has made one more write.
            restoreState (*processor, saveState (*processor));
            ++restores;
            const auto normalised = static_cast<float> (step % 10) / 10.0f;
            // Follows the restore in every pass, so the host thread's last act on res is this
            // write and not the restored value.
            res.hostParameter->setValue (normalised);
            lastRes = normalised;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    auto tag = widget ("tag");
    const PropertyRecorder meterValues (widget ("meter"), PropertyIds::value);

    for (int step = 0; step < 200; ++step)
    {
        gain.setValue (static_cast<float> (step % 10) / 10.0f);
        WidgetTree::setString (tag, PropertyIds::text, "step " + juce::String (step));
        // 200 steps of 5 ms keep the message loop going for about a second, in which its timers
        // run against the other two threads.
        runMessageLoopFor (5);
    }

    saving = false;
    while (! host.finished)
        runMessageLoopFor (2);
    EXPECT_GT (restores, 0);

    // The last write of each thread wins: the audio thread's, then the message thread's.
    for (const auto blocksBefore = audio.blocks.load(); audio.blocks < blocksBefore + 2;)
        runMessageLoopFor (2);
    // Two more finished blocks are needed: the one under way when the wait began may have set its
    // cutoff before the last restore, but the second one started after it.
    audio.stop();
    // Set after the restores have ended, so nothing can overwrite it: 0.3 in a range of 0 to 2
    // gives the 0.6 expected below.
    gain.setValue (0.3f);
    // The parameters already have their values; this time is for the updates that carry them to
    // the tree on the message thread.
    runMessageLoopFor (60);

    EXPECT_EQ (audio.nonFiniteSamples, 0);
    EXPECT_FLOAT_EQ (cutoff.hostParameter->currentValue, 1000.0f * lastCutoff);
    EXPECT_FLOAT_EQ (res.hostParameter->currentValue, lastRes.load());
    EXPECT_FLOAT_EQ (gain.hostParameter->currentValue, 0.6f);

    // Parameter, widget and engine channel must agree in the end. The normalised cutoff is
    // multiplied by 1000, the top of its range, while res runs from 0 to 1 and needs no
    // conversion.
    for (const auto& [channel, expected] : { std::pair { "cutoff", 1000.0f * lastCutoff.load() },
                                             std::pair { "res", lastRes.load() },
                                             std::pair { "gain", 0.6f } })
    {
        EXPECT_FLOAT_EQ (valueOf (channel), expected) << channel;
        EXPECT_NEAR (channelValue (*processor, channel), expected, 1.0e-5) << channel;
    }

    EXPECT_GT (meterValues.values.size(), 10) << "the orchestra's queued values reached the tree";
    EXPECT_EQ (WidgetTree::getString (tag, PropertyIds::text), "step 199");
    const auto tagColour = juce::Colour::fromString (WidgetTree::getString (tag, PropertyIds::colour));
    // The orchestra sends a changing red with green and blue at 0, so this colour can only have
    // come through its queued updates.
    EXPECT_GT (tagColour.getRed(), 0);
    EXPECT_EQ (tagColour.getGreen(), 0);

    // The state the host saves last is the one a fresh instance gets back.
    juce::MemoryBlock saved;
    // Saved on a host thread, whose destructor keeps messages going; the block is filled by the
    // time the call returns.
    runOnHostThread ([&] { saved = saveState (*processor); });
    auto fresh = makeProcessor();
    runOnHostThread ([&] { restoreState (*fresh, saved); });
    runMessageLoopFor (60);
    EXPECT_FLOAT_EQ (WidgetTree::getNumber (fresh->widgetTree.getChildWithName ("gain"), PropertyIds::value), 0.6f);
    EXPECT_FLOAT_EQ (fresh->findHostParameter ("cutoff")->hostParameter->currentValue, 1000.0f * lastCutoff);
}

TEST_F (MixedThreads, PrepareAndReleaseFromAHostThreadWhileTimersAndPresetsRun)
{
    // pan carries presetIgnore, so the preset loads that run through the whole test leave it alone
    // and its last value can be checked at the end.
    load ("form caption(\"Rates\") size(400, 300) guiMode(\"queue\")\n"
          "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 1)\n"
          "rslider bounds(80, 10, 60, 60), channel(\"pan\"), range(0, 1, 0.5), presetIgnore(1)",
          "kgain chnget \"gain\"\na1 oscili 0.5 * kgain, 440\nouts a1, a1");
    processor->prepareToPlay (44100.0, blockSize);

    // Gain 1.5 is both the host's last state and the preset the editor applies.
    WidgetTree::setNumber (widget ("gain"), PropertyIds::value, 1.5f);
    // The stored state and the preset hold the same gain on purpose: whichever is applied last
    // after a recompile, 1.5 is the right answer.
    processor->storePreset ("Loud", "presets.json", false);
    processor->loadPreset ("Loud", "presets.json");
    saveState (*processor);

    AudioThread audio (*processor);
    std::atomic<int> rounds { 0 };
    // Each rate differs from the one before it, starting from 44100, so every prepareToPlay has to
    // recompile.
    const double rates[] = { 48000.0, 96000.0, 44100.0, 48000.0 };
    HostThread host ([&]
    {
        for (const auto rate : rates)
        {
            // A host doesn't call processBlock between release and prepare, so the renderer stands
            // still until both are done. Timers and preset loads on the message thread go on.
            audio.pause();
            processor->releaseResources();
            processor->prepareToPlay (rate, blockSize);
            audio.resume();
            // Leaves time for blocks at the new rate and, after the last round, for further pan
            // writes from the message thread, so that the final value isn't one from before the
            // recompile.
            std::this_thread::sleep_for (std::chrono::milliseconds (40));
            ++rounds;
        }
    });

    auto& pan = record ("pan");
    float lastPan = 0.0f;

    for (int step = 0; ! host.finished; ++step)
    {
        if (step % 10 == 0)
            processor->loadPreset ("Loud", "presets.json");

        lastPan = static_cast<float> (step % 100) / 100.0f;
        // The range of pan is 0 to 1, so the normalised number passed in is also the value
        // expected in the tree and the channel.
        pan.setValue (lastPan);

        runMessageLoopFor (3);
    }

    EXPECT_EQ (rounds, 4);
    // Paused and not stopped, which is enough for the rest: the following prepareToPlay and peakOf
    // have the engine to themselves, and the destructor ends the thread.
    audio.pause();
    EXPECT_EQ (audio.nonFiniteSamples, 0);
    EXPECT_GT (audio.blocks, 0);

    EXPECT_EQ (processor->csound->GetSr(), 48000.0);
    EXPECT_FLOAT_EQ (valueOf ("gain"), 1.5f);
    EXPECT_NEAR (channelValue (*processor, "gain"), 1.5, 1.0e-6) << "the stored state is applied after each recompile";
    // The last pan value may still be on its way to its widget.
    runMessageLoopFor (60);
    EXPECT_FLOAT_EQ (valueOf ("pan"), lastPan);
    EXPECT_FLOAT_EQ (pan.hostParameter->currentValue, lastPan);

    // A recompile pushes the tree as it stands into the new engine.
    runOnHostThread ([&] { processor->prepareToPlay (44100.0, blockSize); });
    // 44100 follows 48000, so this is one more recompile. The saved state was made before pan was
    // moved, and its older value must not win over the tree's.
    EXPECT_NEAR (channelValue (*processor, "pan"), lastPan, 1.0e-6);
    // Gain 1.5 times the oscillator's 0.5 gives 0.75, so the new engine also plays with the
    // restored value.
    EXPECT_NEAR (peakOf (*processor, 8), 0.75f, 0.01f);
}

namespace
{
    /** The number of thread-specific-data keys in use, as the lowest free one: keys are
        handed out lowest first. */
    int threadKeysInUse()
    {
        // Takes a key just to see which one comes next and gives it back at once, so measuring
        // doesn't alter the result. The number is meant for comparing two readings, where a rise
        // means that keys were left behind.
        pthread_key_t key;
        // With no key left to hand out, the limit itself is returned, which also differs from an
        // earlier, lower reading.
        if (pthread_key_create (&key, nullptr) != 0)
            return PTHREAD_KEYS_MAX;

        pthread_key_delete (key);
        return static_cast<int> (key);
    }

    class InstanceLifetime : public ProcessorWithDocument
    {
    protected:
        // Enough for a small leak to add up: a single key left behind per round would be far from
        // the first reading at the end.
        static constexpr int rounds = 1000;
    };
}

TEST_F (InstanceLifetime, InstancesCreatedPlayedAndDeletedOneAfterAnotherKeepTheThreadKeys)
{
    documentText = makeDocument ("form caption(\"Alone\") size(400, 300)\n"
                                 "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 1)",
                                 "kgain chnget \"gain\"\na1 oscili 0.5 * kgain, 440\nouts a1, a1");
    document = scratch.write ("Synth.csd", documentText);

    // Read after the first round, since libraries may set up keys on first use that they keep for
    // the life of the process; those are no leak.
    int keysAfterFirst = 0;

    // No other instance lives in between, so the engine's modules would be unloaded each time.
    for (int round = 0; round < rounds; ++round)
    {
        processor = makeProcessor();
        ASSERT_EQ (processor->compileResult, 0) << "round " << round;
        processor->prepareToPlay (44100.0, blockSize);
        // Four blocks hold about ten cycles of the 440 Hz tone, enough to reach a peak near 0.5
        // and prove that the engine has really played.
        ASSERT_GT (peakOf (*processor, 4), 0.4f) << "round " << round;
        // Deleted before the next one is made. Assigning over a living processor would construct
        // the new instance first, and the two would overlap.
        processor.reset();

        if (round == 0)
            keysAfterFirst = threadKeysInUse();
    }

    EXPECT_EQ (threadKeysInUse(), keysAfterFirst);
}

TEST_F (InstanceLifetime, LiveReloadsUnderRunningAudioKeepTheThreadKeys)
{
    load ("form caption(\"Reloaded\") size(400, 300) autoUpdate()\n"
          "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 1)",
          "kgain chnget \"gain\"\na1 oscili 0.5 * kgain, 440\nouts a1, a1");
    processor->prepareToPlay (44100.0, blockSize);
    // Read with one instance loaded and prepared, the same situation as at the end, so the two
    // readings can be compared directly.
    const auto keysBefore = threadKeysInUse();

    {
        // The scope ends before the keys are counted again, so the audio thread is gone by then,
        // as it was at the first reading.
        AudioThread audio (*processor);

        for (int round = 0; round < rounds; ++round)
        {
            // Swaps the engine while the other thread keeps calling processBlock, a thousand times
            // without a pause. No messages are dispatched in this loop, so the reloads come from
            // these calls and not from the file watch.
            processor->createCsound (document, false);
            ASSERT_EQ (processor->compileResult, 0) << "round " << round;
        }

        audio.stop();
        EXPECT_GT (audio.blocks, 0);
        EXPECT_EQ (audio.nonFiniteSamples, 0);
    }

    EXPECT_EQ (threadKeysInUse(), keysBefore);
    EXPECT_GT (peakOf (*processor, 8), 0.4f) << "the last engine plays";
}
