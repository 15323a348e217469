/*
 * Stores and recalls presets through a whole processor and compares three places that have to
 * agree: the preset file, the widget tree and the engine's channels. Most tests load one fixed
 * section of widgets, set values, call storePreset or loadPreset, then parse the file or read the
 * tree. The last group lets the orchestra write the channels itself, so that widgets lag behind
 * them until a refresh runs. Those tests depend on the order of rendering, storing and refreshing.
 */
#include "MessageLoop.h"
#include "StateTestProcessor.h"

#include <NumberBounds.h>

namespace
{
    // The starting values serve as the "not applied" marks in later tests: gain 1, lo 20, hi 80.
    // The hrange and the xypad are each one widget with two channels, found in the tree under the
    // first, "lo" or "x". The combobox over *.snaps is the preset list.
    const juce::String presetSection = "form caption(\"Presets\") size(400, 300)\n"
                                       "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 1)\n"
                                       "hrange bounds(10, 80, 200, 30), channel(\"lo\", \"hi\"), range(0, 100, 20:80)\n"
                                       "xypad bounds(10, 120, 100, 100), channel(\"x\", \"y\")\n"
                                       "texteditor bounds(10, 230, 200, 30), channel(\"note\")\n"
                                       "combobox bounds(220, 10, 100, 20), channel(\"presets\"), populate(\"*.snaps\")";

    juce::File goldenFile (const juce::String& name)
    {
        return juce::File (TAMBORN_PROCESSOR_TEST_DATA).getChildFile ("presets").getChildFile (name);
    }

    nlohmann::json parseFile (const juce::File& file)
    {
        return nlohmann::json::parse (file.loadFileAsString().toStdString());
    }

    class Presets : public ProcessorWithDocument
    {
    protected:
        // Tests that need other widgets, or a fresh start for each case, call load again
        // themselves.
        void SetUp() override    { load (presetSection); }

        /** The values stored by the golden "Lead" preset, in the channels as the widgets and
            the host write them: a snapshot takes what the channels hold. */
        void setLeadValues()
        {
            setChannel (*processor, "gain", 1.5);
            setChannel (*processor, "lo", 10.0);
            setChannel (*processor, "hi", 90.0);
            setChannel (*processor, "x", 0.25);
            setChannel (*processor, "y", 0.1);
            // The editor's text is set on the widget, not through a channel as the numbers above
            // are.
            WidgetTree::setString (widget ("note"), PropertyIds::text, "Hello");
            jsonState (*processor).setText ("{\"steps\":[1,2]}");
        }

        juce::String presetPath (const juce::String& name = "Synth.snaps") const
        {
            // The scratch folder also holds the document, so preset files lie beside it.
            return scratch.folder.getChildFile (name).getFullPathName();
        }
    };
}

TEST_F (Presets, StoredPresetMatchesTheGoldenFile)
{
    setLeadValues();
    // The last argument chooses the action: false stores, true removes. The result is the preset
    // as JSON on one line, or empty when the file is refused.
    const auto compact = processor->storePreset ("Lead", presetPath(), false);

    juce::MemoryBlock written, golden;
    ASSERT_TRUE (juce::File (presetPath()).loadFileAsData (written));
    ASSERT_TRUE (goldenFile ("lead.snaps").loadFileAsData (golden));
    EXPECT_EQ (written.toString(), golden.toString());
    // The text comparison gives a readable difference; this one also covers bytes that the
    // conversion to text could hide.
    EXPECT_TRUE (written == golden);

    // dump without an indent writes one line with the keys in sorted order, so equal presets give
    // equal text.
    EXPECT_EQ (compact.toStdString(), parseFile (presetPath())["Lead"].dump());
    EXPECT_FALSE (compact.contains ("\n"));
    EXPECT_EQ (processor->currentPresetName, "Lead");
}

