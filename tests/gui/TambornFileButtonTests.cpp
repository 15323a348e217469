/*
 * Clicks file buttons in their different modes and checks the dialogs they ask for and what the
 * answers change: the channel, the node, the preset file and the host. HeldDialogs takes the place
 * of the real dialogs, recording each request with its callback, and the test plays the user by
 * calling that callback. Nothing is stored or sent by a dialog until then. The last test needs no
 * widget and checks how a preset file's location is chosen.
 */
#include "EditorFixture.h"

#include <Dialogs.h>
#include <TambornFileButton.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    /** Holds every alert and chooser until the test answers it. */
    struct HeldDialogs : Dialogs::Backend
    {
        // The backend is shared by the whole program, so it is installed for the lifetime of this
        // object and reset afterwards. The object must therefore outlive every use of a dialog in
        // the test.
        HeldDialogs()  { Dialogs::setBackend (this); }
        ~HeldDialogs() override { Dialogs::setBackend (nullptr); }

        // Returns at once with an empty session, and the button carries on as if the alert were
        // still open. The callback stays in the list after it is answered.
        std::unique_ptr<Dialogs::Session> showAlert (const Dialogs::Alert& alert, Dialogs::AlertCallback callback) override
        {
            alerts.add (alert);
            alertCallbacks.push_back (std::move (callback));
            return std::make_unique<Dialogs::Session>();
        }

        std::unique_ptr<Dialogs::Session> choose (const Dialogs::Chooser& chooser, Dialogs::ChooserCallback callback) override
        {
            choosers.add (chooser);
            chooserCallbacks.push_back (std::move (callback));
            return std::make_unique<Dialogs::Session>();
        }

        // Answers the latest alert; an earlier one can no longer be reached this way. A result of
        // 1 confirms and 0 cancels. An alert without a callback is skipped.
        void answerAlert (int result, const juce::String& fieldText)
        {
            ASSERT_FALSE (alertCallbacks.empty());
            if (auto& callback = alertCallbacks.back())
                callback (result, fieldText);
        }

        juce::Array<Dialogs::Alert> alerts;
        juce::Array<Dialogs::Chooser> choosers;
        std::vector<Dialogs::AlertCallback> alertCallbacks;
        std::vector<Dialogs::ChooserCallback> chooserCallbacks;
    };

    // Counts only general changes of the processor, such as a new preset name. Parameter changes
    // are ignored, so they cannot disturb the count.
    struct HostDisplayLog : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++changes; }
        int changes = 0;
    };
}

class FileButtonWidget : public EditorFixture
{
protected:
    TambornFileButton& open (const juce::String& lines)
    {
        load ("form size(400, 300)\n" + lines);
        auto* found = dynamic_cast<TambornFileButton*> (openEditor().findComponentByName ("pick"));
        EXPECT_NE (found, nullptr);
        // Added after the editor has opened, so changes made during loading are not counted.
        processor->addListener (&hostLog);
        return *found;
    }

    void TearDown() override
    {
        // The listener belongs to this class and is destroyed before the base fixture, so the
        // processor must let go of it first. The processor is null if a test never loaded a
        // document.
        if (processor != nullptr)
            processor->removeListener (&hostLog);
        EditorFixture::TearDown();
    }

    static void click (TambornFileButton& button)
    {
        // JUCE posts a triggered click as a message, so the button's handler runs only in the loop
        // that follows.
        button.triggerClick();
        runMessageLoopFor (20);
    }

    // The preset file has the document's name with another extension. A missing file reads as
    // empty text.
    juce::String presetText() const { return document.withFileExtension (".snaps").loadFileAsString(); }

    // As a member it is in place before the test body opens an editor.
    HeldDialogs dialogs;
    HostDisplayLog hostLog;
};

