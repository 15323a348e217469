/*
 * Draws flat buttons and chooses the fonts for text buttons, combo boxes, labels and slider
 * popups. The font getters go through fontOf and keep its result only if it is a document font;
 * otherwise they build a default font. Button backgrounds take their corners and outline from
 * values stored on the button, and button text gets its font from getTextButtonFont. Title bars
 * are left to a shared routine, which receives a rule for the text colour.
 */
#include "FlatButtonLookAndFeel.h"
#include "TitleBarDrawing.h"

#include "ComponentValues.h"
#include "LookFont.h"

FlatButtonLookAndFeel::FlatButtonLookAndFeel() = default;

FlatButtonLookAndFeel::~FlatButtonLookAndFeel() = default;

juce::Font& FlatButtonLookAndFeel::fontOf (const juce::Component& component)
{
    return LookFont::of (component, *this, customFont);
}

// The height is set on the font that fontOf refers to, not on a copy, and the result is then
// returned by value.
juce::Font FlatButtonLookAndFeel::fontOfHeight (const juce::Component& component, float height)
{
    auto& font = fontOf (component);

    if (! LookFont::isDocumentFont (font))
        return juce::Font (height, juce::Font::plain);

    font.setHeight (height);
    return font;
}

juce::Font FlatButtonLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // A button 20 high gets a font height of 12; from 25 upwards the limit of 15 applies.
    return fontOfHeight (button, juce::jmin (0.6f * (float) buttonHeight, 15.0f));
}

juce::Font FlatButtonLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // A box 16 high gets 13.6; from 18 upwards the limit of 15 applies.
    return fontOfHeight (box, juce::jmin (0.85f * (float) box.getHeight(), 15.0f));
}

juce::Font FlatButtonLookAndFeel::getLabelFont (juce::Label& label)
{
    const auto& font = fontOf (label);

    // Unlike the other getters, this one sets no height on a document font, which keeps the height
    // it has.
    if (! LookFont::isDocumentFont (font))
        return juce::Font (14.0f);

    return font;
}

juce::Font FlatButtonLookAndFeel::getSliderPopupFont (juce::Slider& slider)
{
    auto& font = fontOf (slider);
    // Bold is added to the flags the font already has, so an italic font becomes bold italic.
    const auto styleFlags = font.getStyleFlags() | juce::Font::bold;

    if (! LookFont::isDocumentFont (font))
        return juce::Font (15.0f, styleFlags);

    font.setHeight (15.0f);
    LookFont::setStyle (font, styleFlags);
    return font;
}

// The colour passed in is ignored; the toggle state picks one of the button's own two colours.
void FlatButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto baseColour = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                                 : juce::TextButton::buttonColourId);

    // Pressed is tested first because a pressed button is usually under the mouse too and would
    // otherwise look merely highlighted.
    if (shouldDrawButtonAsDown)
        baseColour = baseColour.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        baseColour = baseColour.contrasting (0.3f);

    const auto corners = ComponentValues::integer (button, "corners", 0);
    const auto outlineColour = ComponentValues::colour (button, "outlinecolour", juce::Colours::white);
    const auto thickness = (float) ComponentValues::integer (button, "outlinethickness", 0);

    // A stroke lies half on each side of its path, so the face is inset by half the thickness. For
    // a 100 by 30 button with an outline of 4, the face is 96 by 26 at (2, 2) and the outline ends
    // exactly at the button's edge.
    const auto faceWidth = (float) button.getWidth() - thickness;
    const auto faceHeight = (float) button.getHeight() - thickness;

    // An outline as thick as the button leaves no face to draw.
    if (faceWidth <= 0.0f || faceHeight <= 0.0f || thickness < 0.0f)
        return;

    juce::Path face;
    face.addRoundedRectangle (thickness / 2.0f, thickness / 2.0f, faceWidth, faceHeight, (float) corners);

    g.setColour (baseColour);
    g.fillPath (face);
    g.setColour (outlineColour);
    g.strokePath (face, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// A button 10 high asks for the font of one 16 high and gets 9.6; from 16 upwards the limit of 15
// is reached.
void FlatButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The text is sized for a button 1.6 times as tall as this one.
    const auto font = getTextButtonFont (button, (int) std::floor (1.6f * (float) button.getHeight()));
    g.setFont (font);
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // A side joined to another button gets a smaller indent. For a 100 by 30 button, cornerSize is
    // 15 and fontHeight 9, so a free side takes min (9, 2 + 7) = 9 and a joined one min (9, 2 + 3)
    // = 5. Two free sides leave 82 for the text.
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = button.getWidth() - leftIndent - rightIndent;

    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          juce::Justification::centred, 2);
}

void FlatButtonLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                        int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                        bool drawTitleTextOnLeft)
{
    const auto textColour = [] (juce::Colour text, bool isActive)
    {
        // An inactive window's title is shifted in contrast, but a fully transparent colour is
        // passed through, because contrasting would make hidden text visible.
        return isActive || text.isTransparent() ? text : text.contrasting (0.4f);
    };
    ::drawDocumentWindowTitleBar (*this, titleBarContrast, textColour, window, g, w, h, titleSpaceX, titleSpaceW, icon,
                                  drawTitleTextOnLeft);
}
