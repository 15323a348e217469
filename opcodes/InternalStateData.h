#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** The orchestra's internal state: the compact JSON text of one object, shared by the
    state opcodes (audio thread) and the processor (message thread) under its lock. */
struct InternalStateData
{
    std::string getText() const
    {
        const juce::ScopedLock sl (lock);
        return text;
    }

    void setText (std::string newText)
    {
        const juce::ScopedLock sl (lock);
        text = std::move (newText);
    }

    std::string text;
    /** Kept at 0 by the opcodes. */
    int flags = 0;
    juce::CriticalSection lock;
};
