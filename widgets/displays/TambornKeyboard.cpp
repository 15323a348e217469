/*
 * Draws a MIDI keyboard with its own key faces and a contour around pressed keys. The base class
 * handles the notes and the layout and calls drawWhiteNote and drawBlackNote for each key. A
 * pressed key goes through drawPressedKeyOutline: outlinePoints lists the corners for its place in
 * the octave, and buildOutlinePath joins them with curved turns, using segmentDirection to see
 * where each side leads. Colours, orientation and key width follow later property changes, while
 * the ratios, thicknesses and corner size are read at construction.
 */
#include "TambornKeyboard.h"

#include <Vocabulary.h>
#include <WidgetTree.h>

#include <cmath>

namespace
{
    juce::Colour readColour (juce::ValueTree node, const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (node, property));
    }
}

TambornKeyboard::TambornKeyboard (juce::ValueTree widgetNode, EditorServices& editor, juce::MidiKeyboardState& state)
    : juce::MidiKeyboardComponent (state, juce::MidiKeyboardComponent::horizontalKeyboard),
      TambornWidgetBase (&editor),
      node (widgetNode)
{
    scrollMode = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::scrollbars));
    keyWidthSetting = WidgetTree::getNumber (node, PropertyIds::keyWidth);
    cornerSize = WidgetTree::getNumber (node, PropertyIds::corners);
    outlineThickness = WidgetTree::getNumber (node, PropertyIds::outlineThickness);
    lineThickness = WidgetTree::getNumber (node, PropertyIds::lineThickness);
    // Must be read before applyColours, which also passes this ratio on to the base class.
    blackNoteLengthRatio = WidgetTree::getNumber (node, PropertyIds::blackNoteLength);
    blackNoteOutlineWidthRatio = WidgetTree::getNumber (node, PropertyIds::blackNoteWidth);

    applyKind();
    setName (WidgetTree::getString (node, PropertyIds::name));
    node.addListener (this);
    applyCommonProperties (*this, node);

    setOctaveForMiddleC (static_cast<int> (WidgetTree::getNumber (node, PropertyIds::middleC)));
    repaint();
    setKeyPressBaseOctave (static_cast<int> (WidgetTree::getNumber (node, PropertyIds::keypressBaseOctave)));

    const auto scale = WidgetTree::getNumber (node, PropertyIds::keyWidthScale);
    // A positive scale makes the key width a share of the widget's width: 600 x 0.05 gives 30
    // pixels. Otherwise the fixed keyWidth counts.
    setKeyWidth (scale > 0.0f ? WidgetTree::getNumber (node, PropertyIds::width) * scale : keyWidthSetting);
    setScrollButtonsVisible (scrollMode == 1);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    applyColours();

    const auto firstKey = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::value));
    // With scroll buttons the first key is just the scroll position and the lower keys stay
    // reachable. Without them the range itself starts there: 36 leaves the keys 36 to 127. The
    // limit keeps the start a valid MIDI note, so 200 becomes 127.
    if (scrollMode == 1)
        setLowestVisibleKey (firstKey);
    else
        setAvailableRange (juce::jlimit (0, 127, firstKey), 127);
}

TambornKeyboard::~TambornKeyboard()
{
    node.removeListener (this);
}

void TambornKeyboard::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    applyKind();
    // Whole pixels, and at least one: 22.7 becomes 22 and 0.4 becomes 1.
    setKeyWidth (juce::jmax (1.0f, std::trunc (WidgetTree::getNumber (node, PropertyIds::keyWidth))));
    applyColours();
    onCommonPropertyChanged (*this, node, property);
}

void TambornKeyboard::applyKind()
{
    const auto horizontal = WidgetTree::getString (node, PropertyIds::kind) == "horizontal";
    // Any kind other than "horizontal" gives the vertical keyboard.
    setOrientation (horizontal ? horizontalKeyboard : verticalKeyboardFacingRight);
}

void TambornKeyboard::applyColours()
{
    setColour (whiteNoteColourId, readColour (node, PropertyIds::whiteNoteColour));
    setColour (blackNoteColourId, readColour (node, PropertyIds::blackNoteColour));
    setColour (upDownButtonArrowColourId, readColour (node, PropertyIds::arrowColour));
    setColour (upDownButtonBackgroundColourId, readColour (node, PropertyIds::arrowBackgroundColour));
    setColour (keySeparatorLineColourId, readColour (node, PropertyIds::keySeparatorColour));
    setColour (mouseOverKeyOverlayColourId, readColour (node, PropertyIds::mouseOverKeyColour));
    setColour (keyDownOverlayColourId, readColour (node, PropertyIds::keyDownColour));
    // Transparent, so the shadow the base class paints over the keys does not show.
    setColour (shadowColourId, juce::Colours::transparentBlack);
    // The base class has no colour id for this one, so it lives in a member that both draw methods
    // read.
    pressedKeyOutlineColour = readColour (node, PropertyIds::mouseDownKeyOutlineColour);
    setColour (textLabelColourId, readColour (node, PropertyIds::fontColour));
    setBlackNoteLengthProportion (blackNoteLengthRatio);
}

