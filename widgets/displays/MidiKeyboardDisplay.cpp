/*
 * Draws a piano keyboard in three orientations, finds the note under a point and scrolls through
 * the available range. Key geometry is worked out along one axis measured from note 0, then
 * shifted by the range start and scroll offset and turned to fit the orientation; hit testing runs
 * the same steps backwards. Setters that affect layout end in resized(), which settles the first
 * key, the scroll offset and the buttons before repainting. Colours are looked up under the ids of
 * JUCE's own MidiKeyboardComponent.
 */
#include "MidiKeyboardDisplay.h"

namespace
{
    constexpr int whiteNotes[] { 0, 2, 4, 5, 7, 9, 11 };
    constexpr int blackNotes[] { 1, 3, 6, 8, 10 };
    // The length of both per-pointer note arrays; events from a source index outside it are
    // ignored.
    constexpr int mouseSources = 32;

    juce::Colour brighterForKeyTop (juce::Colour colour)
    {
        // Shrinks the distance to full brightness: 115 is 140 short of 255, 140 / 1.4 is 100, so
        // the result is 155. Alpha is left alone.
        const auto brighten = [] (juce::uint8 v) { return static_cast<juce::uint8> (255 - (255 - v) / 1.4f); };
        return juce::Colour (brighten (colour.getRed()), brighten (colour.getGreen()), brighten (colour.getBlue()), colour.getAlpha());
    }
}

MidiKeyboardDisplay::UpDownButton::UpDownButton (MidiKeyboardDisplay& keyboard, int direction)
    : juce::Button ({}), owner (keyboard), delta (direction)
{
}

void MidiKeyboardDisplay::UpDownButton::clicked()
{
    const auto note = owner.getLowestVisibleKey();
    // Whole-number division lands on a C. From 62, down gives 60 and up gives 72; from 60, down
    // gives 48, because 1 is taken off first. The setter clamps the result to the range.
    owner.setLowestVisibleKey (delta < 0 ? ((note - 1) / 12) * 12 : (note / 12 + 1) * 12);
}

void MidiKeyboardDisplay::UpDownButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    owner.drawUpDownButton (g, getWidth(), getHeight(), isHighlighted, isDown, delta > 0);
}

//==============================================================================
MidiKeyboardDisplay::MidiKeyboardDisplay()
    : scrollDown (std::make_unique<UpDownButton> (*this, -1)),
      scrollUp (std::make_unique<UpDownButton> (*this, 1))
{
    // Added without being shown, since resized() decides when each button is visible.
    addChildComponent (*scrollDown);
    addChildComponent (*scrollUp);
    // One entry per mouse or touch source, with -1 meaning no note.
    mouseOverNotes.insertMultiple (0, -1, mouseSources);
    mouseDownNotes.insertMultiple (0, -1, mouseSources);
    // Sets the opaque flag from the current colours, as no colour change has been reported yet.
    colourChanged();
    setWantsKeyboardFocus (true);
}

MidiKeyboardDisplay::~MidiKeyboardDisplay() = default;

void MidiKeyboardDisplay::setKeyWidth (float widthInPixels)
{
    if (! juce::approximatelyEqual (keyWidth, widthInPixels))
    {
        keyWidth = widthInPixels;
        resized();
    }
}

void MidiKeyboardDisplay::setOrientation (Orientation newOrientation)
{
    if (orientation != newOrientation)
    {
        orientation = newOrientation;
        resized();
    }
}

void MidiKeyboardDisplay::setAvailableRange (int lowestNote, int highestNote)
{
    lowestNote = juce::jlimit (0, 127, lowestNote);
    // The upper limit is clamped against the lower one already clamped, so 72 and 60 become 72 and
    // 72 and the range holds at least one key.
    highestNote = juce::jlimit (lowestNote, 127, highestNote);

    if (rangeStart != lowestNote || rangeEnd != highestNote)
    {
        rangeStart = lowestNote;
        rangeEnd = highestNote;
        // Pulls the scroll position into the new range before the layout uses it.
        firstKey = juce::jlimit ((float) rangeStart, (float) rangeEnd, firstKey);
        resized();
    }
}

void MidiKeyboardDisplay::setLowestVisibleKey (int noteNumber)
{
    setLowestVisibleKeyFloat ((float) noteNumber);
}

