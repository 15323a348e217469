#include "CsoundPluginProcessor.h"

#include "EngineMessages.h"

namespace
{
    bool isFilteredConsoleMessage (const juce::String& message)
    {
        return message.contains ("midi channel")
            || message.contains ("is muted")
            || message.contains ("Score finished in csoundPerformKsmps()");
    }

    /** Takes the messages the engine holds now, without those the console filter drops. */
    juce::String takeEngineMessages (Csound& engine)
    {
        juce::String messages;

        for (const auto& message : EngineMessages::take (engine.GetCsound()))
            if (! isFilteredConsoleMessage (message))
                messages += message;

        return messages;
    }
}

void CsoundPluginProcessor::moveEngineMessagesToTail()
{
    juce::String messages;
    auto ended = false;

    {
        const juce::ScopedLock exchange (engineExchangeLock);

        if (csound == nullptr)
            return;

        messages = takeEngineMessages (*csound);
        ended = csoundFinished && ! endOfPerformanceReported.exchange (true);
    }

    // Outside the exchange lock: the suspension takes the callback lock, which a set-up takes first.
    if (ended)
    {
        messages += "TAMBORN: The performance has ended; the output stays silent until the document is loaded again.\n";
        suspendProcessing (true);
    }

    writeToConsole (messages);
}

void CsoundPluginProcessor::moveCompileMessagesToTail (Csound& engine, int result, bool attempted)
{
    auto messages = takeEngineMessages (engine);

    // The same document compiled again for the host's rate: its errors are in the log already.
    if (compilingForHostRate && messages == lastCompileMessages)
        return;

    lastCompileMessages = messages;

    if (result != 0)
    {
        // One block that a reader of the log can take whole: the reason, then what the engine said.
        juce::String block (! attempted
                                ? "TAMBORN: the document did not compile: it has no <CsoundSynthesizer> section; the plug-in plays silence\n"
                                : "TAMBORN: the document did not compile, so the plug-in plays silence; the engine said:\n");

        for (const auto& line : juce::StringArray::fromLines (messages))
            if (line.trim().isNotEmpty())
                block << "  " << line << "\n";

        messages = block;
    }

    // Logged at once, so that the host's log shows why a document does not compile.
    writeToConsole (messages);
}

void CsoundPluginProcessor::writeToConsole (const juce::String& text)
{
    if (text.isEmpty())
        return;

    juce::Logger::writeToLog (text);
    consoleTail.append (text);
}

juce::String CsoundPluginProcessor::drainConsoleMessages()
{
    moveEngineMessagesToTail();
    csoundOutput = consoleTail.getTextSince (returnedConsolePosition, returnedConsolePosition);
    return csoundOutput;
}
