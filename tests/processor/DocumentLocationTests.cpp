/*
 * Checks what has to be known before a document can be loaded: where it lies relative to the
 * plug-in's module, and how many buses its channel counts ask for. The location tests lay out
 * files in a scratch folder and pass a common data folder of their own, so documents installed on
 * the machine cannot change the result. The bus tests write only a header, as the layout is read
 * without compiling. A last test pins the list of automatable widget types.
 */
#include "ProcessorTestDocuments.h"

#include <DocumentLocation.h>
#include <TambornPluginProcessor.h>

#include <gtest/gtest.h>

namespace
{
    // Builds a path only and creates nothing: "Synth" gives
    // Synth.vst3/Contents/x86_64-linux/Synth.so. The search works from this path alone, so the
    // module file need not exist.
    juce::File moduleIn (const juce::File& folder, const juce::String& name)
    {
        return folder.getChildFile (name + ".vst3/Contents/x86_64-linux/" + name + ".so");
    }
}

TEST (DocumentLocation, CandidatesInOrder)
{
    struct Case
    {
        const char* description;
        juce::StringArray documents;   // files to create, relative to the scratch folder
        juce::StringArray folders;     // folders to create
        const char* expected;          // relative path of the document found, "" for none
    };

    // The first two rows also create a document at a later place, so they prove precedence and not
    // just that the place is searched. The fourth row puts folders with the document's name at the
    // first two places, and the search must pass over them to the third.
    const Case cases[] = {
        { "beside the module", { "Synth.vst3/Contents/x86_64-linux/Synth.csd", "Synth.csd" }, {}, "Synth.vst3/Contents/x86_64-linux/Synth.csd" },
        { "beside the bundle", { "Synth.csd", "common/TambornAudio/Synth/Synth.csd" }, {}, "Synth.csd" },
        { "common data folder", { "common/TambornAudio/Synth/Synth.csd" }, {}, "common/TambornAudio/Synth/Synth.csd" },
        { "folders never count", { "common/TambornAudio/Synth/Synth.csd" },
          { "Synth.vst3/Contents/x86_64-linux/Synth.csd", "Synth.csd" }, "common/TambornAudio/Synth/Synth.csd" },
        { "another plug-in's document", { "Other.csd" }, {}, "" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.description);
        ScratchFolder scratch;
        for (const auto& path : testCase.documents)
            scratch.write (path, "<CsoundSynthesizer>");
        for (const auto& path : testCase.folders)
            scratch.folder.getChildFile (path).createDirectory();

        const auto common = scratch.folder.getChildFile ("common");
        const auto location = locateDocument (moduleIn (scratch.folder, "Synth"), common);
        const juce::String expected (testCase.expected);

        EXPECT_EQ (location.found, expected.isNotEmpty());
        // A failed search still returns a path, the last place tried, and missingDocumentMessage
        // names it as the file that was not found.
        EXPECT_EQ (location.document, expected.isEmpty() ? common.getChildFile ("TambornAudio/Synth/Synth.csd")
                                                         : scratch.folder.getChildFile (expected));
    }
}

TEST (DocumentLocation, RenamedBundleFindsItsOwnDocument)
{
    ScratchFolder scratch;
    scratch.write ("Synth.csd", "a");
    scratch.write ("Lead.csd", "b");

    // The common folder is an empty juce::File here. Both documents lie beside both bundles, so
    // the name of the module alone decides which one is taken.
    EXPECT_EQ (locateDocument (moduleIn (scratch.folder, "Lead"), {}).document, scratch.folder.getChildFile ("Lead.csd"));
    EXPECT_EQ (locateDocument (moduleIn (scratch.folder, "Synth"), {}).document, scratch.folder.getChildFile ("Synth.csd"));
}

TEST (DocumentLocation, MissingDocumentIsReportedWithEveryPlaceTriedInOrder)
{
    ScratchFolder scratch;
    const auto module = moduleIn (scratch.folder, "Synth");
    const auto location = locateDocument (module, scratch.folder.getChildFile ("common"));
    ASSERT_FALSE (location.found);

    // The expected places are built from the module path: first the module with its extension
    // changed to .csd, then the folder that holds the bundle, then the common data folder. The
    // last one appears twice in the message, in its first sentence and as place 3.
    const auto beside = module.withFileExtension (".csd").getFullPathName();
    const auto sibling = scratch.folder.getChildFile ("Synth.csd").getFullPathName();
    const auto common = scratch.folder.getChildFile ("common/TambornAudio/Synth/Synth.csd").getFullPathName();
    EXPECT_EQ (missingDocumentMessage (location),
               "Could not find .csd file " + common + ", please make sure it's in the correct folder."
               " Looked for, in this order:\n  1. " + beside + "\n  2. " + sibling + "\n  3. " + common);
}

TEST (BusLayout, FromChannelCounts)
{
    struct Case
    {
        const char* header;
        int outputBuses;
        int inputBuses;
    };

    // A bus carries two channels and an odd count rounds up, so 3 channels need 2 buses. Without
    // nchnls_i the inputs follow nchnls, and so they do when it is 0: 6 outputs with 0 inputs
    // still give 3 input buses. An empty header gives one bus each way.
    const Case cases[] = {
        { "nchnls = 2", 1, 1 },
        { "nchnls = 6\nnchnls_i = 0", 3, 3 },
        { "nchnls = 1\nnchnls_i = 3", 1, 2 },
        { "nchnls = 3", 2, 2 },
        { "", 1, 1 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.header);
        ScratchFolder scratch;
        const auto document = scratch.write ("Synth.csd", juce::String ("<CsoundSynthesizer>\n<CsInstruments>\n")
                                                              + testCase.header + "\n</CsInstruments>\n</CsoundSynthesizer>\n");
        const auto buses = TambornPluginProcessor::busLayoutFromCsd (document);

        // The sizes are asserted, not just expected, because the loops below index the arrays up
        // to the expected counts.
        ASSERT_EQ (buses.outputLayouts.size(), testCase.outputBuses);
        ASSERT_EQ (buses.inputLayouts.size(), testCase.inputBuses);
        for (int k = 0; k < testCase.outputBuses; ++k)
        {
            // Names count from 1 while k counts from 0.
            EXPECT_EQ (buses.outputLayouts[k].busName, "Output #" + juce::String (k + 1));
            EXPECT_EQ (buses.outputLayouts[k].defaultLayout, juce::AudioChannelSet::stereo());
            EXPECT_TRUE (buses.outputLayouts[k].isActivatedByDefault);
        }
        for (int k = 0; k < testCase.inputBuses; ++k)
            EXPECT_EQ (buses.inputLayouts[k].busName, "n'Input #" + juce::String (k + 1));
    }
}

TEST (BusLayout, MissingDocumentGivesOneStereoPair)
{
    // An unreadable document is no error here: a caller gets a usable layout and can build the
    // processor, which then reports the missing file itself.
    const auto buses = TambornPluginProcessor::busLayoutFromCsd (juce::File ("/nonexistent/Synth.csd"));
    EXPECT_EQ (buses.outputLayouts.size(), 1);
    EXPECT_EQ (buses.inputLayouts.size(), 1);
}

TEST (AutomatableWidgetTypes, FixedList)
{
    const auto types = automatableWidgetTypes();
    // The order is part of what is tested, by the entry at each end. The size is asserted first so
    // that index 16 exists.
    ASSERT_EQ (types.size(), 17);
    EXPECT_EQ (types[0], "hslider");
    EXPECT_EQ (types[16], "nslider");
    EXPECT_FALSE (types.contains ("gentable"));
    EXPECT_FALSE (types.contains ("label"));
}
