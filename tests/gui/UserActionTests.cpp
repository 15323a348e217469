/*
 * Calls the editor's slider, button, mouse and key handlers as a user's actions would, then checks
 * the Csound channels and the events the host receives. Two small widget classes, registered for
 * the form's widget types, give the editor real JUCE controls to listen to. A test loads a form,
 * opens the editor, attaches logs to the parameters it follows, and only then acts. Channels carry
 * values in the widget's own range, while the host log shows them normalised to 0 to 1.
 */
#include "EditorFixture.h"
#include "HostEvents.h"

#include <TambornPluginParameter.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    /** A slider widget: the editor listens to its inner slider, named like the widget. */
    class TestSlider : public juce::Component,
                       public TambornWidgetBase
    {
    public:
        // The common properties come first because the inner slider copies the component's name,
        // which they set. The tests hand that inner slider, not the widget, to the editor's
        // handlers. The editor is added as listener last, once style and range are in place.
        TestSlider (juce::ValueTree node, TambornPluginEditor& editor, juce::Slider::SliderStyle style)
            : TambornWidgetBase (&editor)
        {
            applyCommonProperties (*this, node);
            slider.setName (getName());
            slider.setSliderStyle (style);
            slider.setRange (WidgetTree::getNumber (node, PropertyIds::min), WidgetTree::getNumber (node, PropertyIds::max));
            slider.addListener (&editor);
            addAndMakeVisible (slider);
        }

        static TambornPluginEditor::WidgetCreator creator (juce::Slider::SliderStyle style)
        {
            // The style is captured by value because the returned function runs later, when a
            // form's widgets are built, long after the argument has gone.
            return [style] (juce::ValueTree node, TambornPluginEditor& editor) -> std::unique_ptr<juce::Component>
            {
                return std::make_unique<TestSlider> (node, editor, style);
            };
        }

        juce::Slider slider;
    };

    /** A button widget with the editor as its button listener. */
    class TestButton : public juce::TextButton,
                       public TambornWidgetBase
    {
    public:
        TestButton (juce::ValueTree node, TambornPluginEditor& editor)
            : TambornWidgetBase (&editor)
        {
            applyCommonProperties (*this, node);
            addListener (&editor);
        }

        static TambornPluginEditor::WidgetCreator creator()
        {
            return [] (juce::ValueTree node, TambornPluginEditor& editor) -> std::unique_ptr<juce::Component>
            {
                return std::make_unique<TestButton> (node, editor);
            };
        }
    };
}

class UserActions : public EditorFixture
{
protected:
    // Needs a loaded form, since the record is looked up by name in the processor. The log belongs
    // to the logs array, so the returned reference holds until TearDown.
    HostLog& watch (const juce::String& recordName)
    {
        auto* record = processor->findHostParameter (recordName);
        EXPECT_NE (record, nullptr) << recordName;
        return *logs.add (new HostLog (*record->hostParameter));
    }

    void TearDown() override
    {
        // The logs are built on the processor's parameters, so they go before the base fixture
        // tears down.
        logs.clear();
        EditorFixture::TearDown();
    }

    // As members, the creators are registered before a test body runs, so the types are known when
    // it loads a form. Sliders and ranges share one class and differ only in style; the two-value
    // style has a minimum and a maximum thumb.
    ScopedWidgetCreator sliders { "rslider", TestSlider::creator (juce::Slider::RotaryVerticalDrag) };
    ScopedWidgetCreator ranges { "hrange", TestSlider::creator (juce::Slider::TwoValueHorizontal) };
    ScopedWidgetCreator buttons { "button", TestButton::creator() };
    ScopedWidgetCreator options { "optionbutton", TestButton::creator() };
    juce::OwnedArray<HostLog> logs;
};

TEST_F (UserActions, ASliderDragIsOneGestureAroundItsValues)
{
    load ("form size(400, 300)\nrslider bounds(10, 10, 60, 60), channel(\"cutoff\"), range(0, 1000, 100)");
    auto& editor = openEditor();
    auto& log = watch ("cutoff");
    auto& slider = dynamic_cast<TestSlider&> (*editor.findComponentByName ("cutoff")).slider;

    editor.sliderDragStarted (&slider);
    // The synchronous notification reaches the editor before this call returns, which puts the
    // value between the start and the end of the gesture.
    slider.setValue (250.0, juce::sendNotificationSync);
    editor.sliderDragEnded (&slider);

    // 250 in the range 0 to 1000 is 0.250 for the host, while the channel gets the plain 250.
    EXPECT_EQ (log.events, juce::StringArray ({ "begin", "value 0.250", "end" }));
    EXPECT_FLOAT_EQ (static_cast<float> (channel ("cutoff")), 250.0f);
    EXPECT_FALSE (processor->findHostParameter ("cutoff")->gestureOpen);
}

