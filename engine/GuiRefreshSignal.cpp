#include "GuiRefreshSignal.h"

namespace
{
    constexpr int defaultPollMs = 20;
}

GuiRefreshSignal::GuiRefreshSignal (std::function<void()> refreshToCall)
    : refresh (std::move (refreshToCall))
{
    startTimer (defaultPollMs);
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
    if (pending.exchange (false, std::memory_order_acq_rel))
        refresh();
}

void GuiRefreshSignal::followRequestInterval (double intervalMs)
{
    // Half the interval: a poll that drifts against the requests still sees each of them.
    const auto pollMs = juce::jlimit (1, 50, static_cast<int> (intervalMs / 2.0));

    if (pollMs != getTimerInterval())
        startTimer (pollMs);
}

void GuiRefreshSignal::timerCallback()
{
    deliverNowIfPending();
}