TEST_F (Presets, RecalledPresetRestoresValuesParametersAndJsonState)
{
    setLeadValues();
    processor->storePreset ("Lead", presetPath(), false);

    // A second processor starts from the document's values, so what the checks below find can only
    // have come from the file.
    auto fresh = makeProcessor();
    fresh->loadPreset ("Lead", presetPath());
    auto node = [&fresh] (const char* channel) { return fresh->widgetTree.getChildWithName (channel); };

    EXPECT_EQ (WidgetTree::getNumber (node ("gain"), PropertyIds::value), 1.5f);
    EXPECT_EQ (WidgetTree::getNumber (node ("lo"), PropertyIds::minValue), 10.0f);
    EXPECT_EQ (WidgetTree::getNumber (node ("lo"), PropertyIds::maxValue), 90.0f);
    EXPECT_EQ (WidgetTree::getNumber (node ("x"), PropertyIds::valueY), 0.1f);
    EXPECT_EQ (WidgetTree::getString (node ("note"), PropertyIds::text), "Hello");
    EXPECT_EQ (jsonState (*fresh).getText(), "{\"steps\":[1,2]}");
    EXPECT_EQ (fresh->currentPresetName, "Lead");

    // The records write their channels, so the engine follows the preset.
    EXPECT_NEAR (channelValue (*fresh, "gain"), 1.5, 1.0e-5);
    EXPECT_NEAR (channelValue (*fresh, "hi"), 90.0, 1.0e-4);
    EXPECT_NEAR (channelValue (*fresh, "y"), 0.1, 1.0e-6);
    ASSERT_NE (fresh->findHostParameter ("lo_max"), nullptr);
    // The upper end of the range widget has a host parameter of its own, and it must follow the
    // recalled preset too.
    EXPECT_FLOAT_EQ (fresh->findHostParameter ("lo_max")->hostParameter->currentValue.load(), 90.0f);
}

TEST_F (Presets, UnnamedPresetsTakeTheFirstNumberTheFileDoesNotHold)
{
    // Without a path the snapshot is still made, named and returned, but no file is written.
    EXPECT_TRUE (processor->storePreset ("", {}, false).isNotEmpty());
    EXPECT_EQ (processor->currentPresetName, "Preset 1");
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "only the document; nothing written";

    processor->storePreset ("A", presetPath(), false);
    // "A" uses up no number, so the first unnamed preset in this file is again "Preset 1".
    processor->storePreset ("", presetPath(), false);
    EXPECT_EQ (processor->currentPresetName, "Preset 1");

    // Two snapshots, the first removed: the next snapshot fills the gap and keeps "Preset 2".
    setChannel (*processor, "gain", 0.2);
    // "Preset 1" is taken by now, so the snapshot with gain 0.2 becomes "Preset 2".
    processor->storePreset ("", presetPath(), false);
    processor->storePreset ("Preset 1", presetPath(), true);
    setChannel (*processor, "gain", 0.7);
    processor->storePreset ("", presetPath(), false);

    const auto stored = parseFile (presetPath());
    EXPECT_EQ (processor->currentPresetName, "Preset 1");
    // The gains tell the snapshots apart: 0.7 came after the removal and sits in the gap, while
    // 0.2 stayed under its own name.
    EXPECT_FLOAT_EQ (stored["Preset 1"]["gain"].get<float>(), 0.7f);
    EXPECT_FLOAT_EQ (stored["Preset 2"]["gain"].get<float>(), 0.2f);
    EXPECT_EQ (stored.size(), 3u);
}

TEST_F (Presets, RemovingAPresetKeepsTheOthersAndSelectsTheLast)
{
    for (const auto* name : { "A", "B", "C" })
        processor->storePreset (name, presetPath(), false);

    // After a removal the result describes the preset that is now current, here "C", and not the
    // one that was removed.
    const auto result = processor->storePreset ("B", presetPath(), true);
    const auto file = parseFile (presetPath());

    EXPECT_FALSE (file.contains ("B"));
    EXPECT_TRUE (file.contains ("A") && file.contains ("C"));
    EXPECT_EQ (processor->currentPresetName, "C");
    EXPECT_EQ (result.toStdString(), file["C"].dump());

    // A missing file has nothing to remove and is not created by the removal.
    processor->storePreset ("A", presetPath ("None.snaps"), true);
    EXPECT_FALSE (juce::File (presetPath ("None.snaps")).exists());
}