TEST_F (UserActions, InLiveASliderGestureClosesOnlyWhenTheNextDragStarts)
{
    load ("form size(400, 300)\nrslider bounds(10, 10, 60, 60), channel(\"cutoff\"), range(0, 1000, 100)");
    auto& editor = openEditor();
    // Setting the flag by hand selects the editor's behaviour for Live without that host. It is a
    // member of the editor, so it has to be set after opening.
    editor.hostIsAbletonLive = true;
    auto& log = watch ("cutoff");
    auto& slider = dynamic_cast<TestSlider&> (*editor.findComponentByName ("cutoff")).slider;

    editor.sliderDragStarted (&slider);
    editor.sliderDragEnded (&slider);
    // The end of the drag sends nothing and leaves the gesture open. The next start first closes
    // the old gesture and then begins its own, so begin and end still alternate.
    EXPECT_EQ (log.events, juce::StringArray ({ "begin" }));
    EXPECT_TRUE (processor->findHostParameter ("cutoff")->gestureOpen);

    editor.sliderDragStarted (&slider);
    EXPECT_EQ (log.events, juce::StringArray ({ "begin", "end", "begin" }));
}

TEST_F (UserActions, ARangeSliderSetsBothOfItsRecords)
{
    load ("form size(400, 300)\nhrange bounds(10, 10, 200, 30), channel(\"low\", \"high\"), range(0, 100, 20:80)");
    auto& editor = openEditor();
    // Both records take their name from the first channel, with _min and _max added. The second
    // channel, "high", names only the Csound channel for the upper value.
    auto& low = watch ("low_min");
    auto& high = watch ("low_max");
    auto& slider = dynamic_cast<TestSlider&> (*editor.findComponentByName ("low")).slider;

    editor.sliderDragStarted (&slider);
    // Both thumbs move in one call. In the range 0 to 100, 10 becomes 0.100 and 90 becomes 0.900.
    slider.setMinAndMaxValues (10.0, 90.0, juce::sendNotificationSync);
    editor.sliderDragEnded (&slider);

    EXPECT_EQ (low.events, juce::StringArray ({ "begin", "value 0.100", "end" }));
    // Only the ends and the presence of 0.900 are checked here, which leaves room for further
    // value events on the upper record.
    EXPECT_EQ (high.events[0], "begin");
    EXPECT_EQ (high.events[high.events.size() - 1], "end");
    EXPECT_TRUE (high.events.contains ("value 0.900"));
    EXPECT_FLOAT_EQ (static_cast<float> (channel ("low")), 10.0f);
    EXPECT_FLOAT_EQ (static_cast<float> (channel ("high")), 90.0f);
}

TEST_F (UserActions, ALatchedButtonShowsItsStateTextAndSetsItsParameter)
{
    load ("form size(400, 300)\nbutton bounds(10, 10, 80, 30), channel(\"go\"), text(\"Off\", \"On\"), latched(1)");
    auto& editor = openEditor();
    auto& log = watch ("go");
    auto& button = dynamic_cast<TestButton&> (*editor.findComponentByName ("go"));

    // The state changes silently, so the direct buttonClicked call is what makes the editor read
    // it.
    button.setToggleState (true, juce::dontSendNotification);
    editor.buttonClicked (&button);
    EXPECT_EQ (button.getButtonText(), "On");
    EXPECT_EQ (channel ("go"), 1.0);

    button.setToggleState (false, juce::dontSendNotification);
    editor.buttonClicked (&button);
    EXPECT_EQ (button.getButtonText(), "Off");
    EXPECT_EQ (channel ("go"), 0.0);
    // Each click is a whole gesture of its own, so two clicks give two begin and end pairs.
    EXPECT_EQ (log.events, juce::StringArray ({ "begin", "value 1.000", "end", "begin", "value 0.000", "end" }));
}

