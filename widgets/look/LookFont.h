#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The font that a look-and-feel draws one widget's text in. The font getters resize it in
    place, so it keeps its last height (and, after a value popup, bold) from one drawing to the
    next. A widget keeps its font on its own component, so that one look-and-feel object can
    draw many widgets. */
namespace LookFont
{
    /** Gives the component a font of its own, a copy of font. */
    void attach (juce::Component&, const juce::Font& font);

    /** Gives the other component the font of owner, one object between the two. */
    void share (const juce::Component& owner, juce::Component& other);

    /** The font of the component, or of the nearest ancestor that look also draws, or else
        fallback, the look's own. */
    juce::Font& of (const juce::Component&, const juce::LookAndFeel& look, juce::Font& fallback);

    /** True when the font is the document's own typeface, false for the marker of a document
        that names none: a height above 900. */
    bool isDocumentFont (const juce::Font& font);

    /** The width of text in the font that the label's look-and-feel draws the label in,
        which is the document's face where it has one, not the label's own font. That font's
        height follows the label's height, so the label takes its height first. */
    float labelTextWidth (juce::Label& label, const juce::String& text);

    /** Gives font the style flags (juce::Font::bold, italic, underlined). A document font
        whose family is not installed keeps its typeface, which the framework would look up
        again by name and not find: bold and italic are then drawn from the same outlines,
        thickened and slanted. Any other font takes the flags as the framework does, which
        picks the installed family's face of that style. */
    void setStyle (juce::Font& font, int styleFlags);
}
