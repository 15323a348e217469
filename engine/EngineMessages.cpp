/*
 * Diverts the console output of attached engines into one queue per instance, from which a caller
 * drains it as strings. The hook formats a message before it takes the registry's lock, then
 * appends it; take swaps the queue out under that lock and converts it afterwards. Messages of an
 * engine without an entry are dropped, so attach has to come before any output worth keeping.
 */
#include "EngineMessages.h"

#include <cstdio>
#include <map>

namespace
{
    struct HeldMessages
    {
        std::deque<std::string> messages;
        size_t bytes = 0;
    };

    /** The engines attached, by instance. The engine's message hook has no user data of its
        own, and its host data belongs to the processor. */
    struct Registry
    {
        juce::CriticalSection lock;
        std::map<CSOUND*, HeldMessages> engines;
    };

    Registry& registry()
    {
        static Registry instance;
        return instance;
    }

    /** Where a cut at size leaves whole UTF-8 characters. */
    size_t characterBoundaryAtOrBefore (const std::string& text, size_t size)
    {
        while (size > 0 && (static_cast<unsigned char> (text[size]) & 0xc0) == 0x80)
            --size;
        return size;
    }
}

void EngineMessages::attach (CSOUND* engine)
{
    {
        const juce::ScopedLock lock (registry().lock);
        registry().engines[engine];
    }
    // Hooked after the entry exists, or receive would drop the first messages.
    csoundSetMessageCallback (engine, receive);
}

void EngineMessages::detach (CSOUND* engine)
{
    // A null hook puts back the engine's own, which writes to the standard error.
    csoundSetMessageCallback (engine, nullptr);
    // Erased after the hook is gone; a receive still waiting for the lock then finds no entry and
    // returns.
    const juce::ScopedLock lock (registry().lock);
    registry().engines.erase (engine);
}

juce::StringArray EngineMessages::take (CSOUND* engine)
{
    std::deque<std::string> taken;
    {
        const juce::ScopedLock lock (registry().lock);
        const auto found = registry().engines.find (engine);
        if (found == registry().engines.end())
            return {};

        std::swap (taken, found->second.messages);
        // The count has to match the queue, or receive would drop messages too early.
        found->second.bytes = 0;
    }

    juce::StringArray messages;
    for (const auto& message : taken)
        messages.add (juce::String::fromUTF8 (message.data(), (int) message.size()));
    return messages;
}

std::string EngineMessages::format (const char* pattern, va_list args)
{
    // Measuring uses up its argument list, so it works on a copy and leaves args for the second
    // pass.
    va_list measuring;
    va_copy (measuring, args);
    const auto length = std::vsnprintf (nullptr, 0, pattern, measuring);
    va_end (measuring);

    if (length < 0)
        return "TAMBORN: a message of the engine could not be formatted\n";

    // The extra byte takes the terminator and is popped again: a length of 10 gives 11 bytes, then
    // 10; 70000 gives 65537, then 65536.
    std::string text (juce::jmin ((size_t) length, maximumMessageBytes) + 1, '\0');
    std::vsnprintf (text.data(), text.size(), pattern, args);
    text.pop_back();

    if ((size_t) length > text.size())
    {
        text.resize (characterBoundaryAtOrBefore (text, text.size()));
        text += "\nTAMBORN: the message above was cut at " + std::to_string (text.size()) + " of its "
                + std::to_string (length) + " bytes\n";
    }

    return text;
}

void EngineMessages::receive (CSOUND* engine, int, const char* pattern, va_list args)
{
    auto text = format (pattern, args);

    const juce::ScopedLock lock (registry().lock);
    const auto found = registry().engines.find (engine);
    if (found == registry().engines.end())
        return;

    auto& held = found->second;
    // Counted before the move, which leaves text with an unspecified size.
    held.bytes += text.size();
    held.messages.push_back (std::move (text));

    while (held.bytes > maximumHeldBytes && held.messages.size() > 1)
    {
        held.bytes -= held.messages.front().size();
        held.messages.pop_front();
    }
}
