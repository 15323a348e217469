#include "WidgetTree.h"

#include <cstring>

namespace
{
    using Position = juce::CharPointer_UTF8;

    /** The end of a group: the first ")" outside double quotes, or end. */
    Position endOfGroup (Position start, Position end)
    {
        auto quoted = false;

        for (auto p = start; p < end; ++p)
        {
            const auto c = *p;

            if (c == ')' && ! quoted)
                return p;

            if (c == '"')
                quoted = ! quoted;
        }

        return end;
    }

    Position skipWhitespace (Position start, Position end)
    {
        while (start < end && start.isWhitespace())
            ++start;

        return start;
    }

    Position trimmedEnd (Position start, Position end)
    {
        while (end > start)
        {
            auto previous = end;

            if (! (--previous).isWhitespace())
                break;

            end = previous;
        }

        return end;
    }

    bool isBlank (Position start, Position end)
    {
        return skipWhitespace (start, end) == end;
    }

    juce::String textWithout (Position start, Position end, char unwanted)
    {
        // Most pieces hold no unwanted character: they are copied once, without a second pass.
        const auto* first = start.getAddress();
        const auto length = static_cast<size_t> (end.getAddress() - first);

        if (std::memchr (first, unwanted, length) == nullptr)
            return { start, end };

        // An ASCII byte is never part of a longer UTF-8 sequence, so dropping its bytes
        // leaves valid text. Short pieces, the usual kind, are gathered on the stack.
        constexpr size_t bufferSize = 256;

        if (length > bufferSize)
            return juce::String (start, end).removeCharacters (juce::String::charToString (static_cast<juce::juce_wchar> (unwanted)));

        char kept[bufferSize];
        size_t keptLength = 0;

        for (size_t i = 0; i < length; ++i)
            if (first[i] != unwanted)
                kept[keptLength++] = first[i];

        return { Position (kept), Position (kept + keptLength) };
    }
}

namespace WidgetTree
{
    WidgetLineTokens tokeniseLine (juce::String line)
    {
        WidgetLineTokens tokens;

        // Text after the last ")" (a comment, a stray word) belongs to no group. The special
        // characters are all ASCII, so the line is walked in place, a byte at a time.
        const auto lineStart = line.getCharPointer();
        const auto* lastClose = std::strrchr (lineStart.getAddress(), ')');

        if (lastClose == nullptr)
            return tokens;

        const Position end (lastClose + 1);
        auto start = lineStart;

        while (start < end && (*start == ')' || *start == ',' || *start == ' '))
            ++start;

        if (start >= end)
            return tokens;

        // Each group is its name up to the first "(", then the arguments, without its ")".
        for (auto groupStart = start;;)
        {
            const auto groupEnd = endOfGroup (groupStart, end);
            const auto pieceEnd = trimmedEnd (groupStart, groupEnd);
            auto pieceStart = skipWhitespace (groupStart, pieceEnd);

            while (pieceStart < pieceEnd && (*pieceStart == ',' || *pieceStart == ' '))
                ++pieceStart;

            auto open = pieceStart;
            while (open < pieceEnd && *open != '(')
                ++open;

            if (open < pieceEnd && open > pieceStart && ! isBlank (pieceStart, open))
            {
                tokens.names.add (textWithout (pieceStart, open, ' '));
                tokens.argumentTexts.add (textWithout (open + 1, pieceEnd, '"'));
            }

            if (groupEnd >= end)
                break;

            groupStart = groupEnd + 1;
        }

        return tokens;
    }
}
