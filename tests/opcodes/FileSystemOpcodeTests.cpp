/*
 * Exercises the opcodes that split paths, list folders and copy files, each through an orchestra
 * compiled and played by OrchestraRun. Files are laid out under the run's own folder first, the
 * orchestra is built around their escaped full paths, and the results are read from channels, the
 * console or the disk. String arrays cannot be read from a channel directly, so listings pass
 * through joinArrayInto on the orchestra side and sortedPieces on the C++ side. Tests that use
 * relative names change the working folder of the whole process for their duration.
 */
#include "FileOpcodeTestSupport.h"

namespace
{
    // One path as plain text, before escaping for the orchestra, with the four parts expected from
    // it. noExtension is compared with the channel named "base".
    struct PathCase
    {
        const char* path;
        const char* name;
        const char* folder;
        const char* extension;
        const char* noExtension;
    };

    // Returns only the body of an instrument; the caller adds the instr and endin lines. The path
    // is escaped here, so callers pass it unescaped.
    juce::String pathPartLines (const juce::String& path)
    {
        const auto text = OrchestraRun::literal (path);
        return "  Sname tambornGetFilename " + text + "\n"
               "  Sfolder tambornGetFilePath " + text + "\n"
               "  Sextension tambornGetFileExtension " + text + "\n"
               "  Sbase tambornGetFileNoExtension " + text + "\n"
               "  chnset Sname, \"name\"\n  chnset Sfolder, \"folder\"\n"
               "  chnset Sextension, \"extension\"\n  chnset Sbase, \"base\"\n";
    }

    /** A folder holding two files, a hidden file and a subfolder. */
    juce::File makeListingFolder (const OrchestraRun& run)
    {
        // The files go into a subfolder, apart from the run.csd that play() writes through the
        // same TestFolder, so the listing holds nothing but these entries.
        run.writeRaw ("list/take1.wav", "x");
        run.writeRaw ("list/notes.txt", "x");
        run.writeRaw ("list/.hidden.wav", "x");
        run.file ("list/sub").createDirectory();
        return run.file ("list");
    }

    // Sorted in the same way as sortedPieces, so the comparison does not depend on the order in
    // which the file system returns entries.
    juce::StringArray fullPaths (const juce::File& folder, const juce::StringArray& names)
    {
        juce::StringArray paths;

        for (const auto& name : names)
            paths.add (folder.getChildFile (name).getFullPathName());

        paths.sort (false);
        return paths;
    }
}

TEST (FileSystemOpcodes, PathPartsOfAbsolutePaths)
{
    // The cases fix the edges of the split: a dot in a folder name is not an extension, only the
    // last dot of "take.1.flac" starts one, and a trailing slash is dropped so that "sub" becomes
    // the name.
    const PathCase cases[] {
        { "/music/take1.wav", "take1.wav", "/music", ".wav", "take1" },
        { "/music/a.b/take1", "take1", "/music/a.b", "", "take1" },
        { "/music/take.1.flac", "take.1.flac", "/music", ".flac", "take.1" },
        { "/music/sub/", "sub", "/music", "", "sub" },
        // A backslash is part of a POSIX name; it is doubled for an orchestra literal.
        { "/music/a\\b.wav", "a\\\\b.wav", "/music", ".wav", "a\\\\b" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        // A new run for each case, so a part that is not output cannot pass on the channel value
        // of the case before.
        OrchestraRun run;
        ASSERT_TRUE (run.play ("instr 1\n" + pathPartLines (c.path) + "endin\n"));

        EXPECT_EQ (run.processor.stringChannel ("name"), c.name);
        EXPECT_EQ (run.processor.stringChannel ("folder"), c.folder);
        EXPECT_EQ (run.processor.stringChannel ("extension"), c.extension);
        EXPECT_EQ (run.processor.stringChannel ("base"), c.noExtension);
    }
}

TEST (FileSystemOpcodes, PathPartsOfARelativePathStayEmpty)
{
    OrchestraRun run;
    // A relative path yields no parts at all. It is not completed from the working folder, unlike
    // the file arguments of tambornCopyFile.
    ASSERT_TRUE (run.play ("instr 1\n" + pathPartLines ("music/take1.wav") + "endin\n"));

    for (auto channel : { "name", "folder", "extension", "base" })
        EXPECT_EQ (run.processor.stringChannel (channel), "") << channel;
}

TEST (FileSystemOpcodes, PathPartsFollowAChangingInput)
{
    OrchestraRun run;
    // Periods 1 and 2 see the first path, 3 and 4 the second. A name taken only at init would
    // still be "one.wav" after the fourth period.
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  kperiod init 0\n"
                           "  kperiod += 1\n"
                           "  Spath = \"/first/one.wav\"\n"
                           "  if kperiod > 2 then\n"
                           "    Spath = \"/second/two.aif\"\n"
                           "  endif\n"
                           "  Sname tambornGetFilename Spath\n"
                           "  chnset Sname, \"name\"\n"
                           "endin\n", 4));

    EXPECT_EQ (run.processor.stringChannel ("name"), "two.aif");
}

