/*
 * Checks the keyboard's layout and scrolling on bare components, then the colours of the finished
 * widget in an editor. The layout tests set a size and sometimes a first key or range, act through
 * a button or the wheel, and read back the lowest visible key. The widget tests load a small form,
 * send keyPressed lists through the widget's node and sample pixels from a snapshot, so they cover
 * the way from identifier text to drawing.
 */
#include "EditorFixture.h"

#include <TambornKeyboardDisplay.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

TEST (MidiKeyboardDisplayLayout, DefaultsScrollButtonsAndFirstKey)
{
    MidiKeyboardDisplay keyboard;
    keyboard.setBounds (0, 0, 400, 100);
    // Keys are found only where the keyboard is on top in a window.
    keyboard.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    keyboard.setVisible (true);

    EXPECT_EQ (keyboard.getLowestVisibleKey(), 48);
    EXPECT_TRUE (keyboard.getDownButton().isVisible());
    EXPECT_TRUE (keyboard.getUpButton().isVisible());
    EXPECT_EQ (keyboard.getDownButton().getBounds(), juce::Rectangle<int> (0, 0, 12, 100));
    EXPECT_EQ (keyboard.getUpButton().getBounds(), juce::Rectangle<int> (388, 0, 12, 100));
    // The first key starts at x 0, underneath the 12 pixel scroll button. The positions tested
    // below are therefore to the right of x 12, where no button covers the keys.
    EXPECT_EQ (keyboard.getRectangleForKey (48).getX(), 0.0f);
    EXPECT_EQ (keyboard.getNoteAtPosition ({ 20.0f, 90.0f }), 50) << "the second white key";
    EXPECT_EQ (keyboard.getNoteAtPosition ({ 15.0f, 20.0f }), 49) << "a black key lies over the white ones";
}

TEST (MidiKeyboardDisplayLayout, ScrollButtonsStepByOctaves)
{
    struct Case { int from; bool up; int expected; };
    // Each click goes to the nearest multiple of 12 in its direction: up from 50 gives 60, down
    // gives 48. From 48, already a multiple, down goes a full octave to 36, and from 0 it stays at
    // 0.
    const Case cases[] { { 50, true, 60 }, { 50, false, 48 }, { 0, false, 0 }, { 48, false, 36 } };

    for (const auto& c : cases)
    {
        MidiKeyboardDisplay keyboard;
        keyboard.setBounds (0, 0, 400, 100);
        keyboard.setLowestVisibleKey (c.from);
        // Makes sure the start key was taken as given, so that the later check measures the click
        // alone.
        ASSERT_EQ (keyboard.getLowestVisibleKey(), c.from);

        (c.up ? keyboard.getUpButton() : keyboard.getDownButton()).triggerClick();
        // triggerClick only posts a message, so the loop must run before the key can change.
        runMessageLoopFor (20);
        EXPECT_EQ (keyboard.getLowestVisibleKey(), c.expected) << c.from << (c.up ? " up" : " down");
    }
}

TEST (MidiKeyboardDisplayLayout, RangeThatFitsStartsAtItsFirstKeyWithoutButtons)
{
    MidiKeyboardDisplay keyboard;
    keyboard.setBounds (0, 0, 400, 100);
    // Set before the range, so that narrowing it to 60 to 72 has to pull the first key back from
    // 70.
    keyboard.setLowestVisibleKey (70);
    keyboard.setAvailableRange (60, 72);

    EXPECT_EQ (keyboard.getLowestVisibleKey(), 60);
    EXPECT_FALSE (keyboard.getDownButton().isVisible());
    EXPECT_FALSE (keyboard.getUpButton().isVisible());
    EXPECT_EQ (keyboard.getRectangleForKey (60).getX(), 0.0f);
}

TEST (MidiKeyboardDisplayLayout, WheelScrollsByKeyWidths)
{
    MidiKeyboardDisplay keyboard;
    keyboard.setBounds (0, 0, 400, 100);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.5f;
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &keyboard, &keyboard, now, {}, now, 1, false);
    keyboard.mouseWheelMove (event, wheel);
    // A negative deltaY scrolls towards lower notes: half a unit moves eight keys, from 48 to 40.
    EXPECT_EQ (keyboard.getLowestVisibleKey(), 40);
}

class KeyboardDisplayWidget : public EditorFixture
{
protected:
    TambornKeyboardDisplay& openDisplay()
    {
        load ("form size(420, 120)\nkeyboarddisplay bounds(0, 0, 400, 100), value(48), channel(\"shown\")");
        // A component of that name may be absent or of another type; the cast then gives null and
        // the widget list is searched by type instead.
        auto* display = dynamic_cast<TambornKeyboardDisplay*> (openEditor().findComponentByName ("keyboarddisplay"));
        if (display == nullptr)
            for (auto* component : editor().widgetComponents)
                if (auto* candidate = dynamic_cast<TambornKeyboardDisplay*> (component))
                    display = candidate;
        EXPECT_NE (display, nullptr);
        return *display;
    }

    static bool near (juce::Colour a, juce::Colour b)
    {
        // Allows a difference of 2 in each channel and ignores alpha. The channels are promoted to
        // int before subtracting, so a negative difference does not wrap around.
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2 && std::abs (a.getBlue() - b.getBlue()) <= 2;
    }

    // The lower half of a white key, below the black keys.
    juce::Colour keyColour (TambornKeyboardDisplay& display, int note)
    {
        // The key's position is used directly as a snapshot position, which relies on the form
        // placing the display at 0, 0.
        const auto key = display.getRectangleForKey (note);
        return snapshot().getPixelAt ((int) key.getCentreX(), (int) key.getBottom() - 10);
    }
};

TEST_F (KeyboardDisplayWidget, KeyPressedDrawsItsNotesInTheHighlightColour)
{
    auto& display = openDisplay();
    const juce::Colour highlight (0xffffff00);
    const juce::Colour white (0xfff5f5f5);

    // No message loop runs before the next check, so the display has to take in the list while the
    // identifiers are parsed. The second 60 is dropped and the order kept.
    WidgetTree::parseIdentifiers (display.node, "keyPressed(60, 64, 60)");
    EXPECT_EQ (display.pressedNotes, juce::Array<int> ({ 60, 64 }));
    EXPECT_PRED2 (near, keyColour (display, 60), highlight);
    EXPECT_PRED2 (near, keyColour (display, 64), highlight);
    // 62 lies between the two pressed keys, so this shows that a list is not treated as a range.
    EXPECT_PRED2 (near, keyColour (display, 62), white);

    // Clicking a key shows nothing new; the next list replaces the last.
    display.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), display.getRectangleForKey (62).getCentre(), {},
                                         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &display, &display, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false));
    EXPECT_PRED2 (near, keyColour (display, 62), white);

    WidgetTree::parseIdentifiers (display.node, "keyPressed(62)");
    // 60 is released simply by being left out of the new list.
    EXPECT_PRED2 (near, keyColour (display, 60), white);
    EXPECT_PRED2 (near, keyColour (display, 62), highlight);
}
