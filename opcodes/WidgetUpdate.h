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
    /** Nothing drains the queue in some GUI modes, so it keeps at most maximumRecords:
        when full, the older half goes, never splitting a record from its markers. */
    static constexpr int maximumRecords = 4096;

    void append (const WidgetUpdate& update)
    {
        const juce::ScopedLock sl (lock);

        if (updates.size() >= maximumRecords)
            dropOlderHalf();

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

private:
    static bool isMarker (const WidgetUpdate& update, int markerValue)
    {
        return ! update.fromArguments && update.identifier.toString() == "update"
               && update.value.isInt() && static_cast<int> (update.value) == markerValue;
    }

    void dropOlderHalf()
    {
        auto first = updates.size() / 2;

        if (first > 0 && isMarker (updates.getReference (first - 1), 1))
            first += 2;
        else if (first < updates.size() && isMarker (updates.getReference (first), 0))
            first += 1;

        updates.removeRange (0, juce::jmin (first, updates.size()));
    }
};