// The position may be fractional, so small wheel movements add up. Going from 60.4 to 60.8 is
// stored but sends no message, because listeners are told only when the whole key changes.
void MidiKeyboardDisplay::setLowestVisibleKeyFloat (float noteNumber)
{
    noteNumber = juce::jlimit ((float) rangeStart, (float) rangeEnd, noteNumber);

    if (! juce::approximatelyEqual (noteNumber, firstKey))
    {
        const auto integerPartChanged = (int) noteNumber != (int) firstKey;
        firstKey = noteNumber;

        if (integerPartChanged)
            sendChangeMessage();

        resized();
    }
}

void MidiKeyboardDisplay::setScrollButtonsVisible (bool allowed)
{
    if (canScroll != allowed)
    {
        canScroll = allowed;
        resized();
    }
}

void MidiKeyboardDisplay::setOctaveForMiddleC (int octaveNumber)
{
    octaveNumForMiddleC = octaveNumber;
    // The octave number affects the labels alone, so no new layout is needed.
    repaint();
}

// Measured across the keys: the height when horizontal, the width when vertical.
float MidiKeyboardDisplay::getBlackNoteLength() const noexcept
{
    return (float) (orientation == horizontalKeyboard ? getHeight() : getWidth()) * blackNoteLengthRatio;
}

bool MidiKeyboardDisplay::isBlackKey (int note) noexcept
{
    // Bits 1, 3, 6, 8 and 10 of the mask are set, matching blackNotes. Note 61 leaves 1, whose bit
    // is set, so it is black. The note must not be negative, as it becomes a shift count.
    return ((1 << (note % 12)) & 0x054a) != 0;
}

//==============================================================================
juce::Range<float> MidiKeyboardDisplay::getKeyPosition (int note, float targetKeyWidth) const
{
    const auto r = blackNoteWidthRatio;
    // Left edges within an octave, in white key widths. Black keys straddle the border between two
    // white ones, each shifted a little differently: with r at 0.7 the first starts at 0.58 and
    // ends at 1.28.
    const float positions[] { 0.0f, 1.0f - r * 0.6f, 1.0f, 2.0f - r * 0.4f, 2.0f, 3.0f,
                              4.0f - r * 0.7f, 4.0f, 5.0f - r * 0.5f, 5.0f, 6.0f - r * 0.3f, 6.0f };

    // An octave is seven white keys wide. With keys 16 wide, note 62 starts at 5 * 7 * 16 + 16 =
    // 576, measured from note 0.
    const auto start = (float) (note / 12) * 7.0f * targetKeyWidth + positions[note % 12] * targetKeyWidth;
    const auto width = isBlackKey (note) ? r * targetKeyWidth : targetKeyWidth;
    return { start, start + juce::jmax (0.0f, width) };
}

juce::Range<float> MidiKeyboardDisplay::getKeyPos (int note) const
{
    // Moves the position into the component: with no scroll offset, the first key of the range
    // starts at 0.
    return getKeyPosition (note, keyWidth) - xOffset - getKeyPosition (rangeStart, keyWidth).getStart();
}

juce::Rectangle<float> MidiKeyboardDisplay::getRectangleForKey (int note) const
{
    const auto position = getKeyPos (note);
    const auto s = position.getStart();
    const auto length = position.getLength();
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto black = isBlackKey (note);
    const auto blackLength = getBlackNoteLength();

    // Black keys hang from the top when horizontal, from the right edge when facing left and from
    // the left edge when facing right. Facing right, notes rise from the bottom, hence h - s -
    // length.
    switch (orientation)
    {
        case horizontalKeyboard:
            return { s, 0.0f, length, black ? blackLength : h };
        case verticalKeyboardFacingLeft:
            return black ? juce::Rectangle<float> { w - blackLength, s, blackLength, length } : juce::Rectangle<float> { 0.0f, s, w, length };
        case verticalKeyboardFacingRight:
        default:
            return { 0.0f, h - s - length, black ? blackLength : w, length };
    }
}

int MidiKeyboardDisplay::getNoteAtPosition (juce::Point<float> position)
{
    // Passing false excludes points covered by a child, so a scroll button does not trigger the
    // key beneath it.
    if (! reallyContains (position.toInt(), false))
        return -1;

    auto p = position;
    // Turns the point so that x runs along the keys from the low end and y is the depth from the
    // edge where the black keys begin. This undoes the placement in getRectangleForKey.
    if (orientation == verticalKeyboardFacingLeft)
        p = { p.y, (float) getWidth() - p.x };
    else if (orientation == verticalKeyboardFacingRight)
        p = { (float) getHeight() - p.y, p.x };

    // Adds back what getKeyPos subtracts, because findNoteAt measures from note 0.
    return findNoteAt (p.x + xOffset + getKeyPosition (rangeStart, keyWidth).getStart(), p.y);
}

