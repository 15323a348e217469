/*
 * Follows preset values from files through the widgets into channels and back, for sound, damaged
 * and out-of-range files. A test writes preset files below the scratch folder, loads a form, opens
 * the editor, and alternates user actions with renderAndRefresh, which lets audio, messages and
 * channel values catch up. Refusals are recognised by the console text together with a knob that
 * keeps its value or a file that keeps its content. Written files are parsed again as JSON, where
 * the outer key is the preset's name and the inner keys are channels.
 */
#include "EditorFixture.h"
#include "WidgetTestHelpers.h"

#include <Dialogs.h>
#include <TambornComboBox.h>
#include <TambornListBox.h>
#include <TambornPresetButton.h>
#include <TambornSlider.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <nlohmann/json.hpp>

namespace
{
    /** A save chooser that answers with the file it holds. */
    struct SaveChooser : Dialogs::Backend
    {
        std::unique_ptr<Dialogs::Session> showAlert (const Dialogs::Alert&, Dialogs::AlertCallback) override { return {}; }

        std::unique_ptr<Dialogs::Session> choose (const Dialogs::Chooser&, Dialogs::ChooserCallback callback) override
        {
            // Answering inside the call lets saveAs withdraw the backend as soon as the menu
            // action returns.
            callback (answer);
            return std::make_unique<Dialogs::Session>();
        }

        juce::File answer;
    };

    // The line ends are part of the test data: stored files are compared as whole strings, so a
    // rewrite that changed only these would be noticed.
    const juce::String leadPreset = "{\r\n    \"Lead\": {\r\n        \"cutoff\": 900.0\r\n    }\r\n}";

    /** The damaged preset files a user meets: too deep, cut short, and a good one behind a byte-order mark. */
    struct DamagedFile
    {
        const char* label;
        juce::String text;
        // The end of the expected console line, after "not read: it ". Null marks a file that has
        // to be read normally.
        const char* refusal;
    };

    std::vector<DamagedFile> damagedFiles()
    {
        // The deep text has matching brackets, so only its depth can refuse it. The truncated one
        // loses its last 9 characters, which are both closing braces with the line feeds and
        // spaces around them, and ends right after "900.0" and a carriage return.
        return { { "deep", juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000), "nests deeper than 100 levels" },
                 { "truncated", leadPreset.substring (0, leadPreset.length() - 9), "is not valid JSON" },
                 { "byte-order mark", juce::String::fromUTF8 ("\xef\xbb\xbf") + leadPreset, nullptr } };
    }

    void writeBytes (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        // Written as UTF-8 without a header, and with the line ends as they are, so that the file
        // holds just the given text.
        file.replaceWithText (text, false, false, nullptr);
    }
}

class PresetFileWidgets : public EditorFixture
{
protected:
    /** Audio rendered, then the GUI refresh run, as between two user actions. */
    void renderAndRefresh (int rounds = 3)
    {
        // Several rounds are run because a value that is right after the first could still be
        // overwritten by a later one. The default of 3 renders 12 blocks.
        for (int i = 0; i < rounds; ++i)
        {
            renderBlocks (4);
            runMessageLoopFor (5);
            processor->pullChannelValues();
        }
    }

    juce::String console() const { return processor->consoleTail.getText(); }

    /** A knob turned by the user. */
    void turn (const juce::String& name, double value)
    {
        // The notification is synchronous, so the slider's listeners have run by the time this
        // returns. The snapshot test depends on that, as it saves without a message loop in
        // between.
        findWidget<TambornSlider> (editor(), name).slider.setValue (value, juce::sendNotificationSync);
    }

    float cutoff() { return static_cast<float> (channel ("cutoff")); }

    TambornPresetButton& button() { return findWidget<TambornPresetButton> (editor(), "presets"); }
    juce::File user (const juce::String& name) const { return scratch.folder.getChildFile ("user").getChildFile (name); }

    /** Chooses the listed preset file of that name from the button's menu. */
    void choosePreset (const juce::String& stem)
    {
        juce::PopupMenu menu;
        button().buildPresetMenu (menu);
        const auto index = button().presetPaths.indexOf (user (stem + ".snaps").getFullPathName());
        ASSERT_GE (index, 0) << stem;
        button().handleMenuResult (TambornPresetButton::presetIdBase + index);
    }

