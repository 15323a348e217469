#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The program's default look-and-feel, and the classic look of the widgets that own one.

    Every drawing operation reads the widget's appearance from three places only: the named
    values the widget writes into the component's properties, the component's colour ids, and
    the font the widget keeps on its component (see LookFont), else this object's own
    customFont; and titleBarContrast. */
class TambornLookAndFeel2 : public juce::LookAndFeel_V3
{
public:
    TambornLookAndFeel2();
    ~TambornLookAndFeel2() override;

    /** Contrast of the document-window title-bar gradient. */
    float titleBarContrast = 0.0f;
    /** The document's font; a height above 900 means the document names none. */
    juce::Font customFont { 999.0f };

    /** True when customFont holds a font of the document's own. */
    bool hasCustomFont() const;

    //==============================================================================
    /** What a picture property names: nothing usable, a raster or vector picture, or a file
        of any other kind. */
    enum class PictureKind
    {
        none,
        png,
        svg,
        other
    };

    /** An absolute path of an existing file that is not the document itself counts as a
        picture; empty, relative or missing paths, folders and ".csd" files do not. */
    static PictureKind pictureKind (const juce::String& path);

    /** The component property read as text, or fallback when it is absent. */
    static juce::String readText (const juce::Component&, const juce::Identifier& key, const juce::String& fallback = {});
    /** The component property read as a number, or fallback when it is absent. */
    static double readDouble (const juce::Component&, const juce::Identifier& key, double fallback);
    /** The component property read as a whole number, or fallback when it is absent. */
    static int readInteger (const juce::Component&, const juce::Identifier& key, int fallback);
    /** The component property read as a flag, or fallback when it is absent. */
    static bool readFlag (const juce::Component&, const juce::Identifier& key, bool fallback);

    //==============================================================================
    /** Draws an SVG file stretched over (0, 0, width, height), then moved by transform;
        draws nothing when the file cannot be read or holds no SVG. */
    static void drawSvgImage (juce::Graphics&, const juce::String& svgFilePath, float width, float height,
                              const juce::AffineTransform& transform);

    /** A new picture of one drawn toggle: a glossy rounded rectangle or an LED ellipse. */
    static juce::Image drawToggleImage (float width, float height, bool isOn, juce::Colour colour,
                                        bool isRectangle, float cornerSize);

    /** The pointer thumb of two- and three-value sliders; direction 1 to 4 turns the narrow
        edge right, down, left and up. Nothing is drawn unless diameter exceeds the outline. */
    static void drawPointerThumb (juce::Graphics&, float x, float y, float diameter, juce::Colour colour,
                                  float outlineThickness, int direction);

    /** The oval thumb of one-value linear sliders. */
    static void drawSphereThumb (juce::Graphics&, float x, float y, float width, float height, juce::Colour colour);

    /** A 10 x 10 picture of the tick of ticked menu items. */
    static juce::Image createTickImage (juce::Colour colour);

    /** The colour of a thumb or button in its interaction state. */
    static juce::Colour createBaseColour (juce::Colour colour, bool hasKeyboardFocus, bool isMouseOver, bool isButtonDown);

    /** The tooltip's text laid out centred with balanced lines at most 400 pixels wide. */
    static juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour);

    //==============================================================================
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                             const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;

    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                    const juce::Justification& position, juce::GroupComponent&) override;

private:
    /** The font the component is drawn in: its widget's own, else customFont. */
    juce::Font& fontOf (const juce::Component&);

    /** The font of button text, combo boxes and labels: a plain or bold font of that height
        when the component's font is not the document's, else that font resized to it. */
    juce::Font sizedFont (const juce::Component&, float height, bool boldWhenPlain);

    /** Draws the file as a picture of that kind over (0, 0, width, height); "png" files come
        through the image cache, other kinds than png and svg draw nothing. */
    static void drawPicture (juce::Graphics&, const juce::String& path, PictureKind kind, int width, int height);

    /** Four black shadows at 1 to 4 % of the size, fading as 255 / (100 u), moved by offset. */
    static void drawShadows (juce::Graphics&, float width, float height, float offset, float cornerSize);

    /** The white sheen along the top and left edges of drawn buttons and toggles. */
    static void drawSheen (juce::Graphics&, juce::Rectangle<float> area, float height, float opacity, float cornerSize);

    /** drawToggleImage's picture, drawn once for each set of arguments and then shared: a form
        of many alike toggles paints them all from one picture. Message thread. */
    const juce::Image& sharedToggleImage (int width, int height, bool isOn, juce::Colour colour, bool isRectangle, int cornerSize);

    struct ToggleImage
    {
        int width, height, cornerSize;
        bool isOn, isRectangle;
        juce::Colour colour;
        juce::Image picture;
    };

    std::vector<ToggleImage> toggleImages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornLookAndFeel2)
};