// Takes a position measured from note 0, not from the component's edge, and returns -1 if no key
// of the range lies there. Key ranges exclude their end, so a point on the border of two white
// keys belongs to the higher one.
int MidiKeyboardDisplay::findNoteAt (float along, float depth) const
{
    // Black keys lie over the white ones, so they are tried first within their length.
    if (depth < getBlackNoteLength())
        for (int octave = 0; octave < 128; octave += 12)
            for (const auto offset : blackNotes)
                if (const auto note = octave + offset; note >= rangeStart && note <= rangeEnd
                                                        && getKeyPosition (note, keyWidth).contains (along))
                    return note;

    for (int octave = 0; octave < 128; octave += 12)
        for (const auto offset : whiteNotes)
            if (const auto note = octave + offset; note >= rangeStart && note <= rangeEnd
                                                    && getKeyPosition (note, keyWidth).contains (along))
                return note;

    return -1;
}

void MidiKeyboardDisplay::repaintNote (int note)
{
    // Lets callers pass -1 for "no note", which is below any range set by setAvailableRange.
    if (note >= rangeStart && note <= rangeEnd)
        repaint (getRectangleForKey (note).getSmallestIntegerContainer());
}

// Compares the pressed notes with those last marked as drawn and repaints the keys that differ. It
// has to be called after pressedNotes changes for the display to follow.
void MidiKeyboardDisplay::refreshPressedKeys()
{
    for (int note = rangeStart; note <= rangeEnd; ++note)
    {
        const auto pressed = pressedNotes.contains (note);
        if (keysDrawnPressed[(size_t) note] != pressed)
        {
            keysDrawnPressed[(size_t) note] = pressed;
            repaintNote (note);
        }
    }
}

//==============================================================================
void MidiKeyboardDisplay::paint (juce::Graphics& g)
{
    // White keys are drawn as translucent tints and separators, so this fill supplies their actual
    // colour.
    g.fillAll (findColour (juce::MidiKeyboardComponent::whiteNoteColourId));

    const auto lineColour = findColour (juce::MidiKeyboardComponent::keySeparatorLineColourId);
    const auto textColour = findColour (juce::MidiKeyboardComponent::textLabelColourId);

    for (int octave = 0; octave < 128; octave += 12)
        for (const auto offset : whiteNotes)
            if (const auto note = octave + offset; note >= rangeStart && note <= rangeEnd)
                drawWhiteNote (note, g, getRectangleForKey (note), false, pressedNotes.contains (note), lineColour, textColour);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The far end of the last key, so that the shadow and edge line stop there and do not run into
    // empty space.
    const auto x = getKeyPos (rangeEnd).getEnd();
    const auto shadowColour = findColour (juce::MidiKeyboardComponent::shadowColourId);

    if (! shadowColour.isTransparent())
    {
        // Fades from the shadow colour to nothing across a five pixel strip, laid along the edge
        // where the black keys begin.
        const auto shadow = [&] (juce::Point<float> from, juce::Point<float> to, juce::Rectangle<float> area)
        {
            g.setGradientFill ({ shadowColour, from, shadowColour.withAlpha (0.0f), to, false });
            g.fillRect (area);
        };

        if (orientation == horizontalKeyboard)
            shadow ({ 0.0f, 0.0f }, { 0.0f, 5.0f }, { 0.0f, 0.0f, x, 5.0f });
        else if (orientation == verticalKeyboardFacingLeft)
            shadow ({ w - 1.0f, 0.0f }, { w - 5.0f, 0.0f }, { w - 5.0f, 0.0f, 5.0f, x });
        else
            shadow ({ 0.0f, 0.0f }, { 5.0f, 0.0f }, { 0.0f, 0.0f, 5.0f, x });
    }

    if (! lineColour.isTransparent())
    {
        g.setColour (lineColour);

        // The line runs along the opposite edge, at the front of the white keys.
        if (orientation == horizontalKeyboard)
            g.fillRect (0.0f, h - 1.0f, x, 1.0f);
        else if (orientation == verticalKeyboardFacingLeft)
            g.fillRect (0.0f, 0.0f, 1.0f, x);
        else
            g.fillRect (w - 1.0f, 0.0f, 1.0f, x);
    }

    const auto blackColour = findColour (juce::MidiKeyboardComponent::blackNoteColourId);

    // Drawn last, because black keys overlap the white keys, their separators and the shadow.
    for (int octave = 0; octave < 128; octave += 12)
        for (const auto offset : blackNotes)
            if (const auto note = octave + offset; note >= rangeStart && note <= rangeEnd)
                drawBlackNote (note, g, getRectangleForKey (note), false, pressedNotes.contains (note), blackColour);
}

