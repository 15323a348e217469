/*
 * Drives a preset button in an open editor and checks what it lists, loads, stores and removes.
 * Preset files go below the scratch folder, a form text is loaded, the editor is opened, and the
 * tests then mostly call the button's own members in place of a user's clicks. The outcome is read
 * back from the files, from the PRESET_STATE channel, whose whole part tells the action, and from
 * the "presets" channel, which receives the path of a stored file. PRESET_STATE keeps its last
 * value, so several tests set it to 0 first to tell a new report from an old one.
 */
#include "EditorFixture.h"
#include "WidgetTestHelpers.h"

#include <Dialogs.h>
#include <ItemLists.h>
#include <Launcher.h>
#include <TambornPresetButton.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    /** A chooser that answers at once with the file it holds. */
    struct ChooserAnswer : Dialogs::Backend
    {
        std::unique_ptr<Dialogs::Session> showAlert (const Dialogs::Alert&, Dialogs::AlertCallback) override { return {}; }

        std::unique_ptr<Dialogs::Session> choose (const Dialogs::Chooser& chooser, Dialogs::ChooserCallback callback) override
        {
            // The request is kept so that a test can check its title and start folder afterwards.
            asked = chooser;
            // The callback runs before choose returns, so the save is finished without a message
            // loop.
            callback (answer);
            return std::make_unique<Dialogs::Session>();
        }

        juce::File answer;
        Dialogs::Chooser asked;
    };
}

class PresetButtonWidgets : public EditorFixture
{
protected:
    // The extra text is appended directly to the button's line, so it must start with a comma, as
    // in ", presetNameAsText(1)".
    void loadWithUserFolder (const juce::String& extra = {})
    {
        load ("form size(600, 400)\npresetbutton bounds(10, 10, 80, 25), channel(\"presets\"), userFolder(\"user\", \"*.snaps\")"
              + extra + "\nrslider bounds(10, 50, 60, 60), channel(\"cutoff\"), range(0, 1000, 500)");
        // A store does not create a missing folder, so tests that write no file of their own need
        // it made here.
        scratch.folder.getChildFile ("user").createDirectory();
        openEditor();
    }

    TambornPresetButton& button() { return findWidget<TambornPresetButton> (editor(), "presets"); }
    juce::File user (const juce::String& name) const { return scratch.folder.getChildFile ("user").getChildFile (name); }
    // Drops the fraction. Tests that expect no report at all compare the raw channel with 0.0
    // instead.
    int stateAction() { return static_cast<int> (std::floor (channel ("PRESET_STATE"))); }

    void typeName (const juce::String& name)
    {
        button().showPresetNameWindow();
        auto& window = *button().nameWindow;
        window.entry.setText (name, false);
        // triggerClick only posts the click; the store happens while the message loop below runs.
        window.okButton.triggerClick();
        runMessageLoopFor (20);
    }
};

// Names sort without regard to case, so "A" comes before "b". The text file is left out, and so is
// the folder "Empty", which holds no matching file. An id less 10000 is the index into
// presetPaths: "x" has 10002 and is entry 2.
TEST_F (PresetButtonWidgets, TheMenuListsTheUserFolderWithIdsOfTheirOwnAndSubFolders)
{
    scratch.write ("user/b.snaps", "{}");
    scratch.write ("user/A.snaps", "{}");
    scratch.write ("user/Pads/x.snaps", "{}");
    scratch.write ("user/notes.txt", "");
    scratch.write ("user/Empty/y.txt", "");
    loadWithUserFolder();

    juce::PopupMenu menu;
    button().buildPresetMenu (menu);
    EXPECT_EQ (describeMenu (menu), juce::StringArray ({ "Save 1", "Save As 2", "Preset Folder 3", "A 10000", "b 10001", "[Pads]", "x 10002" }));
    EXPECT_EQ (button().presetPaths[2], user ("Pads/x.snaps").getFullPathName());
}

