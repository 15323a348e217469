/*
 * Checks how the text of a run file is decoded and how the file is kept on disk: private
 * permissions, one file at a time, and no writing through a link. The disk tests first make a
 * scratch folder and then point XDG_CACHE_HOME at it, so the user's real cache is not touched.
 * That order matters, because the variable is put back before the folder is deleted.
 */
#include "ProcessorTestDocuments.h"

#include <RunFile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** Points the user's cache folder at a scratch folder for one test. */
    struct ScopedCacheFolder
    {
        explicit ScopedCacheFolder (const juce::File& folder)
        {
            // The old value is copied before setenv runs, since the pointer from getenv may not
            // outlive the change.
            if (const auto* old = std::getenv ("XDG_CACHE_HOME"))
                previous = old;
            setenv ("XDG_CACHE_HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~ScopedCacheFolder()
        {
            if (previous.isNotEmpty())
                setenv ("XDG_CACHE_HOME", previous.toRawUTF8(), 1);
            else
                unsetenv ("XDG_CACHE_HOME");
        }

        // Empty if the variable was unset or held an empty text; both cases end in unsetenv.
        juce::String previous;
    };

    mode_t permissionsOf (const juce::File& file)
    {
        // lstat describes a link itself and not its target. The zeroed struct makes a failed call
        // read as permissions 0, which no test here expects.
        struct stat info {};
        ::lstat (file.getFullPathName().toRawUTF8(), &info);
        // The mask drops the file type bits and keeps the nine permission bits.
        return info.st_mode & 0777;
    }
}

TEST (RunFile, TextDecodesEscapesAndUsesCrLf)
{
    // Line ends go between the lines only: three lines give two CrLf and none after "end".
    const auto text = RunFile::textFromLines ({ "a = $quote;x$quote;", "if k1 $lt; k2 &amp;&amp; k3 $gt; 0", "end" });
    EXPECT_EQ (text, "a = \"x\"\r\nif k1 < k2 && k3 > 0\r\nend");
}

TEST (RunFile, PrivateExclusiveAndCleanedUp)
{
    ScratchFolder scratch;
    ScopedCacheFolder cache (scratch.folder);

    // Declared outside the block so that the paths can still be checked once the RunFile is gone.
    juce::File first, second;
    {
        RunFile runFile;
        first = runFile.write ("Synth", "one");
        ASSERT_TRUE (first.existsAsFile());
        EXPECT_EQ (first.getParentDirectory(), scratch.folder.getChildFile ("TambornAudio"));
        EXPECT_EQ (permissionsOf (first.getParentDirectory()), 0700u);
        EXPECT_EQ (permissionsOf (first), 0600u);
        EXPECT_EQ (first.loadFileAsString(), "one");

        const auto name = first.getFileName();
        EXPECT_TRUE (name.startsWith ("temp_"));
        EXPECT_TRUE (name.endsWith (".Synth_temp.csd"));
        // The part between "temp_" and the first dot: "temp_1a2b.Synth_temp.csd" would give
        // "1a2b".
        const auto hex = name.fromFirstOccurrenceOf ("temp_", false, false).upToFirstOccurrenceOf (".", false, false);
        EXPECT_TRUE (hex.isNotEmpty() && hex.length() <= 8 && hex.containsOnly ("0123456789abcdef")) << hex;

        second = runFile.write ("Synth", "two");
        EXPECT_TRUE (second.existsAsFile());
        EXPECT_FALSE (first.existsAsFile()) << "the previous run file is deleted";
    }
    EXPECT_FALSE (second.existsAsFile()) << "the last run file goes with its owner";
}

TEST (RunFile, RefusesAPlantedFolder)
{
    ScratchFolder scratch;
    ScopedCacheFolder cache (scratch.folder);

    // Another user's link in place of the private folder must not be followed.
    const auto elsewhere = scratch.folder.getChildFile ("elsewhere");
    elsewhere.createDirectory();
    ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(),
                          scratch.folder.getChildFile ("TambornAudio").getFullPathName().toRawUTF8()), 0);

    RunFile runFile;
    // An empty File is the sign of refusal. The next check shows that nothing reached the link's
    // target either.
    EXPECT_EQ (runFile.write ("Synth", "code"), juce::File());
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST (RunFile, TightensAnOpenPrivateFolder)
{
    ScratchFolder scratch;
    ScopedCacheFolder cache (scratch.folder);
    const auto folder = scratch.folder.getChildFile ("TambornAudio");
    // The permissions are then set with chmod, because those of a newly made folder depend on the
    // umask.
    folder.createDirectory();
    ::chmod (folder.getFullPathName().toRawUTF8(), 0777);

    // This call has to come before the permissions are read, as it is what tightens them.
    EXPECT_EQ (RunFile::privateFolder(), folder);
    EXPECT_EQ (permissionsOf (folder), 0700u);
}