void TambornKeyboard::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                     juce::Colour lineColour, juce::Colour textColour)
{
    // The state colours replace the key's colour rather than lying over it.
    const auto colour = isDown ? findColour (keyDownOverlayColourId)
                               : isOver ? findColour (mouseOverKeyOverlayColourId)
                                        : juce::Colours::transparentWhite;
    // An idle key is filled with a transparent colour, which leaves the white note background
    // painted by the base class in view.
    g.setColour (colour);
    g.fillRect (area);

    if (isDown)
    {
        g.setColour (pressedKeyOutlineColour);
        if (outlineThickness > 0.0f)
        {
            drawPressedKeyOutline (g, note, area);
        }
        else
        {
            g.setColour (colour);
            g.drawRoundedRectangle (area, cornerSize, outlineThickness);
        }
    }

    if (const auto label = getWhiteNoteText (note); label.isNotEmpty())
    {
        // The text shrinks with narrow keys and stops growing at 12: a key width of 10 gives 9, a
        // width of 20 gives 12.
        const auto fontHeight = juce::jmin (12.0f, keyWidthSetting * 0.9f);
        g.setColour (textColour);
        g.setFont (juce::Font (fontHeight).withHorizontalScale (0.8f));
        g.drawText (label, area.withTrimmedLeft (1.0f).withTrimmedBottom (2.0f), juce::Justification::centredBottom, false);
    }

    if (! lineColour.isTransparent())
    {
        g.setColour (lineColour);
        // Each key draws the line at its own left edge, which also serves as the right edge of the
        // key before it.
        g.fillRect (area.withWidth (juce::jmax (lineThickness, 0.0f)));

        // The last MIDI note has no neighbour to draw its right edge. For a key from 100 to 120
        // and a thickness of 2, the expanded area ends at 122 and the strip covers 120 to 122,
        // just outside the key.
        if (note == 127)
            g.fillRect (area.expanded (lineThickness, 0.0f).removeFromRight (lineThickness));
    }
}

void TambornKeyboard::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                     juce::Colour fillColour)
{
    const auto colour = isDown ? findColour (keyDownOverlayColourId)
                               : isOver ? findColour (mouseOverKeyOverlayColourId)
                                        : fillColour;

    g.setColour (findColour (keySeparatorLineColourId));
    g.drawRect (area, lineThickness);
    g.setColour (colour);
    g.fillRect (area);

    if (! isDown)
    {
        const auto w = area.getWidth();
        const auto h = area.getHeight();
        // The inner face of a 16 x 80 key starts 2 pixels in and measures 12 x 70. It has the
        // key's own colour, so it stands out when that colour is translucent.
        g.fillRect (area.getX() + w / 8.0f, area.getY(), w * 0.75f, h * 7.0f / 8.0f);
        return;
    }

    g.setColour (pressedKeyOutlineColour);
    if (outlineThickness > 0.0f)
    {
        // The outline is centred on the left edge of the next white key. With a key width of 20, a
        // ratio of 0.7 and that edge at 100, u is 14 and the outline spans 93 to 107. The next
        // note exists for every black key, as the highest one is 126.
        const auto u = blackNoteOutlineWidthRatio * getKeyWidth();
        const auto rightKey = getRectangleForKey (note + 1);
        drawPressedKeyOutline (g, note, { rightKey.getX() - u / 2.0f, area.getY(), juce::jmax (u, 0.0f), area.getHeight() });
    }
    else
    {
        g.drawRect (area, outlineThickness);
    }
}

bool TambornKeyboard::mouseDraggedToKey (int, const juce::MouseEvent&)
{
    // Repaints the whole keyboard, so both the key left behind and the key entered are drawn
    // afresh. Returning true lets the base class play the new key.
    repaint();
    return true;
}

void TambornKeyboard::mouseUpOnKey (int, const juce::MouseEvent&)
{
    repaint();
}

float TambornKeyboard::blackKeyEnd (int blackNote) const
{
    const auto horizontal = getOrientation() == horizontalKeyboard;
    const auto length = juce::jmax (0.0f, (horizontal ? (float) getHeight() : (float) getWidth()) * blackNoteLengthRatio);
    // The centre plus half the length, which is the lower edge of a black key on a horizontal
    // keyboard: height 100 and ratio 0.6 give a length of 60, and a centre at 30 gives 60.
    return getRectangleForKey (blackNote).getCentreY() - length / 2.0f + length;
}

