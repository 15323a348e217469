/*
 * Holds the state of a piano view in plain fields: a note range, a scroll position, a key width
 * and an orientation, next to the list of notes to show as pressed. Layout goes through the
 * virtual getKeyPosition, and drawing and the reactions to the mouse on a key are virtual too, so
 * a subclass can replace one of them and keep the rest. The scroll buttons are child objects that
 * refer back to the keyboard which owns them. Like other juce components, it belongs to the
 * message thread.
 */
#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <bitset>

/** A piano keyboard that shows notes and plays none: the framework keyboard's layout,
    drawing and scrolling without a keyboard state, a timer or note output. Its owner sets
    the notes shown pressed in pressedNotes and calls refreshPressedKeys. */
class MidiKeyboardDisplay : public juce::Component,
                            public juce::MidiKeyboardState::Listener,
                            public juce::ChangeBroadcaster
{
public:
    enum Orientation { horizontalKeyboard, verticalKeyboardFacingLeft, verticalKeyboardFacingRight };

    /** The scroll buttons at the keyboard's ends. */
    class UpDownButton : public juce::Button
    {
    public:
        UpDownButton (MidiKeyboardDisplay& keyboard, int direction);

        void clicked() override;
        void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

    private:
        // A plain reference, so the keyboard must outlive its buttons. It does, because the
        // keyboard holds both of them in unique_ptr members that are destroyed along with it.
        MidiKeyboardDisplay& owner;
        int delta;
    };

    MidiKeyboardDisplay();
    ~MidiKeyboardDisplay() override;

    void setKeyWidth (float widthInPixels);
    float getKeyWidth() const noexcept { return keyWidth; }
    void setOrientation (Orientation newOrientation);
    Orientation getOrientation() const noexcept { return orientation; }
    void setAvailableRange (int lowestNote, int highestNote);
    int getRangeStart() const noexcept { return rangeStart; }
    int getRangeEnd() const noexcept { return rangeEnd; }
    void setLowestVisibleKey (int noteNumber);
    void setLowestVisibleKeyFloat (float noteNumber);
    // The cast drops the fraction of the scroll position: with firstKey at 48.6 this returns 48,
    // the key that is partly scrolled out of view.
    int getLowestVisibleKey() const noexcept { return static_cast<int> (firstKey); }
    void setScrollButtonsVisible (bool canScroll);
    void setOctaveForMiddleC (int octaveNumber);
    float getBlackNoteLength() const noexcept;

    /** The key's rectangle in component coordinates. */
    juce::Rectangle<float> getRectangleForKey (int note) const;
    /** The note under a point in component coordinates; -1 for none. */
    int getNoteAtPosition (juce::Point<float> position);

    void refreshPressedKeys();

    // A plain public array, so adding or removing a note here repaints nothing by itself.
    juce::Array<int> pressedNotes;

    //==============================================================================
    virtual void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                juce::Colour lineColour, juce::Colour textColour);
    virtual void drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                juce::Colour noteFillColour);
    virtual juce::String getWhiteNoteText (int note);
    virtual void drawUpDownButton (juce::Graphics& g, int w, int h, bool isMouseOver, bool isButtonPressed, bool movesOctavesUp);
    virtual bool mouseDownOnKey (int note, const juce::MouseEvent& event);
    virtual void mouseDraggedToKey (int note, const juce::MouseEvent& event);
    virtual void mouseUpOnKey (int note, const juce::MouseEvent& event);
    /** Start and end of the key along the keyboard, before the scroll offset. */
    virtual juce::Range<float> getKeyPosition (int note, float targetKeyWidth) const;

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void focusLost (FocusChangeType) override;
    void resized() override;
    void colourChanged() override;

    // The listener interface declares both callbacks pure virtual, so these bodies must exist for
    // the class to be instantiated. They are empty, so registering this object with a keyboard
    // state does not change which keys look pressed.
    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override {}
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

    // Both getters dereference their pointer without a check, so the buttons must have been
    // created before either is called.
    UpDownButton& getDownButton() noexcept { return *scrollDown; }
    UpDownButton& getUpButton() noexcept { return *scrollUp; }

private:
    juce::Range<float> getKeyPos (int note) const;
    int findNoteAt (float along, float depth) const;
    void repaintNote (int note);
    void updateNoteUnderMouse (const juce::MouseEvent& event, bool isDown);
    static bool isBlackKey (int note) noexcept;

    // One bit for each note number from 0 to 127. pressedNotes can hold any int, and the subscript
    // operator of a bitset does not check its index, so a number needs a range check before it is
    // used here.
    std::bitset<128> keysDrawnPressed;
    float blackNoteLengthRatio = 0.7f;
    float blackNoteWidthRatio = 0.7f;
    float xOffset = 0.0f;
    float keyWidth = 16.0f;
    int scrollButtonWidth = 12;
    Orientation orientation = horizontalKeyboard;
    // Both ends are note numbers, and the defaults span the full MIDI range of 0 to 127.
    int rangeStart = 0;
    int rangeEnd = 127;
    // A float, so that the view can rest part of the way through a key; setLowestVisibleKeyFloat
    // takes such a position.
    float firstKey = 48.0f;
    bool canScroll = true;
    juce::Array<int> mouseOverNotes;
    juce::Array<int> mouseDownNotes;
    std::unique_ptr<UpDownButton> scrollDown;
    std::unique_ptr<UpDownButton> scrollUp;
    int octaveNumForMiddleC = 3;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiKeyboardDisplay)
};
