/*
 * Starts the helper on one end of a socket pair and exchanges lines of JSON with it over the
 * other. Commands are queued as text by send(), and run(), on the object's own thread, writes them
 * out and splits what comes back into lines. handleAsyncUpdate() then parses those lines on the
 * message thread and calls the callbacks and bound functions there. The lock guards the two queues
 * and the failure text, which both threads use; wake() gets the thread out of its wait when there
 * is something to write or it has to stop.
 */
#include "BrowserProcess.h"

#include <HelperProgram.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    juce::DynamicObject::Ptr makeCommand (const char* type)
    {
        juce::DynamicObject::Ptr command (new juce::DynamicObject());
        command->setProperty ("type", type);
        return command;
    }
}

BrowserProcess::BrowserProcess (const juce::File& helperProgram, const juce::String& allowedOrigin)
    : juce::Thread ("BrowserProcess")
{
    // The descriptors and the process id must be set before the thread starts, as run() reads them
    // without the lock. After a failed start there is no thread, just the failure waiting to be
    // reported.
    spawn (helperProgram, allowedOrigin);

    if (running)
        startThread();
}

BrowserProcess::~BrowserProcess()
{
    // The exit flag is set before the wake, so that the loop sees it as soon as poll returns. Once
    // the thread has stopped, nothing else uses the channel or waits for the process, and the code
    // below can do both.
    signalThreadShouldExit();
    wake();
    stopThread (-1);
    cancelPendingUpdate();

    // The helper ends when its input closes; one that doesn't within a second is ended.
    if (running)
    {
        ::shutdown (channel, SHUT_WR);
        reap (1000);
    }

    for (auto descriptor : { channel, wakeDescriptor })
        if (descriptor >= 0)
            ::close (descriptor);
}

