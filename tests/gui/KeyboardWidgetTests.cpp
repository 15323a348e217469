/*
 * Drives the on-screen keyboard widget as a mouse and a host would, and checks what it plays, how
 * its keys are laid out and how a pressed key is outlined. The fixture cases load a document, open
 * the editor and then look the keyboard up in the editor's component list, so that order matters.
 * Widget and tests share the processor's keyboardState: mouse presses show up there, a note put
 * there is painted as pressed, and rendering a block carries it to the orchestra. The outline is
 * checked in stages, as points, as segment directions, as a path and as painted pixels.
 */
#include "EditorFixture.h"

#include <TambornKeyboard.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position)
    {
        const auto now = juce::Time::getCurrentTime();
        // The press position equals the current position and both times are equal, so the widget
        // sees one click without a drag. No modifier keys or mouse buttons are set.
        return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, position, now, 1, false };
    }

    // MIDI input open, so that the keyboard's notes reach the orchestra.
    const juce::String noteToChannelDocument =
        "<Tamborn>\nform size(500, 200)\nkeyboard bounds(0, 0, 400, 100), value(48)\nkeyboard bounds(0, 100, 400, 100), channel(\"second\")\n</Tamborn>\n"
        "<CsoundSynthesizer>\n<CsOptions>\n-n -d -+rtmidi=NULL -M0\n</CsOptions>\n<CsInstruments>\n"
        "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
        "instr 1\nchnset notnum(), \"note\"\nendin\n"
        "</CsInstruments>\n<CsScore>\nf0 3600\n</CsScore>\n</CsoundSynthesizer>\n";

    // Returns the first keyboard in the editor's order, or null when none was built. A non-null
    // result does not rule out a second keyboard, which is why countKeyboards exists.
    TambornKeyboard* findKeyboard (TambornPluginEditor& editor)
    {
        for (auto* component : editor.widgetComponents)
            if (auto* keyboard = dynamic_cast<TambornKeyboard*> (component))
                return keyboard;
        return nullptr;
    }

    int countKeyboards (TambornPluginEditor& editor)
    {
        int count = 0;
        for (auto* component : editor.widgetComponents)
            count += dynamic_cast<TambornKeyboard*> (component) != nullptr ? 1 : 0;
        return count;
    }
}

class KeyboardWidget : public EditorFixture {};

TEST_F (KeyboardWidget, PressedKeyReachesTheOrchestraInTheNextBlock)
{
    // The score holds no notes, only an f0 statement that keeps the performance running for 3600
    // seconds. A value in the "note" channel can therefore come only from a MIDI note that starts
    // instr 1.
    loadDocument (noteToChannelDocument);
    auto& editor = openEditor();
    // The keyboard finds its keys only where it is the component on top in a window, as in a host.
    editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor.setVisible (true);
    ASSERT_EQ (countKeyboards (editor), 1);
    auto* keyboard = findKeyboard (editor);
    ASSERT_NE (keyboard, nullptr);
    EXPECT_EQ (keyboard->getY(), 0) << "the first keyboard line wins";

    const auto key = keyboard->getRectangleForKey (60);
    // The black keys cover the upper part of the keyboard, so the press lands 5 pixels above the
    // bottom edge, where note 60 has the width of the key to itself.
    keyboard->mouseDown (mouseAt (*keyboard, { key.getCentreX(), key.getBottom() - 5.0f }));
    EXPECT_TRUE (processor->keyboardState.isNoteOn (1, 60));
    // The press has changed keyboardState, but no block has run since, so instr 1 has not yet
    // written its note number.
    EXPECT_EQ (channel ("note"), 0.0);

    renderBlocks (1);
    EXPECT_EQ (channel ("note"), 60.0);

    keyboard->mouseUp (mouseAt (*keyboard, { key.getCentreX(), key.getBottom() - 5.0f }));
    // The mask 0xffff has one bit for each of the 16 MIDI channels, so the release must leave note
    // 60 held on none of them.
    EXPECT_FALSE (processor->keyboardState.isNoteOnForChannels (0xffff, 60));
}

