#pragma once

#include <juce_core/juce_core.h>

#include <iostream>
#include <mutex>
#include <streambuf>

/** Keeps what loaded plug-ins log on standard error while passing it on unchanged. JUCE
    plug-ins log through std::cerr, which the host shares with them, so this sees their log
    lines in the order they were written. */
class PluginLog : private std::streambuf
{
public:
    PluginLog();
    ~PluginLog() override;

    juce::String getText() const;

    /** The reasons the log gives why a document did not play: each a line saying that it was
        not found or did not compile, with the indented lines after it. */
    juce::StringArray getDocumentFailures() const;

private:
    int overflow (int character) override;
    std::streamsize xsputn (const char* text, std::streamsize count) override;
    int sync() override;

    std::streambuf* const forwarded;
    mutable std::mutex lock;
    std::string text;

    JUCE_DECLARE_NON_COPYABLE (PluginLog)
};
