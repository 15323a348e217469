/*
 * Runs small orchestras that save the engine's channels to a JSON file or recall them from one,
 * then checks the file's text, the channels and the console. Each test owns a fresh OrchestraRun,
 * so it starts with none of another test's channels. Opcode results are copied to channels with
 * chnset inside the orchestra and read back once play() has rendered its periods. The save and
 * recall tests share one golden file: the first must reproduce it exactly and the second reads it,
 * so a change to that file affects both.
 */
#include "FileOpcodeTestSupport.h"

namespace
{
    juce::File goldenFile (const juce::String& name)
    {
        return juce::File (TAMBORN_OPCODE_TEST_DATA).getChildFile (name);
    }

    /** Channels of every kind the save meets, set in the orchestra's global section. */
    const juce::String globalChannels = juce::CharPointer_UTF8 (
        "chnset 0.5, \"gain\"\n"
        "chnset 1000, \"cutoff\"\n"
        "chnset -2.25, \"Offset\"\n"
        "chnset \"C:\\\\\\\\dir\\\\\\\\f.wav\", \"samplePath\"\n"
        "chnset \"one\\\\single\", \"singleBackslash\"\n"
        "chnset \"caf\xc3\xa9\", \"unicode\"\n"
        "chnset 120, \"host_bpm\"\n"
        "chnset 120, \"HOST_BPM\"\n"
        "chnset 1, \"LINUX\"\n"
        "chnset 1, \"Linux\"\n"
        "chnset 1, \"Windows\"\n"
        "chnset 1, \"IS_A_PLUGIN\"\n"
        "chnset \"/home\", \"USER_HOME_DIRECTORY\"\n");

    // A file that does not exist reads as an empty string, so a save that wrote nothing shows up
    // as a text mismatch.
    juce::String fileText (const juce::File& file)
    {
        return file.loadFileAsString();
    }
}

TEST (ChannelStateOpcodes, SaveWritesEveryChannelButTheReservedOnesAsTheGoldenFile)
{
    OrchestraRun run;
    const auto saved = run.file ("state.json");

    // The save sits in the global section after the chnset lines, so those channels already exist
    // when it runs. savedFlag is set only after the save, which keeps it out of the saved text.
    ASSERT_TRUE (run.play (globalChannels
                           + "giSaved tambornChannelStateSave " + OrchestraRun::literal (saved.getFullPathName()) + "\n"
                           + "chnset giSaved, \"savedFlag\"\n"
                           + "instr 1\nendin\n"));

    EXPECT_EQ (fileText (saved), fileText (goldenFile ("channel-state.json")));
    EXPECT_EQ (run.processor.channel ("savedFlag"), 1.0);
}

TEST (ChannelStateOpcodes, SaveWithOnlyReservedChannelsWritesNull)
{
    OrchestraRun run;
    const auto saved = run.file ("state.json");

    // HOST_BPM is the only channel set before the save. With it left out there is nothing to
    // write, and the file holds a bare JSON null, not an empty object.
    ASSERT_TRUE (run.play ("chnset 1, \"HOST_BPM\"\n"
                           "giSaved tambornChannelStateSave " + OrchestraRun::literal (saved.getFullPathName()) + "\n"
                           "instr 1\nendin\n"));

    EXPECT_EQ (fileText (saved), "null\n");
}

