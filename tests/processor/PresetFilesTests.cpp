/*
 * Checks how preset files are read, refused, cached and rewritten, without a processor. Each case
 * goes through a file on disk, because the reader has to notice changes made by others as well as
 * its own. Refusals are seen through the message callback, and the file's text is compared
 * afterwards to show it was left alone.
 */
#include "ProcessorTestDocuments.h"

#include <PresetFiles.h>

#include <gtest/gtest.h>

namespace
{
    juce::String goldenPreset()
    {
        return juce::File (TAMBORN_PROCESSOR_TEST_DATA).getChildFile ("presets").getChildFile ("lead.snaps").loadFileAsString();
    }

    /** A reader whose messages are kept. */
    struct ReportingReader
    {
        juce::StringArray messages;
        // Declared after messages, which the callback fills. The callback captures this, so a
        // reader must stay where it was made.
        PresetFiles files { [this] (const juce::String& message) { messages.add (message); } };
    };
}

TEST (PresetFiles, NamesAreTheMembersInByteOrderAndBadFilesAreRefusedWithOneMessage)
{
    const auto golden = goldenPreset();
    ASSERT_TRUE (golden.contains ("Lead"));

    // A null refusal marks text that must be accepted silently; an empty file counts as one
    // without presets. Byte order puts capitals before small letters, and "Lead e" before the
    // accented name because 0x65 is less than 0xc3. The nested objects reach depth 121, over the
    // limit of 100, while the 500 brackets inside a string add no depth.
    const struct { juce::String text; juce::StringArray names; const char* refusal; } cases[] {
        { R"({"b": {}, "A": {}, "a": {}, "Z": {}})", { "A", "Z", "a", "b" }, nullptr },
        { R"({"Lead \u00e9": {}, "Lead e": {}})", { "Lead e", juce::String::fromUTF8 ("Lead \xc3\xa9") }, nullptr },
        { "{}", {}, nullptr },
        { "", {}, nullptr },
        { juce::String::fromUTF8 ("\xef\xbb\xbf") + golden, { "Lead" }, nullptr },
        { "{ not json", {}, "not valid JSON" },
        { golden.substring (0, golden.length() / 2), {}, "not valid JSON" },
        { "[1, 2]", {}, "no object" },
        { "42", {}, "no object" },
        { juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000), {}, "deeper than 100" },
        { "{\"a\": " + juce::String::repeatedString ("{\"b\": ", 120) + "1" + juce::String::repeatedString ("}", 121), {}, "deeper than 100" },
        { "{\"a\": \"" + juce::String::repeatedString ("[", 500) + "\"}", { "a" }, nullptr },
    };

    ScratchFolder scratch;

    for (const auto& testCase : cases)
    {
        ReportingReader reader;
        juce::File file = scratch.folder.getChildFile ("p.snaps");
        // With both flags false the text is written as UTF-8 without a byte order mark, so only
        // the case that carries its own mark has one.
        file.replaceWithText (testCase.text, false, false);

        EXPECT_EQ (reader.files.names (file), testCase.names) << testCase.text.substring (0, 60);

        if (testCase.refusal == nullptr)
        {
            EXPECT_TRUE (reader.messages.isEmpty()) << reader.messages.joinIntoString ("\n");
            continue;
        }

        ASSERT_EQ (reader.messages.size(), 1) << testCase.text.substring (0, 60);
        EXPECT_TRUE (reader.messages[0].contains (file.getFullPathName())) << reader.messages[0];
        EXPECT_TRUE (reader.messages[0].contains (testCase.refusal)) << reader.messages[0];

        // A refused file is never written over.
        EXPECT_FALSE (reader.files.update (file, [] (nlohmann::json& document) { document["x"] = 1; return true; }));
        EXPECT_EQ (file.loadFileAsString(), testCase.text);
    }

    EXPECT_TRUE (PresetFiles().names (scratch.folder.getChildFile ("missing.snaps")).isEmpty());
}

TEST (PresetFiles, AFileIsReadAgainOnlyWhenItChanges)
{
    ScratchFolder scratch;
    PresetFiles files;
    const auto file = scratch.write ("p.snaps", R"({"a": {}})");

    const auto first = files.read (file);
    // read gives a pointer, so equality here means the very same document object, not just equal
    // contents.
    EXPECT_EQ (files.read (file), first);

    // Another program rewrites it at once with text of the same size.
    file.replaceWithText (R"({"b": {}})");
    // The size is unchanged and the time of writing may be too, so the new name shows that the
    // reader does not rely on these alone.
    EXPECT_EQ (files.names (file), juce::StringArray ("b"));

    // Written by the reader itself: kept, and the same as the file.
    ASSERT_TRUE (files.update (file, [] (nlohmann::json& document) { document["c"] = { { "gain", 0.5 } }; return true; }));
    const auto written = files.read (file);
    EXPECT_EQ (*written, nlohmann::json::parse (file.loadFileAsString().toStdString()));
    EXPECT_EQ (files.read (file), written);
    // Stored files use CRLF line ends and an indent of four spaces.
    EXPECT_TRUE (file.loadFileAsString().contains ("\r\n    \"c\": {\r\n"));

    // A document held while the file is stored into stays as it was.
    ASSERT_TRUE (files.update (file, [] (nlohmann::json& document) { document.erase ("b"); return true; }));
    // The removal has to work on a new document: editing the shared one in place would take "b"
    // away from whoever still holds it.
    EXPECT_TRUE (written->contains ("b"));
    EXPECT_EQ (files.names (file), juce::StringArray ({ "c" }));

    file.deleteFile();
    // Deleting the file must also end the use of the kept document.
    EXPECT_TRUE (files.names (file).isEmpty());
}