    void saveAs (const juce::File& file)
    {
        // The backend is a plain pointer to this local object, so it has to be reset before the
        // function ends.
        SaveChooser chooser;
        chooser.answer = file;
        Dialogs::setBackend (&chooser);
        button().handleMenuResult (TambornPresetButton::saveAsId);
        Dialogs::setBackend (nullptr);
    }

    // The knob starts at 500, which is the value the tests expect wherever a preset is refused.
    static constexpr const char* presetButtonSection =
        "form size(600, 400)\n"
        "presetbutton bounds(10, 10, 80, 25), channel(\"presets\"), userFolder(\"user\", \"*.snaps\"), factoryFolder(\"factory\", \"*.snaps\")\n"
        "rslider bounds(10, 50, 60, 60), channel(\"cutoff\"), range(0, 1000, 500)";
};

TEST_F (PresetFileWidgets, EveryWidgetThatListsPresetsRefusesADamagedFileWithTheSameConsoleLine)
{
    // The two widgets spell their file pattern differently, "*.snaps" and ".snaps", and both have
    // to find Synth.snaps.
    const struct { const char* widget; const char* line; } widgets[] {
        { "combo box", "combobox bounds(10, 10, 120, 25), channel(\"bank\"), populate(\"*.snaps\")" },
        { "list box", "listbox bounds(10, 10, 120, 100), channel(\"bank\"), populate(\".snaps\")" },
    };

    for (const auto& damaged : damagedFiles())
    {
        for (const auto& kind : widgets)
        {
            SCOPED_TRACE (juce::String (kind.widget) + ", " + damaged.label);
            closeEditor();
            // The file is in place before the form is loaded, since the widgets fill their lists
            // from it.
            writeBytes (scratch.folder.getChildFile ("Synth.snaps"), damaged.text);
            load (juce::String ("form size(400, 300)\n") + kind.line + "\nrslider bounds(200, 10, 60, 60), channel(\"cutoff\"), range(0, 1000, 500)");

            // Opened before and after the first refresh, as hosts do.
            for (int round = 0; round < 2; ++round)
            {
                closeEditor();
                const auto consoleBefore = console();
                openEditor();
                renderAndRefresh();

                auto* component = editor().findComponentByName ("bank");
                // The form holds either a combo box or a list box under the same name. A component
                // of neither kind makes the reference cast throw.
                const auto names = dynamic_cast<TambornComboBox*> (component) != nullptr ? dynamic_cast<TambornComboBox*> (component)->presetNames
                                                                                         : dynamic_cast<TambornListBox&> (*component).presetNames;
                // Only what this opening added is examined, so the refusal has to be reported
                // again when the editor is reopened.
                const auto added = console().substring (consoleBefore.length());

                if (damaged.refusal == nullptr)
                {
                    EXPECT_EQ (names, juce::StringArray ("Lead"));
                    EXPECT_FALSE (added.contains ("not read")) << added;
                    continue;
                }

                EXPECT_TRUE (names.isEmpty());
                EXPECT_TRUE (added.contains ("Preset file " + scratch.folder.getChildFile ("Synth.snaps").getFullPathName()
                                             + " not read: it " + damaged.refusal)) << added;
            }

            // Storing into the file leaves a damaged one as it was, and the host goes on.
            processor->storePreset ("Pad", scratch.folder.getChildFile ("Synth.snaps").getFullPathName(), false);
            renderAndRefresh();

            // The comparison covers the whole text, so a refused file may not even be reformatted.
            // The good file keeps "Lead" and gains "Pad".
            if (damaged.refusal != nullptr)
                EXPECT_EQ (scratch.folder.getChildFile ("Synth.snaps").loadFileAsString(), damaged.text);
            else
                EXPECT_EQ (PresetFiles().names (scratch.folder.getChildFile ("Synth.snaps")), juce::StringArray ({ "Lead", "Pad" }));
        }
    }
}

