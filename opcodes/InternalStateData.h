#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** The orchestra's internal state: the compact JSON text of one object, shared by the
    state opcodes (audio thread) and the processor (message thread) under its lock. */
struct InternalStateData
{
    /** A copy of the text, taken under the lock. */
    std::string getText() const
    {
        const juce::ScopedLock sl (lock);
        return text;
    }

    /** Replaces the text under the lock, e.g. when a preset or the host state is restored. */
    void setText (std::string newText)
    {
        const juce::ScopedLock sl (lock);
        text = std::move (newText);
    }

    /** Runs change (a callable taking std::string&) on the text with the lock held from its
        read to its store, so no other writer's change is lost in between. */
    template <typename Change>
    void update (Change&& change)
    {
        const juce::ScopedLock sl (lock);
        change (text);
    }

    std::string text;
    /** Kept at 0 by the opcodes. */
    int flags = 0;
    juce::CriticalSection lock;
};
