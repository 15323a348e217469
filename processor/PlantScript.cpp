// Plant scripts: JavaScript that prints a plant's GUI lines through the "Tamborn" object. They
// run in tamborn-plant-helper, a program of ours beside the module, under limits of stack,
// memory and time: a script that recurses without end or fills memory ends the helper only.
#include "PlantScriptProtocol.h"
#include "TambornPluginProcessor.h"

#include <HelperProgram.h>
#include <Utilities.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    /** How long past the script's own time-out the helper may take to start and report. */
    constexpr double graceSeconds = 2.0;

    /** What one run of the helper gave: the lines printed and, when the script did not end
        well, the reason. */
    struct HelperRun
    {
        juce::StringArray lines;
        bool finished = false;
        juce::String error;
        /** Why the helper could not start; empty when it started. */
        juce::String startFailure;
    };

    enum class Exchange
    {
        ended,
        timedOut,
        tooLarge
    };

    /** Sends input to the helper on channel, then reads what it sends back until it closes its
        end, at most maximumSize bytes and until the deadline (milliseconds on the hi-res
        counter). */
    Exchange exchange (int channel, const std::string& input, std::string& output, std::size_t maximumSize, double deadline)
    {
        std::size_t sent = 0;
        bool inputClosed = false;

        for (;;)
        {
            if (! inputClosed && sent == input.size())
            {
                ::shutdown (channel, SHUT_WR);
                inputClosed = true;
            }

            const auto remaining = deadline - juce::Time::getMillisecondCounterHiRes();
            if (remaining <= 0.0)
                return Exchange::timedOut;

            pollfd descriptor { channel, static_cast<short> (POLLIN | (inputClosed ? 0 : POLLOUT)), 0 };
            if (::poll (&descriptor, 1, static_cast<int> (std::ceil (remaining))) < 0 && errno != EINTR)
                return Exchange::ended;

            if ((descriptor.revents & POLLOUT) != 0)
            {
                const auto written = ::send (channel, input.data() + sent, input.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);

                if (written > 0)
                    sent += static_cast<std::size_t> (written);
                else if (written < 0 && errno != EAGAIN && errno != EINTR)
                    inputClosed = true;  // The helper has gone; what it sent is still read.
            }

            if ((descriptor.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            {
                char buffer[65536];
                const auto got = ::recv (channel, buffer, sizeof (buffer), MSG_DONTWAIT);

                if (got > 0)
                {
                    output.append (buffer, static_cast<std::size_t> (got));
                    if (output.size() > maximumSize)
                        return Exchange::tooLarge;
                }
                else if (got == 0 || (errno != EAGAIN && errno != EINTR))
                {
                    return Exchange::ended;
                }
            }
        }
    }

    /** Waits for the helper to end, ending it by force after the deadline; its wait status. */
    int reap (pid_t child, double deadline)
    {
        int status = 0;
        auto ended = ::waitpid (child, &status, WNOHANG);

        while (ended == 0 && juce::Time::getMillisecondCounterHiRes() < deadline)
        {
            juce::Thread::sleep (1);
            ended = ::waitpid (child, &status, WNOHANG);
        }

        if (ended == 0)
        {
            ::kill (child, SIGKILL);
            ended = ::waitpid (child, &status, 0);
        }

        return ended == child ? status : -1;
    }

    /** Why the helper ended without reporting the script's end. */
    juce::String describeEnd (int status, Exchange exchanged)
    {
        if (exchanged == Exchange::timedOut)
            return "Execution timed-out";

        if (exchanged == Exchange::tooLarge)
            return "the plant script helper sent more than its script may print";

        if (status >= 0 && WIFSIGNALED (status))
        {
            switch (WTERMSIG (status))
            {
                case SIGSEGV:
                case SIGBUS:  return "the script ran out of stack: does it recurse without end?";
                case SIGXCPU:
                case SIGKILL: return "Execution timed-out";
                default:      return "the plant script helper ended with signal " + juce::String (WTERMSIG (status));
            }
        }

        if (status >= 0 && WIFEXITED (status))
            return "the plant script helper ended with exit code " + juce::String (WEXITSTATUS (status));

        return "the plant script helper ended";
    }

    HelperRun runInHelper (const juce::File& helper, const juce::String& script,
                           const TambornPluginProcessor::PlantScriptLimits& limits)
    {
        HelperRun run;
        int sockets[2];

        // A socket rather than pipes: writes to an ended helper fail instead of raising SIGPIPE.
        if (::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        {
            run.startFailure = std::strerror (errno);
            return run;
        }

        const auto program = helper.getFullPathName().toStdString();
        int errorNumber = 0;
        const auto child = startHelperProgram (program,
                                         { "--seconds", juce::String (limits.seconds).toStdString(),
                                           "--lines", std::to_string (limits.lines),
                                           "--bytes", std::to_string (limits.bytes),
                                           "--memory", std::to_string (limits.memoryMegabytes) },
                                         sockets[1], errorNumber);
        ::close (sockets[1]);

        if (child < 0)
        {
            ::close (sockets[0]);
            run.startFailure = juce::String (program) + ": " + juce::String (std::strerror (errorNumber));
            return run;
        }

        const auto deadline = juce::Time::getMillisecondCounterHiRes() + (limits.seconds + graceSeconds) * 1000.0;
        // Room for every line's record besides the text.
        const auto maximumOutput = limits.bytes + (static_cast<std::size_t> (limits.lines) + 1) * PlantScriptProtocol::headerSize + 4096;
        std::string output;
        const auto exchanged = exchange (sockets[0], script.toStdString(), output, maximumOutput, deadline);
        ::close (sockets[0]);

        if (exchanged != Exchange::ended)
            ::kill (child, SIGKILL);

        const auto status = reap (child, deadline);

        std::size_t position = 0;
        char type = 0;
        std::string text;

        while (! run.finished && PlantScriptProtocol::readRecord (output, position, type, text))
        {
            const auto line = juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));

            if (type == PlantScriptProtocol::printedLine)
            {
                run.lines.add (line);
            }
            else
            {
                run.finished = true;
                if (type != PlantScriptProtocol::finished)
                    run.error = line.isNotEmpty() ? line : juce::String ("the script failed");
            }
        }

        if (! run.finished)
            run.error = describeEnd (status, exchanged);

        return run;
    }
}

juce::File TambornPluginProcessor::defaultPlantScriptHelper()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("tamborn-plant-helper");
}

void TambornPluginProcessor::runPlantScript (PlantRecord& record, const juce::String& script)
{
    auto run = runInHelper (plantScriptHelper, script, plantScriptLimits);
    scriptOutput = std::move (run.lines);

    if (run.startFailure.isNotEmpty())
    {
        writeToConsole ("TAMBORN: plant scripts need their helper program, which could not start (" + run.startFailure + ")\n");
        run.error = "the plant script helper could not start";
    }

    // Lines printed before an error or a time-out are kept.
    record.guiCode.addLines (scriptOutput.joinIntoString ("\n"));

    if (run.error.isNotEmpty())
    {
        auto* editor = getActiveEditor();
        auto& lookAndFeel = editor != nullptr ? editor->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
        showMessageBox ("javaScript Error:" + run.error, &lookAndFeel);
    }
}
