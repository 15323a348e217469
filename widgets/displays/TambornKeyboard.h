#pragma once

#include <TambornWidgetBase.h>

#include <juce_audio_utils/juce_audio_utils.h>

/** The playable keyboard: the framework keyboard on the processor's keyboard state, with its
    own key drawing and a shaped outline around pressed keys. The keyboard state is its only
    output; the processor merges it into the next audio block. */
class TambornKeyboard : public juce::MidiKeyboardComponent,
                        public juce::ValueTree::Listener,
                        public TambornWidgetBase
{
public:
    /** One corner of an outline: where it is and the radius of the turn made there. */
    struct OutlinePoint
    {
        float x = 0.0f;
        float y = 0.0f;
        float radius = 0.0f;
    };

    enum class Direction { none, right, left, up, down };

    TambornKeyboard (juce::ValueTree widgetNode, EditorServices& editor, juce::MidiKeyboardState& state);
    ~TambornKeyboard() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour fillColour) override;
    bool mouseDraggedToKey (int note, const juce::MouseEvent& event) override;
    void mouseUpOnKey (int note, const juce::MouseEvent& event) override;

    /** The corners of the outline of pressed key note whose outline rectangle is area. */
    std::vector<OutlinePoint> outlinePoints (int note, juce::Rectangle<float> area) const;
    /** The open path through the points, turning with each point's radius. */
    static juce::Path buildOutlinePath (const std::vector<OutlinePoint>& points);
    static Direction segmentDirection (const std::vector<OutlinePoint>& points, size_t index);

    juce::ValueTree node;

private:
    void applyKind();
    void applyColours();
    void drawPressedKeyOutline (juce::Graphics& g, int note, juce::Rectangle<float> area);
    float blackKeyEnd (int blackNote) const;

    int scrollMode = 1;
    float keyWidthSetting = 16.0f;
    float cornerSize = 0.0f;
    float outlineThickness = 0.0f;
    float lineThickness = 1.0f;
    juce::Colour pressedKeyOutlineColour;
    float blackNoteLengthRatio = 0.7f;
    float blackNoteOutlineWidthRatio = 0.7f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornKeyboard)
};
