#pragma once

#include <juce_core/juce_core.h>

/** The one way XML and SVG text reaches the framework's parser. The parser, the SVG reader
    and the drawables they build recurse once per level of element nesting, so text of a few
    hundred kilobytes of tags would overflow the stack: deeper text counts as no XML. */
namespace BoundedMarkup
{
    /** Elements nested deeper than this are refused. */
    constexpr int maximumNesting = 256;

    /** At least the deepest element nesting of text: comments, CDATA sections, processing
        instructions and quoted attribute values are skipped, and only a "/>" that ends a
        start tag closes an element, so anything unusual counts deeper, never shallower. */
    int nestingOf (const juce::String& text);

    /** The XML of text, or nullptr when it is not XML or nests deeper than maximumNesting;
        tooDeep, when given, says whether the nesting was the reason. */
    std::unique_ptr<juce::XmlElement> parse (const juce::String& text, bool* tooDeep = nullptr);
}
