/*
 * Turns the raw bytes of a document into a juce::String, choosing the decoder by the first bytes.
 * Data with a UTF-16 mark is decoded unit by unit. Other data loses its UTF-8 mark, is cut at the
 * first zero byte and is taken whole when it is valid UTF-8; otherwise it is rebuilt piece by
 * piece. Loading a file reads its bytes and passes them through the same decoder.
 */
#include "DocumentText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    bool startsWith (const unsigned char* bytes, size_t numBytes, std::initializer_list<unsigned char> prefix)
    {
        // The length test comes first, since std::equal would otherwise read past the end of data
        // shorter than the prefix.
        return numBytes >= prefix.size() && std::equal (prefix.begin(), prefix.end(), bytes);
    }

    /** The length of the valid UTF-8 sequence at the start of text, or 0. */
    int validSequenceLength (const char* text, size_t available)
    {
        const auto lead = static_cast<unsigned char> (text[0]);
        // The lead byte tells the length: 0x41 gives 1, 0xc3 gives 2, 0xe2 gives 3. A continuation
        // byte such as 0xa9 cannot start a sequence and gives 0.
        const int length = lead < 0x80 ? 1 : lead < 0xc0 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf8 ? 4 : 0;

        if (length == 0 || static_cast<size_t> (length) > available)
            return 0;

        return juce::CharPointer_UTF8::isValidString (text, length) ? length : 0;
    }

    /** UTF-16 after its byte-order mark, read byte by byte (the data need not be aligned);
        a lone surrogate becomes U+FFFD. */
    juce::String decodeUtf16 (const unsigned char* bytes, size_t numBytes, bool bigEndian)
    {
        std::vector<juce::juce_wchar> characters;
        characters.reserve (numBytes / 2 + 1);

        const auto unitAt = [&] (size_t index) -> juce::juce_wchar
        {
            const auto first = bytes[index], second = bytes[index + 1];
            return bigEndian ? (juce::juce_wchar) ((first << 8) | second) : (juce::juce_wchar) ((second << 8) | first);
        };

        // Starts behind the two mark bytes; an odd byte at the end is dropped, as it makes no
        // unit.
        for (size_t i = 2; i + 1 < numBytes; i += 2)
        {
            auto unit = unitAt (i);

            if (unit == 0)
                break;

            if (unit >= 0xd800 && unit < 0xdc00 && i + 3 < numBytes)
            {
                const auto low = unitAt (i + 2);

                if (low >= 0xdc00 && low < 0xe000)
                {
                    // For example d83d and de00 give 0x10000 + 0xf400 + 0x200 = 0x1f600.
                    unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
                    i += 2;
                }
            }

            characters.push_back (unit >= 0xd800 && unit < 0xe000 ? (juce::juce_wchar) 0xfffd : unit);
        }

        // The string is read from a bare pointer, so it needs this closing zero.
        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }
}

juce::String decodeDocumentText (const void* data, size_t numBytes)
{
    auto* bytes = static_cast<const unsigned char*> (data);

    if (bytes == nullptr || numBytes == 0)
        return {};

    if (startsWith (bytes, numBytes, { 0xff, 0xfe }) || startsWith (bytes, numBytes, { 0xfe, 0xff }))
        return decodeUtf16 (bytes, numBytes, bytes[0] == 0xfe);

    if (startsWith (bytes, numBytes, { 0xef, 0xbb, 0xbf }))
    {
        bytes += 3;
        numBytes -= 3;
    }

    const auto* text = reinterpret_cast<const char*> (bytes);
    // The data need not end in a zero, so the search is bounded by its size.
    numBytes = strnlen (text, numBytes);

    if (numBytes <= (size_t) std::numeric_limits<int>::max()
         && juce::CharPointer_UTF8::isValidString (text, static_cast<int> (numBytes)))
        return juce::String::fromUTF8 (text, static_cast<int> (numBytes));

    juce::MemoryOutputStream decoded (numBytes + numBytes / 2);

    for (size_t i = 0; i < numBytes;)
    {
        if (const auto length = validSequenceLength (text + i, numBytes - i); length > 0)
        {
            decoded.write (text + i, static_cast<size_t> (length));
            i += static_cast<size_t> (length);
        }
        else
        {
            // Latin-1 U+0080..U+00FF in UTF-8.
            const auto byte = bytes[i++];
            // ASCII bytes are valid sequences by themselves, so only 0x80 and above get here: 0xe9
            // becomes 0xc3 0xa9.
            const char sequence[] { static_cast<char> (0xc0 | (byte >> 6)), static_cast<char> (0x80 | (byte & 0x3f)) };
            decoded.write (sequence, sizeof (sequence));
        }
    }

    return decoded.toUTF8();
}

juce::String loadDocumentText (const juce::File& file)
{
    juce::MemoryBlock block;

    if (! file.loadFileAsData (block))
        return {};

    return decodeDocumentText (block.getData(), block.getSize());
}