TEST_F (Presets, StoringAgainReplacesTheWidgetsEntriesAndKeepsTheRest)
{
    // "retired" has no widget in the document, and "Pad" is another preset. Storing "Lead" must
    // leave both alone.
    juce::File (presetPath()).replaceWithText ("{\"Lead\": {\"gain\": 0.1, \"retired\": 7.0}, \"Pad\": {\"gain\": 0.2}}");
    setChannel (*processor, "gain", 0.5);

    processor->storePreset ("Lead", presetPath(), false);
    const auto file = parseFile (presetPath());

    // 0.5 has an exact binary form, so the comparison needs no tolerance even though widgets hold
    // floats.
    EXPECT_EQ (file["Lead"]["gain"], 0.5);
    EXPECT_EQ (file["Lead"]["retired"], 7.0);
    EXPECT_EQ (file["Pad"]["gain"], 0.2);
    // The entry was not in the old preset: widgets it lacks are added. A range is stored as an
    // object with both ends under the first channel.
    EXPECT_TRUE (file["Lead"]["lo"].contains ("Range Min"));
    EXPECT_FALSE (file["Lead"].contains ("presets")) << "preset lists are kept out of preset files";
}

TEST_F (Presets, FileThatIsNoPresetDocumentIsNeverOverwritten)
{
    // The texts fail at different depths: JSON cut short, a root that is no object, and a good
    // root whose "Lead" is a number. The last shows that the preset itself is checked before
    // anything is stored.
    for (const auto* text : { "{\"Lead\": {\"gain\": 0.1", "[1, 2]", "{\"Lead\": 3}" })
    {
        juce::File (presetPath()).replaceWithText (text);
        // Read anew in each pass, because the loadPreset call at the end of the previous pass has
        // changed the name to "Lead".
        const auto nameBefore = processor->currentPresetName;

        EXPECT_TRUE (processor->storePreset ("Lead", presetPath(), false).isEmpty()) << text;
        EXPECT_EQ (juce::File (presetPath()).loadFileAsString(), text);
        EXPECT_EQ (processor->currentPresetName, nameBefore);

        processor->loadPreset ("Lead", presetPath());
        // Storing and loading differ here: a refused store keeps the old name, while loading takes
        // the requested name even when nothing can be applied.
        EXPECT_EQ (processor->currentPresetName, "Lead");
    }
}

TEST_F (Presets, TextEditorTextComesBackUnchanged)
{
    // Quotes, a line break and a backslash all need escaping in JSON, so escaping once too often
    // or too seldom would show in the comparison.
    const juce::String text = "say \"hi\"\nback\\slash";
    WidgetTree::setString (widget ("note"), PropertyIds::text, text);
    processor->storePreset ("Text", presetPath(), false);

    // Replaces the stored text first; otherwise the check would pass even if loading did nothing.
    WidgetTree::setString (widget ("note"), PropertyIds::text, "other");
    processor->loadPreset ("Text", presetPath());
    EXPECT_EQ (WidgetTree::getString (widget ("note"), PropertyIds::text), text);

    // Entries of other kinds still read as their JSON text without quotes.
    juce::File (presetPath()).replaceWithText ("{\"Old\": {\"note\": [\"a\", 1]}}");
    processor->loadPreset ("Old", presetPath());
    EXPECT_EQ (WidgetTree::getString (widget ("note"), PropertyIds::text), "[a,1]");
}

TEST_F (Presets, ApplicationStopsAtDummyAndAtEntriesOfTheWrongKind)
{
    // A preset together with what must hold after loading it. A gain of 1 and a minimum of 20 are
    // the document's own values, so they mean that the entry was not applied. The current name
    // stays "P" unless the preset's own entry for the preset list replaces it.
    struct Case
    {
        const char* name;
        const char* preset;
        float gain;
        float minimum;
        juce::String current;
    };

    // The order in the text does not count. In the first case "gain" is written before "dummy" but
    // sorts after it, so gain keeps 1 and lo keeps 20. An entry of the wrong kind is only skipped:
    // with "loud" for gain, lo still becomes 5.
    const Case cases[] = {
        // Entries are applied in key order: "dummy" < "gain" < "lo" < "presets" < "x".
        { "dummy stops what follows", "{\"gain\": 1.25, \"dummy\": 0, \"lo\": {\"Range Min\": 5.0, \"Range Max\": 6.0}}", 1.0f, 20.0f, "P" },
        { "number for a preset list is skipped", "{\"gain\": 1.25, \"presets\": 4, \"x\": {\"X\": 0.5, \"Y\": 0.5}}", 1.25f, 20.0f, "P" },
        { "text for a slider is skipped", "{\"gain\": \"loud\", \"lo\": {\"Range Min\": 5.0, \"Range Max\": 6.0}}", 1.0f, 5.0f, "P" },
        { "preset list entry", "{\"lo\": {\"Range Min\": 5.0, \"Range Max\": 6.0}, \"presets\": \"Other\"}", 1.0f, 5.0f, "Other" },
        { "unknown channel skipped", "{\"nowhere\": 3, \"gain\": 0.5}", 0.5f, 20.0f, "P" },
    };

    for (const auto& c : cases)
    {
        // Each case starts from the document's values again, so nothing applied by an earlier case
        // can be mistaken for a result.
        load (presetSection);
        juce::File (presetPath()).replaceWithText (juce::String ("{\"P\": ") + c.preset + "}");

        processor->loadPreset ("P", presetPath());
        EXPECT_EQ (WidgetTree::getNumber (widget ("gain"), PropertyIds::value), c.gain) << c.name;
        EXPECT_EQ (WidgetTree::getNumber (widget ("lo"), PropertyIds::minValue), c.minimum) << c.name;
        EXPECT_EQ (processor->currentPresetName, c.current) << c.name;
    }
}