TEST (FileSystemOpcodes, FindFilesListsByKindAndWildcard)
{
    // arguments is the orchestra text that follows the opcode name; names are the entries
    // expected, relative to the listed folder.
    struct ListingCase
    {
        juce::String arguments;
        juce::StringArray names;
    };

    // probe only provides the folder and plays nothing. It stays in scope for the whole loop,
    // while each case is played by a run of its own.
    OrchestraRun probe;
    const auto folder = makeListingFolder (probe);
    const auto folderText = OrchestraRun::literal (folder.getFullPathName());

    // Without a kind, files are listed and folders are not. Hidden files count as files, the two
    // words of the combined kind may come in either order, and the wildcard applies to folders
    // too, so "*.wav" drops "sub". A missing folder gives an empty list.
    const ListingCase cases[] {
        { folderText, { "take1.wav", "notes.txt", ".hidden.wav" } },
        { folderText + ", \"files\"", { "take1.wav", "notes.txt", ".hidden.wav" } },
        { folderText + ", \"directories\"", { "sub" } },
        { folderText + ", \"filesAndDirectories\"", { "take1.wav", "notes.txt", ".hidden.wav", "sub" } },
        { folderText + ", \"directoriesAndFiles\", \"*.wav\"", { "take1.wav", ".hidden.wav" } },
        { folderText + ", \"files\", \"*.txt\"", { "notes.txt" } },
        { OrchestraRun::literal (folder.getChildFile ("missing").getFullPathName()), {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments);
        OrchestraRun run;
        ASSERT_TRUE (run.play ("instr 1\n  Sfiles[] tambornFindFiles " + c.arguments + "\n"
                               + joinArrayInto ("Sfiles", "files") + "endin\n"));

        // The channel holds the paths as "[a][b]" and is split at the first closing bracket, so
        // listed paths must not contain one.
        EXPECT_EQ (sortedPieces (run.processor.stringChannel ("files")), fullPaths (folder, c.names));
        EXPECT_EQ (run.processor.channel ("filesCount"), c.names.size());
    }
}

TEST (FileSystemOpcodes, TriggeredFindFilesListsOnlyWhenTheTriggerIsExactlyOne)
{
    OrchestraRun run;
    const auto folder = makeListingFolder (run);
    const auto folderText = OrchestraRun::literal (folder.getFullPathName());

    // The first array asks for folders with trigger 1 and must hold just "sub". The second asks
    // for files with 1.5, which must not count as a trigger.
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  Sexact[] tambornFindFiles 1, " + folderText + ", \"directories\"\n"
                           "  Sother[] tambornFindFiles 1.5, " + folderText + "\n"
                           "  kcount lenarray Sexact\n"
                           "  kother lenarray Sother\n"
                           "  chnset kcount, \"exact\"\n"
                           "  chnset kother + 10, \"other\"\n"
                           "endin\n", 2));

    EXPECT_EQ (run.processor.channel ("exact"), 1.0);
    // Had 1.5 triggered a listing, the three files would make this 13. The bound also accepts a
    // negative length for an array that was never filled.
    EXPECT_LE (run.processor.channel ("other"), 10.0);
}

