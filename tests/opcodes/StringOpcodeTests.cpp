/*
 * Runs the string and text file opcodes in small instruments and compares their channels and files
 * with expected texts. The splitting and removing tests go through tables with a new engine for
 * each row, passing the inputs as quoted orchestra literals. The file tests build their paths in
 * the run's own folder, and failures are checked through output values, console reports and
 * whether later lines of the instrument ran.
 */
#include "FileOpcodeTestSupport.h"

namespace
{
    // The expected pieces are written in brackets, so an empty piece shows as "[]" and cannot be
    // confused with a missing one.
    struct SplitCase
    {
        const char* text;
        const char* separator;
        const char* joined;
        int count;
    };

    // The count is raw orchestra text with its leading comma, such as ", 1", or empty to leave the
    // optional argument out.
    struct RemoveCase
    {
        const char* text;
        const char* substring;
        const char* countArgument;
        const char* result;
    };
}

TEST (StringOpcodes, StrToArraySplitsAtEveryOccurrenceFromTheLeft)
{
    // A separator at the start gives an empty first piece, but one at the end gives no empty last
    // piece: ",a" has two pieces and "a," has one. Two separators in a row enclose an empty piece,
    // so "a::::b" splits into "a", "" and "b". An empty text gives an array without elements.
    const SplitCase cases[] {
        { "a,b,,c", ",", "[a][b][][c]", 4 },
        { ",a", ",", "[][a]", 2 },
        { "a,", ",", "[a]", 1 },
        { "", ",", "", 0 },
        { "one::two:three::", "::", "[one][two:three]", 2 },
        { "a::::b", "::", "[a][][b]", 3 },
        { "no separator", ";", "[no separator]", 1 },
        // An empty separator would find itself for ever: the text stays one piece.
        { "a,b", "", "[a,b]", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " at " + c.separator);
        OrchestraRun run;
        ASSERT_TRUE (run.play ("instr 1\n  Sparts[] strToArray " + OrchestraRun::literal (c.text) + ", "
                               + OrchestraRun::literal (c.separator) + "\n" + joinArrayInto ("Sparts", "pieces") + "endin\n"));

        // The count is checked beside the joined text because the text alone would not show an
        // array of the wrong length whose pieces went missing on the way.
        EXPECT_EQ (run.processor.stringChannel ("pieces"), c.joined);
        EXPECT_EQ (run.processor.channel ("piecesCount"), c.count);
    }
}

TEST (StringOpcodes, StrRemoveTakesOutOccurrencesSearchingOnFromEachRemoval)
{
    // In "xaabby" the "ab" at index 2 goes, which leaves "xaby". The new "ab" formed across the
    // cut stays, because the search continues behind it. A count limits the removals from the
    // left, so 2 turns "a-b-c-d" into "abc-d". A count above the number of matches, a negative one
    // or none at all removes every match, and an empty substring changes nothing.
    const RemoveCase cases[] {
        { "aaaa", "aa", "", "" },
        { "aaaa", "aa", ", 1", "aa" },
        { "xaabby", "ab", "", "xaby" },
        { "a-b-c-d", "-", ", 2", "abc-d" },
        { "a-b-c-d", "-", ", 10", "abcd" },
        { "a-b-c-d", "-", ", -3", "abcd" },
        { "abc", "", "", "abc" },
        { "abc", "", ", 1", "abc" },
        { "ab", "abc", "", "ab" },
        { "abc", "x", "", "abc" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " without " + c.substring + c.countArgument);
        OrchestraRun run;
        ASSERT_TRUE (run.play ("instr 1\n  Sresult strRemove " + OrchestraRun::literal (c.text) + ", "
                               + OrchestraRun::literal (c.substring) + c.countArgument + "\n"
                               "  chnset Sresult, \"result\"\n  chnset 1, \"done\"\nendin\n"));

        // Some rows expect an empty result, so this mark shows that the instrument really got past
        // strRemove.
        EXPECT_EQ (run.processor.channel ("done"), 1.0);
        EXPECT_EQ (run.processor.stringChannel ("result"), c.result);
    }
}