TEST_F (Presets, LoadingAMissingPresetOnlyChangesTheCurrentName)
{
    processor->storePreset ("Lead", presetPath(), false);
    // A ValueTree variable refers to shared data. Without createCopy, before would change along
    // with the tree and the comparison could not fail.
    const auto before = processor->widgetTree.createCopy();

    processor->loadPreset ("Missing", presetPath());
    EXPECT_EQ (processor->currentPresetName, "Missing");
    EXPECT_TRUE (processor->widgetTree.isEquivalentTo (before));

    processor->loadPreset ("Lead", presetPath ("NoSuchFile.snaps"));
    // The name was "Missing" until this call, so a file that does not exist also lets the name
    // change.
    EXPECT_EQ (processor->currentPresetName, "Lead");
}

TEST_F (Presets, FileWidgetsAndStringListsStoreAndApplyTheirOwnForms)
{
    load (presetSection + "\nsoundfiler bounds(10, 270, 200, 50), channel(\"sound\")\n"
                          "filebutton bounds(220, 40, 80, 20), channel(\"pick\")\n"
                          "filebutton bounds(220, 70, 80, 20), channel(\"ignored\")\n"
                          "combobox bounds(220, 100, 80, 20), channel(\"wave\"), channelType(\"string\")");
    WidgetTree::setString (widget ("sound"), PropertyIds::file, "samples\\loop.wav");
    WidgetTree::setNumber (widget ("sound"), PropertyIds::regionStart, 100.0f);
    WidgetTree::setString (widget ("pick"), PropertyIds::file, "impulses/hall.wav");
    // Given a file of its own, so that its absence from the preset is due to the ignore flag set
    // next and not to an empty widget.
    WidgetTree::setString (widget ("ignored"), PropertyIds::file, "x.wav");
    WidgetTree::setNumber (widget ("ignored"), PropertyIds::presetIgnore, 1.0f);
    setStringChannel (*processor, "wave", "saw");

    processor->storePreset ("Files", presetPath(), false);
    const auto preset = parseFile (presetPath())["Files"];

    // Backslashes are stored as forward slashes, and the sound file's path stays relative.
    EXPECT_EQ (preset["sound"]["file"], "samples/loop.wav");
    EXPECT_EQ (preset["sound"]["regionStart"], 100.0);
    // A file button is different: its relative path is stored as a full path from the document's
    // folder. The file need not exist, as none was written here.
    EXPECT_EQ (preset["pick"], scratch.folder.getChildFile ("impulses/hall.wav").getFullPathName().toStdString());
    EXPECT_FALSE (preset.contains ("ignored"));
    EXPECT_EQ (preset["wave"], "saw");

    // A string list entry naming an existing file gives the file's base name.
    scratch.write ("tables/sine.tab", "0");
    juce::File (presetPath()).replaceWithText ("{\"Files\": {\"sound\": {\"file\": \"b.wav\", \"scrubberPosition\": 5.9, "
                                               "\"regionStart\": 1, \"regionLength\": 2}, \"wave\": \"tables/sine.tab\"}}");
    processor->loadPreset ("Files", presetPath());
    // The relative path "tables/sine.tab" is found from the document's folder, and both the widget
    // and its channel get "sine", without folder or extension.
    EXPECT_EQ (WidgetTree::getString (widget ("wave"), PropertyIds::value), "sine");
    EXPECT_EQ (processor->readStringChannel ("wave"), "sine");

    // The sound file view gets its values a little later, after its own set-up.
    EXPECT_EQ (WidgetTree::getString (widget ("sound"), PropertyIds::file), "samples\\loop.wav");
    runMessageLoopFor (300);
    EXPECT_EQ (WidgetTree::getString (widget ("sound"), PropertyIds::file), "b.wav");
    // Read as an int, the stored position 5.9 gives 5.
    EXPECT_EQ (static_cast<int> (WidgetTree::getProperty (widget ("sound"), PropertyIds::scrubberPosition)), 5);
}