TEST (FileSystemOpcodes, CopyFileKeepsRelativeSubfoldersAndWarnsOfMissingFiles)
{
    OrchestraRun run;
    run.writeRaw ("source/sub/relative.txt", "relative");
    const auto absolute = run.writeRaw ("elsewhere/absolute.txt", "absolute");
    const auto destination = run.file ("copies");
    // Declared after run, so it is destroyed first and the working folder is restored before the
    // run's folder object goes away. The source folder must already exist here, which writeRaw has
    // seen to.
    const ScopedWorkingFolder workingFolder (run.file ("source"));

    // The relative file keeps its "sub" folder below the destination, while the absolute one
    // arrives under its bare name. The destination is not created beforehand.
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  tambornCopyFile " + OrchestraRun::literal (destination.getFullPathName())
                           + ", \"sub/relative.txt\", " + OrchestraRun::literal (absolute.getFullPathName())
                           + ", \"missing.txt\", \"sub\", \"\"\n"
                           "  chnset 1, \"done\"\n"
                           "endin\n"));

    // Missing files only cause warnings: the instrument carries on past the copy.
    EXPECT_EQ (run.processor.channel ("done"), 1.0);
    EXPECT_EQ (destination.getChildFile ("sub/relative.txt").loadFileAsString(), "relative");
    EXPECT_EQ (destination.getChildFile ("absolute.txt").loadFileAsString(), "absolute");
    EXPECT_FALSE (destination.getChildFile ("missing.txt").exists());
    EXPECT_TRUE (run.console.contains ("tambornCopyFile - Warning: The file '"
                                       + run.file ("source/missing.txt").getFullPathName() + "' does not exist."));
    // "sub" does exist, but as a folder; the opcode takes files only and reports it with the same
    // warning.
    EXPECT_TRUE (run.console.contains ("tambornCopyFile - Warning: The file '"
                                       + run.file ("source/sub").getFullPathName() + "' does not exist."));
}

TEST (FileSystemOpcodes, CopyFileNeverWritesOutsideItsDestination)
{
    OrchestraRun run;
    run.writeRaw ("work/source/escape.txt", "escape");
    run.writeRaw ("work/source/deeper/dots.txt", "dots");
    const auto destination = run.file ("work/copies");
    const ScopedWorkingFolder workingFolder (run.file ("work/source/deeper"));

    // Sources are found from work/source/deeper, so the first and third arguments both name
    // work/source/escape.txt. Appended unchanged to the destination, "../escape.txt" would land in
    // work/escape.txt; it must arrive in copies under its bare name instead.
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  tambornCopyFile " + OrchestraRun::literal (destination.getFullPathName())
                           + ", \"../escape.txt\", \"./dots.txt\", \"../deeper/../../source/escape.txt\"\n"
                           "endin\n"));

    EXPECT_EQ (destination.getChildFile ("escape.txt").loadFileAsString(), "escape");
    EXPECT_EQ (destination.getChildFile ("dots.txt").loadFileAsString(), "dots");
    EXPECT_FALSE (run.file ("work/escape.txt").exists());
    EXPECT_FALSE (run.file ("escape.txt").exists());
    // The recursive count includes folders, so it also shows that no "deeper" or "source" folder
    // was made. Two, not three, because two arguments share one target name.
    EXPECT_EQ (destination.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 2);
}

// A second copy to the same name goes where the first went.
TEST (FileSystemOpcodes, CopyFileToANameWithAnExtensionLeavesOnlyThatFolderAlsoWhenItExists)
{
    OrchestraRun run;
    const auto first = run.writeRaw ("take.wav", "audio");
    const auto second = run.writeRaw ("again.wav", "more");
    const auto destination = run.file ("bundle.pack");
    auto copyInstrument = [&] (int number, const juce::File& source)
    {
        return "instr " + juce::String (number) + "\n  tambornCopyFile " + OrchestraRun::literal (destination.getFullPathName())
               + ", " + OrchestraRun::literal (source.getFullPathName()) + "\nendin\n";
    };

    // 40 periods of 32 samples at 44100 Hz last about 0.029 s, enough for the second note at 0.02
    // s to start. The first copy finds no destination and the second finds the folder the first
    // one made.
    ASSERT_TRUE (run.play (copyInstrument (1, first) + copyInstrument (2, second), 40, "i1 0 0.01\ni2 0.02 0.01"));

    EXPECT_TRUE (destination.isDirectory());
    EXPECT_EQ (destination.getChildFile ("take.wav").loadFileAsString(), "audio");
    EXPECT_EQ (destination.getChildFile ("again.wav").loadFileAsString(), "more");
    // The extension belongs to the folder's name, so no folder named without it may appear.
    EXPECT_FALSE (run.file ("bundle").exists());
}

TEST (FileSystemOpcodes, CopyFileWithoutFilesReportsAndCopiesNothing)
{
    OrchestraRun run;
    const auto destination = run.file ("copies");

    ASSERT_TRUE (run.play ("instr 1\n"
                           "  tambornCopyFile " + OrchestraRun::literal (destination.getFullPathName()) + "\n"
                           "  chnset 1, \"done\"\n"
                           "endin\n"));

    // Here the failure ends the instrument, unlike a missing file: "done" stays 0 and the
    // destination is not created.
    EXPECT_TRUE (run.console.contains ("Not enough parameters passed to tambornCopyFile.\n"));
    EXPECT_EQ (run.processor.channel ("done"), 0.0);
    EXPECT_FALSE (destination.exists());
}