TEST_F (UserActions, AnOptionButtonStepsThroughItsItemsAndWraps)
{
    // Each pair is the starting item and the item after one click, counted from 0. With three
    // items, 2 wraps to 0.
    const std::pair<int, double> cases[] { { 0, 1.0 }, { 1, 2.0 }, { 2, 0.0 } };

    for (const auto& [start, next] : cases)
    {
        load ("form size(400, 300)\noptionbutton bounds(10, 10, 80, 30), channel(\"wave\"), text(\"a\", \"b\", \"c\"), value("
              + juce::String (start) + ")");
        auto& editor = openEditor();
        editor.buttonClicked (dynamic_cast<juce::Button*> (editor.findComponentByName ("wave")));
        EXPECT_EQ (channel ("wave"), next) << start;
        closeEditor();
    }
}

TEST_F (UserActions, MousePositionsAreInFormCoordinatesUnderZoom)
{
    load ("form size(400, 300)\nrslider bounds(100, 50, 60, 60), channel(\"knob\"), range(0, 1, 0)");
    // Set before opening, so the editor comes up with this zoom. The positions expected below are
    // the same as they would be without it.
    processor->zoomIndex = 7;
    auto& editor = openEditor();
    auto& knob = *editor.findComponentByName ("knob");

    // The event is relative to the knob, whose corner is at (100, 50) on the form, so (10, 20)
    // becomes (110, 70). An event from the form itself needs no such offset.
    editor.mouseMove (mouseEvent (knob, { 10.0f, 20.0f }));
    EXPECT_EQ (channel ("MOUSE_X"), 110.0);
    EXPECT_EQ (channel ("MOUSE_Y"), 70.0);
    EXPECT_EQ (stringChannel ("CURRENT_WIDGET"), "knob");

    editor.mouseDrag (mouseEvent (editor.form, { 300.0f, 200.0f }));
    EXPECT_EQ (channel ("MOUSE_X"), 300.0);
    EXPECT_EQ (channel ("MOUSE_Y"), 200.0);

    juce::MouseWheelDetails wheel {};
    wheel.deltaX = 0.5f;
    wheel.deltaY = -1.0f;
    // The channels get half of each delta: 0.5 becomes 0.25 and -1 becomes -0.5.
    editor.mouseWheelMove (mouseEvent (editor.form, {}), wheel);
    EXPECT_EQ (channel ("MOUSEWHEEL_DELTA_X"), 0.25);
    EXPECT_EQ (channel ("MOUSEWHEEL_DELTA_Y"), -0.5);
}

TEST_F (UserActions, MouseButtonsAndKeysGoToTheirChannels)
{
    load ("form size(400, 300)");
    auto& editor = openEditor();
    const auto both = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier);

    // With both buttons down in one event the left one wins, and the right channel stays at 0.
    editor.mouseDown (mouseEvent (editor.form, {}, both));
    EXPECT_EQ (channel ("MOUSE_DOWN_LEFT"), 1.0);
    EXPECT_EQ (channel ("MOUSE_DOWN_RIGHT"), 0.0);
    editor.mouseUp (mouseEvent (editor.form, {}, both));
    EXPECT_EQ (channel ("MOUSE_DOWN_LEFT"), 0.0);

    // False means the key was not consumed, so JUCE can offer it to other components. 97 is the
    // character code of a lower-case a.
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('a'), &editor.form));
    EXPECT_EQ (channel ("KEY_PRESSED"), 97.0);
    EXPECT_FALSE (editor.keyStateChanged (true, &editor.form));
    EXPECT_EQ (channel ("KEY_DOWN"), 1.0);

    // Names are joined with a space, and no modifiers give an empty string. Outside macOS JUCE
    // uses one flag for command and ctrl, so ctrl alone yields both names.
    const std::pair<int, const char*> modifiers[] {
        { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier, "Shift Alt" },
        { juce::ModifierKeys::ctrlModifier, "Command Ctrl" },
        { 0, "" },
    };
    for (const auto& [flags, names] : modifiers)
    {
        editor.modifierKeysChanged (juce::ModifierKeys (flags));
        EXPECT_EQ (stringChannel ("KEY_MODIFIERS"), names);
    }
}

TEST_F (UserActions, AMomentaryButtonSetsOneWhilePressedAndZeroWhenReleased)
{
    load ("form size(400, 300)\nbutton bounds(10, 10, 80, 30), channel(\"hold\"), latched(0)");
    auto& editor = openEditor();
    auto& button = dynamic_cast<TestButton&> (*editor.findComponentByName ("hold"));

    // A momentary button follows its pressed state, not a click, so the test changes the state and
    // lets the button notify the editor.
    button.setState (juce::Button::buttonDown);
    EXPECT_EQ (channel ("hold"), 1.0);

    button.setState (juce::Button::buttonNormal);
    EXPECT_EQ (channel ("hold"), 0.0);
}
