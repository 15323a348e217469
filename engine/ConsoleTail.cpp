/*
 * Keeps the newest text within a byte limit, while positions count all bytes ever appended.
 * startPosition grows by what is cut from the front, so a reader can pass its last end position to
 * getTextSince and get what came later, or what is left of it. Each method that touches the text
 * takes the lock.
 */
#include "ConsoleTail.h"

ConsoleTail::ConsoleTail (size_t capacityInBytes)
    : capacity (juce::jmax<size_t> (1, capacityInBytes))
{
}

void ConsoleTail::append (const juce::String& newText)
{
    const auto* bytes = newText.toRawUTF8();
    const auto length = newText.getNumBytesAsUTF8();

    if (length == 0)
        return;

    const juce::ScopedLock sl (lock);
    text.append (bytes, length);

    if (text.size() <= capacity)
        return;

    // With a capacity of 10, "abcdefgh\nijkl\n" has 14 bytes: cut starts at 4, the line end is at
    // 8, and the text kept starts at 9 with "ijkl".
    auto cut = text.size() - capacity;
    const auto lineEnd = text.find ('\n', cut);

    // A line end that is the last byte does not count, since cutting after it would leave nothing.
    if (lineEnd != std::string::npos && lineEnd + 1 < text.size())
    {
        cut = lineEnd + 1;
    }
    else
    {
        // One line longer than the whole tail: cut it, but never inside a character.
        while (cut < text.size() && (static_cast<unsigned char> (text[cut]) & 0xc0) == 0x80)
            ++cut;
    }

    text.erase (0, cut);
    startPosition += cut;
}

juce::String ConsoleTail::getText() const
{
    const juce::ScopedLock sl (lock);
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

juce::String ConsoleTail::getTextSince (juce::uint64 position, juce::uint64& end) const
{
    const juce::ScopedLock sl (lock);
    end = startPosition + text.size();

    if (position >= end)
        return {};

    // A reader whose position has already been cut away gets the text from the oldest byte kept.
    const auto offset = position > startPosition ? static_cast<size_t> (position - startPosition) : size_t { 0 };
    return juce::String::fromUTF8 (text.data() + offset, static_cast<int> (text.size() - offset));
}

juce::uint64 ConsoleTail::getEndPosition() const
{
    const juce::ScopedLock sl (lock);
    return startPosition + text.size();
}

size_t ConsoleTail::getSizeInBytes() const
{
    const juce::ScopedLock sl (lock);
    return text.size();
}
