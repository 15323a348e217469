/*
 * Merges refresh requests into one atomic flag and runs the callback from a timer, which rests
 * while an outside poll is fast enough.
 */
#include "GuiRefreshSignal.h"

namespace
{
    constexpr int defaultPollMs = 20;
}

GuiRefreshSignal::GuiRefreshSignal (std::function<void()> refreshToCall)
    : refresh (std::move (refreshToCall)),
      wantedPollMs (defaultPollMs)
{
    applyPollInterval();
}

GuiRefreshSignal::~GuiRefreshSignal()
{
    stopTimer();
}

void GuiRefreshSignal::signal() noexcept
{
    pending.store (true, std::memory_order_release);
}

bool GuiRefreshSignal::isPending() const noexcept
{
    return pending.load (std::memory_order_acquire);
}

void GuiRefreshSignal::cancel() noexcept
{
    pending.store (false, std::memory_order_release);
}

void GuiRefreshSignal::deliverNowIfPending()
{
    // The exchange clears the flag before the refresh runs, so a request raised meanwhile stays
    // pending.
    if (pending.exchange (false, std::memory_order_acq_rel))
        refresh();
}

void GuiRefreshSignal::followRequestInterval (double intervalMs)
{
    // Half the interval: a poll that drifts against the requests still sees each of them.
    wantedPollMs = juce::jlimit (1, 50, static_cast<int> (intervalMs / 2.0));
    // For example, 33 ms gives 16, while 1 ms is raised to 1 and 200 ms held at 50.
    applyPollInterval();
}

void GuiRefreshSignal::setOutsidePoll (int intervalMs)
{
    outsidePollMs = intervalMs;
    applyPollInterval();
}

void GuiRefreshSignal::applyPollInterval()
{
    // With 20 wanted, an outside poll of 10 stops the timer and one of 30 does not.
    if (outsidePollMs > 0 && outsidePollMs <= wantedPollMs)
        stopTimer();
    else if (wantedPollMs != getTimerInterval())
        startTimer (wantedPollMs);
}

void GuiRefreshSignal::timerCallback()
{
    deliverNowIfPending();
}