TEST_F (KeyboardWidget, RangeAndKeyWidthFollowTheNode)
{
    struct Case { const char* line; int rangeStart; int lowestVisible; float keyWidth; };
    // Without scrollbars the value becomes the start of the range, and -5 is raised to 0. With
    // scrollbars the range still starts at 0 and the value only picks the lowest visible key, 60
    // when no value is given. In the last case the key width of 20 equals 0.05 times the
    // keyboard's width of 400.
    const Case cases[] {
        { "keyboard bounds(0, 0, 400, 100), scrollbars(0), value(36)", 36, 36, 16.0f },
        { "keyboard bounds(0, 0, 400, 100), scrollbars(0), value(-5)", 0, 0, 16.0f },
        { "keyboard bounds(0, 0, 400, 100), value(48)", 0, 48, 16.0f },
        { "keyboard bounds(0, 0, 400, 100), keyWidthScale(0.05)", 0, 60, 20.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        load (juce::String ("form size(500, 200)\n") + c.line);
        auto* keyboard = findKeyboard (openEditor());
        ASSERT_NE (keyboard, nullptr);
        EXPECT_EQ (keyboard->getRangeStart(), c.rangeStart);
        EXPECT_EQ (keyboard->getLowestVisibleKey(), c.lowestVisible);
        EXPECT_FLOAT_EQ (keyboard->getKeyWidth(), c.keyWidth);
        closeEditor();
    }
}

TEST_F (KeyboardWidget, LaterPropertyChangeTakesKeyWidthTruncated)
{
    load ("form size(500, 200)\nkeyboard bounds(0, 0, 400, 100), keyWidthScale(0.05)");
    auto* keyboard = findKeyboard (openEditor());
    ASSERT_NE (keyboard, nullptr);
    // The scaled width has to be in place first, or the drop to 16 below would prove nothing.
    ASSERT_FLOAT_EQ (keyboard->getKeyWidth(), 20.0f);

    // A colour has nothing to do with the layout, yet changing it makes the keyboard take its key
    // width from the node again, and the scaled 20 is lost.
    WidgetTree::setString (keyboard->node, PropertyIds::whiteNoteColour, "ffeeeeee");
    EXPECT_FLOAT_EQ (keyboard->getKeyWidth(), 16.0f) << "keyWidthScale is read at construction only";

    // The fraction is not kept: 0.5 gives a key width of 1, so the keys do not shrink to nothing
    // either.
    WidgetTree::setNumber (keyboard->node, PropertyIds::keyWidth, 0.5f);
    EXPECT_FLOAT_EQ (keyboard->getKeyWidth(), 1.0f);
}

TEST_F (KeyboardWidget, PressedCKeyOutlineRoundsTheBlackKeyNotch)
{
    load ("form size(500, 200)\nkeyboard bounds(0, 0, 400, 100), value(60)");
    auto* keyboard = findKeyboard (openEditor());
    ASSERT_NE (keyboard, nullptr);

    // Key width 16, both ratios 0.7: the notch is 5.6 wide and ends 70 down; the radius 10
    // carries the turn past the key's right edge.
    const auto points = keyboard->outlinePoints (60, { 0.0f, 0.0f, 16.0f, 100.0f });
    ASSERT_EQ (points.size(), 8u);
    EXPECT_NEAR (points[1].x, 10.4f, 1.0e-4f);
    EXPECT_FLOAT_EQ (points[2].y, 70.0f);

    const auto path = TambornKeyboard::buildOutlinePath (points);
    const auto bounds = path.getBounds();
    EXPECT_NEAR (bounds.getX(), 0.0f, 1.0e-4f);
    // The notch's vertical edge is at 16 - 5.6 = 10.4, and the radius of 10 takes the curve to
    // 20.4, which is 4.4 beyond the key itself.
    EXPECT_NEAR (bounds.getRight(), 20.4f, 1.0e-4f);
    EXPECT_NEAR (bounds.getBottom(), 100.0f, 1.0e-4f);

    // The segment ends after the start: lines and the last point of each curve.
    juce::Path::Iterator it (path);
    juce::Array<juce::Point<float>> ends;
    while (it.next())
        ends.add (it.elementType == juce::Path::Iterator::cubicTo ? juce::Point<float> { it.x3, it.y3 } : juce::Point<float> { it.x1, it.y1 });

    // The rounded corner shows in the third to fifth entries: the line down stops at 70 - 10 = 60,
    // the curve ends at (20.4, 70), and a line runs back to the key's edge at 16. Repeated points
    // are corners without a radius.
    const juce::Point<float> expected[] { { 10.4f, 0.0f }, { 10.4f, 0.0f }, { 10.4f, 60.0f }, { 20.4f, 70.0f }, { 16.0f, 70.0f },
                                          { 16.0f, 70.0f }, { 16.0f, 100.0f }, { 16.0f, 100.0f }, { 0.0f, 100.0f }, { 0.0f, 100.0f },
                                          { 0.0f, 0.0f }, { 0.0f, 0.0f } };
    // ends[0] is the path's starting point, which is why the count is one less and the loop
    // compares ends[i + 1].
    ASSERT_EQ (ends.size() - 1, (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
        EXPECT_LT (ends[i + 1].getDistanceFrom (expected[i]), 1.0e-3f) << i << ": " << ends[i + 1].toString();
}

TEST (KeyboardOutline, SegmentDirections)
{
    using D = TambornKeyboard::Direction;
    const std::vector<TambornKeyboard::OutlinePoint> points { { 0, 0, 0 }, { 5, 0, 0 }, { 5, 5, 0 }, { 2, 5, 0 }, { 2, 1, 0 }, { 2, 1, 0 } };
    // Entry i is the way from point i to point i + 1, with y growing downwards: (5, 0) to (5, 5)
    // is down. The fifth point is followed by an equal one and the sixth by nothing, so both give
    // none.
    const D expected[] { D::right, D::down, D::left, D::up, D::none, D::none };

    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ (TambornKeyboard::segmentDirection (points, i), expected[i]) << i;

    EXPECT_EQ (TambornKeyboard::segmentDirection ({ { 1, 1, 0 } }, 0), D::none);
}

TEST_F (KeyboardWidget, PressedKeyGetsTheShapedOutlineOnlyWithAThickness)
{
    struct Case { const char* thickness; bool outlined; };
    for (const auto& c : { Case { "1", true }, Case { "0", false } })
    {
        SCOPED_TRACE (c.thickness);
        load (juce::String ("form size(500, 200)\nkeyboard bounds(0, 0, 400, 100), value(48), mouseDownKeyOutlineColour(255, 0, 0), outlineThickness(")
              + c.thickness + ")");
        auto* keyboard = findKeyboard (openEditor());
        ASSERT_NE (keyboard, nullptr);
        // The note goes straight into the shared state, so the key is drawn as pressed without a
        // mouse event.
        processor->keyboardState.noteOn (1, 60, 1.0f);

        const auto key = keyboard->getRectangleForKey (60).toNearestInt();
        // The snapshot paints the component at once, so no message loop has to run between the
        // note and the pixel checks.
        const auto image = keyboard->createComponentSnapshot (keyboard->getLocalBounds());
        const auto isOutline = [] (juce::Colour colour) { return colour.getRed() > 200 && colour.getGreen() < 60 && colour.getBlue() < 60; };

        // The left edge below the black keys (the 2-pixel stroke straddles it), and the bottom edge.
        EXPECT_EQ (isOutline (image.getPixelAt (key.getX() - 1, 85)) || isOutline (image.getPixelAt (key.getX() + 1, 85)), c.outlined);
        EXPECT_EQ (isOutline (image.getPixelAt (key.getCentreX(), key.getBottom() - 1)), c.outlined);
        EXPECT_FALSE (isOutline (image.getPixelAt (key.getCentreX(), 85))) << "inside the key is its fill";

        // The note was set in the processor's state and not through the keyboard, so it is also
        // released there.
        processor->keyboardState.allNotesOff (1);
        closeEditor();
    }
}
