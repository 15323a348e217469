#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/** What the plant script helper sends back on its standard output, one record after another:
    a type byte, the text's length as 4 bytes (least significant first) and the text in UTF-8.
    Every print is a record of its own as it happens, so that the lines of a script whose
    helper dies stay; the last record tells how the script ended. */
namespace PlantScriptProtocol
{
    /** One Tamborn.print: its text. */
    constexpr char printedLine = 'L';
    /** The script ended without error; no text. */
    constexpr char finished = 'O';
    /** The script ended with an error: the message, without the "javaScript Error:" prefix. */
    constexpr char failed = 'E';

    constexpr std::size_t headerSize = 5;

    inline std::string makeRecord (char type, const std::string& text)
    {
        std::string record (headerSize, '\0');
        record[0] = type;
        const auto size = static_cast<std::uint32_t> (text.size());

        for (std::size_t i = 0; i < 4; ++i)
            record[1 + i] = static_cast<char> ((size >> (8 * i)) & 0xffu);

        return record + text;
    }

    /** Reads the record at position of data into type and text and moves position past it;
        false when data holds no whole record there. */
    inline bool readRecord (const std::string& data, std::size_t& position, char& type, std::string& text)
    {
        if (data.size() - position < headerSize)
            return false;

        std::uint32_t size = 0;
        for (std::size_t i = 0; i < 4; ++i)
            size |= static_cast<std::uint32_t> (static_cast<unsigned char> (data[position + 1 + i])) << (8 * i);

        if (data.size() - position - headerSize < size)
            return false;

        type = data[position];
        text = data.substr (position + headerSize, size);
        position += headerSize + size;
        return true;
    }
}
