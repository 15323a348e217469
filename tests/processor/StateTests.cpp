#include "StateTestProcessor.h"

namespace
{
    const juce::String stateSection = "form caption(\"State\") size(400, 300)\n"
                                      "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 1)\n"
                                      "xypad bounds(10, 120, 100, 100), channel(\"x\", \"y\")\n"
                                      "combobox bounds(220, 10, 100, 20), channel(\"presets\"), populate(\"*.snaps\")";

    class HostState : public ProcessorWithDocument
    {
    protected:
        void SetUp() override    { load (stateSection); }

        /** Values as the widgets and the host write them: the state takes the channels'. */
        void setValues()
        {
            setChannel (*processor, "gain", 1.5);
            setChannel (*processor, "x", 0.25);
            // A preset list names its choice in its value and in its string channel.
            WidgetTree::setString (widget ("presets"), PropertyIds::value, "Lead");
            setStringChannel (*processor, "presets", "Lead");
            jsonState (*processor).setText ("{\"mode\":2}");
        }

        static float gainOf (TambornPluginProcessor& target)
        {
            return WidgetTree::getNumber (target.widgetTree.getChildWithName ("gain"), PropertyIds::value);
        }
    };
}

TEST_F (HostState, BlockIsIndentedJsonWithOneNulAtTheEnd)
{
    setValues();
    const auto block = saveState (*processor);
    const auto* bytes = static_cast<const char*> (block.getData());

    ASSERT_GT (block.getSize(), 2u);
    EXPECT_EQ (bytes[block.getSize() - 1], '\0');
    EXPECT_EQ (std::string (bytes, block.getSize() - 1).find ('\0'), std::string::npos);

    const std::string text (bytes);
    EXPECT_EQ (text.rfind ("{\n    \"daw state\": {\n", 0), 0u) << text;
    EXPECT_LT (text.find ("\"daw state\""), text.find ("\"dummy\""));
    EXPECT_TRUE (juce::String (text).endsWith ("\n    \"dummy\": {\n        \"dummy\": \"dummy\"\n    }\n}")) << text;
    EXPECT_EQ (processor->currentPresetName, "TAMBORN_PRESETS");
    EXPECT_EQ (nlohmann::json::parse (text), processor->storedState);
}

TEST_F (HostState, FreshInstanceGetsTheSavedValuesBack)
{
    setValues();
    const auto block = saveState (*processor);

    auto fresh = makeProcessor();
    restoreState (*fresh, block);

    EXPECT_EQ (gainOf (*fresh), 1.5f);
    EXPECT_EQ (WidgetTree::getNumber (fresh->widgetTree.getChildWithName ("x"), PropertyIds::valueX), 0.25f);
    EXPECT_EQ (fresh->currentPresetName, "Lead");
    EXPECT_EQ (jsonState (*fresh).getText(), "{\"mode\":2}");
    EXPECT_NEAR (channelValue (*fresh, "gain"), 1.5, 1.0e-5);
    EXPECT_FLOAT_EQ (fresh->findHostParameter ("gain")->hostParameter->currentValue.load(), 1.5f);
    EXPECT_EQ (fresh->storedState, processor->storedState);

    // Without its NUL the block is read to its end.
    auto other = makeProcessor();
    const std::string text (static_cast<const char*> (block.getData()));
    restoreState (*other, text);
    EXPECT_EQ (gainOf (*other), 1.5f);
}

// In the polling mode a host value reaches its widget at the engine's next refresh; state
// saved before any audio has run must still carry it.
TEST_F (HostState, HostValuesSetBeforeAnyRefreshAreSaved)
{
    processor->findHostParameter ("gain")->hostParameter->setValueNotifyingHost (0.25f);
    processor->findHostParameter ("x_x")->hostParameter->setValueNotifyingHost (0.75f);
    const auto block = saveState (*processor);

    auto fresh = makeProcessor();
    restoreState (*fresh, block);
    EXPECT_FLOAT_EQ (gainOf (*fresh), 0.5f);
    EXPECT_FLOAT_EQ (WidgetTree::getNumber (fresh->widgetTree.getChildWithName ("x"), PropertyIds::valueX), 0.75f);
    EXPECT_NEAR (channelValue (*fresh, "gain"), 0.5, 1.0e-5);

    // After a refresh a channel changed by the orchestra counts, not the host's last value.
    processor->pullChannelValues();
    setChannel (*processor, "gain", 1.75);
    saveState (*processor);
    EXPECT_FLOAT_EQ (processor->storedState["daw state"]["gain"].get<float>(), 1.75f);
}