TEST_F (FileButtonWidget, ANamedPresetLeftAsOfferedIsStoredUnderThatText)
{
    auto& button = open ("filebutton bounds(10, 10, 80, 30), channel(\"pick\"), mode(\"named preset\"), populate(\"*.snaps\")\n"
                         "rslider bounds(100, 10, 60, 60), channel(\"level\"), range(0, 1, 0.4)");
    // The file type is written to the node after opening and before the click, which is when the
    // button needs it.
    WidgetTree::setString (button.widgetData, PropertyIds::fileType, "*.snaps");
    click (button);

    ASSERT_EQ (dialogs.alerts.size(), 1);
    EXPECT_EQ (dialogs.alerts[0].message, "(will overwrite previous preset of same name)");
    EXPECT_EQ (dialogs.alerts[0].fieldText, "enter preset name");
    // Offering the dialog must not count as a change; the host hears of one only when the preset
    // is stored.
    EXPECT_EQ (hostLog.changes, 0);

    // The prompt text is handed back unchanged, and it is treated as an ordinary name, not as a
    // missing one.
    dialogs.answerAlert (1, dialogs.alerts[0].fieldText);
    runMessageLoopFor (20);

    EXPECT_TRUE (presetText().contains ("enter preset name")) << presetText();
    EXPECT_EQ (processor->currentPresetName, "enter preset name");
    EXPECT_EQ (stringChannel ("pick"), "enter preset name");
    EXPECT_EQ (hostLog.changes, 1);
}

TEST_F (FileButtonWidget, CancelStoresNothingAndTellsTheHostNothing)
{
    auto& button = open ("filebutton bounds(10, 10, 80, 30), channel(\"pick\"), mode(\"named preset\")");
    WidgetTree::setString (button.widgetData, PropertyIds::fileType, "*.snaps");
    click (button);
    // The result decides, not the text: with 0 the typed name is ignored and no file is created.
    dialogs.answerAlert (0, "typed but cancelled");
    runMessageLoopFor (20);

    EXPECT_FALSE (document.withFileExtension (".snaps").exists());
    EXPECT_EQ (hostLog.changes, 0);
}

TEST_F (FileButtonWidget, AProtectedNameIsRefused)
{
    auto& button = open ("filebutton bounds(10, 10, 80, 30), channel(\"pick\"), mode(\"named preset\")\n"
                         "combobox bounds(100, 10, 80, 30), channel(\"presets\"), text(\"Factory\", \"Mine\")");
    WidgetTree::setString (button.widgetData, PropertyIds::fileType, "*.snaps");
    // The button looks up protected names in the combobox of the same file type. With one
    // protected item, only the first entry, "Factory", is covered.
    auto presets = widget ("presets");
    WidgetTree::setString (presets, PropertyIds::fileType, "*.snaps");
    WidgetTree::setNumber (presets, PropertyIds::protectedItems, 1.0f);

    EXPECT_FALSE (button.isPresetRemovable ("Factory"));
    EXPECT_TRUE (button.isPresetRemovable ("Mine"));

    click (button);
    dialogs.answerAlert (1, "Factory");
    runMessageLoopFor (50);

    // The first alert asked for the name, and the second is the refusal that follows the answer.
    ASSERT_EQ (dialogs.alerts.size(), 2);
    EXPECT_EQ (dialogs.alerts[1].message, "You can not remove this preset");
    EXPECT_FALSE (document.withFileExtension (".snaps").exists());
    EXPECT_TRUE (processor->consoleTail.getText().contains ("Preset \"Factory\" not stored: it is a protected factory preset"));

    // A list shorter than it protects makes every preset unremovable.
    WidgetTree::setNumber (presets, PropertyIds::protectedItems, 5.0f);
    EXPECT_FALSE (button.isPresetRemovable ("anything"));
}

TEST_F (FileButtonWidget, RemovingAsksFirstOrSaysThePresetCannotBeRemoved)
{
    auto& button = open ("filebutton bounds(10, 10, 80, 30), channel(\"pick\"), mode(\"remove preset\")\n"
                         "combobox bounds(100, 10, 80, 30), channel(\"presets\"), text(\"Factory\", \"Mine\")");
    auto presets = widget ("presets");
    WidgetTree::setString (presets, PropertyIds::fileType, "*.snaps");
    // More protected items than the two in the list, so the click leads straight to the refusal
    // without a question.
    WidgetTree::setNumber (presets, PropertyIds::protectedItems, 3.0f);

    click (button);
    ASSERT_EQ (dialogs.alerts.size(), 1);
    EXPECT_EQ (dialogs.alerts[0].message, "This preset cannot be removed");
    EXPECT_TRUE (processor->consoleTail.getText().contains ("not removed: it is a protected factory preset"));

    WidgetTree::setNumber (presets, PropertyIds::protectedItems, 1.0f);
    // Removal applies to the current preset, so one outside the single protected entry is chosen
    // here. The question is left unanswered, and the test ends with nothing removed.
    processor->currentPresetName = "Mine";
    click (button);
    ASSERT_EQ (dialogs.alerts.size(), 2);
    EXPECT_EQ (dialogs.alerts[1].message, "Are you sure you wish to remove this preset?");
    EXPECT_EQ (dialogs.alerts[1].buttons.size(), 2);
}

