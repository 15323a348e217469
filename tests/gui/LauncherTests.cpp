/*
 * Checks which files and web addresses the launcher agrees to open, and that names and addresses
 * reach the opener as single arguments without passing through a shell. The first three cases read
 * the argument lists collected by RecordedLaunches, so that object must exist before the launcher
 * is called. The last case starts a real program and looks for its effect on disk.
 */
#include "MessageLoop.h"
#include "ProcessorTestDocuments.h"
#include "RecordedLaunches.h"

#include <Launcher.h>

#include <gtest/gtest.h>

namespace
{
    // Polls up to 200 times at 10 ms, about two seconds, because a detached program may still be
    // starting when the launcher returns. The final check decides the result, so a timeout gives
    // false.
    bool waitForFile (const juce::File& file)
    {
        for (int i = 0; i < 200 && ! file.exists(); ++i)
            juce::Thread::sleep (10);
        return file.exists();
    }
}

TEST (Launcher, OpensAFileAsOneArgumentOfTheOpener)
{
    ScratchFolder scratch;
    RecordedLaunches recorded;

    // The names hold spaces, quotes, backticks and a command substitution, all of which a shell
    // would split or interpret. Each must arrive unchanged as the one argument after the opener.
    for (const auto* name : { "manual.pdf", "a $(touch pwned) b.pdf", "quote\" ' `id`.txt" })
    {
        const auto file = scratch.write (name, "x");
        EXPECT_TRUE (Launcher::openFile (file)) << name;
        ASSERT_EQ (recorded.launches.size(), 1) << name;
        EXPECT_EQ (recorded.launches.getFirst(), juce::StringArray ("xdg-open", file.getFullPathName()));
        // The list is emptied so that a size of 1 in the next round means exactly one launch for
        // that file.
        recorded.launches.clear();
    }
}

TEST (Launcher, RefusesFoldersMissingFilesAndPrograms)
{
    ScratchFolder scratch;
    RecordedLaunches recorded;

    auto program = scratch.write ("tool", "#!/bin/sh\necho hi\n");
    ASSERT_TRUE (program.setExecutePermission (true));

    EXPECT_FALSE (Launcher::openFile (scratch.folder));
    EXPECT_FALSE (Launcher::openFile (scratch.folder.getChildFile ("missing.pdf")));
    EXPECT_FALSE (Launcher::openFile (program));
    // The desktop entry is not made executable here, yet it is refused, since such a file
    // describes a program to start.
    EXPECT_FALSE (Launcher::openFile (scratch.write ("launcher.desktop", "[Desktop Entry]\nExec=id\n")));
    EXPECT_TRUE (recorded.launches.isEmpty());
}

TEST (Launcher, AcceptsOnlyWebAddressesThatStartWithTheirScheme)
{
    const struct { const char* text; bool accepted; } cases[] {
        { "https://example.org/manual", true },
        { "http://example.org", true },
        { "HTTPS://example.org", false },
        { "see http://example.org", false },
        { "x$(id)http://example.org", false },
        { "https://example.org/$(id)", false },
        { "https://example.org/\"a\"", false },
        { "https://", false },
        { "ftp://example.org", false },
        { "", false },
    };

    RecordedLaunches recorded;

    for (const auto& testCase : cases)
    {
        EXPECT_EQ (Launcher::isWebAddress (testCase.text), testCase.accepted) << testCase.text;
        EXPECT_EQ (Launcher::openWebAddress (testCase.text), testCase.accepted) << testCase.text;
    }

    // Two of the cases are accepted, so two records also prove that the refused addresses started
    // nothing.
    ASSERT_EQ (recorded.launches.size(), 2);
    EXPECT_EQ (recorded.launches[0], juce::StringArray ("xdg-open", "https://example.org/manual"));
}

TEST (Launcher, StartsTheProgramWithoutAShell)
{
    ScratchFolder scratch;
    const auto target = scratch.folder.getChildFile ("a $(touch pwned) \"b\" 'c'");

    ASSERT_TRUE (Launcher::spawnDetached ({ "touch", target.getFullPathName() }));

    // Waiting for the target first matters: only once touch has run do the missing "pwned" files
    // say anything. A shell would have run the substitution in the name and created one.
    EXPECT_TRUE (waitForFile (target));
    EXPECT_FALSE (scratch.folder.getChildFile ("pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    // A program that cannot be started is reported through the return value, although the launch
    // is detached.
    EXPECT_FALSE (Launcher::spawnDetached ({ "no-such-program-here" }));
}
