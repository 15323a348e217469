#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The flat style of buttons and sliders. Shapes and colours come from named values on the
    drawn component and the font from the widget's own (see LookFont), so one instance can
    draw many widgets. */
class FlatButtonLookAndFeel : public juce::LookAndFeel_V3
{
public:
    FlatButtonLookAndFeel();
    ~FlatButtonLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int width, int height,
                                     int titleSpaceX, int titleSpaceWidth, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;

    /** One end thumb of a two- or three-value slider; direction turns it by quarter turns (1 to 4). */
    void drawFlatThumb (juce::Graphics&, float x, float y, float diameter, juce::Colour colour,
                        float outlineThickness, int direction);

    /** Contrast of the window title-bar gradient. */
    float titleBarContrast = 0.0f;
    /** The font of components that keep none of their own; a height above 900 means the
        document names no typeface. The font getters resize it in place, so it keeps the last
        height (and, after a popup, bold). */
    juce::Font customFont;

private:
    /** The font the component is drawn in: its widget's own, else customFont. */
    juce::Font& fontOf (const juce::Component&);
    juce::Font fontOfHeight (const juce::Component&, float height);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatButtonLookAndFeel)
};