TEST_F (Presets, NumbersBeyondSinglePrecisionAreRefusedByChannelAndNothingStoresNull)
{
    // A float reaches about 3.4e38, so both 1e300 and 1e39 are too large. Entries with two values
    // are judged value by value: in the second case the minimum is refused and the maximum of 50
    // still applies. The field applied names the good half and selects the matching check below.
    const struct { const char* entries; const char* refused; const char* applied; } cases[] {
        { R"({"gain": 1e300})", "gain", "" },
        { R"({"lo": {"Range Min": -1e39, "Range Max": 50.0}})", "lo", "lo max" },
        { R"({"x": {"X": 1e300, "Y": 0.5}})", "x", "x y" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.entries);
        load (presetSection);
        scratch.write ("Synth.snaps", juce::String (R"({"Big": )") + testCase.entries + "}");
        processor->loadPreset ("Big", presetPath());

        EXPECT_TRUE (processor->consoleTail.getText().contains (juce::String ("Preset Big: the value ")))
            << processor->consoleTail.getText();
        EXPECT_TRUE (processor->consoleTail.getText().contains (juce::String (" of channel ") + testCase.refused + " is outside the range of a float"));
        EXPECT_EQ (WidgetTree::getNumber (widget ("gain"), PropertyIds::value), 1.0f);
        EXPECT_EQ (WidgetTree::getNumber (widget ("lo"), PropertyIds::minValue), 20.0f);
        // The section gives the pad no starting value, so the expected number is taken from a
        // newly made processor.
        EXPECT_EQ (WidgetTree::getNumber (widget ("x"), PropertyIds::valueX), WidgetTree::getNumber (makeProcessor()->widgetTree.getChildWithName ("x"), PropertyIds::valueX));

        const juce::String applied (testCase.applied);

        if (applied == "lo max")
        {
            EXPECT_EQ (WidgetTree::getNumber (widget ("lo"), PropertyIds::maxValue), 50.0f);
        }
        else if (applied == "x y")
        {
            EXPECT_EQ (WidgetTree::getNumber (widget ("x"), PropertyIds::valueY), 0.5f);
        }

        processor->storePreset ("Next", presetPath(), false);
        // JSON has no infinity, and nlohmann::json writes one as null. A null in the file would
        // therefore mean that a refused value had got into a widget after all.
        EXPECT_FALSE (juce::File (presetPath()).loadFileAsString().contains ("null"));
        EXPECT_TRUE (parseFile (presetPath()).contains ("Next"));
    }

    // A channel the orchestra made infinite reaches the widget, and so the snapshot, at the
    // bound of every widget number.
    setChannel (*processor, "gain", std::numeric_limits<double>::infinity());
    processor->storePreset ("Infinite", presetPath(), false);
    // The infinite channel value is brought to a finite bound before it is stored, so the entry
    // stays a number that can be read back.
    EXPECT_EQ (static_cast<double> (parseFile (presetPath())["Infinite"]["gain"]), NumberBounds::largestMagnitude);
    EXPECT_FALSE (juce::File (presetPath()).loadFileAsString().contains ("null"));

    // The host's state is refused the same way.
    const juce::String state = R"({"daw state": {"gain": 1e300, "lo": {"Range Min": 5.0, "Range Max": 60.0}}})";
    // The host state is JSON text under the key "daw state". The byte count leaves out the
    // terminating zero.
    processor->setStateInformation (state.toRawUTF8(), static_cast<int> (state.getNumBytesAsUTF8()));
    EXPECT_TRUE (processor->consoleTail.getText().contains ("Preset of the host state: the value 1e+300 of channel gain"));
    // Refusing gain does not end the restore: lo sorts after it and is still applied.
    EXPECT_EQ (WidgetTree::getNumber (widget ("lo"), PropertyIds::maxValue), 60.0f);
}

