#pragma once

#include "TambornHttpServer.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <vector>

#include <sys/wait.h>

namespace juce
{
    // JUCE's Linux message loop step; the public loop runners need modal loops.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

inline const juce::File& browserHelperProgram()
{
    static const juce::File program { TAMBORN_WEB_HELPER_PATH };
    return program;
}

inline bool processExists (int processId)
{
    return ::kill (processId, 0) == 0 || errno != ESRCH;
}

/** Children of this process, WebKit's orphans included once this is their subreaper. */
inline std::vector<int> childProcesses()
{
    std::vector<int> children;

    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        const auto fields = juce::StringArray::fromTokens (entry.getChildFile ("stat").loadFileAsString()
                                                               .fromLastOccurrenceOf (")", false, false), false);

        // While waiting for it, a finished one is reaped here rather than counted.
        if (fields.size() > 2 && fields[2].getIntValue() == ::getpid())
            if (fields[1] != "Z" || ::waitpid (entry.getFileName().getIntValue(), nullptr, WNOHANG) <= 0)
                children.push_back (entry.getFileName().getIntValue());
    }

    return children;
}

/** Runs the message loop until the condition holds or the time is up. */
inline bool waitFor (const std::function<bool()>& condition, int milliseconds = 15000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
    }

    return true;
}

/** A scratch folder holding one page, "index.html", served by its own server. */
struct ServedPage
{
    explicit ServedPage (const char* pageText)
    {
        folder.createDirectory();
        folder.getChildFile ("index.html").replaceWithText (pageText);
        server.start (folder.getFullPathName());
    }

    ~ServedPage() { folder.deleteRecursively(); }

    juce::String base() const { return server.getOrigin() + server.getPathPrefix(); }

    juce::File folder = juce::File::createTempFile ("page");
    TambornHttpServer server { "HttpServer" };
};
