/*
 * Passes each timer tick on to a stored function; whoever creates it must also start the timer.
 */
#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** A message-thread timer that calls one function. */
class ConsoleDrainTimer : public juce::Timer
{
public:
    explicit ConsoleDrainTimer (std::function<void()> drainFunction) : drain (std::move (drainFunction)) {}
    /* Stopped here because drain is destroyed before the base class. */
    ~ConsoleDrainTimer() override { stopTimer(); }

    void timerCallback() override { drain(); }

private:
    std::function<void()> drain;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConsoleDrainTimer)
};
