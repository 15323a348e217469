/*
 * Builds small widget trees in memory, runs initAllCsoundChannels over them and compares the
 * engine's channels, the processor's settings and the engine's global variables with fixed values.
 * The fixture compiles tone.csd first, because without a compiled engine the call leaves
 * everything untouched, which the last test checks on a bare processor. Channel values are read
 * from the tree during the call, so each node must be complete before it. The firstInitPass flag
 * carries over from one call to the next on the same processor and decides whether slider defaults
 * are replaced.
 */
#include "EngineTestSupport.h"

#include <EngineGlobals.h>
#include <InternalStateData.h>
#include <Vocabulary.h>

#include <sys/stat.h>

namespace
{
    // Packs the strings into one array-valued var, the form used for properties with several
    // entries, such as the two channel names of a range or the items of a combo box.
    juce::var texts (std::initializer_list<const char*> items)
    {
        juce::Array<juce::var> array;

        for (auto* item : items)
            array.add (juce::String (item));

        return array;
    }

    // A ValueTree is a handle to shared data, so passing the tree by value still adds the node to
    // the caller's tree, and properties set later on the returned node show up there too. The
    // extra properties are applied after type and channel, so an entry for either of those would
    // replace it.
    juce::ValueTree widget (juce::ValueTree tree, const juce::String& type, const juce::String& channel,
                            std::initializer_list<std::pair<juce::Identifier, juce::var>> properties = {})
    {
        // A juce::Identifier must not be empty, so a widget without a channel gets a fixed node
        // name instead.
        juce::ValueTree node (channel.isNotEmpty() ? juce::Identifier (channel) : juce::Identifier ("WidgetFromLine_0"));
        node.setProperty (PropertyIds::type, type, nullptr);
        node.setProperty (PropertyIds::channel, channel, nullptr);

        for (const auto& [name, value] : properties)
            node.setProperty (name, value, nullptr);

        tree.appendChild (node, nullptr);
        return node;
    }

    struct ChannelInitTest : public testing::Test
    {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the bodies can rely on
        // a compiled engine.
        void SetUp() override
        {
            ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));
        }

        TestProcessor processor;
        juce::ValueTree tree { "TambornWidgetData" };
    };
}

TEST_F (ChannelInitTest, WidgetValuesGoIntoTheirChannels)
{
    widget (tree, "form", "form", { { PropertyIds::latency, 16 }, { PropertyIds::width, 640 }, { PropertyIds::height, 480 } });
    widget (tree, "rslider", "gain", { { PropertyIds::value, 0.1 } });
    widget (tree, "button", "play", { { PropertyIds::value, 1 } });
    // The pad feeds two channels, valueX into padX and valueY into padY. Its plain value of 9 must
    // go nowhere, so the channel "pad" still reads 0.
    auto pad = widget (tree, "xypad", "pad", { { PropertyIds::xChannel, "padX" }, { PropertyIds::yChannel, "padY" },
                                               { PropertyIds::valueX, 0.25 }, { PropertyIds::valueY, 0.75 },
                                               { PropertyIds::value, 9 } });
    auto range = widget (tree, "hrange", "lo", { { PropertyIds::minValue, 2 }, { PropertyIds::maxValue, 8 } });
    // The helper sets only a single channel name, so the pair replaces it here. The first name
    // takes minValue and the second maxValue: 2 goes to "lo" and 8 to "hi".
    range.setProperty (PropertyIds::channel, texts ({ "lo", "hi" }), nullptr);
    // With an array of just one name, neither the minimum of 3 nor the value of 5 is written, and
    // the channel stays at 0.
    auto oneNameRange = widget (tree, "vrange", "single", { { PropertyIds::minValue, 3 }, { PropertyIds::value, 5 } });
    oneNameRange.setProperty (PropertyIds::channel, texts ({ "single" }), nullptr);
    // A cvoutput is not initialised from its value: the 4 must not appear in the channel.
    widget (tree, "cvoutput", "cv", { { PropertyIds::value, 4 } });

    processor.initAllCsoundChannels (tree);

    EXPECT_EQ (processor.latencySetting, 16);
    EXPECT_EQ (processor.channel ("SCREEN_WIDTH"), 640.0);
    EXPECT_EQ (processor.channel ("SCREEN_HEIGHT"), 480.0);
    // The value passes through a float on its way. 0.1f widened to double differs from the double
    // 0.1, so comparing with plain 0.1 would fail.
    EXPECT_EQ (processor.channel ("gain"), static_cast<double> (0.1f));
    EXPECT_EQ (processor.channel ("play"), 1.0);
    EXPECT_EQ (processor.channel ("padX"), 0.25);
    EXPECT_EQ (processor.channel ("padY"), 0.75);
    EXPECT_EQ (processor.channel ("pad"), 0.0);
    EXPECT_EQ (processor.channel ("lo"), 2.0);
    EXPECT_EQ (processor.channel ("hi"), 8.0);
    EXPECT_EQ (processor.channel ("single"), 0.0);
    EXPECT_EQ (processor.channel ("cv"), 0.0);
}

