#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // JUCE's Linux message loop step; the public loop runners need modal loops.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Delivers timer callbacks and posted calls on this (the message) thread for a while. */
inline void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