void BrowserProcess::spawn (const juce::File& helperProgram, const juce::String& allowedOrigin)
{
    int sockets[2];

    // A socket rather than pipes: writes to an ended helper fail instead of raising SIGPIPE.
    if (::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
    {
        reportFailure ("Tamborn: the web view's browser could not start (" + juce::String (std::strerror (errno)) + ")");
        return;
    }

    const auto path = helperProgram.getFullPathName().toStdString();
    int result = 0;
    // The helper's end is closed here straight after the call, whether or not the start worked. If
    // this process kept a copy open, recv would never report the end of input when the helper
    // ends.
    const auto child = startHelperProgram (path, { "--allow-origin", allowedOrigin.toStdString() }, sockets[1], result);
    ::close (sockets[1]);

    if (child < 0)
    {
        ::close (sockets[0]);
        reportFailure ("Tamborn: the web view's browser could not start (" + juce::String (path) + ": "
                       + juce::String (std::strerror (result)) + ")");
        return;
    }

    processId = child;
    channel = sockets[0];
    ::fcntl (channel, F_SETFL, ::fcntl (channel, F_GETFL) | O_NONBLOCK);
    // A non-blocking counter that poll can wait on together with the channel, so queueing a
    // command can interrupt a wait that has no time limit.
    wakeDescriptor = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    running = true;
}

void BrowserProcess::navigate (const juce::String& url)
{
    auto command = makeCommand ("navigate");
    command->setProperty ("url", url);
    send (command);
}

void BrowserProcess::addInitScript (const juce::String& script)
{
    auto command = makeCommand ("addInitScript");
    command->setProperty ("script", script);
    send (command);
}

void BrowserProcess::evaluate (const juce::String& script)
{
    auto command = makeCommand ("evaluate");
    command->setProperty ("script", script);
    send (command);
}

void BrowserProcess::bind (const juce::String& name, BoundFunction function)
{
    // The function is stored before the command goes out, so a call from the page finds it.
    // Binding a name again replaces the function here, while the helper ignores the repeated
    // command and keeps its first one.
    boundFunctions[name] = std::move (function);
    auto command = makeCommand ("bind");
    command->setProperty ("name", name);
    send (command);
}

void BrowserProcess::send (juce::DynamicObject::Ptr message)
{
    // Commands given after a failed start or after the helper has ended are dropped, so the queue
    // doesn't grow with text that nobody will write.
    if (! running)
        return;

    // The one-line form matters: line breaks inside strings are escaped, so the added "\n" is the
    // only one and marks the end of the message.
    const auto line = juce::JSON::toString (juce::var (message.get()), true) + "\n";

    {
        const juce::ScopedLock scope (lock);
        outgoing += line.toStdString();
    }

    wake();
}

void BrowserProcess::wake()
{
    if (wakeDescriptor >= 0)
    {
        // Each write adds one to the counter, so several wakes before the thread reads it merge
        // into a single one.
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (wakeDescriptor, &one, sizeof (one));
    }
}

void BrowserProcess::run()
{
    while (! threadShouldExit())
    {
        bool hasOutgoing;

        {
            const juce::ScopedLock scope (lock);
            hasOutgoing = ! outgoing.empty();
        }

        // Writability is asked for only while text is queued. An idle socket is nearly always
        // writable, so asking all the time would make poll return at once and the loop spin.
        pollfd descriptors[] = { { channel, static_cast<short> (POLLIN | (hasOutgoing ? POLLOUT : 0)), 0 },
                                 { wakeDescriptor, POLLIN, 0 } };

        // After an interrupted wait the revents are still zero, so the checks below do nothing and
        // the loop waits again.
        if (::poll (descriptors, 2, -1) < 0 && errno != EINTR)
            break;

        if ((descriptors[1].revents & POLLIN) != 0)
        {
            // Reading sets the counter back to zero; otherwise poll would keep reporting this
            // descriptor.
            uint64_t count;
            [[maybe_unused]] const auto got = ::read (wakeDescriptor, &count, sizeof (count));
        }

        if ((descriptors[0].revents & POLLOUT) != 0)
        {
            const juce::ScopedLock scope (lock);
            // The socket may take just part of the queue: of 5000 bytes it might accept 3000, and
            // the other 2000 stay at the front for the next round, in order. Not waiting here also
            // keeps the lock from being held while the helper is slow to read.
            const auto written = ::send (channel, outgoing.data(), outgoing.size(), MSG_NOSIGNAL | MSG_DONTWAIT);

            if (written > 0)
                outgoing.erase (0, static_cast<size_t> (written));
        }

        // A hang-up is handled by reading too, so that what the helper wrote before it ended is
        // received first; recv gives 0 only after that.
        if ((descriptors[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
        {
            char buffer[8192];
            const auto got = ::recv (channel, buffer, sizeof (buffer), MSG_DONTWAIT);

            if (got > 0)
            {
                receiveLines (buffer, static_cast<size_t> (got));
            }
            else if (got == 0 || (errno != EAGAIN && errno != EINTR))
            {
                // The helper has closed its end: it has ended or is about to.
                reap (2000);
                return;
            }
        }
    }
}

// A line may be spread over several reads, so its start waits in partialLine, which this thread
// alone uses. Text is decoded only when the line is complete, so a UTF-8 character cut by the end
// of a buffer stays whole.
void BrowserProcess::receiveLines (const char* data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] != '\n')
        {
            partialLine += data[i];
            continue;
        }

        {
            const juce::ScopedLock scope (lock);
            incoming.push_back (juce::String::fromUTF8 (partialLine.data(), static_cast<int> (partialLine.size())));
        }

        partialLine.clear();
    }

    triggerAsyncUpdate();
}

// Looks every 10 ms whether the process has ended, so 1000 means up to 100 short sleeps, then
// kills it and waits for that to take effect. It runs on the thread or, if running is still true
// after the thread has stopped, in the destructor, so the process is collected once.
void BrowserProcess::reap (int waitMilliseconds)
{
    int status = 0;
    auto ended = ::waitpid (processId, &status, WNOHANG);

    for (auto waited = 0; ended == 0 && waited < waitMilliseconds; waited += 10)
    {
        juce::Thread::sleep (10);
        ended = ::waitpid (processId, &status, WNOHANG);
    }

    if (ended == 0)
    {
        ::kill (processId, SIGKILL);
        ended = ::waitpid (processId, &status, 0);
    }

    // If waitpid failed there is no status to explain, and -1 makes describeEnd() leave out the
    // reason.
    const auto text = describeEnd (ended == processId ? status : -1);
    running = false;

    {
        const juce::ScopedLock scope (lock);
        outgoing.clear();
        failureText = text;
    }

    triggerAsyncUpdate();
}

juce::String BrowserProcess::describeEnd (int status) const
{
    juce::String how;

    if (status >= 0 && WIFEXITED (status))
        how = " (exit code " + juce::String (WEXITSTATUS (status)) + ")";
    else if (status >= 0 && WIFSIGNALED (status))
        how = " (signal " + juce::String (WTERMSIG (status)) + ")";

    return "Tamborn: the web view's browser has ended" + how;
}

void BrowserProcess::reportFailure (const juce::String& text)
{
    {
        const juce::ScopedLock scope (lock);
        failureText = text;
    }

    triggerAsyncUpdate();
}

void BrowserProcess::handleAsyncUpdate()
{
    // A callback may delete this object; nothing is touched after that.
    const juce::WeakReference<BrowserProcess> alive (this);

    // The lock is held just to take one line, not while it is handled, so the thread can go on
    // adding lines while a callback runs.
    for (;;)
    {
        juce::String line;

        {
            const juce::ScopedLock scope (lock);

            if (incoming.empty())
                break;

            line = incoming.front();
            incoming.pop_front();
        }

        handleMessage (juce::JSON::parse (line));

        if (alive == nullptr)
            return;
    }

    juce::String failure;

    {
        // The failure is looked at after the queue is empty, so messages sent before the end are
        // delivered first, among them an "error" that explains it.
        const juce::ScopedLock scope (lock);
        failure = failureText;
    }

    // failureText stays set, so the flag is what keeps a later update from reporting the same end
    // again.
    if (failure.isNotEmpty() && ! failureReported)
    {
        failureReported = true;

        // The helper's own explanation says more than an exit code or signal number, so it takes
        // the place of that text.
        if (helperError.isNotEmpty())
            failure = helperError;

        if (onFailure != nullptr)
            onFailure (failure);
    }
}

void BrowserProcess::handleMessage (const juce::var& message)
{
    const auto type = message["type"].toString();

    if (type == "ready")
    {
        windowId = static_cast<unsigned long> (static_cast<juce::int64> (message["window"]));

        if (onReady != nullptr)
            onReady (windowId);
    }
    else if (type == "call")
    {
        const auto found = boundFunctions.find (message["name"].toString());
        auto reply = makeCommand ("reply");
        // The helper finds the waiting call by this id, so it goes back unchanged. An unknown name
        // is answered as well, with an empty result, so that the page's promise doesn't stay open.
        reply->setProperty ("id", message["id"]);
        reply->setProperty ("result", found != boundFunctions.end() ? found->second (message["arguments"].toString())
                                                                     : juce::var());
        send (reply);
    }
    else if (type == "loaded" && onPageLoaded != nullptr)
    {
        onPageLoaded (message["url"].toString());
    }
    else if (type == "refused" && onNavigationRefused != nullptr)
    {
        onNavigationRefused (message["url"].toString());
    }
    else if (type == "error")
    {
        helperError = message["message"].toString();
    }
}
