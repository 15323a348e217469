#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** Carries the audio thread's request for a GUI refresh to the message thread without
    allocating: the audio thread raises a flag, which a message-thread timer polls. Posting
    a message instead would allocate in the message queue on every request. */
class GuiRefreshSignal : private juce::Timer
{
public:
    explicit GuiRefreshSignal (std::function<void()> refreshToCall);
    ~GuiRefreshSignal() override;

    /** Asks for one refresh; requests made before it runs are merged. Any thread. */
    void signal() noexcept;

    bool isPending() const noexcept;

    /** Drops a request that has not run yet. */
    void cancel() noexcept;

    /** Runs the refresh now when one was asked for. Message thread. */
    void deliverNowIfPending();

    /** Polls often enough that requests coming every intervalMs each get a refresh of their
        own; the poll interval stays within 1 to 50 ms. */
    void followRequestInterval (double intervalMs);

    /** Another message-thread timer calls deliverNowIfPending every intervalMs: a poll that
        need not be faster than that takes no timer of its own. */
    void setOutsidePoll (int intervalMs);

    /** The poll interval the requests need, 1 to 50 ms. */
    int getNeededPollMs() const noexcept  { return wantedPollMs; }

private:
    void timerCallback() override;
    void applyPollInterval();

    std::function<void()> refresh;
    std::atomic<bool> pending { false };
    int wantedPollMs;
    int outsidePollMs = 0;
};
