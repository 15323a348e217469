#include "EditorFixture.h"

#include <FileListWidget.h>
#include <TambornPluginParameter.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    /** A combo box widget with five items; the editor listens unless the box handles itself. */
    class TestCombo : public juce::ComboBox,
                      public TambornWidgetBase,
                      public FileListWidget
    {
    public:
        TestCombo (juce::ValueTree node, TambornPluginEditor& editor)
            : TambornWidgetBase (&editor)
        {
            applyCommonProperties (*this, node);
            // IDs start at 1 because a JUCE combo box uses 0 for "nothing selected".
            for (int id = 1; id <= 5; ++id)
                addItem ("item " + juce::String (id), id);

            // The choice is made once, from the node as it is at construction. A later change to
            // the node does not add or remove the listener.
            if (TambornPluginEditor::editorListensToComboBox (node))
                addListener (&editor);
        }

        // Only the calls are counted, so a test can tell whether a refresh reached this box
        // without needing any files.
        void fillItems (juce::ValueTree) override { ++fills; }
        void showCurrentPreset (const juce::String& presetName) override { shownPreset = presetName; }

        int fills = 0;
        juce::String shownPreset;
    };

    TambornPluginEditor::WidgetCreator comboCreator()
    {
        return [] (juce::ValueTree node, TambornPluginEditor& editor) -> std::unique_ptr<juce::Component>
        {
            return std::make_unique<TestCombo> (node, editor);
        };
    }
}

class ListsAndCombos : public EditorFixture
{
protected:
    // The name must belong to a TestCombo in the open editor: the result is dereferenced without a
    // check, and a widget of another type makes the cast throw.
    TestCombo& combo (const juce::String& name) { return dynamic_cast<TestCombo&> (*editor().findComponentByName (name)); }

    // As members, the creators are in place before the test body loads its document and for as
    // long as it runs.
    ScopedWidgetCreator combos { "combobox", comboCreator() };
    ScopedWidgetCreator sliders { "rslider", TestWidget::creator() };
};

TEST_F (ListsAndCombos, AComboSelectionIsLimitedByItsRange)
{
    load ("form size(400, 300)\ncombobox bounds(10, 10, 100, 25), channel(\"choice\")");
    auto& editor = openEditor();
    // The record keeps the range of the box's seven default items.
    WidgetTree::setNumber (widget ("choice"), PropertyIds::comborange, 3.0f);

    // Index 4 is the fifth item and would give 5, but the range of 3 limits the channel to 3.
    // Index 1, tried afterwards, lies within the range and gives 2.
    combo ("choice").setSelectedItemIndex (4, juce::dontSendNotification);
    editor.comboBoxChanged (&combo ("choice"));
    EXPECT_EQ (channel ("choice"), 3.0);

    combo ("choice").setSelectedItemIndex (1, juce::dontSendNotification);
    editor.comboBoxChanged (&combo ("choice"));
    EXPECT_EQ (channel ("choice"), 2.0);
}

TEST_F (ListsAndCombos, TheZoomComboScalesTheEditor)
{
    load ("form size(400, 300)\ncombobox bounds(10, 10, 100, 25), mode(\"resize\"), items(\"50%\", \"75%\", \"100%\", \"125%\", \"150%\")");
    auto& editor = openEditor();
    auto* box = dynamic_cast<juce::ComboBox*> (editor.widgetComponents.getFirst());
    ASSERT_NE (box, nullptr);

    // Index 4 is "150%". The stored zoom index counts from 1 and so becomes 5, and the editor's
    // transform scales by 1.5.
    box->setSelectedItemIndex (4, juce::dontSendNotification);
    editor.comboBoxChanged (box);
    EXPECT_EQ (processor->zoomIndex, 5);
    EXPECT_FLOAT_EQ (editor.getTransform().mat00, 1.5f);
    // The line names no channel, so the node is looked up through the name the component was
    // given.
    EXPECT_EQ (WidgetTree::getNumber (editor.findWidgetNodeForComponent (box->getName()), PropertyIds::value), 5.0f);
}