std::vector<TambornKeyboard::OutlinePoint> TambornKeyboard::outlinePoints (int note, juce::Rectangle<float> area) const
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto r = area.getRight();
    const auto b = area.getBottom();
    // Half a black key's width, which is how far a black key reaches into the white key beside it:
    // a key width of 40 and a ratio of 0.7 give 14.
    const auto hb = juce::jmax (getKeyWidth() * blackNoteOutlineWidthRatio, 0.0f) / 2.0f;

    // Notes 53 and 83 are tested before the switch, which would otherwise take them as 5 and 11.
    // Their shape is the same as there, but the corners on the side without a black key are
    // rounded.
    if (note == 53)
        return { { x + 10, y, 0 }, { r - hb, y, 0 }, { r - hb, blackKeyEnd (54), 10 }, { r, blackKeyEnd (54), 0 },
                 { r, b, 0 }, { x, b, 15 }, { x, y, 15 }, { x + 20, y, 0 } };

    if (note == 83)
        return { { x + hb, y, 0 }, { r, y, 15 }, { r, b, 15 }, { x, b, 0 }, { x, blackKeyEnd (82), 0 },
                 { x + hb, blackKeyEnd (82), 10 }, { x + hb, y, 0 }, { x + hb + 10, y, 0 } };

    switch (note % 12)
    {
        // A black key on the right only. For a key from 0 to 40, 100 high, with hb = 14 and the
        // black key ending at 60, the outline runs (0, 0), (26, 0), (26, 60), (40, 60), (40, 100),
        // (0, 100) and back to (0, 0).
        case 0:
        case 5:
            return { { x, y, 0 }, { r - hb, y, 0 }, { r - hb, blackKeyEnd (note + 1), 10 }, { r, blackKeyEnd (note + 1), 0 },
                     { r, b, 0 }, { x, b, 0 }, { x, y, 0 }, { x + 10, y, 0 } };
        // Black keys on both sides. Black keys share one length, so the end of the right one
        // serves for both notches.
        case 2:
        case 7:
        case 9:
            return { { x + hb, y, 0 }, { r - hb, y, 0 }, { r - hb, blackKeyEnd (note + 1), 10 }, { r, blackKeyEnd (note + 1), 0 },
                     { r, b, 0 }, { x, b, 0 }, { x, blackKeyEnd (note + 1), 0 }, { x + hb, blackKeyEnd (note + 1), 10 },
                     { x + hb, y, 0 }, { x + 30, y, 0 } };
        // A black key on the left only, so the notch is measured from the note below.
        case 4:
        case 11:
            return { { x + hb, y, 0 }, { r, y, 0 }, { r, b, 0 }, { x, b, 0 }, { x, blackKeyEnd (note - 1), 0 },
                     { x + hb, blackKeyEnd (note - 1), 10 }, { x + hb, y, 0 }, { x + hb + 10, y, 0 } };
        default:
            return { { x, y, 0 }, { r, y, 0 }, { r, b, 10 }, { x, b, 10 }, { x, y, 0 } };
    }
}

void TambornKeyboard::drawPressedKeyOutline (juce::Graphics& g, int note, juce::Rectangle<float> area)
{
    g.strokePath (buildOutlinePath (outlinePoints (note, area)),
                  juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

TambornKeyboard::Direction TambornKeyboard::segmentDirection (const std::vector<OutlinePoint>& points, size_t index)
{
    if (points.size() < 2 || index + 1 >= points.size())
        return Direction::none;

    const auto& from = points[index];
    const auto& to = points[index + 1];

    // Horizontal movement is tested first, so a slanted segment would count as left or right; the
    // lists above hold straight sides. Two equal points give no direction.
    if (to.x > from.x) return Direction::right;
    if (to.x < from.x) return Direction::left;
    if (to.y < from.y) return Direction::up;
    if (to.y > from.y) return Direction::down;
    return Direction::none;
}

juce::Path TambornKeyboard::buildOutlinePath (const std::vector<OutlinePoint>& points)
{
    juce::Path path;
    if (points.empty())
        return path;

    // The path starts past the first corner by its radius. The first points of the lists above
    // have radius 0, so it starts on the point itself.
    path.startNewSubPath (points[0].x + points[0].radius, points[0].y);
    auto current = segmentDirection (points, 0);

    // Each corner turns with a quarter curve of its radius; the last point only gives the
    // direction out of the one before it.
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        const auto [x, y, r] = points[i];
        const auto next = segmentDirection (points, i);
        const auto horizontalNow = current == Direction::left || current == Direction::right;
        const auto verticalNow = current == Direction::up || current == Direction::down;

        if ((next == Direction::down || next == Direction::up) && horizontalNow)
        {
            // The line stops one radius short of the corner and the curve ends one radius beyond
            // it. Coming down to (26, 60) with radius 10 and turning right, the line ends at (26,
            // 50) and the curve at (36, 60). With radius 0 both fall on the corner, which stays
            // sharp. A point where the direction does not turn adds nothing, as the next line
            // passes through it.
            path.lineTo (current == Direction::left ? x + r : x - r, y);
            path.cubicTo (x, y, x, y, x, next == Direction::down ? y + r : y - r);
        }
        else if ((next == Direction::right || next == Direction::left) && verticalNow)
        {
            path.lineTo (x, current == Direction::up ? y + r : y - r);
            path.cubicTo (x, y, x, y, next == Direction::right ? x + r : x - r, y);
        }

        // A repeated point has no direction; keeping the last one lets the following corner still
        // see which way the path came in.
        if (next != Direction::none)
            current = next;
    }

    return path;
}
