#include "IdleEditor.h"

#include "EditorWindow.h"
#include "XWindowCapture.h"

#include <atomic>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

namespace juce
{
    // JUCE's Linux message loop step; the public loop runners that stop by themselves poll
    // every millisecond, which would swamp the wake-ups measured.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    /** Runs the message loop as a host's idle loop does, sleeping until a message comes. */
    void runMessageLoopFor (double milliseconds)
    {
        std::atomic<bool> woken { false };
        juce::Timer::callAfterDelay (juce::roundToInt (milliseconds), [&woken] { woken = true; });

        while (! woken.load())
            juce::dispatchNextMessageOnSystemQueue (false);
    }

    /** CPU time of each thread of this process so far, in ms, by thread id: the scheduler's
        nanosecond count, as the clock ticks of a thread's stat file are too coarse for an idle one. */
    std::map<long, double> threadTimes()
    {
        std::map<long, double> times;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
        {
            std::ifstream schedstat (entry.getFile().getChildFile ("schedstat").getFullPathName().toStdString());
            double runNanoseconds = 0.0;
            if (schedstat >> runNanoseconds)
                times[entry.getFile().getFileName().getLargeIntValue()] = runNanoseconds / 1.0e6;
        }

        return times;
    }

    juce::int64 mainThreadSwitches()
    {
        juce::int64 switches = 0;
        std::ifstream status ("/proc/self/task/" + std::to_string (::getpid()) + "/status");

        for (std::string line; std::getline (status, line);)
            if (line.rfind ("voluntary_ctxt_switches:", 0) == 0 || line.rfind ("nonvoluntary_ctxt_switches:", 0) == 0)
                switches += std::stoll (line.substr (line.find (':') + 1));

        return switches;
    }

    /** True once the window's top left corner shows anything but the black of the host's window. */
    bool showsPixels (const juce::Component& window)
    {
        const auto* peer = window.getPeer();
        if (peer == nullptr)
            return false;

        const auto pixels = readXWindowPixels (reinterpret_cast<unsigned long> (peer->getNativeHandle()), 80, 80);
        for (const auto argb : pixels.argb)
            if (argb != 0xff000000u)
                return true;

        return false;
    }
}

bool measureIdleEditor (PluginSession& session, double seconds, IdleEditorFigures& figures, juce::String& error)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        error = "no display for the editor (is DISPLAY set?)";
        return false;
    }

    auto* messages = juce::MessageManager::getInstance();
    session.startPlaying();

    const auto asked = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<juce::AudioProcessorEditor> editor (session.getProcessor().createEditorIfNeeded());
    if (editor == nullptr)
    {
        session.stopPlaying();
        error = "the plug-in has no editor";
        return false;
    }

    {
        EditorWindow window (*editor);

        while (! showsPixels (window) && juce::Time::getMillisecondCounterHiRes() - asked < 20000.0)
            messages->runDispatchLoopUntil (2);
        figures.firstPaintMs = juce::Time::getMillisecondCounterHiRes() - asked;

        runMessageLoopFor (2000.0);

        const auto audioThread = session.getPlayingThreadId();
        const auto timesBefore = threadTimes();
        const auto switchesBefore = mainThreadSwitches();
        const auto start = juce::Time::getMillisecondCounterHiRes();

        runMessageLoopFor (seconds * 1000.0);

        figures.seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        figures.mainWakeups = mainThreadSwitches() - switchesBefore;

        for (const auto& [thread, ms] : threadTimes())
        {
            const auto before = timesBefore.find (thread);
            const auto used = ms - (before != timesBefore.end() ? before->second : 0.0);
            (thread == audioThread ? figures.audioCpuMs : figures.cpuMs) += used;
        }
    }

    editor.reset();
    session.stopPlaying();
    return true;
}