void MidiKeyboardDisplay::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                         juce::Colour lineColour, juce::Colour textColour)
{
    auto colour = juce::Colours::transparentWhite;
    if (isDown)
        colour = findColour (juce::MidiKeyboardComponent::keyDownOverlayColourId);
    // Laid over the key-down colour rather than replacing it, so both states can show together.
    if (isOver)
        colour = colour.overlaidWith (findColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId));

    g.setColour (colour);
    g.fillRect (area);

    if (const auto text = getWhiteNoteText (note); text.isNotEmpty())
    {
        // Narrow keys get smaller text: a width of 10 gives 9, while 16 would give 14.4 and is
        // capped at 12.
        const auto fontHeight = juce::jmin (12.0f, keyWidth * 0.9f);
        g.setColour (textColour);
        g.setFont (juce::Font (fontHeight).withHorizontalScale (0.8f));

        if (orientation == horizontalKeyboard)
            g.drawText (text, area.withTrimmedLeft (1.0f).withTrimmedBottom (2.0f), juce::Justification::centredBottom, false);
        else if (orientation == verticalKeyboardFacingLeft)
            g.drawText (text, area.reduced (2.0f), juce::Justification::centredLeft, false);
        else
            g.drawText (text, area.reduced (2.0f), juce::Justification::centredRight, false);
    }

    if (! lineColour.isTransparent())
    {
        g.setColour (lineColour);

        // Each key draws the line at its low-note side, which is the bottom when facing right.
        if (orientation == horizontalKeyboard)
            g.fillRect (area.withWidth (1.0f));
        else if (orientation == verticalKeyboardFacingLeft)
            g.fillRect (area.withHeight (1.0f));
        else
            g.fillRect (area.removeFromBottom (1.0f));

        // The last key has no higher neighbour to draw its far border, so it closes the keyboard
        // itself.
        if (note == rangeEnd)
        {
            if (orientation == horizontalKeyboard)
                g.fillRect (area.getRight(), area.getY(), 1.0f, area.getHeight());
            else if (orientation == verticalKeyboardFacingLeft)
                g.fillRect (area.getX(), area.getBottom(), area.getWidth(), 1.0f);
            else
                g.fillRect (area.getX(), area.getY() - 1.0f, area.getWidth(), 1.0f);
        }
    }
}

void MidiKeyboardDisplay::drawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                         juce::Colour noteFillColour)
{
    auto colour = noteFillColour;
    if (isDown)
        colour = colour.overlaidWith (findColour (juce::MidiKeyboardComponent::keyDownOverlayColourId));
    if (isOver)
        colour = colour.overlaidWith (findColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId));

    g.setColour (colour);
    g.fillRect (area);

    // A key held down is drawn flat with an outline and skips the lighter raised top below.
    if (isDown)
    {
        g.setColour (noteFillColour);
        g.drawRect (area);
        return;
    }

    g.setColour (brighterForKeyTop (colour));
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    // The raised top leaves an eighth free on both sides and at the front. A key 8 wide and 40
    // long gets a top 6 wide and 35 long, starting 1 in from the side.
    if (orientation == horizontalKeyboard)
        g.fillRect (x + w / 8.0f, y, w * 0.75f, h * 7.0f / 8.0f);
    else if (orientation == verticalKeyboardFacingLeft)
        g.fillRect (x + w / 8.0f, y + h / 8.0f, w * 7.0f / 8.0f, h * 0.75f);
    else
        g.fillRect (x, y + h / 8.0f, w * 7.0f / 8.0f, h * 0.75f);
}

juce::String MidiKeyboardDisplay::getWhiteNoteText (int note)
{
    // Only the C of each octave is labelled; an empty string makes drawWhiteNote skip the text.
    if (note % 12 != 0)
        return {};

    // Note 60 is in octave 5 counted from zero, so the subtraction leaves octaveNumForMiddleC
    // itself: with 3 it reads C3.
    return "C" + juce::String (note / 12 + octaveNumForMiddleC - 5);
}