TEST_F (FileButtonWidget, ChoosersSendThePathAndRememberTheFolder)
{
    // The file must exist before the document is opened, because its path is sent when the button
    // is built.
    const auto sample = scratch.write ("sounds/kick.wav", "RIFF");
    auto& button = open ("filebutton bounds(10, 10, 80, 30), channel(\"pick\"), mode(\"file\"), file(\"sounds/kick.wav\")");
    WidgetTree::setString (button.widgetData, PropertyIds::fileType, "*.wav *.aif");

    // At construction the channel received the file beside the document, with "/" separators.
    EXPECT_EQ (stringChannel ("pick"), sample.getFullPathName());

    click (button);
    ASSERT_EQ (dialogs.choosers.size(), 1);
    EXPECT_EQ (dialogs.choosers[0].title, "Choose File");
    // With no folder remembered yet, the chooser starts beside the document and not in the
    // "sounds" folder of the current file.
    EXPECT_EQ (dialogs.choosers[0].start, scratch.folder);

    // An empty file means the chooser was dismissed. In this mode the earlier choice stays.
    dialogs.chooserCallbacks.back() ({});
    EXPECT_EQ (WidgetTree::getString (button.widgetData, PropertyIds::file), "sounds/kick.wav");

    const auto other = scratch.write ("other/snare.wav", "RIFF");
    // The same held callback is called a second time, now with a file. The path must reach the
    // channel, the node and the editor's remembered folder, where the next chooser starts.
    dialogs.chooserCallbacks.back() (other);
    EXPECT_EQ (stringChannel ("pick"), other.getFullPathName());
    EXPECT_EQ (WidgetTree::getString (button.widgetData, PropertyIds::file), other.getFullPathName());
    EXPECT_EQ (editor().lastOpenedFolder(), other.getParentDirectory().getFullPathName());

    click (button);
    EXPECT_EQ (dialogs.choosers[1].start, other.getParentDirectory());
}

TEST_F (FileButtonWidget, ADismissedFolderChooserClearsTheChannel)
{
    auto& button = open ("filebutton bounds(10, 10, 80, 30), channel(\"pick\"), mode(\"directory\"), file(\"some\\where\")");
    // The backslash in the document becomes a forward slash on its way to the channel.
    EXPECT_EQ (stringChannel ("pick"), "some/where");

    click (button);
    ASSERT_EQ (dialogs.choosers.size(), 1);
    EXPECT_EQ (dialogs.choosers[0].title, "Open Directory");
    // Unlike the file mode, dismissing a folder chooser empties both the channel and the node.
    dialogs.chooserCallbacks.back() ({});
    EXPECT_EQ (stringChannel ("pick"), "");
    EXPECT_EQ (WidgetTree::getString (button.widgetData, PropertyIds::file), "");
}

TEST (FileButtonPresetFile, BesideTheDocumentOrInTheApplicationDataFolder)
{
    ScratchFolder scratch;
    const auto document = scratch.write ("synth.csd", "");
    // The name becomes a folder in the user's real application data, so a random part keeps it
    // from meeting one that is already there.
    const auto uniqueName = "presettest" + juce::String (juce::Random::getSystemRandom().nextInt64());
    const auto otherDocument = scratch.write (uniqueName + ".csd", "");

    // For a pattern the document's own name takes the place of the star, so "synth.csd" gives
    // "synth.snaps". A path is resolved against the document's folder, even though no such file
    // exists yet.
    EXPECT_EQ (TambornFileButton::presetFileFor ("*.snaps", document), scratch.folder.getChildFile ("synth.snaps"));
    EXPECT_EQ (TambornFileButton::presetFileFor ("banks/my.snaps", document), scratch.folder.getChildFile ("banks/my.snaps"));

    const auto fallback = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("TambornAudio").getChildFile (uniqueName).getChildFile ("my.snaps");
    // Creating the file also creates its parent folders. Because it exists, it is chosen over the
    // place beside the document, and only the name "my.snaps" is kept from the path, without
    // "banks".
    ASSERT_TRUE (fallback.create());
    EXPECT_EQ (TambornFileButton::presetFileFor ("banks/my.snaps", otherDocument), fallback);
    // Removes the folder named after the test document. The check above is not a fatal one, so
    // this runs even when it fails.
    fallback.getParentDirectory().deleteRecursively();
}