TEST (ChannelStateOpcodes, SaveOpensDoubledBackslashesAsSlashesAndReportsItsFailures)
{
    OrchestraRun run;
    // The C++ text holds two backslashes before each name. literal() doubles them to four, the
    // orchestra parser halves them again, and the opcode receives two, which it must open as one
    // slash: sub/state.json.
    const auto folderWithDoubledBackslashes = run.folder.folder.getFullPathName() + "\\\\sub\\\\state.json";
    // The save does not create parent folders, as the "missing/state.json" case shows, so this one
    // has to exist first.
    run.folder.folder.getChildFile ("sub").createDirectory();

    // The empty name gets an instrument of its own because its error ends that instrument's init
    // pass; the results of instr 1 must not depend on it.
    ASSERT_TRUE (run.play ("chnset 2, \"value\"\n"
                           "instr 1\n"
                           "  iok tambornChannelStateSave " + OrchestraRun::literal (folderWithDoubledBackslashes) + "\n"
                           "  iunwritable tambornChannelStateSave " + OrchestraRun::literal (run.file ("missing/state.json").getFullPathName()) + "\n"
                           "  chnset iok, \"ok\"\n  chnset iunwritable + 10, \"unwritable\"\n"
                           "endin\n"
                           "instr 2\n"
                           "  iempty tambornChannelStateSave \"\"\n"
                           "  chnset 1, \"afterEmpty\"\n"
                           "endin\n", 1, "i1 0 1\ni2 0 1"));

    EXPECT_TRUE (fileText (run.file ("sub/state.json")).contains ("\"value\": 2.0"));
    EXPECT_EQ (run.processor.channel ("ok"), 1.0);
    // The instrument adds 10 to the result, so 10 means the opcode returned 0, while a channel
    // that was never set would read 0.
    EXPECT_EQ (run.processor.channel ("unwritable"), 10.0);
    EXPECT_TRUE (run.console.contains ("channelSaveState - Filename is empty\n"));
    // Still 0 because the line after the failed save was not reached.
    EXPECT_EQ (run.processor.channel ("afterEmpty"), 0.0);
}

TEST (ChannelStateOpcodes, KRateSaveRewritesTheFileEveryPeriod)
{
    OrchestraRun run;
    const auto saved = run.file ("state.json");

    // The k-rate output makes the save run in each period. chnset comes before it, so the file
    // holds the current count; with the two swapped, the file would end at 199 after 200 periods.
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  kperiod init 0\n"
                           "  kperiod += 1\n"
                           "  chnset kperiod, \"period\"\n"
                           "  kok tambornChannelStateSave " + OrchestraRun::literal (saved.getFullPathName()) + "\n"
                           "endin\n", 200));

    EXPECT_EQ (run.processor.channel ("period"), 200.0);
    EXPECT_TRUE (fileText (saved).contains ("\"period\": 200.0"));
}

TEST (ChannelStateOpcodes, RecallWritesTheGoldenFileBackIntoTheChannels)
{
    OrchestraRun run;
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  iok tambornChannelStateRecall " + OrchestraRun::literal (goldenFile ("channel-state.json").getFullPathName()) + "\n"
                           "  chnset iok, \"recalled\"\n"
                           "endin\n"));

    EXPECT_EQ (run.processor.channel ("recalled"), 1.0);
    EXPECT_EQ (run.processor.channel ("gain"), 0.5);
    EXPECT_EQ (run.processor.channel ("cutoff"), 1000.0);
    EXPECT_EQ (run.processor.channel ("Offset"), -2.25);
    // The lower-case name comes back from the golden file although HOST_BPM is reserved, so
    // reserved names are matched with their case.
    EXPECT_EQ (run.processor.channel ("host_bpm"), 120.0);
    EXPECT_EQ (run.processor.stringChannel ("samplePath"), "C:/dir/f.wav");
    // A single backslash survives as it is; only the doubled ones in samplePath turn into slashes.
    EXPECT_EQ (run.processor.stringChannel ("singleBackslash"), "one\\single");
    EXPECT_EQ (run.processor.stringChannel ("unicode"), juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")));
}