namespace
{
    /** The orchestra writes the widgets' channels a few periods in, long before the first
        refresh (guiRefresh 128): rendering alone leaves the widgets behind their channels. */
    class OrchestraWrites : public Presets
    {
    protected:
        // Builds the document from section and instrument2, so a test can change these members and
        // call SetUp again to get a different processor.
        void SetUp() override
        {
            // The condition holds in one control period only, the third, so the orchestra writes
            // its values once and does not undo later changes. The text starts inside one
            // instrument and leaves instr 2 open, so load has to supply the enclosing instr line
            // and the last endin.
            load (section + "\ncombobox bounds(220, 100, 80, 20), channel(\"wave\"), channelType(\"string\")",
                  "if timeinstk() == 3 then\n"
                  " chnset 1.25, \"gain\"\n chnset 30, \"lo\"\n chnset 70, \"hi\"\n chnset 0.5, \"x\"\n chnset 0.75, \"y\"\n"
                  " event \"i\", 2, 0, 0.01\n"
                  "endif\n"
                  "a1 oscili 0.1, 440\nouts a1, a1\n"
                  "endin\n"
                  "instr 2\n"
                  + instrument2);
        }

        // Calls processBlock directly, without running the message loop in between. Each block has
        // 64 samples, so the usual 8 blocks make 512.
        void render (int blocks)
        {
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;

            for (int i = 0; i < blocks; ++i)
                processor->processBlock (buffer, midi);
        }

        /** A choice in the preset list, as the combo box makes it. */
        void choosePreset (const juce::String& name)
        {
            // Widget and channel are both set, because a snapshot and a refresh may find different
            // names if only one of them changes.
            WidgetTree::setString (widget ("presets"), PropertyIds::value, name);
            setStringChannel (*processor, "presets", name);
        }

        void setHostValue (const char* name, float normalised)
        {
            // The value is normalised to 0 to 1 and not in the widget's units: 0.1 for gain, whose
            // range is 0 to 2, means about 0.2.
            processor->findHostParameter (name)->hostParameter->setValueNotifyingHost (normalised);
        }

        juce::String section = presetSection;
        juce::String instrument2 = "chnset \"saw\", \"wave\"\nchnset \"Lead\", \"presets\"";
    };

    using Json = nlohmann::json;
}

TEST_F (OrchestraWrites, PresetHoldsTheChannelsAsTheOrchestraLeftThemAndComesBackWhole)
{
    // A preset reached through a host parameter comes back within the float steps of its range.
    const auto expectOrchestraValues = [] (const Json& preset)
    {
        SCOPED_TRACE (preset.dump());
        EXPECT_FLOAT_EQ (preset["gain"].get<float>(), 1.25f);
        EXPECT_FLOAT_EQ (preset["lo"]["Range Min"].get<float>(), 30.0f);
        EXPECT_FLOAT_EQ (preset["lo"]["Range Max"].get<float>(), 70.0f);
        EXPECT_FLOAT_EQ (preset["x"]["X"].get<float>(), 0.5f);
        EXPECT_FLOAT_EQ (preset["x"]["Y"].get<float>(), 0.75f);
        EXPECT_EQ (preset["wave"], "saw");
    };

    render (8);
    // This and the next check set up the situation under test: the channel already holds 1.25
    // while the widget still shows 1. If a refresh had run, a snapshot taken from the widgets
    // alone would pass as well.
    ASSERT_EQ (WidgetTree::getNumber (widget ("gain"), PropertyIds::value), 1.0f) << "no refresh has run";
    ASSERT_EQ (channelValue (*processor, "gain"), 1.25);

    processor->storePreset ("Orchestra", presetPath(), false);
    expectOrchestraValues (parseFile (presetPath())["Orchestra"]);

    // The tree holds what the file holds.
    EXPECT_EQ (WidgetTree::getNumber (widget ("gain"), PropertyIds::value), 1.25f);
    EXPECT_EQ (WidgetTree::getNumber (widget ("lo"), PropertyIds::maxValue), 70.0f);
    EXPECT_EQ (WidgetTree::getNumber (widget ("x"), PropertyIds::valueY), 0.75f);

    // Second round: the host and the user move things, then the preset is loaded again.
    setHostValue ("gain", 0.1f);
    setHostValue ("x_x", 0.9f);
    setStringChannel (*processor, "wave", "sine");
    processor->loadPreset ("Orchestra", presetPath());
    render (2);
    // Runs the pending refresh by hand, as no message loop is running. It comes after rendering:
    // had the engine kept the old channel values, the refresh would now carry them into the
    // widgets and the checks below would fail.
    processor->handleAsyncUpdate();

    // Channels are doubles but host parameters are floats, so the values are compared as floats.
    for (const auto& [channel, value] : { std::pair { "gain", 1.25f }, { "lo", 30.0f }, { "hi", 70.0f }, { "x", 0.5f }, { "y", 0.75f } })
        EXPECT_FLOAT_EQ (static_cast<float> (channelValue (*processor, channel)), value) << channel;

    EXPECT_EQ (WidgetTree::getNumber (widget ("gain"), PropertyIds::value), 1.25f);
    EXPECT_EQ (WidgetTree::getNumber (widget ("x"), PropertyIds::valueX), 0.5f);
    EXPECT_EQ (processor->readStringChannel ("wave"), "saw");

    processor->storePreset ("Again", presetPath(), false);
    expectOrchestraValues (parseFile (presetPath())["Again"]);
}

