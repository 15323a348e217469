#pragma once

#include <juce_core/juce_core.h>

#include <csound.h>

#include <cstdarg>
#include <deque>
#include <string>

/** Keeps an engine's console messages for the processor's drain, in place of the engine's
    own message buffer, which ends the process when one message is longer than its 16 KB.
    A message of any length is taken; one past maximumMessageBytes is cut and says so. */
class EngineMessages
{
public:
    static constexpr size_t maximumMessageBytes = 64 * 1024;
    /** What waits for the drain; past it the oldest messages go, as the console tail drops them. */
    static constexpr size_t maximumHeldBytes = 4 << 20;

    /** Takes the engine's messages from now on, until detach. */
    static void attach (CSOUND* engine);
    /** Gives the engine back its own output and drops what was not taken. */
    static void detach (CSOUND* engine);
    /** The messages the engine wrote since the last call, oldest first. */
    static juce::StringArray take (CSOUND* engine);

private:
    /** The text of one message, formatted at any length and cut past maximumMessageBytes. */
    static std::string format (const char* pattern, va_list args);
    static void receive (CSOUND* engine, int attributes, const char* pattern, va_list args);
};
