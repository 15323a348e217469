#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** One widget change requested by the orchestra, applied to the widget tree on the
    message thread. channel is the target widget's channel, which is its node's type. */
struct WidgetUpdate
{
    juce::Identifier identifier;
    juce::Identifier channel;
    /** value holds identifier text to parse into the widget like a GUI line. */
    bool isIdentifierText = false;
    juce::var value;
    /** Set on records built from opcode arguments, clear on markers. */
    bool fromArguments = false;
};

/** The widget updates of one engine instance, in the order the opcodes appended them. */
struct WidgetUpdateQueue
{
    void append (const WidgetUpdate& update)
    {
        const juce::ScopedLock sl (lock);
        updates.add (update);
    }

    /** Takes every queued record out; apply them after the lock is released. */
    juce::Array<WidgetUpdate> takeAll()
    {
        juce::Array<WidgetUpdate> taken;
        const juce::ScopedLock sl (lock);
        taken.swapWith (updates);
        return taken;
    }

    juce::Array<WidgetUpdate> updates;
    juce::CriticalSection lock;
};