TEST_F (PresetButtonWidgets, TheHighlightedItemOfAMenuInDefaultColoursIsReadable)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display for the menu";

    scratch.write ("user/Warm.snaps", "{}");
    loadWithUserFolder();

    // The second round repeats the check with a reopened editor, whose button has to set up its
    // menu colours anew.
    for (int round = 0; round < 2; ++round)
    {
        // The click gives the menu's look the node's colours before the menu shows.
        button().triggerClick();
        runMessageLoopFor (50);
        juce::PopupMenu::dismissAllActiveMenus();
        runMessageLoopFor (50);

        auto& look = button().menuLook;
        const auto highlight = look.findColour (juce::PopupMenu::highlightedBackgroundColourId);
        juce::Image item (juce::Image::RGB, 160, 24, true);
        {
            // The Graphics object lives in its own block so that drawing has ended before the
            // pixels are read.
            juce::Graphics g (item);
            look.drawPopupMenuItem (g, item.getBounds(), false, true, true, false, false, "Warm", {}, nullptr, nullptr);
        }

        // Counts the pixels whose brightness is more than 0.4 away from the highlight. Text in
        // nearly the same colour as its background would leave the count near 0.
        auto standsOut = 0;
        for (int y = 0; y < item.getHeight(); ++y)
            for (int x = 0; x < item.getWidth(); ++x)
                standsOut += std::abs (item.getPixelAt (x, y).getPerceivedBrightness() - highlight.getPerceivedBrightness()) > 0.4f ? 1 : 0;

        EXPECT_EQ (item.getPixelAt (2, 2), highlight) << round;
        EXPECT_GT (standsOut, 20) << round;

        closeEditor();
        renderBlocks (1);
        openEditor();
    }
}

// A folder really named "undefined" holds a preset, so a button that took a missing setting for a
// folder name would list "a" here.
TEST_F (PresetButtonWidgets, WithoutAUserFolderNoPresetsAreListed)
{
    scratch.write ("undefined/a.snaps", "{}");
    load ("form size(600, 400)\npresetbutton bounds(10, 10, 80, 25), channel(\"presets\"), presetBrowser(0)");
    openEditor();

    EXPECT_FALSE (button().userFolder.isDefined());
    juce::PopupMenu menu;
    button().buildPresetMenu (menu);
    EXPECT_EQ (describeMenu (menu), juce::StringArray ({ "Save 3000", "Remove 3001" }));
}

// The stem ends at the last dot: "Lead 1.0" becomes "Lead 1", both as the file name and as the
// preset's name inside the file.
TEST_F (PresetButtonWidgets, ANewNameIsStoredInTheUserFolderUnderItsStemEveryTimeItIsConfirmed)
{
    loadWithUserFolder();
    setChannel ("PRESET_STATE", 0.0);

    typeName ("Lead 1.0");
    const auto stored = user ("Lead 1.snaps");
    ASSERT_TRUE (stored.existsAsFile());
    EXPECT_EQ (PresetFiles().names (stored), juce::StringArray ("Lead 1"));
    EXPECT_EQ (stateAction(), 5);
    EXPECT_EQ (stringChannel ("presets"), stored.getFullPathName());
    EXPECT_FALSE (button().nameWindow->isVisible());

    // With the file gone, the same name is confirmed again. The store must follow from the
    // confirmation, not from a change of the text.
    stored.deleteFile();
    setChannel ("PRESET_STATE", 0.0);
    typeName ("Lead 1.0");
    EXPECT_TRUE (stored.existsAsFile());
    EXPECT_EQ (stateAction(), 5);
}