TEST_F (ListsAndCombos, PresetAndStringCombosHandleThemselves)
{
    struct Case { juce::String properties; bool editorListens; };
    const Case cases[] {
        { "", true },
        { ", fileType(\"*.snaps\")", false },
        { ", channelType(\"string\")", false },
    };

    for (const auto& each : cases)
    {
        juce::ValueTree node ("box");
        // The decision needs only a node filled from a widget line, so neither an editor nor a
        // combo box is built here.
        WidgetTree::fillFromLine (node, "combobox bounds(0, 0, 10, 10), channel(\"box\")" + each.properties, 0);
        EXPECT_EQ (TambornPluginEditor::editorListensToComboBox (node), each.editorListens) << each.properties;
    }
}

TEST_F (ListsAndCombos, RefreshingListsRefillsFileListsAndShowsTheCurrentPreset)
{
    load ("form size(400, 300)\n"
          "combobox bounds(10, 10, 100, 25), channel(\"files\"), fileType(\"*.wav\")\n"
          "combobox bounds(10, 40, 100, 25), channel(\"plain\"), items(\"a\", \"b\")");
    auto& editor = openEditor();
    // The property marks this box as one that shows presets. The refresh then treats the two boxes
    // differently: "files" is refilled because of its fileType, and "plain" is only told the
    // preset name.
    combo ("plain").getProperties().set ("isPresetCombo", true);
    processor->currentPresetName = "Bright";

    editor.refreshListWidgets();
    EXPECT_EQ (combo ("files").fills, 1);
    EXPECT_EQ (combo ("plain").fills, 0);
    EXPECT_EQ (combo ("plain").shownPreset, "Bright");
    EXPECT_EQ (combo ("files").shownPreset, "");
}

TEST_F (ListsAndCombos, MoveBehindPlacesAWidgetBehindTheNamedOne)
{
    load ("form size(400, 300)\n"
          "rslider bounds(10, 10, 60, 60), channel(\"back\")\n"
          "rslider bounds(20, 20, 60, 60), channel(\"front\")");
    auto& editor = openEditor();
    auto& form = editor.form;
    auto* back = editor.findComponentByName ("back");
    auto* front = editor.findComponentByName ("front");
    // In JUCE a higher child index is drawn further in front, so "front" really starts on top and
    // the reversed order below is a change.
    ASSERT_LT (form.getIndexOfChildComponent (back), form.getIndexOfChildComponent (front));

    WidgetTree::setString (widget ("front"), PropertyIds::moveBehind, "back");
    EXPECT_LT (form.getIndexOfChildComponent (front), form.getIndexOfChildComponent (back));
}

TEST_F (ListsAndCombos, XYAutomationStartsRestartsAndStops)
{
    load ("form size(400, 300)\nxypad bounds(10, 10, 200, 200), channel(\"px\", \"py\"), rangeX(0, 1, 0.5), rangeY(0, 1, 0.5)");
    auto& editor = openEditor();
    // The automator needs a listener to report to; this one ignores the reports because the test
    // reads the automator directly.
    struct Pad : juce::ChangeListener { void changeListenerCallback (juce::ChangeBroadcaster*) override {} } pad;
    processor->registerXYPadAutomator (pad, widget ("px"));
    ASSERT_EQ (processor->xyAutomators.size(), 1);
    auto& automator = *processor->xyAutomators[0];

    // The line runs from (0.1, 0.1) to (0.3, 0.5). The automator's x takes the end value 0.3, and
    // the step of 0.01 is a twentieth of the distance 0.2.
    editor.setXYPadAutomation (automator.padName, true, { 0.1f, 0.1f, 0.3f, 0.5f });
    EXPECT_TRUE (automator.isTimerRunning());
    EXPECT_TRUE (automator.runningForEditor);
    EXPECT_FLOAT_EQ (automator.x, 0.3f);
    EXPECT_FLOAT_EQ (automator.xStep, 0.01f);

    // The timer is still running here, so this checks that a second start replaces the position
    // instead of being ignored.
    editor.setXYPadAutomation (automator.padName, true, { 0.5f, 0.5f, 0.6f, 0.6f });
    EXPECT_FLOAT_EQ (automator.x, 0.6f);

    // A stop is matched by pad name, so one meant for another pad must leave this timer running.
    editor.setXYPadAutomation ("other", false, {});
    EXPECT_TRUE (automator.isTimerRunning());
    editor.setXYPadAutomation (automator.padName, false, {});
    EXPECT_FALSE (automator.isTimerRunning());
}
