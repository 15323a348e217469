/*
 * Drives button widgets the way a user and a running orchestra would, and checks how they look. A
 * test loads a document, opens the editor on it and finds a button, then clicks it or writes to
 * its node and reads back text, toggle state, colours or look. Clicks travel outwards to the
 * parameter and the channel, while node changes travel inwards to the button. Tests that load a
 * document per case close the editor before the next load, so that each case gets a newly built
 * button.
 */
#include "EditorFixture.h"
#include "WidgetTestHelpers.h"
#include "../SamePixels.h"

#include <FlatButtonLookAndFeel.h>
#include <TambornButton.h>
#include <TambornCheckbox.h>
#include <TambornOptionButton.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    // The point (5, 5) lies well within the 80 by 30 bounds of the buttons clicked here.
    juce::MouseEvent mouseAt (juce::Component& component) { return mouseEventAt (component, { 5.0f, 5.0f }); }

    /** A press and release with the pointer on the button, as the framework handles them. */
    void press (juce::Component& button)   { button.mouseDown (mouseAt (button)); }
    void release (juce::Component& button) { button.mouseUp (mouseAt (button)); }

    // The mouse handlers run inside this call, so a test can check the toggle state and the
    // channel on the next line without running the message loop.
    void click (juce::Component& button)
    {
        press (button);
        release (button);
    }
}

class ButtonWidgets : public EditorFixture
{
protected:
    // The documents here give their widgets no name, so the text of channel() is what finds them.
    template <typename Widget>
    Widget& find (const juce::String& name) { return findWidget<Widget> (editor(), name); }
};

TEST_F (ButtonWidgets, AClickOnALatchedButtonSetsItsParameterAndShowsItemOne)
{
    // The first text belongs to the off state and the second to the on state. With latched(1) a
    // click flips the state and the button keeps it, so two clicks lead from 0 to 1 and back to 0.
    load ("form size(400, 300)\nbutton bounds(10, 10, 80, 30), channel(\"go\"), text(\"Off\", \"On\"), latched(1)");
    openEditor();
    auto& button = find<TambornButton> ("go");
    EXPECT_EQ (button.getButtonText(), "Off");

    click (button);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getButtonText(), "On");
    // The host's value is normalised to 0 to 1, so the on state is exactly 1 here as well as in
    // the channel.
    EXPECT_EQ (processor->findHostParameter ("go")->hostParameter->getValue(), 1.0f);
    EXPECT_EQ (channel ("go"), 1.0);

    click (button);
    EXPECT_EQ (button.getButtonText(), "Off");
    EXPECT_EQ (channel ("go"), 0.0);
}

TEST_F (ButtonWidgets, TheNodesValueTurnsTheButtonOnAboveNineTenths)
{
    // Opening and later changes follow different rules. An initial 0.95 leaves the button off
    // although it is above 0.9, while 1.0 turns it on. After opening, 0.91 is enough to turn it
    // on, and 0.9 itself turns it off because the bound is exclusive.
    const struct { float initial; bool onAtStart; float changed; bool onAfter; } cases[] {
        { 0.95f, false, 0.91f, true },
        { 1.0f, true, 0.9f, false },
        { 0.0f, false, 1.0f, true },
    };

    for (const auto& testCase : cases)
    {
        load ("form size(400, 300)\nbutton bounds(10, 10, 80, 30), channel(\"go\"), text(\"Off\", \"On\"), value("
              + juce::String (testCase.initial) + ")");
        openEditor();
        auto& button = find<TambornButton> ("go");
        EXPECT_EQ (button.getToggleState(), testCase.onAtStart) << testCase.initial;

        // The button must follow the node within this call, since no message loop runs before the
        // checks.
        WidgetTree::setNumber (widget ("go"), PropertyIds::value, testCase.changed);
        EXPECT_EQ (button.getToggleState(), testCase.onAfter) << testCase.changed;
        EXPECT_EQ (button.getButtonText(), testCase.onAfter ? "On" : "Off");
        closeEditor();
    }
}

