#pragma once

#include <nlohmann/json.hpp>

#include <string>

/** How deep a preset file, a host state or the JSON the orchestra writes may nest its
    values: copying or writing JSON recurses once per level, and a text of a few hundred
    kilobytes of brackets would overflow the stack. */
constexpr int maximumStoredJsonDepth = 100;

/** True when an array or object of text lies more than maximumStoredJsonDepth levels deep;
    brackets inside strings do not count. A scan of the bytes, cheaper than the parse. */
inline bool nestsTooDeep (const std::string& text)
{
    int depth = 0;
    bool inString = false;

    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto character = text[i];

        if (inString)
        {
            if (character == '\\')
                ++i;
            else if (character == '"')
                inString = false;
        }
        else if (character == '"')
        {
            inString = true;
        }
        else if (character == '[' || character == '{')
        {
            if (++depth > maximumStoredJsonDepth)
                return true;
        }
        else if (character == ']' || character == '}')
        {
            --depth;
        }
    }

    return false;
}

/** Parses the JSON of a preset file, a host state or a channel state file. A value nested deeper than
    maximumStoredJsonDepth gives a discarded value, as a syntax error does without
    exceptions. Syntax errors throw when allowExceptions is true. */
inline nlohmann::json parseStoredJson (const std::string& text, bool allowExceptions)
{
    if (nestsTooDeep (text))
        return nlohmann::json (nlohmann::json::value_t::discarded);

    return nlohmann::json::parse (text, nullptr, allowExceptions);
}