TEST_F (ChannelInitTest, FormWithoutLatencyReportsTheEnginesKsmps)
{
    widget (tree, "form", "form");
    processor.initAllCsoundChannels (tree);
    EXPECT_EQ (processor.latencySetting, 0);

    // A setting of 0 does not mean a reported latency of 0: prepareToPlay then reports 32 samples,
    // which is also not the host's block size of 512.
    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), 32);
}

TEST_F (ChannelInitTest, SliderDefaultsAreTakenOnTheFirstPassOnly)
{
    // Value and default differ on purpose. On the first pass the value 3 overwrites the default 1
    // in the tree itself, and firstInitPass is cleared.
    auto slider = widget (tree, "hslider", "freq", { { PropertyIds::value, 3 }, { PropertyIds::defaultValue, 1 } });
    processor.initAllCsoundChannels (tree);
    EXPECT_EQ (static_cast<float> (slider[PropertyIds::defaultValue]), 3.0f);
    EXPECT_FALSE (processor.firstInitPass);

    // A second tree on the same processor stands for a reload. Its default of 1 must survive now,
    // while the value 5 still reaches the channel.
    juce::ValueTree reloaded ("TambornWidgetData");
    auto again = widget (reloaded, "hslider", "freq", { { PropertyIds::value, 5 }, { PropertyIds::defaultValue, 1 } });
    processor.initAllCsoundChannels (reloaded);
    EXPECT_EQ (static_cast<float> (again[PropertyIds::defaultValue]), 1.0f);
    EXPECT_EQ (processor.channel ("freq"), 5.0);
}

