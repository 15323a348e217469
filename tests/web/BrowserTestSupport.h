#pragma once

#include "TambornHttpServer.h"

#include <juce_events/juce_events.h>

#include <functional>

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