TEST_F (PresetFileWidgets, ThePresetButtonRefusesADamagedFileOnLoadAndOnSave)
{
    for (const auto& damaged : damagedFiles())
    {
        SCOPED_TRACE (damaged.label);
        closeEditor();
        // Clears out what the previous pass left, so the only preset listed is the one written
        // next.
        scratch.folder.getChildFile ("user").deleteRecursively();
        writeBytes (user ("Lead.snaps"), damaged.text);
        load (presetButtonSection);
        openEditor();
        renderAndRefresh();

        choosePreset ("Lead");
        renderAndRefresh();

        if (damaged.refusal == nullptr)
        {
            EXPECT_FLOAT_EQ (cutoff(), 900.0f);
            continue;
        }

        // The refused load leaves the knob at its starting value.
        EXPECT_FLOAT_EQ (cutoff(), 500.0f);
        EXPECT_TRUE (console().contains ("Preset file " + user ("Lead.snaps").getFullPathName() + " not read: it " + damaged.refusal));

        // The knob is moved away from 500 so that the save would have something new to write. It
        // must still be refused, because writing into a file that cannot be read would destroy
        // what the user may yet recover.
        turn ("cutoff", 250.0);
        button().handleMenuResult (TambornPresetButton::saveId);
        renderAndRefresh();
        EXPECT_EQ (user ("Lead.snaps").loadFileAsString(), damaged.text);
        EXPECT_TRUE (console().contains ("Preset \"Lead\" not saved"));
    }
}

// A file saved by the plug-in also holds the "presets" channel, so loading it writes the button's
// own value as well. If that write led to a second load, the knob would jump back to 900 after the
// user had turned it.
TEST_F (PresetFileWidgets, ALoadedPresetIsAppliedOnceAndTheKnobsKeepTheirNewValues)
{
    scratch.folder.getChildFile ("user").createDirectory();
    load (presetButtonSection);
    openEditor();
    renderAndRefresh();

    // The plug-in's own files hold the button's entry.
    turn ("cutoff", 900.0);
    saveAs (user ("Bright.snaps"));
    ASSERT_TRUE (user ("Bright.snaps").loadFileAsString().contains ("\"presets\""));

    // The widget's node and the engine's channel have to name the same file, both after the load
    // and after the knob is turned.
    const auto expectAgreeing = [this] (const juce::File& file)
    {
        EXPECT_EQ (WidgetTree::getString (widget ("presets"), PropertyIds::value), file.getFullPathName());
        EXPECT_EQ (stringChannel ("presets"), file.getFullPathName());
    };

    // After Save As, then after choosing the preset, in a reopened editor too.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);

        if (round == 2)
        {
            closeEditor();
            openEditor();
        }

        if (round > 0)
        {
            // Moving the knob to 100 first makes sure that the 900 below comes from the preset. It
            // is read without a refresh, so the load has to be complete when the menu action
            // returns.
            turn ("cutoff", 100.0);
            renderAndRefresh();
            choosePreset ("Bright");
            EXPECT_FLOAT_EQ (cutoff(), 900.0f);
        }

        renderAndRefresh();
        expectAgreeing (user ("Bright.snaps"));

        // Gives 300, 400 and 500 for the three rounds, so each differs from the preset's 900 and
        // from the round before.
        const auto turned = 300.0f + 100.0f * static_cast<float> (round);
        turn ("cutoff", turned);
        renderAndRefresh (5);
        EXPECT_FLOAT_EQ (cutoff(), turned);
        EXPECT_FLOAT_EQ (WidgetTree::getNumber (widget ("cutoff"), PropertyIds::value), turned);
        expectAgreeing (user ("Bright.snaps"));

        // "Save" writes the knob's new value into the chosen preset; it is put back for the next round.
        if (round > 0)
        {
            // Round 0 skips this, because "Bright" has then been saved but not yet chosen from the
            // menu.
            button().handleMenuResult (TambornPresetButton::saveId);
            const auto saved = nlohmann::json::parse (user ("Bright.snaps").loadFileAsString().toStdString());
            EXPECT_FLOAT_EQ (saved["Bright"]["cutoff"].get<float>(), turned);
            turn ("cutoff", 900.0);
            button().handleMenuResult (TambornPresetButton::saveId);
        }
    }
}