void MidiKeyboardDisplay::drawUpDownButton (juce::Graphics& g, int w, int h, bool isMouseOver, bool isButtonPressed, bool movesOctavesUp)
{
    g.fillAll (findColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId));

    // A fraction of a full turn applied to an arrow pointing right. As y grows downwards, 0.25
    // points down, 0.5 left and 0.75 up, so the arrow follows the direction in which notes run.
    float angle = movesOctavesUp ? 0.0f : 0.5f;
    if (orientation == verticalKeyboardFacingLeft)
        angle = movesOctavesUp ? 0.25f : 0.75f;
    else if (orientation == verticalKeyboardFacingRight)
        angle = movesOctavesUp ? 0.75f : 0.25f;

    juce::Path arrow;
    arrow.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    arrow.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi * angle, 0.5f, 0.5f));

    g.setColour (findColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId)
                     .withAlpha (isButtonPressed ? 1.0f : (isMouseOver ? 0.6f : 0.4f)));
    // Fits the arrow inside a one pixel margin and keeps its proportions.
    g.fillPath (arrow, arrow.getTransformToScaleToFit (1.0f, 1.0f, (float) w - 2.0f, (float) h - 2.0f, true));
}

// The result decides whether updateNoteUnderMouse records the press in mouseDownNotes; returning
// true accepts it.
bool MidiKeyboardDisplay::mouseDownOnKey (int, const juce::MouseEvent&) { return true; }
void MidiKeyboardDisplay::mouseDraggedToKey (int, const juce::MouseEvent&) {}
void MidiKeyboardDisplay::mouseUpOnKey (int, const juce::MouseEvent&) {}

//==============================================================================
void MidiKeyboardDisplay::resized()
{
    auto w = getWidth();
    auto h = getHeight();

    if (w <= 0 || h <= 0)
        return;

    // From here w is the length along the keys in every orientation, while getWidth() and
    // getHeight() still give the real sides.
    if (orientation != horizontalKeyboard)
        std::swap (w, h);

    const auto rangeStartPosition = getKeyPosition (rangeStart, keyWidth).getStart();
    const auto rangeEndPosition = getKeyPosition (rangeEnd, keyWidth).getEnd();

    // If the whole range fits there is nothing to scroll, so the view goes back to the first key
    // and listeners are told.
    if ((int) firstKey != rangeStart && rangeEndPosition - rangeStartPosition <= (float) w)
    {
        firstKey = (float) rangeStart;
        sendChangeMessage();
        repaint();
    }

    scrollDown->setVisible (canScroll && firstKey > (float) rangeStart);
    // Cleared before the probe below is worked out, because getKeyPos subtracts it and the
    // previous scroll would otherwise distort the result.
    xOffset = 0.0f;

    if (canScroll)
    {
        // At most half the length, so the two buttons cannot overlap on a very short keyboard.
        const auto buttonSize = juce::jmin (scrollButtonWidth, w / 2);

        // The scroll-down button sits at the low-note end, which is the bottom when facing right.
        if (orientation == horizontalKeyboard)
        {
            scrollDown->setBounds (0, 0, buttonSize, getHeight());
            scrollUp->setBounds (getWidth() - buttonSize, 0, buttonSize, getHeight());
        }
        else if (orientation == verticalKeyboardFacingLeft)
        {
            scrollDown->setBounds (0, 0, getWidth(), buttonSize);
            scrollUp->setBounds (0, getHeight() - buttonSize, getWidth(), buttonSize);
        }
        else
        {
            scrollDown->setBounds (0, getHeight() - buttonSize, getWidth(), buttonSize);
            scrollUp->setBounds (0, 0, getWidth(), buttonSize);
        }

        // The lowest key that still fills the keyboard up to the range's last key.
        const auto probe = getKeyPos (rangeEnd).getEnd() - (float) w + rangeStartPosition;
        // With keys 10 wide, range 36 to 96 and w 200, the probe is 370. That point lies on note
        // 63, so the last start key is 64, which begins at 370 and leaves exactly 200 up to the
        // end of note 96.
        const auto noteAtProbe = findNoteAt (probe, 0.0f);
        const auto lastStartKey = noteAtProbe < 0 ? -1 : noteAtProbe + 1;

        // Pulls the view back when it would leave a gap after the last key. A result of -1 means
        // that no key of the range lies at the probe, and the position is kept.
        if (lastStartKey >= 0 && (float) lastStartKey < firstKey)
        {
            firstKey = (float) juce::jlimit (rangeStart, rangeEnd, lastStartKey);
            sendChangeMessage();
        }

        // Uses the whole part of firstKey, so the view moves key by key although the stored
        // position may hold a fraction.
        xOffset = getKeyPosition ((int) firstKey, keyWidth).getStart() - rangeStartPosition;
    }
    else
    {
        firstKey = (float) rangeStart;
    }

    // Has to follow the new xOffset, which getKeyPos uses. The button shows while the last key
    // starts beyond the visible length.
    scrollUp->setVisible (canScroll && getKeyPos (rangeEnd).getStart() > (float) w);
    repaint();
}

