#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** The latest console text, at most about a given number of bytes: when it grows past that,
    the oldest text goes, whole lines at a time. Positions count every byte ever appended, so
    that a reader can follow just the text that is new to it. Safe to use from any thread. */
class ConsoleTail
{
public:
    static constexpr size_t defaultCapacity = 1 << 20;

    explicit ConsoleTail (size_t capacityInBytes = defaultCapacity);

    void append (const juce::String& text);

    juce::String getText() const;

    /** The text appended since position (all that is kept, when part of it is gone already);
        end receives the position to ask from next time. */
    juce::String getTextSince (juce::uint64 position, juce::uint64& end) const;

    juce::uint64 getEndPosition() const;
    size_t getSizeInBytes() const;

private:
    const size_t capacity;
    juce::CriticalSection lock;
    std::string text;
    /** The position of text's first byte. */
    juce::uint64 startPosition = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConsoleTail)
};