TEST_F (PresetFileWidgets, ASnapshotTakenRightAfterAChangeHoldsTheNewValue)
{
    scratch.folder.getChildFile ("user").createDirectory();
    load (presetButtonSection);
    openEditor();
    renderAndRefresh();

    // No audio between the turn and the snapshot: the engine's refresh never ran.
    turn ("cutoff", 900.0);
    // The file's stem becomes the preset's name, so the value is found under "Turned".
    saveAs (user ("Turned.snaps"));
    EXPECT_FLOAT_EQ (nlohmann::json::parse (user ("Turned.snaps").loadFileAsString().toStdString())["Turned"]["cutoff"].get<float>(), 900.0f);

    // Host automation with the editor closed, then the host saves its state at once.
    closeEditor();
    // Host values run from 0 to 1, so 0.25 on the range 0 to 1000 is 250 in the saved state.
    processor->findHostParameter ("cutoff")->hostParameter->setValueNotifyingHost (0.25f);
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    const auto saved = nlohmann::json::parse (state.toString().toStdString());
    EXPECT_FLOAT_EQ (saved["daw state"]["cutoff"].get<float>(), 250.0f);
}

// 1e300 fits a double but not a float, whose largest value is about 3.4e38. Converted, it would
// become infinity, which the JSON library writes as null, and the next saved preset would be
// spoilt. The knob therefore keeps 500, and that is what "Next" has to hold.
TEST_F (PresetFileWidgets, ANumberBeyondSinglePrecisionIsRefusedAndNeverStoredAsNull)
{
    writeBytes (user ("Huge.snaps"), R"({"Huge": {"cutoff": 1e300, "presets": ""}})");
    load (presetButtonSection);
    openEditor();
    renderAndRefresh();

    choosePreset ("Huge");
    renderAndRefresh();
    EXPECT_FLOAT_EQ (cutoff(), 500.0f);
    EXPECT_FLOAT_EQ (WidgetTree::getNumber (widget ("cutoff"), PropertyIds::value), 500.0f);
    EXPECT_TRUE (console().contains ("Preset Huge: the value 1e+300 of channel cutoff is outside the range of a float, not applied"));

    saveAs (user ("Next.snaps"));
    const auto written = user ("Next.snaps").loadFileAsString();
    EXPECT_FALSE (written.contains ("null")) << written;
    EXPECT_FLOAT_EQ (nlohmann::json::parse (written.toStdString())["Next"]["cutoff"].get<float>(), 500.0f);
}

TEST_F (PresetFileWidgets, RemoveDeletesUserPresetsAndRefusesFactoryOnes)
{
    writeBytes (user ("Mine.snaps"), R"({"Mine": {"cutoff": 100.0}})");
    writeBytes (scratch.folder.getChildFile ("factory/Shipped.snaps"), R"({"Shipped": {"cutoff": 700.0}})");
    // presetBrowser(0) is inserted in front of the folder settings; the two folders themselves
    // stay as they were.
    load (juce::String (presetButtonSection).replace ("userFolder", "presetBrowser(0), userFolder"));
    openEditor();
    renderAndRefresh();

    juce::PopupMenu menu;
    button().buildPresetMenu (menu);
    // choosePreset looks in the user folder only, so the factory file's index is looked up here by
    // its full path.
    const auto shipped = button().presetPaths.indexOf (scratch.folder.getChildFile ("factory/Shipped.snaps").getFullPathName());
    ASSERT_GE (shipped, 0);
    button().handleMenuResult (TambornPresetButton::presetIdBase + shipped);
    EXPECT_FLOAT_EQ (cutoff(), 700.0f);

    // Choosing the preset has already reported an action. From 0, an unchanged channel shows that
    // the refused removal reports none.
    setChannel ("PRESET_STATE", 0.0);
    button().handleMenuResult (TambornPresetButton::removeId);
    renderAndRefresh();
    EXPECT_TRUE (scratch.folder.getChildFile ("factory/Shipped.snaps").existsAsFile());
    EXPECT_EQ (channel ("PRESET_STATE"), 0.0);
    EXPECT_TRUE (console().contains ("Preset \"Shipped\" not removed: " + scratch.folder.getChildFile ("factory/Shipped.snaps").getFullPathName()
                                     + " is a factory preset"));

    // This is the only user preset, so after its removal none is left there to load, and the state
    // still reads 6.
    choosePreset ("Mine");
    button().handleMenuResult (TambornPresetButton::removeId);
    EXPECT_FALSE (user ("Mine.snaps").exists());
    EXPECT_EQ (static_cast<int> (channel ("PRESET_STATE")), 6);
}