TEST (StringOpcodes, StrToFileAppendsInModeOneAndReplacesOtherwise)
{
    // The run comes first because the file paths inside its folder become part of the orchestra
    // text.
    OrchestraRun run;
    const auto appended = run.file ("appended.txt");
    const auto replaced = run.file ("replaced.txt");

    // Each successful write returns 1, so the four add up to 4. The last target lies in a folder
    // that does not exist and returns 0; subtracting 1 makes the channel -1, which a channel
    // nobody wrote to would not show.
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  i1 strToFile \"first\\n\", " + OrchestraRun::literal (appended.getFullPathName()) + ", 1\n"
                           "  i2 strToFile \"second\", " + OrchestraRun::literal (appended.getFullPathName()) + ", 1\n"
                           "  i3 strToFile \"first\", " + OrchestraRun::literal (replaced.getFullPathName()) + "\n"
                           "  i4 strToFile \"last\", " + OrchestraRun::literal (replaced.getFullPathName()) + ", 0\n"
                           "  i5 strToFile \"never\", " + OrchestraRun::literal (run.file ("missing/x.txt").getFullPathName()) + "\n"
                           "  chnset i1 + i2 + i3 + i4, \"written\"\n"
                           "  chnset i5 - 1, \"failed\"\n"
                           "endin\n"));

    EXPECT_EQ (appended.loadFileAsString(), "first\nsecond");
    EXPECT_EQ (replaced.loadFileAsString(), "last");
    EXPECT_EQ (run.processor.channel ("written"), 4.0);
    EXPECT_EQ (run.processor.channel ("failed"), -1.0);
    EXPECT_TRUE (run.console.contains ("*** strToFile could not open file for writing ***"));
}

TEST (StringOpcodes, FileToStrEndsEveryLineWithABreak)
{
    // The three files differ in their ends: a last line without a break gains one, an empty file
    // stays empty, and an existing final break is not doubled. The blank line in the third file
    // must survive.
    OrchestraRun run;
    const auto noFinalBreak = run.writeRaw ("lines.txt", "a\nb");
    const auto empty = run.writeRaw ("empty.txt", "");
    const auto withBreak = run.writeRaw ("break.txt", "one\n\nthree\n");

    ASSERT_TRUE (run.play ("instr 1\n"
                           "  S1 fileToStr " + OrchestraRun::literal (noFinalBreak.getFullPathName()) + "\n"
                           "  S2 fileToStr " + OrchestraRun::literal (empty.getFullPathName()) + "\n"
                           "  S3 fileToStr " + OrchestraRun::literal (withBreak.getFullPathName()) + "\n"
                           "  chnset S1, \"lines\"\n  chnset S2, \"empty\"\n  chnset S3, \"break\"\n"
                           "  chnset 1, \"done\"\n"
                           "endin\n"));

    EXPECT_EQ (run.processor.channel ("done"), 1.0);
    EXPECT_EQ (run.processor.stringChannel ("lines"), "a\nb\n");
    EXPECT_EQ (run.processor.stringChannel ("empty"), "");
    EXPECT_EQ (run.processor.stringChannel ("break"), "one\n\nthree\n");
}

TEST (StringOpcodes, FileToStrOfAMissingFileReportsAndFailsTheInstance)
{
    // The failure stops the instance before its remaining lines, so "done" is never set and stays
    // at 0.
    OrchestraRun run;
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  S1 fileToStr " + OrchestraRun::literal (run.file ("missing.txt").getFullPathName()) + "\n"
                           "  chnset S1, \"text\"\n  chnset 1, \"done\"\n"
                           "endin\n"));

    EXPECT_TRUE (run.console.contains ("fileToStr could not open file for reading"));
    EXPECT_EQ (run.processor.channel ("done"), 0.0);
}

TEST (StringOpcodes, RelativePathsAreTakenFromTheWorkingFolder)
{
    // Declared after the run, whose folder it uses, and therefore destroyed before it, so its
    // scope ends while that folder still exists.
    OrchestraRun run;
    const ScopedWorkingFolder workingFolder (run.folder.folder);

    // The file is written and read back in the same init pass, so the order of the lines matters.
    // The file holds the bare text, while the text read back ends with the break that fileToStr
    // adds.
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  iok strToFile \"relative text\", \"relative.txt\"\n"
                           "  Sback fileToStr \"relative.txt\"\n"
                           "  chnset Sback, \"back\"\n"
                           "endin\n"));

    EXPECT_EQ (run.file ("relative.txt").loadFileAsString(), "relative text");
    EXPECT_EQ (run.processor.stringChannel ("back"), "relative text\n");
}