TEST (ChannelStateOpcodes, RecallAppliesOnlyFloatsAndStringsAndSkipsTheNamedChannels)
{
    OrchestraRun run;
    // One key for each kind of JSON value. A number counts as a float when it is written with a
    // fraction or an exponent: 5.0 and 1e2 are applied, while 5 is not.
    const auto state = run.writeRaw ("state.json",
                                     R"({ "integer": 5, "float": 5.0, "exponent": 1e2, "flag": true, "nothing": null,
                                          "list": [1.0], "object": { "inner": 1.0 }, "text": "words",
                                          "skipped": 3.0, "skippedText": "no", "HOST_BPM": 99.0, "stringChannel": 4.0 })");

    // Two channels are set beforehand so that an untouched channel can be told from one that was
    // written: integer holds 7 where the file has 5, and stringChannel holds text where the file
    // has a float.
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  chnset 7, \"integer\"\n"
                           "  chnset \"was text\", \"stringChannel\"\n"
                           "  Sskip[] fillarray \"skipped\", \"skippedText\", \"skippedT\"\n"
                           "  kok tambornChannelStateRecall " + OrchestraRun::literal (state.getFullPathName()) + ", Sskip\n"
                           "  chnset kok, \"recalled\"\n"
                           "endin\n"));

    EXPECT_EQ (run.processor.channel ("recalled"), 1.0);
    EXPECT_EQ (run.processor.channel ("integer"), 7.0);
    EXPECT_EQ (run.processor.channel ("float"), 5.0);
    EXPECT_EQ (run.processor.channel ("exponent"), 100.0);
    EXPECT_EQ (run.processor.channel ("flag"), 0.0);
    EXPECT_EQ (run.processor.channel ("skipped"), 0.0);
    EXPECT_EQ (run.processor.stringChannel ("text"), "words");
    EXPECT_EQ (run.processor.stringChannel ("skippedText"), "");
    // A channel that already holds text keeps it when the file offers a number under the same
    // name.
    EXPECT_EQ (run.processor.stringChannel ("stringChannel"), "was text");
    // Reserved names are left out by the save only; recall applies them when a file contains them.
    EXPECT_EQ (run.processor.channel ("HOST_BPM"), 99.0);
}

TEST (ChannelStateOpcodes, RecallOfAMissingOrInvalidFileReportsAndWritesNothing)
{
    OrchestraRun run;
    // The text breaks off after a complete "gain" entry, so a recall that applied values while
    // parsing would leave 0.75 in the channel.
    const auto invalid = run.writeRaw ("invalid.json", "{ \"gain\": 0.75, ");
    const auto missing = run.file ("missing.json");

    // Each failing recall has its own instrument, since an error at init ends the instrument it
    // occurs in. Instr 3 uses the k-rate form, whose failure is reported as a performance error.
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  iok tambornChannelStateRecall " + OrchestraRun::literal (invalid.getFullPathName()) + "\n"
                           "  chnset 1, \"afterInvalid\"\n"
                           "endin\n"
                           "instr 2\n"
                           "  iok tambornChannelStateRecall " + OrchestraRun::literal (missing.getFullPathName()) + "\n"
                           "endin\n"
                           "instr 3\n"
                           "  kresult init 5\n"
                           "  kresult tambornChannelStateRecall " + OrchestraRun::literal (missing.getFullPathName()) + ", 1\n"
                           "endin\n"
                           "instr 4\n"
                           "  iok tambornChannelStateRecall \"\"\n"
                           "endin\n", 2, "i1 0 1\ni2 0 1\ni3 0 1\ni4 0 1"));

    EXPECT_EQ (run.processor.channel ("gain"), 0.0);
    EXPECT_EQ (run.processor.channel ("afterInvalid"), 0.0);
    EXPECT_TRUE (run.console.contains ("Found invalid JSON data in " + invalid.getFullPathName() + "\n"));
    // The message is compared letter for letter, spelling and line breaks included.
    EXPECT_TRUE (run.console.contains ("Unable to open file:\n" + missing.getFullPathName()
                                       + "\nPlease make sure you have the correct filenanme and extension\n"));
    EXPECT_TRUE (run.console.contains ("PERF ERROR"));
    EXPECT_TRUE (run.console.contains ("Found invalid JSON data in \n"));
}
