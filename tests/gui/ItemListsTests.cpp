/*
 * Checks how ItemLists turns folders, text files and preset names into lists and paths. The tests
 * write small files into a scratch folder, call one lookup and compare its result, including what
 * comes back when the file or folder is missing. The preset test also uses the real per-user
 * folder under the home directory, which UserFolder removes again when the test ends.
 */
#include "ProcessorTestDocuments.h"

#include <ItemLists.h>

#include <gtest/gtest.h>

namespace
{
    /** The per-user preset folder of a document name used by one test only. */
    struct UserFolder
    {
        // Only works out the path; nothing is created until write is called. The directory given
        // here does not affect the result, which depends on the document's name.
        explicit UserFolder (const juce::String& documentName)
            : folder (ItemLists::userPresetFolder ("/nowhere/" + documentName + ".csd")) {}
        // Deletes a real folder in the user's home with all it holds, so the name must not be that
        // of a document in use.
        ~UserFolder() { folder.deleteRecursively(); }

        juce::File write (const juce::String& name) const
        {
            folder.createDirectory();
            auto file = folder.getChildFile (name);
            file.replaceWithText ("{}");
            return file;
        }

        juce::File folder;
    };
}

TEST (ItemLists, AFolderListingMatchesThePatternAndSortsIgnoringCase)
{
    ScratchFolder scratch;
    for (const auto* name : { "b.wav", "A.wav", "c.txt", ".hidden.wav" })
        scratch.write (name, "x");
    // A directory whose name matches the pattern is listed like a file, and its extension is
    // dropped too.
    scratch.folder.getChildFile ("loops.wav").createDirectory();

    const auto listing = ItemLists::listFolderItems (scratch.folder, "*.wav");
    EXPECT_EQ (listing.displayNames, juce::StringArray ({ ".hidden", "A", "b", "loops" }));
    EXPECT_EQ (listing.files.size(), 4);
    // The arrays run in parallel: index 1 is "A" in displayNames and A.wav in files.
    EXPECT_EQ (listing.files[1], scratch.folder.getChildFile ("A.wav"));
    EXPECT_EQ (listing.rawNames.size(), 4);

    // Patterns are separated by semicolons and their matches sorted as one list, so b comes before
    // c although *.txt is named first.
    const auto several = ItemLists::listFolderItems (scratch.folder, "*.txt;b.*");
    EXPECT_EQ (several.displayNames, juce::StringArray ({ "b", "c" }));

    EXPECT_TRUE (ItemLists::listFolderItems (scratch.folder.getChildFile ("missing"), "*").files.isEmpty());
}

TEST (ItemLists, TheListingFolderIsCurrentDirRelativeToTheDocument)
{
    const auto document = juce::String ("/music/songs/synth.csd");
    EXPECT_EQ (ItemLists::listingFolder (document, ""), juce::File ("/music/songs"));
    EXPECT_EQ (ItemLists::listingFolder (document, "samples"), juce::File ("/music/songs/samples"));
    EXPECT_EQ (ItemLists::listingFolder (document, "/data"), juce::File ("/data"));
    EXPECT_EQ (ItemLists::listingFolder (document, "#USER_HOME_DIRECTORY"),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory));
}

TEST (ItemLists, LinesEndAtEveryKindOfLineEnd)
{
    // A line end at the close of the text leaves one more, empty line, while an empty file has
    // none. In the third case \r ends "one", \r\n counts once and ends "two", and the next \n ends
    // an empty line.
    const struct { const char* text; juce::StringArray lines; } cases[] {
        { "one\ntwo\n", { "one", "two", "" } },
        { "one\r\ntwo", { "one", "two" } },
        { "one\rtwo\r\n\nthree", { "one", "two", "", "three" } },
        { "", {} },
        { "\n", { "", "" } },
    };

    ScratchFolder scratch;
    for (const auto& testCase : cases)
        EXPECT_EQ (ItemLists::readFileLines (scratch.write ("items.txt", testCase.text)), testCase.lines) << testCase.text;

    EXPECT_TRUE (ItemLists::readFileLines (scratch.folder.getChildFile ("missing.txt")).isEmpty());
}

TEST (ItemLists, PresetFilesAreFoundBesideTheDocumentOrInTheUserFolder)
{
    ScratchFolder scratch;
    const auto document = scratch.folder.getChildFile ("ItemListsSynth.csd").getFullPathName();
    const auto beside = scratch.write ("ItemListsSynth.snaps", "{}");
    // Must carry the document's own name, or the lookups below would point to another user folder.
    // It stays empty until bank.snaps is written, so the earlier checks see no user copy.
    UserFolder user ("ItemListsSynth");
    using Rule = ItemLists::PresetRule;

    EXPECT_EQ (ItemLists::locatePresetFile (document, ".snaps", Rule::comboBox), beside);
    EXPECT_EQ (ItemLists::locatePresetFile (document, ".snaps", Rule::listBox), beside);
    EXPECT_EQ (ItemLists::locatePresetFile (document, "*.snaps", Rule::comboBox), beside);
    // Seven characters: the list box looks for a file named "*.snaps" and falls back.
    EXPECT_EQ (ItemLists::locatePresetFile (document, "*.snaps", Rule::listBox), user.folder.getChildFile ("*.snaps"));

    // A missing file in a sub-folder: the user folder's copy only when it exists.
    const auto missing = scratch.folder.getChildFile ("presets/bank.snaps");
    EXPECT_EQ (ItemLists::locatePresetFile (document, "presets/bank.snaps", Rule::comboBox), missing);
    // The list box answers with the user folder even though no file is there yet, and drops the
    // "presets" part of the path.
    EXPECT_EQ (ItemLists::locatePresetFile (document, "presets/bank.snaps", Rule::listBox), user.folder.getChildFile ("bank.snaps"));
    // Has to come after the two checks above, since the combo box changes its answer once this
    // file exists.
    const auto userCopy = user.write ("bank.snaps");
    EXPECT_EQ (ItemLists::locatePresetFile (document, "presets/bank.snaps", Rule::comboBox), userCopy);

    EXPECT_EQ (user.folder, juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                .getChildFile (".config/TambornAudio/ItemListsSynth"));
}