TEST_F (HostState, GarbageAndTruncatedBlocksChangeNothing)
{
    setValues();
    const auto block = saveState (*processor);
    const std::string text (static_cast<const char*> (block.getData()));

    auto fresh = makeProcessor();
    restoreState (*fresh, block);
    const auto stored = fresh->storedState;
    ASSERT_FALSE (stored.is_null());
    // As the knob sets it: its node and its channel.
    WidgetTree::setNumber (fresh->widgetTree.getChildWithName ("gain"), PropertyIds::value, 0.5f);
    fresh->csound->SetChannel ("gain", 0.5);

    const std::string garbage[] = { text.substr (0, text.size() / 2), "not json at all", std::string ("\xff\xfe\x00\x01", 4),
                                    "[1, 2, 3]", "{\"daw state\": 5}" };

    for (const auto& bytes : garbage)
    {
        restoreState (*fresh, bytes);
        EXPECT_EQ (gainOf (*fresh), 0.5f) << bytes;
        EXPECT_EQ (fresh->storedState, stored) << bytes;
    }

    fresh->setStateInformation (nullptr, 10);
    fresh->setStateInformation (text.data(), -1);
    EXPECT_EQ (fresh->storedState, stored);

    // A recompile keeps the values set since the last good state.
    fresh->prepareToPlay (48000.0, 256);
    EXPECT_EQ (gainOf (*fresh), 0.5f);

    // A value that no longer fits its widget is skipped with its channel named.
    restoreState (*fresh, std::string ("{\"daw state\": {\"gain\": \"loud\", \"x\": {\"X\": 0.75, \"Y\": 0.0}}}"));
    EXPECT_EQ (gainOf (*fresh), 0.5f);
    EXPECT_EQ (WidgetTree::getNumber (fresh->widgetTree.getChildWithName ("x"), PropertyIds::valueX), 0.75f);
    EXPECT_TRUE (fresh->consoleTail.getText().contains ("the value of channel gain does not fit its widget, not applied"));
}

TEST_F (HostState, StateWithoutWidgetEntriesRestoresNothing)
{
    auto empty = makeProcessor();
    empty->widgetTree.removeAllChildren (nullptr);
    saveState (*empty);
    auto entries = empty->storedState["daw state"];
    entries.erase ("tambornJSONData");
    EXPECT_TRUE (entries.empty()) << "only the orchestra's state is written";

    WidgetTree::setNumber (widget ("gain"), PropertyIds::value, 0.5f);
    restoreState (*processor, std::string ("{\"daw state\": null, \"dummy\": {\"dummy\": \"dummy\"}}"));
    EXPECT_EQ (gainOf (*processor), 0.5f);
    EXPECT_TRUE (processor->storedState["daw state"].is_null());
}

TEST_F (HostState, SampleRateChangeRecompilesAndRestoresEverything)
{
    setValues();
    restoreState (*processor, saveState (*processor));
    WidgetTree::setNumber (widget ("gain"), PropertyIds::value, 0.75f);

    processor->prepareToPlay (48000.0, 256);

    EXPECT_EQ (processor->samplingRate, 48000);
    EXPECT_FALSE (processor->recompiledInPrepareToPlay);
    EXPECT_EQ (jsonState (*processor).getText(), "{\"mode\":2}") << "carried over the recompile";
    // The stored state wins over the widget value pushed in first.
    EXPECT_EQ (gainOf (*processor), 1.5f);
    EXPECT_NEAR (channelValue (*processor, "gain"), 1.5, 1.0e-5);
}

TEST_F (HostState, PreparingAtTheSameRateLeavesWidgetsAndStateAlone)
{
    processor->prepareToPlay (48000.0, 256);
    setValues();
    restoreState (*processor, saveState (*processor));
    WidgetTree::setNumber (widget ("gain"), PropertyIds::value, 0.75f);
    const auto stored = processor->storedState;

    processor->prepareToPlay (48000.0, 512);

    EXPECT_EQ (gainOf (*processor), 0.75f);
    EXPECT_EQ (processor->storedState, stored);
    EXPECT_EQ (jsonState (*processor).getText(), "{\"mode\":2}");
}