TEST_F (PresetButtonWidgets, ANameThatIsAPathIsRefusedAndWritesNothing)
{
    loadWithUserFolder();

    // The names climb out of the folder, are absolute, point into a sub folder, name the parent,
    // or are empty.
    for (const auto* name : { "../x", "/tmp/x", "sub/x", "..", "" })
    {
        setChannel ("PRESET_STATE", 0.0);
        editor().writeStringChannel ("presets", "");
        button().saveNewPreset (name);
        EXPECT_EQ (channel ("PRESET_STATE"), 0.0) << name;
        EXPECT_EQ (stringChannel ("presets"), "") << name;
    }

    EXPECT_FALSE (scratch.folder.getChildFile ("x.snaps").exists());
    EXPECT_FALSE (juce::File ("/tmp/x.snaps").exists());
    // Directories count too, so a "sub" folder made on the way to a refusal would show up.
    EXPECT_EQ (scratch.folder.getChildFile ("user").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (PresetButtonWidgets, AStoreIntoAMissingFolderReportsNoSuccess)
{
    load ("form size(600, 400)\npresetbutton bounds(10, 10, 80, 25), channel(\"presets\"), userFolder(\"missing\")");
    openEditor();
    setChannel ("PRESET_STATE", 0.0);

    button().saveNewPreset ("Pad");
    EXPECT_EQ (channel ("PRESET_STATE"), 0.0);
    EXPECT_EQ (stringChannel ("presets"), "");
    EXPECT_FALSE (scratch.folder.getChildFile ("missing").exists());
}

TEST_F (PresetButtonWidgets, ChoosingAListedPresetLoadsItAndRemoveLoadsTheLastOneLeft)
{
    scratch.write ("user/Bright.snaps", R"({"Bright": {"cutoff": 900.0}})");
    scratch.write ("user/Dark.snaps", R"({"Dark": {"cutoff": 200.0}})");
    loadWithUserFolder (", presetNameAsText(1)");

    juce::PopupMenu menu;
    button().buildPresetMenu (menu);
    // The first listed preset has the base id itself, here "Bright". The menu is built beforehand
    // so that the id has a path behind it.
    button().handleMenuResult (TambornPresetButton::presetIdBase);
    EXPECT_EQ (stateAction(), 4);
    EXPECT_EQ (WidgetTree::getNumber (widget ("cutoff"), PropertyIds::value), 900.0f);
    EXPECT_EQ (button().getButtonText(), "Bright");
    EXPECT_EQ (WidgetTree::getString (widget ("presets"), PropertyIds::value), user ("Bright.snaps").getFullPathName());

    // Removing "Bright" loads "Dark", yet the state reads 6 for the removal and not 4 for the
    // load.
    button().handleMenuResult (TambornPresetButton::removeId);
    EXPECT_EQ (stateAction(), 6);
    EXPECT_FALSE (user ("Bright.snaps").exists());
    EXPECT_EQ (button().currentPresetFile, user ("Dark.snaps"));
    EXPECT_EQ (WidgetTree::getNumber (widget ("cutoff"), PropertyIds::value), 200.0f);
}

TEST_F (PresetButtonWidgets, ThePresetFolderOpensWithoutAShellAndSaveAsUsesTheChooser)
{
    loadWithUserFolder();

    juce::StringArray launched;
    // The handler records the arguments in place of a launch. The folder path has to arrive whole,
    // as one argument of its own.
    Launcher::setHandler ([&launched] (const juce::StringArray& arguments) { launched = arguments; return true; });
    button().handleMenuResult (TambornPresetButton::presetFolderId);
    Launcher::setHandler ({});
    EXPECT_EQ (launched, juce::StringArray (juce::String ("xdg-open"), scratch.folder.getChildFile ("user").getFullPathName()));
    EXPECT_EQ (stateAction(), 3);

    ChooserAnswer chooser;
    chooser.answer = user ("Chosen.snaps");
    Dialogs::setBackend (&chooser);
    // No preset has been chosen yet, and in that case the save id opens the chooser too. The file
    // saved this way does not become currentPresetFile.
    button().handleMenuResult (TambornPresetButton::saveId);
    Dialogs::setBackend (nullptr);

    EXPECT_EQ (chooser.asked.title, "Save as");
    EXPECT_EQ (chooser.asked.start, scratch.folder.getChildFile ("user"));
    EXPECT_EQ (PresetFiles().names (chooser.answer), juce::StringArray ("Chosen"));
    EXPECT_EQ (stateAction(), 2);
    EXPECT_EQ (stringChannel ("presets"), chooser.answer.getFullPathName());
    EXPECT_EQ (button().currentPresetFile, juce::File());
}