TEST_F (ChannelInitTest, StringWidgetsFollowTheirKindAndMode)
{
    // channelType is added after the node has joined the tree, which works because both handles
    // share the same data.
    auto stringWidget = [this] (const juce::String& type, const juce::String& channel,
                                std::initializer_list<std::pair<juce::Identifier, juce::var>> properties)
    {
        auto node = widget (tree, type, channel, properties);
        node.setProperty (PropertyIds::channelType, "string", nullptr);
        return node;
    };

    // A value that is one of the box's texts is sent as it stands.
    stringWidget ("combobox", "waveKnown", { { PropertyIds::text, texts ({ "sine", "saw" }) }, { PropertyIds::value, "saw" } });
    // A numeric value is not sent as text: 1 gives "sine", the first item. An index counted from
    // zero would have given "saw".
    stringWidget ("combobox", "waveDefault", { { PropertyIds::text, texts ({ "sine", "saw" }) }, { PropertyIds::value, 1 } });
    // With this file type the stored value goes out unchanged, without a list of texts to look it
    // up in.
    stringWidget ("listbox", "presets", { { PropertyIds::fileType, "*.snaps" }, { PropertyIds::value, "Lead" } });
    // The mode decides for file buttons: "file" sends the stored path, while "named preset" in the
    // next widget leaves the channel empty although a path is set.
    stringWidget ("filebutton", "chosen", { { PropertyIds::mode, "file" }, { PropertyIds::file, "/tmp/a.wav" } });
    stringWidget ("filebutton", "named", { { PropertyIds::mode, "named preset" }, { PropertyIds::file, "/tmp/b.wav" } });
    stringWidget ("texteditor", "note", { { PropertyIds::text, "hello" } });
    // A label's text is not sent even with a string channel, so "other" reads back empty.
    stringWidget ("label", "other", { { PropertyIds::text, "ignored" } });

    processor.initAllCsoundChannels (tree);

    EXPECT_EQ (processor.stringChannel ("waveKnown"), "saw");
    EXPECT_EQ (processor.stringChannel ("waveDefault"), "sine");
    EXPECT_EQ (processor.stringChannel ("presets"), "Lead");
    EXPECT_EQ (processor.stringChannel ("chosen"), "/tmp/a.wav");
    EXPECT_EQ (processor.stringChannel ("named"), "");
    EXPECT_EQ (processor.stringChannel ("note"), "hello");
    EXPECT_EQ (processor.stringChannel ("other"), "");
}

TEST_F (ChannelInitTest, FileListsGetTheTextTheirChoiceSends)
{
    // Compiles again with the temporary folder as the second argument, so that the relative
    // currentDir "samples" is looked up there and not beside tone.csd. The text file is there as
    // an entry that "*.wav" does not match.
    TestFolder folder;
    folder.write ("samples/kick.wav", "x");
    folder.write ("samples/snare.wav", "x");
    folder.write ("samples/notes.txt", "x");
    ASSERT_TRUE (processor.SetupAndCompile (testDataFile ("tone.csd"), folder.folder.getFullPathName(), 44100));

    // The stored value carries no extension: "snare" stands for snare.wav.
    auto node = widget (tree, "combobox", "sample", { { PropertyIds::fileType, "*.wav" }, { PropertyIds::currentDir, "samples" },
                                                      { PropertyIds::value, "snare" } });
    node.setProperty (PropertyIds::channelType, "string", nullptr);
    auto list = widget (tree, "listbox", "take", { { PropertyIds::fileType, "*.wav" }, { PropertyIds::currentDir, "samples" },
                                                   { PropertyIds::value, "kick" } });
    list.setProperty (PropertyIds::channelType, "string", nullptr);
    processor.initAllCsoundChannels (tree);

    // The combo box's choice sends the bare name, the list box's the full path.
    EXPECT_EQ (processor.stringChannel ("sample"), "snare");
    // The list box stores "kick" too, but its channel gets the folder and the extension as well.
    EXPECT_EQ (processor.stringChannel ("take"), folder.folder.getChildFile ("samples/kick.wav").getFullPathName());
}

