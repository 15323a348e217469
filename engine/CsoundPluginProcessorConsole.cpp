#include "CsoundPluginProcessor.h"

namespace
{
    bool isFilteredConsoleMessage (const juce::String& message)
    {
        return message.contains ("midi channel")
            || message.contains ("is muted")
            || message.contains ("Score finished in csoundPerformKsmps()");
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

        // The engine counts its messages by walking them: counted once, not once per message.
        for (auto count = csound->GetMessageCnt(); count > 0; --count)
        {
            const juce::String message (juce::CharPointer_UTF8 (csound->GetFirstMessage()));

            if (! isFilteredConsoleMessage (message))
                messages += message;

            csound->PopFirstMessage();
        }

        ended = csoundFinished && ! endOfPerformanceReported.exchange (true);
    }

    // Outside the exchange lock: the suspension takes the callback lock, which a set-up takes first.
    if (ended)
    {
        messages += "TAMBORN: The performance has ended; the output stays silent until the document is loaded again.\n";
        suspendProcessing (true);
    }

    if (messages.isEmpty())
        return;

    juce::Logger::writeToLog (messages);
    consoleTail.append (messages);
}

juce::String CsoundPluginProcessor::drainConsoleMessages()
{
    moveEngineMessagesToTail();
    csoundOutput = consoleTail.getTextSince (returnedConsolePosition, returnedConsolePosition);
    return csoundOutput;
}