TEST_F (ButtonWidgets, ASingleTextShowsInBothStatesAndLatchedTwoSendsNothing)
{
    // With latched(2) the click still flips the button on screen, but the channel stays at 0. The
    // single text has to serve for the on state too, rather than leaving it blank.
    load ("form size(400, 300)\nbutton bounds(10, 10, 80, 30), channel(\"go\"), text(\"Play\"), latched(2)");
    openEditor();
    auto& button = find<TambornButton> ("go");

    click (button);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getButtonText(), "Play");
    EXPECT_EQ (channel ("go"), 0.0);
}

TEST_F (ButtonWidgets, AMomentaryButtonIsOnWhilePressed)
{
    // Press and release are sent separately here because the value is tied to each of them: 1 must
    // arrive on the press, before any release, and 0 on the release.
    load ("form size(400, 300)\nbutton bounds(10, 10, 80, 30), channel(\"hold\"), latched(0)");
    openEditor();
    auto& button = find<TambornButton> ("hold");

    press (button);
    EXPECT_EQ (channel ("hold"), 1.0);
    release (button);
    EXPECT_EQ (channel ("hold"), 0.0);
}

TEST_F (ButtonWidgets, RadioGroupsAreNumberedFromOneHundredInOrderOfFirstUse)
{
    // Both "modes" buttons share the first number, 100, and "other" is the second name met, so it
    // gets 101. The last button names no group and keeps 0, which the framework reads as belonging
    // to none.
    load ("form size(400, 300)\n"
          "button bounds(10, 10, 80, 30), channel(\"a\"), radioGroup(\"modes\")\n"
          "button bounds(10, 50, 80, 30), channel(\"b\"), radioGroup(\"modes\")\n"
          "button bounds(10, 90, 80, 30), channel(\"c\"), radioGroup(\"other\")\n"
          "button bounds(10, 130, 80, 30), channel(\"d\")");
    openEditor();

    EXPECT_EQ (find<TambornButton> ("a").getRadioGroupId(), 100);
    EXPECT_EQ (find<TambornButton> ("b").getRadioGroupId(), 100);
    EXPECT_EQ (find<TambornButton> ("c").getRadioGroupId(), 101);
    EXPECT_EQ (find<TambornButton> ("d").getRadioGroupId(), 0);
}

TEST_F (ButtonWidgets, TheLookFollowsStyleImagesAndTheFormsStyle)
{
    ScratchFolder images;
    const auto picture = images.write ("on.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");

    // The flag flat says whether the flat look is in use, and own whether the button has a look
    // that differs from its parent's. A picture for the on state outranks style("flat"), so the
    // third case is not flat yet still has its own look. In the last case the form's legacy style
    // outranks the button's, which then simply inherits.
    const struct { const char* form; juce::String button; bool flat; bool own; } cases[] {
        { "", "style(\"flat\")", true, true },
        { "", "style(\"classic\")", false, true },
        { "", "style(\"flat\"), imgFile(\"on\", \"" + picture.getFullPathName() + "\")", false, true },
        { ", style(\"legacy\")", "style(\"flat\")", false, false },
    };

    for (const auto& testCase : cases)
    {
        // The same style text goes to a button and an option button, so both kinds are held to one
        // rule.
        load (juce::String ("form size(400, 300)") + testCase.form + "\nbutton bounds(10, 10, 80, 30), channel(\"go\"), "
              + testCase.button + "\noptionbutton bounds(10, 50, 80, 30), channel(\"opt\"), text(\"a\", \"b\"), "
              + testCase.button);
        openEditor();
        auto& button = find<TambornButton> ("go");
        auto& option = find<TambornOptionButton> ("opt");
        const auto* look = &button.getLookAndFeel();

        EXPECT_EQ (dynamic_cast<const FlatButtonLookAndFeel*> (look) != nullptr, testCase.flat) << testCase.button;
        // A component without a look of its own returns its parent's, so comparing addresses tells
        // an inherited look from one that was set.
        EXPECT_EQ (look != &button.getParentComponent()->getLookAndFeel(), testCase.own) << testCase.form;
        EXPECT_EQ (dynamic_cast<const FlatButtonLookAndFeel*> (&option.getLookAndFeel()) != nullptr, testCase.flat);
        closeEditor();
    }
}

