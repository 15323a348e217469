#pragma once

#include <nlohmann/json.hpp>

#include <string>

/** Parses the JSON of a preset file or a host state. A value nested deeper than
    maximumStoredJsonDepth gives a discarded value, as a syntax error does without
    exceptions: copying or writing JSON recurses once per level, and a state of a few
    hundred kilobytes of brackets would overflow the stack. Syntax errors throw when
    allowExceptions is true. */
inline nlohmann::json parseStoredJson (const std::string& text, bool allowExceptions)
{
    constexpr int maximumStoredJsonDepth = 100;
    bool tooDeep = false;

    auto limitDepth = [&tooDeep] (int depth, nlohmann::json::parse_event_t, nlohmann::json&)
    {
        tooDeep = tooDeep || depth > maximumStoredJsonDepth;
        return ! tooDeep;
    };

    auto document = nlohmann::json::parse (text, limitDepth, allowExceptions);
    return tooDeep ? nlohmann::json (nlohmann::json::value_t::discarded) : document;
}
