#pragma once

#include <juce_events/juce_events.h>

#include <optional>

/** Holds JUCE's message-thread lock while it lives, for a host thread that calls into the
    processor while the message thread runs its timers. It takes nothing on the message
    thread itself, on a thread that holds the lock already, or without a message manager.

    Lock order: this lock first, then any CriticalSection of the processor's; the audio
    thread never takes it. */
class MessageThreadLock
{
public:
    MessageThreadLock()
    {
        if (auto* manager = juce::MessageManager::getInstanceWithoutCreating();
            manager != nullptr && ! manager->currentThreadHasLockedMessageManager())
            lock.emplace();
    }

private:
    std::optional<juce::MessageManagerLock> lock;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadLock)
    JUCE_DECLARE_NON_MOVEABLE (MessageThreadLock)
};

/** A first base of a processor, so destroyed last: once the derived destructor calls
    lockForTeardown, the members and every later base are torn down under the lock, and no
    timer or posted call of the message thread runs into a half-destroyed object. */
class MessageThreadLockedTeardown
{
protected:
    MessageThreadLockedTeardown() = default;
    ~MessageThreadLockedTeardown() = default;

    void lockForTeardown()      { teardownLock.emplace(); }

private:
    std::optional<MessageThreadLock> teardownLock;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadLockedTeardown)
};