TEST_F (ButtonWidgets, ButtonsAndCheckBoxesOfOneStyleShareALookYetEachKeepsItsOwnFont)
{
    // The font check needs a real typeface whose name can be recognised, so the test is skipped
    // where this file is absent.
    const juce::File font ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (! font.existsAsFile())
        GTEST_SKIP() << "no DejaVu font installed";
    // The copy goes into the scratch folder because the form names its typeface by the bare file
    // name.
    ASSERT_TRUE (font.copyFileTo (scratch.folder.getChildFile ("Body.ttf")));

    load ("form size(400, 300), typeface(\"Body.ttf\")\n"
          "button bounds(10, 10, 80, 30), channel(\"bold\"), style(\"flat\"), fontStyle(\"bold\")\n"
          "button bounds(10, 50, 80, 30), channel(\"plain\"), style(\"flat\"), fontStyle(\"plain\")\n"
          "optionbutton bounds(10, 90, 80, 30), channel(\"option\"), style(\"flat\"), fontStyle(\"bold\"), text(\"a\", \"b\")\n"
          "filebutton bounds(10, 130, 80, 30), channel(\"file\"), style(\"flat\"), fontStyle(\"plain\")\n"
          "presetbutton bounds(10, 170, 80, 30), channel(\"preset\"), style(\"flat\"), fontStyle(\"bold\")\n"
          "infobutton bounds(10, 210, 80, 30), channel(\"info\"), style(\"flat\")\n"
          "button bounds(100, 50, 80, 30), channel(\"first\"), style(\"classic\"), text(\"First\")\n"
          "button bounds(100, 90, 80, 30), channel(\"second\"), style(\"classic\"), text(\"Second\")\n"
          "checkbox bounds(100, 10, 80, 30), channel(\"box\"), text(\"Box\")");
    openEditor();
    auto& first = find<TambornButton> ("first");
    auto& second = find<TambornButton> ("second");
    auto& flatLook = find<TambornButton> ("bold").getLookAndFeel();
    auto& classicLook = first.getLookAndFeel();

    // Sharing means the same object, hence the comparison of addresses rather than of types. The
    // check box, which sets no style, must use the classic buttons' object too.
    EXPECT_EQ (&second.getLookAndFeel(), &classicLook);
    EXPECT_EQ (&find<TambornCheckbox> ("box").getLookAndFeel(), &classicLook);

    // Each flat button took the form's font with its own style when it was made; the
    // information button draws in the framework's default font.
    const struct { const char* name; bool bold; bool documentFont; } flatButtons[] {
        { "bold", true, true }, { "plain", false, true }, { "option", true, true },
        { "file", false, true }, { "preset", true, true }, { "info", false, false },
    };

    for (const auto& flat : flatButtons)
    {
        // The lookup uses the framework's base class, so one loop can cover the plain, option,
        // file, preset and information buttons.
        auto& button = find<juce::TextButton> (flat.name);
        EXPECT_EQ (&button.getLookAndFeel(), &flatLook) << flat.name;
        // The same look object is asked each time, so a bold answer for one button and a plain one
        // for the next shows that the font is kept per button.
        const auto font = flatLook.getTextButtonFont (button, 20);
        EXPECT_EQ (font.isBold(), flat.bold) << flat.name;
        EXPECT_EQ (font.getTypefaceName() == "DejaVu Sans", flat.documentFont) << flat.name << " " << font.getTypefaceName();
    }

    // A classic button draws its font at the last size a getter gave it, and only its own.
    const auto drawn = [] (juce::Component& button) { return button.createComponentSnapshot (button.getLocalBounds()); };
    // Both pictures must be taken before the getter is called below, because that call changes how
    // the first button draws.
    const auto firstBefore = drawn (first);
    const auto secondBefore = drawn (second);

    // Asking for the font at height 10 is done for its side effect: the first button must then
    // draw differently, while the second, which shares the look, stays pixel for pixel the same.
    classicLook.getTextButtonFont (first, 10);
    EXPECT_FALSE (samePixels (drawn (first), firstBefore));
    EXPECT_TRUE (samePixels (drawn (second), secondBefore));
}