void MidiKeyboardDisplay::colourChanged()
{
    // paint() fills everything with this colour, so the component may claim to be opaque only if
    // the colour is.
    setOpaque (findColour (juce::MidiKeyboardComponent::whiteNoteColourId).isOpaque());
    repaint();
}

void MidiKeyboardDisplay::focusLost (FocusChangeType)
{
    // Forgets the notes of all pointers at once, so a press does not stay recorded after the focus
    // has gone.
    mouseOverNotes.fill (-1);
    mouseDownNotes.fill (-1);
}

void MidiKeyboardDisplay::updateNoteUnderMouse (const juce::MouseEvent& event, bool isDown)
{
    const auto source = event.source.getIndex();
    if (! juce::isPositiveAndBelow (source, mouseSources))
        return;

    const auto note = getNoteAtPosition (event.position);
    const auto oldNote = mouseOverNotes.getUnchecked (source);

    if (oldNote != note)
    {
        // Both the key left behind and the one entered are repainted; either may be -1, which
        // repaintNote ignores.
        repaintNote (oldNote);
        repaintNote (note);
        mouseOverNotes.set (source, note);
    }

    if (isDown && note >= 0 && mouseDownOnKey (note, event))
        mouseDownNotes.set (source, note);
}

void MidiKeyboardDisplay::mouseMove (const juce::MouseEvent& event)  { updateNoteUnderMouse (event, false); }
void MidiKeyboardDisplay::mouseEnter (const juce::MouseEvent& event) { updateNoteUnderMouse (event, false); }
// Outside the component the lookup gives -1, which clears the note stored for this pointer.
void MidiKeyboardDisplay::mouseExit (const juce::MouseEvent& event)  { updateNoteUnderMouse (event, false); }
void MidiKeyboardDisplay::mouseDown (const juce::MouseEvent& event)  { updateNoteUnderMouse (event, true); }

void MidiKeyboardDisplay::mouseDrag (const juce::MouseEvent& event)
{
    // Passes false so that sliding onto another key does not count as a new press;
    // mouseDraggedToKey is called for each drag event over a key, even if the key is the same.
    updateNoteUnderMouse (event, false);
    if (const auto note = getNoteAtPosition (event.position); note >= 0)
        mouseDraggedToKey (note, event);
}

void MidiKeyboardDisplay::mouseUp (const juce::MouseEvent& event)
{
    updateNoteUnderMouse (event, false);
    if (const auto note = getNoteAtPosition (event.position); note >= 0)
        mouseUpOnKey (note, event);

    // Done even when the button is released away from the keys, where mouseUpOnKey is not called.
    if (juce::isPositiveAndBelow (event.source.getIndex(), mouseSources))
        mouseDownNotes.set (event.source.getIndex(), -1);
}

void MidiKeyboardDisplay::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A horizontal keyboard prefers sideways movement and falls back to the vertical wheel. The
    // vertical delta is negated except when facing left, where the low notes are at the top.
    const auto amount = (orientation == horizontalKeyboard && ! juce::approximatelyEqual (wheel.deltaX, 0.0f))
                            ? wheel.deltaX
                            : (orientation == verticalKeyboardFacingLeft ? wheel.deltaY : -wheel.deltaY);

    // Horizontal, with deltaY 0.1 and keys 16 wide, the amount is -0.1 and the view moves up by
    // 1.6 keys. The fraction stays in firstKey for the next event.
    setLowestVisibleKeyFloat (firstKey - amount * keyWidth);
}
