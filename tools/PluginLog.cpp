#include "PluginLog.h"

namespace
{
    /** The plug-in's own lines for a document that did not play. */
    bool startsDocumentFailure (const juce::String& line)
    {
        return line.startsWith ("Could not find .csd file ")
            || (line.startsWith ("TAMBORN: ") && line.contains (" did not compile"));
    }
}

PluginLog::PluginLog() : forwarded (std::cerr.rdbuf (this))
{
}

PluginLog::~PluginLog()
{
    std::cerr.rdbuf (forwarded);
}

int PluginLog::overflow (int character)
{
    if (character == traits_type::eof())
        return traits_type::not_eof (character);

    const auto byte = traits_type::to_char_type (character);
    return xsputn (&byte, 1) == 1 ? character : traits_type::eof();
}

std::streamsize PluginLog::xsputn (const char* data, std::streamsize count)
{
    const std::lock_guard<std::mutex> guard (lock);
    text.append (data, static_cast<size_t> (count));
    return forwarded->sputn (data, count);
}

int PluginLog::sync()
{
    const std::lock_guard<std::mutex> guard (lock);
    return forwarded->pubsync();
}

juce::String PluginLog::getText() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

juce::StringArray PluginLog::getDocumentFailures() const
{
    juce::StringArray failures;
    juce::String current;

    for (const auto& line : juce::StringArray::fromLines (getText()))
    {
        if (current.isNotEmpty() && line.startsWithChar (' '))
        {
            current << "\n" << line;
            continue;
        }

        // The host loads each bundle twice (a scan, then the instance): each reason once.
        if (current.isNotEmpty())
            failures.addIfNotAlreadyThere (current);

        current = startsDocumentFailure (line) ? line : juce::String();
    }

    if (current.isNotEmpty())
        failures.addIfNotAlreadyThere (current);

    return failures;
}