TEST_F (OrchestraWrites, HostStateHoldsTheChannelsAsTheOrchestraLeftThemAndComesBackWhole)
{
    // The user chose "Pad" in the preset list; the orchestra names another preset later.
    choosePreset ("Pad");
    render (8);

    const auto block = saveState (*processor);
    // This is a copy. The second saveState below fills storedState anew, and a reference would end
    // up comparing the new state with itself.
    const auto state = processor->storedState["daw state"];
    EXPECT_EQ (state["gain"], 1.25);
    EXPECT_EQ (state["lo"]["Range Max"], 70.0);
    EXPECT_EQ (state["x"]["Y"], 0.75);
    EXPECT_EQ (state["presets"], "Lead");

    // Second round: changed, restored, rendered and refreshed, then saved again.
    setHostValue ("gain", 0.1f);
    choosePreset ("Pad");
    restoreState (*processor, block);
    // The third control period is long past, so these blocks do not write "Lead" or 1.25 again:
    // what is found afterwards came from the restored state.
    render (2);
    processor->handleAsyncUpdate();

    EXPECT_EQ (WidgetTree::getNumber (widget ("gain"), PropertyIds::value), 1.25f);
    EXPECT_EQ (WidgetTree::getString (widget ("presets"), PropertyIds::value), "Lead") << "the refresh keeps the restored choice";
    EXPECT_EQ (processor->currentPresetName, "Lead");

    saveState (*processor);
    auto again = processor->storedState["daw state"];
    EXPECT_FLOAT_EQ (again["lo"]["Range Min"].get<float>(), 30.0f);
    // On a range of 0 to 100 the value 30 is 0.3 when normalised, which no float holds exactly, so
    // it may return a float step away. Once checked within that tolerance it is set to 30, and the
    // rest of the state can be compared exactly.
    again["lo"]["Range Min"] = 30.0;
    EXPECT_EQ (again, state);
}

// In the queue mode the widgets follow the orchestra's queued updates only, and so does a
// snapshot: a queued value not yet applied is taken, a bare channel write is not.
TEST_F (OrchestraWrites, QueueModeSnapshotTakesTheQueuedUpdates)
{
    section = presetSection.replace ("size(400, 300)", "size(400, 300) guiMode(\"queue\")");
    instrument2 = "tambornSet \"gain\", \"value\", 1.25\nchnset 30, \"lo\"";
    // The fixture has already loaded the default document; this second call replaces it with one
    // built from the changed section and instrument.
    SetUp();
    // Mode 0 is the queue mode, so this shows that the form's guiMode was understood before
    // anything depends on it.
    ASSERT_EQ (processor->guiUpdateMode, 0);

    render (8);
    ASSERT_EQ (WidgetTree::getNumber (widget ("gain"), PropertyIds::value), 1.0f) << "the timer has not run";

    processor->storePreset ("Queued", presetPath(), false);
    const auto stored = parseFile (presetPath())["Queued"];
    EXPECT_EQ (stored["gain"], 1.25);
    // The orchestra wrote 30 to this channel, but not through the queue, so the snapshot keeps the
    // widget's own 20.
    EXPECT_EQ (stored["lo"]["Range Min"], 20.0);
    // The timer still has not run: storing the preset applied the queued update to the widget
    // itself.
    EXPECT_EQ (WidgetTree::getNumber (widget ("gain"), PropertyIds::value), 1.25f);
}