TEST_F (ChannelInitTest, ReservedChannelsGetTheirStartValues)
{
    // The tree has no widgets here, so everything checked below is set independently of them.
    processor.initAllCsoundChannels (tree);

    EXPECT_EQ (processor.stringChannel ("CSD_PATH"), testDataFile ("tone.csd").getParentDirectory().getFullPathName());
    EXPECT_EQ (processor.stringChannel ("USER_HOME_DIRECTORY"),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName());
    EXPECT_EQ (processor.channel ("PRESET_STATE"), -1.0);
    EXPECT_EQ (processor.channel ("IS_BYPASSED"), 0.0);
    // This is 32 although prepareToPlay has not been called, so it does not come from a host's
    // block size.
    EXPECT_EQ (processor.channel ("HOST_BUFFER_SIZE"), 32.0);
    // Both spellings are separate channels, since channel names are case-sensitive. These
    // expectations hold on Linux only.
    EXPECT_EQ (processor.channel ("Linux"), 1.0);
    EXPECT_EQ (processor.channel ("LINUX"), 1.0);
    EXPECT_EQ (processor.channel ("Windows"), 0.0);
    EXPECT_EQ (processor.channel ("IS_A_PLUGIN"), 1.0);
    EXPECT_EQ (processor.channel ("IS_A_STANDALONE"), 0.0);
    EXPECT_EQ (processor.channel ("MOUSE_DOWN_LEFT"), 0.0);

    for (const auto& host : ReservedChannels::hostApplicationChannels())
        EXPECT_EQ (processor.channel (host), 0.0) << host;

    // Despite its name, the channel holds the inode number of the home directory, not a user id.
    // The test asks stat for the same number.
    struct stat home {};
    ASSERT_EQ (stat (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName().toRawUTF8(), &home), 0);
    EXPECT_EQ (processor.channel ("HOME_FOLDER_UID"), static_cast<double> (home.st_ino));

    const auto now = static_cast<double> (std::time (nullptr));
    // The clock is read again after the channel was filled, so the two may differ by some seconds.
    EXPECT_NEAR (processor.channel ("SECONDS_SINCE_EPOCH"), now, 5.0);

    const auto dateTime = processor.stringChannel ("CURRENT_DATE_TIME");
    // The text depends on the clock, so only its shape is checked: two line ends at the close and
    // a plausible length.
    EXPECT_TRUE (dateTime.endsWith ("\n\n"));
    EXPECT_GT (dateTime.length(), 20);
}

TEST_F (ChannelInitTest, EngineGlobalsShareTheWidgetTree)
{
    auto* engine = processor.csound->GetCsound();

    // A widget-reading opcode in the global section would have made an empty handle already.
    auto* earlyHandle = EngineGlobals::getOrCreate<juce::ValueTree> (engine, EngineGlobals::widgetTree);

    widget (tree, "rslider", "gain");
    processor.initAllCsoundChannels (tree);

    auto* handle = EngineGlobals::find<juce::ValueTree> (engine, EngineGlobals::widgetTree);
    // The existing handle must be filled in place. If a new one were created, an opcode that
    // fetched its pointer earlier would keep looking at an empty tree.
    ASSERT_EQ (handle, earlyHandle);
    // ValueTree's == is true only when both refer to the same underlying data, so this proves
    // sharing; an equal copy would fail.
    EXPECT_EQ (*handle, tree);

    auto* state = EngineGlobals::find<InternalStateData> (engine, EngineGlobals::internalState);
    ASSERT_NE (state, nullptr);
    EXPECT_TRUE (state->getText().empty());
    // The call does not create the widgetUpdates variable.
    EXPECT_EQ (csoundQueryGlobalVariable (engine, EngineGlobals::widgetUpdates), nullptr);

    // A second run keeps the state the orchestra may have written.
    state->setText ("{\"a\":1.0}");
    processor.initAllCsoundChannels (tree);
    EXPECT_EQ (EngineGlobals::find<InternalStateData> (engine, EngineGlobals::internalState)->getText(), "{\"a\":1.0}");
}

// Uses no fixture because the processor must not have compiled anything yet.
TEST (ChannelInit, WithoutACompiledEngineNothingIsWritten)
{
    TestProcessor processor;
    processor.initAllCsoundChannels (juce::ValueTree ("TambornWidgetData"));
    // The flag must stay set. If a call without an engine cleared it, the first pass after a
    // successful compile would no longer take over slider defaults.
    EXPECT_TRUE (processor.firstInitPass);

    // A failed compile leaves a Csound instance behind, as the query below needs one, but it must
    // count as not compiled.
    EXPECT_FALSE (processor.compile (testDataFile ("broken.csd")));
    processor.initAllCsoundChannels (juce::ValueTree ("TambornWidgetData"));
    EXPECT_TRUE (processor.firstInitPass);
    EXPECT_EQ (csoundQueryGlobalVariable (processor.csound->GetCsound(), EngineGlobals::internalState), nullptr);
}