// The orchestra's own JSON state, written by its state opcodes, travels with presets and
// the host state and survives a recompile in prepareToPlay.
class OrchestraState : public ProcessorWithDocument
{
protected:
    void SetUp() override
    {
        // The state is written once, in the first period, so later restores are not overwritten.
        load ("form caption(\"State\")\nrslider bounds(10, 10, 60, 60), channel(\"gain\")",
              "if timeinstk() == 1 then\n tambornSetStateValue \"mode\", 3\n tambornSetStateValue \"name\", \"lead\"\nendif\n"
              "a1 oscili 0.1, 440\nouts a1, a1");
        render (*processor);
    }

    static void render (TambornPluginProcessor& target)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        target.processBlock (buffer, midi);
    }

    static const juce::String written;
};

const juce::String OrchestraState::written = R"({"mode":3.0,"name":"lead"})";

TEST_F (OrchestraState, SurvivesPresetsHostStateAndRecompiles)
{
    ASSERT_EQ (juce::String (jsonState (*processor).getText()), written);

    const auto presets = scratch.folder.getChildFile ("Synth.snaps");
    processor->storePreset ("One", presets.getFullPathName(), false);
    juce::MemoryBlock hostState;
    processor->getStateInformation (hostState);

    auto fromPreset = makeProcessor();
    jsonState (*fromPreset).setText ("{}");
    fromPreset->loadPreset ("One", presets.getFullPathName());
    EXPECT_EQ (juce::String (jsonState (*fromPreset).getText()), written);

    auto fromHost = makeProcessor();
    jsonState (*fromHost).setText ("{}");
    fromHost->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
    EXPECT_EQ (juce::String (jsonState (*fromHost).getText()), written);

    // After a recompile the host's saved state is applied again, its JSON state included.
    fromHost->prepareToPlay (96000.0, 128);
    EXPECT_EQ (fromHost->samplingRate, 96000);
    EXPECT_EQ (juce::String (jsonState (*fromHost).getText()), written);

    // Without a saved host state, what the state held before the recompile wins over what
    // the new instance's first period writes.
    const juce::String changed = R"({"mode":5.0})";
    jsonState (*fromPreset).setText (changed.toStdString());
    fromPreset->prepareToPlay (96000.0, 128);
    EXPECT_EQ (juce::String (jsonState (*fromPreset).getText()), changed) << "carried over the recompile";
}

// A stored value reaches every parameter of its name, and the text of a widget that has no
// parameter is not read as a number: the entries after it still apply.
class ParameterNames : public ProcessorWithDocument
{
};

TEST_F (ParameterNames, StoredValuesReachEveryParameterOfTheirName)
{
    load ("form caption(\"Names\")\n"
          "rslider bounds(10, 10, 60, 60), channel(\"twin\"), range(0, 1, 0.2)\n"
          "hslider bounds(10, 80, 90, 20), channel(\"twin\"), range(0, 1, 0.2)\n"
          "label bounds(10, 110, 90, 20), channel(\"words\"), channelType(\"string\")\n"
          "rslider bounds(110, 10, 60, 60), channel(\"zed\"), range(0, 1, 0.2)");

    juce::Array<TambornPluginParameter*> twins;
    for (auto* record : processor->parameters)
        if (record->name == "twin")
            twins.add (record);
    ASSERT_EQ (twins.size(), 2);

    restoreState (*processor, std::string ("{\"daw state\": {\"twin\": 0.8, \"words\": \"some text\", \"zed\": 0.6}}"));

    for (auto* record : twins)
        EXPECT_NEAR (record->hostParameter->currentValue.load(), 0.8f, 1.0e-6f);
    EXPECT_NEAR (processor->findHostParameter ("zed")->hostParameter->currentValue.load(), 0.6f, 1.0e-6f);
    EXPECT_EQ (processor->findHostParameter ("twin"), twins[0]);
    EXPECT_EQ (processor->findHostParameter ("words"), nullptr);
}

TEST_F (HostState, RecompileForANewRateTellsTheHostNothingAndKeepsLaterValues)
{
    // Counts what the host would hear of, as the plug-in wrapper listens.
    struct Reports : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override  { ++count; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        int count = 0;
    } reports;

    saveState (*processor);
    processor->findHostParameter ("gain")->setValue (0.75f);
    processor->addListener (&reports);

    for (const auto rate : { 48000.0, 96000.0, 44100.0 })
    {
        processor->prepareToPlay (rate, 256);
        EXPECT_EQ (reports.count, 0) << rate;
        EXPECT_NEAR (channelValue (*processor, "gain"), 1.5, 1.0e-5) << "not the older state's 1, at " << rate;
    }

    processor->removeListener (&reports);
}