TEST_F (ButtonWidgets, ColoursAndOutlineComeFromTheNodeAndFollowIt)
{
    // Index 0 of colour and fontColour describes the off state, and index 1 of colour the on
    // state.
    load ("form size(400, 300)\nbutton bounds(10, 10, 80, 30), channel(\"go\"), colour:0(255, 0, 0), colour:1(0, 255, 0), "
          "fontColour:0(0, 0, 255), outlineThickness(3), corners(7)");
    openEditor();
    auto& button = find<TambornButton> ("go");

    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colour (255, 0, 0));
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0, 255, 0));
    EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), juce::Colour (0, 0, 255));
    // Thickness and corners reach the look through the component's property set. Its keys are
    // case-sensitive, so the lower-case spelling matters.
    EXPECT_EQ (static_cast<float> (button.getProperties()["outlinethickness"]), 3.0f);
    EXPECT_EQ (static_cast<float> (button.getProperties()["corners"]), 7.0f);

    WidgetTree::setString (widget ("go"), PropertyIds::colour, juce::Colour (1, 2, 3).toString());
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colour (1, 2, 3));
}

TEST_F (ButtonWidgets, AnOptionButtonStepsThroughItsItemsAsItsValueFollows)
{
    load ("form size(400, 300)\noptionbutton bounds(10, 10, 80, 30), channel(\"wave\"), text(\"sine\", \"saw\", \"square\")");
    openEditor();
    auto& option = find<TambornOptionButton> ("wave");

    // Both lists start with the state before any click, so three clicks give four entries, and the
    // last one shows the wrap from item 2 back to item 0.
    juce::StringArray shown { option.getButtonText() };
    juce::Array<double> sent { channel ("wave") };
    for (int i = 0; i < 3; ++i)
    {
        click (option);
        // The processor's refresh, which brings the channel into the node.
        processor->pullChannelValues();
        sent.add (channel ("wave"));
        // The text is read after the pull, because the button shows the item of its node's value,
        // which the click's channel value has to reach first.
        shown.add (option.getButtonText());
    }

    EXPECT_EQ (sent, juce::Array<double> ({ 0.0, 1.0, 2.0, 0.0 }));
    EXPECT_EQ (shown, juce::StringArray ({ "sine", "saw", "square", "sine" }));
    // The value has been non-zero on the way, but an option button must not end up drawn as
    // switched on.
    EXPECT_FALSE (option.getToggleState());
}

TEST_F (ButtonWidgets, AnOptionButtonShowsTheTruncatedValuesItem)
{
    // 1.7 is cut to 1 and shows "b", where rounding would give 2 and "c". The value 3, one past
    // the last index, shows the first item, and 7 leaves the text empty.
    const struct { float value; const char* shown; } cases[] {
        { 1.7f, "b" }, { 3.0f, "a" }, { 7.0f, "" },
    };

    load ("form size(400, 300)\noptionbutton bounds(10, 10, 80, 30), channel(\"opt\"), text(\"a\", \"b\", \"c\")");
    openEditor();
    auto& option = find<TambornOptionButton> ("opt");

    for (const auto& testCase : cases)
    {
        // One editor serves all three values, so the empty text for 7 also shows that the earlier
        // "a" is not left standing.
        WidgetTree::setNumber (widget ("opt"), PropertyIds::value, testCase.value);
        EXPECT_EQ (option.getButtonText(), testCase.shown) << testCase.value;
    }
}
