#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <optional>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

/** What the end-to-end tests share: scratch folders, copies of the built bundle and runs of
    tamborn-host. */
namespace E2e
{
    /** A folder of the test's own (tests run in parallel processes), deleted afterwards. */
    struct ScratchFolder
    {
        explicit ScratchFolder (const juce::String& prefix)
        {
            auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile (prefix + "_XXXXXX").getFullPathName().toStdString();
            folder = juce::File (juce::String (::mkdtemp (path.data())));
        }

        ~ScratchFolder()    { folder.deleteRecursively(); }

        juce::File folder;
    };

    /** Copies the built bundle into folder as Name.vst3 with Name.so inside: another plug-in,
        paired with the document Name.csd beside the bundle ("Tamborn": the bundle as built).
        The helper programs beside the module stay executable. */
    inline juce::File installBundleAs (const juce::File& folder, const juce::String& name)
    {
        const auto bundle = folder.getChildFile (name + ".vst3");
        const juce::File built (juce::File (TAMBORN_BUNDLE_PATH).getFullPathName());
        EXPECT_TRUE (built.copyDirectoryTo (bundle));
        const auto modules = bundle.getChildFile ("Contents/x86_64-linux");
        for (const auto& file : built.getChildFile ("Contents/x86_64-linux").findChildFiles (juce::File::findFiles, false))
        {
            if (::access (file.getFullPathName().toRawUTF8(), X_OK) == 0)
            {
                EXPECT_TRUE (modules.getChildFile (file.getFileName()).setExecutePermission (true));
            }
        }
        if (name != "Tamborn")
        {
            EXPECT_TRUE (modules.getChildFile ("Tamborn.so").moveFileTo (modules.getChildFile (name + ".so")));
        }
        return bundle;
    }

    /** A fresh Xvfb of the test's own: no other program has talked to it, so nothing has made
        the atoms a window manager makes, and no other test's window covers one of this test's.
        It picks a free display number itself. */
    class PrivateXServer
    {
    public:
        PrivateXServer()
        {
            int fds[2];
            if (::pipe (fds) != 0)
                return;

            const auto readyFd = std::to_string (fds[1]);
            std::vector<std::string> arguments { "Xvfb", "-displayfd", readyFd, "-nolisten", "tcp",
                                                 "-screen", "0", "1024x768x24" };
            std::vector<char*> argv;
            for (auto& argument : arguments)
                argv.push_back (argument.data());
            argv.push_back (nullptr);

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addclose (&actions, fds[0]);
            if (::posix_spawnp (&pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
                pid = -1;
            posix_spawn_file_actions_destroy (&actions);
            ::close (fds[1]);

            // The server writes its display number once it accepts connections.
            std::string number;
            for (char c = 0; pid > 0 && c != '\n';)
            {
                pollfd ready { fds[0], POLLIN, 0 };
                if (::poll (&ready, 1, 10000) != 1 || ::read (fds[0], &c, 1) != 1)
                    break;
                if (c >= '0' && c <= '9')
                    number += c;
            }
            ::close (fds[0]);

            if (! number.empty())
                display = ":" + juce::String (number);
        }

        ~PrivateXServer()
        {
            if (pid <= 0)
                return;
            ::kill (pid, SIGTERM);
            ::waitpid (pid, nullptr, 0);
        }

        /** The server's display name, empty when it did not start. */
        juce::String display;

    private:
        pid_t pid = -1;
    };

    /** Sets DISPLAY for the programs started while it lives, and puts back what was there. */
    class ScopedDisplay
    {
    public:
        explicit ScopedDisplay (const juce::String& display)
        {
            if (const auto* previous = ::getenv ("DISPLAY"))
                saved = juce::String (previous);
            ::setenv ("DISPLAY", display.toRawUTF8(), 1);
        }

        ~ScopedDisplay()
        {
            if (saved.has_value())
                ::setenv ("DISPLAY", saved->toRawUTF8(), 1);
            else
                ::unsetenv ("DISPLAY");
        }

        /** A value that names no display at all. An unset or empty DISPLAY is no good: the
            framework then tries display :0, which answers on a desktop. */
        static ScopedDisplay none()    { return ScopedDisplay ("no-display"); }

    private:
        std::optional<juce::String> saved;

        JUCE_DECLARE_NON_COPYABLE (ScopedDisplay)
    };

    struct HostRun
    {
        /** -1 when the host could not be started or did not finish in time. */
        int exitCode = -1;
        juce::String output;
    };

    /** A run of a program, its standard output and error together. */
    inline HostRun runProgram (const juce::String& program, const juce::StringArray& arguments)
    {
        juce::StringArray command { program };
        command.addArray (arguments);

        juce::ChildProcess process;
        HostRun run;

        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        {
            ADD_FAILURE() << "cannot start " << command.joinIntoString (" ");
            return run;
        }

        run.output = process.readAllProcessOutput();

        if (process.waitForProcessToFinish (50000))
            run.exitCode = static_cast<int> (process.getExitCode());
        else
            process.kill();

        return run;
    }

    inline HostRun runHost (const juce::StringArray& arguments)
    {
        return runProgram (TAMBORN_HOST_PATH, arguments);
    }

    /** The host's output of a run that must succeed. */
    inline juce::String outputOfSuccessfulRun (const juce::StringArray& arguments)
    {
        const auto run = runHost (arguments);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        return run.output;
    }

    /** The key=value pairs of one line of the host's output. */
    inline juce::StringPairArray valuesOf (const juce::String& line)
    {
        juce::StringPairArray values;

        for (const auto& token : juce::StringArray::fromTokens (line, " ", {}))
            values.set (token.upToFirstOccurrenceOf ("=", false, false), token.fromFirstOccurrenceOf ("=", false, false));

        return values;
    }

    /** The samples of a WAV file the host wrote; empty, with a failure, when it cannot be read. */
    inline juce::AudioBuffer<float> readWav (const juce::File& file)
    {
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
        if (reader == nullptr)
        {
            ADD_FAILURE() << "cannot read " << file.getFullPathName();
            return {};
        }

        juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        return buffer;
    }
}
