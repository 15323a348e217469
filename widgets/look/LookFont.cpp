/*
 * Keeps a font on a component, finds the font a look should draw a component in, and changes a
 * font's style without losing an embedded typeface. The font sits in a reference-counted holder
 * among the component's properties, so several components can share one. Lookup hands out a
 * reference to the held font itself, and a change made through it is seen by every sharer and by
 * later drawings. Where the framework could not find a styled face by name, setStyle wraps the
 * plain typeface in one that thickens and slants its outlines.
 */
#include "LookFont.h"

namespace
{
    struct HeldFont : public juce::ReferenceCountedObject
    {
        explicit HeldFont (const juce::Font& initialFont) : font (initialFont) {}

        juce::Font font;
    };

    const juce::Identifier& key()
    {
        static const juce::Identifier identifier ("lookFont");
        return identifier;
    }

    // The pointer is borrowed: it stays good while a property still refers to the holder. A
    // property of another kind under this key fails the cast and counts as no font.
    HeldFont* heldBy (const juce::Component& component)
    {
        if (const auto* value = component.getProperties().getVarPointer (key()))
            return dynamic_cast<HeldFont*> (value->getObject());

        return nullptr;
    }

    /** The style text the framework reads style flags back from. */
    juce::String styleName (int styleFlags)
    {
        const auto bold = (styleFlags & juce::Font::bold) != 0;
        const auto italic = (styleFlags & juce::Font::italic) != 0;
        return bold && italic ? "Bold Italic" : bold ? "Bold" : italic ? "Italic" : "Regular";
    }

    /** A typeface drawn bold or slanted from the outlines of another. */
    class StyledTypeface final : public juce::Typeface
    {
    public:
        // The base class is initialised before the members, so getName reads face before it is
        // moved from.
        StyledTypeface (juce::Typeface::Ptr face, int styleFlags)
            : juce::Typeface (face->getName(), styleName (styleFlags)),
              base (std::move (face)),
              bold ((styleFlags & juce::Font::bold) != 0),
              italic ((styleFlags & juce::Font::italic) != 0)
        {
        }

        float getAscent() const override                { return base->getAscent(); }
        float getDescent() const override               { return base->getDescent(); }
        float getHeightToPointsFactor() const override  { return base->getHeightToPointsFactor(); }
        bool isHinted() const override                  { return base->isHinted(); }

        // The last offset is where the text ends. In bold, five glyphs add 5 * 0.04 = 0.2 of the
        // height, or 4 pixels at a height of 20.
        float getStringWidth (const juce::String& text) override
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            getGlyphPositions (text, glyphs, offsets);
            return offsets.isEmpty() ? 0.0f : offsets.getLast();
        }

        void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
        {
            base->getGlyphPositions (text, glyphs, xOffsets);

            // Each thickened glyph is wider by the stroke it gained.
            if (bold)
                for (int i = 0; i < xOffsets.size(); ++i)
                    xOffsets.getReference (i) += (float) i * boldStroke;
        }

        bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override
        {
            if (! base->getOutlineForGlyph (glyphNumber, path))
                return false;

            // The outline twice, side by side: filled with the non-zero rule, holes stay open.
            if (bold)
            {
                // A copy is needed because path is appended to while the outline is being read.
                const auto outline = path;
                path.addPath (outline, juce::AffineTransform::translation (boldStroke, 0.0f));
            }

            // Glyph outlines have y growing downwards from the baseline.
            if (italic)
                path.applyTransform (juce::AffineTransform::shear (-italicSlant, 0.0f));

            return true;
        }

        // Public so that setStyle can go back to the plain face.
        const juce::Typeface::Ptr base;

    private:
        // In units of the font's height.
        static constexpr float boldStroke = 0.04f;
        // A point 0.7 above the baseline has y = -0.7 and moves right by 0.14, while the baseline
        // stays put.
        static constexpr float italicSlant = 0.2f;

        const bool bold, italic;
    };
}

void LookFont::attach (juce::Component& component, const juce::Font& font)
{
    // This replaces the holder rather than its font, so components that shared the earlier one
    // keep the earlier font.
    component.getProperties().set (key(), new HeldFont (font));
}

void LookFont::share (const juce::Component& owner, juce::Component& other)
{
    // When owner holds no font, other keeps whatever it had.
    if (auto* held = heldBy (owner))
        other.getProperties().set (key(), held);
}

juce::Font& LookFont::of (const juce::Component& component, const juce::LookAndFeel& look, juce::Font& fallback)
{
    // A child that the widget's look also draws (a slider's text box) writes in the widget's font.
    for (const auto* drawn = &component; drawn != nullptr && &drawn->getLookAndFeel() == &look;
         drawn = drawn->getParentComponent())
        if (auto* held = heldBy (*drawn))
            return held->font;

    return fallback;
}

float LookFont::labelTextWidth (juce::Label& label, const juce::String& text)
{
    return label.getLookAndFeel().getLabelFont (label).getStringWidthFloat (text);
}

bool LookFont::isDocumentFont (const juce::Font& font)
{
    return font.getHeight() <= 900.0f;
}

void LookFont::setStyle (juce::Font& font, int styleFlags)
{
    // A styled typeface reports its flags through its style name, so asking for the same style
    // again stops here and builds no new wrapper.
    if (font.getStyleFlags() == styleFlags)
        return;

    auto face = font.getTypefacePtr();
    const auto* styled = dynamic_cast<const StyledTypeface*> (face.get());

    // The framework finds an installed family's other faces by name, and the placeholder names
    // ("<Sans-Serif>") stand for installed ones.
    const auto& family = font.getTypefaceName();
    if (! isDocumentFont (font)
        || (styled == nullptr && (family.startsWithChar ('<') || juce::Font::findAllTypefaceNames().contains (family))))
    {
        font.setStyleFlags (styleFlags);
        return;
    }

    // Restyling starts from the plain outlines, or going from bold to bold italic would thicken
    // the glyphs twice.
    if (styled != nullptr)
        face = styled->base;

    // Underlining belongs to the font and not to the typeface, so it is left out here and set
    // below.
    const auto drawnStyle = styleFlags & (juce::Font::bold | juce::Font::italic);
    // With neither bold nor italic the plain face is used directly. A font made from a typeface
    // starts with default measures, hence the copying of height, scale and kerning that follows.
    juce::Font restyled (drawnStyle == 0 ? face : juce::Typeface::Ptr (new StyledTypeface (face, drawnStyle)));
    restyled.setHeight (font.getHeight());
    restyled.setHorizontalScale (font.getHorizontalScale());
    restyled.setExtraKerningFactor (font.getExtraKerningFactor());
    restyled.setUnderline ((styleFlags & juce::Font::underlined) != 0);
    font = restyled;
}
