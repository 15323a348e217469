/*
 * Keeps deeply nested markup away from the recursive parser: nestingOf walks the text once without
 * building anything, and parse goes on to JUCE only when the depth found is within maximumNesting.
 * The walk is either between tags or inside a start tag, where a quote hides everything up to its
 * match. For "<a><b/></a>" the depth runs 1, 2, 1, 0, so the result is 2.
 */
#include "BoundedMarkup.h"

int BoundedMarkup::nestingOf (const juce::String& text)
{
    int depth = 0, deepest = 0;
    bool insideStartTag = false;
    juce::juce_wchar quote = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (insideStartTag)
        {
            if (quote != 0)
            {
                if (*p == quote)
                    quote = 0;
            }
            else if (*p == '"' || *p == '\'')
                quote = *p;
            else if (*p == '/' && p[1] == '>')
                --depth;
            else if (*p == '>')
                insideStartTag = false;
            continue;
        }

        if (*p != '<')
            continue;

        const auto skipTo = [&p] (const char* end)
        {
            const auto found = p.indexOf (juce::CharPointer_ASCII (end));
            p = found < 0 ? p.findTerminatingNull() : p + found;
        };

        if (p.compareUpTo (juce::CharPointer_ASCII ("<!--"), 4) == 0)
            skipTo ("-->");
        else if (p.compareUpTo (juce::CharPointer_ASCII ("<![CDATA["), 9) == 0)
            skipTo ("]]>");
        else if (p[1] == '?' || p[1] == '!')
            skipTo (">");
        else if (p[1] == '/')
            --depth;
        else
        {
            deepest = juce::jmax (deepest, ++depth);
            insideStartTag = true;
        }

        // An unclosed comment or section leaves p on the terminating null, and the loop's own ++p
        // would then step past the end of the text.
        if (p.isEmpty())
            break;
    }

    return deepest;
}

std::unique_ptr<juce::XmlElement> BoundedMarkup::parse (const juce::String& text, bool* tooDeep)
{
    const auto deeper = nestingOf (text) > maximumNesting;

    if (tooDeep != nullptr)
        *tooDeep = deeper;

    if (deeper)
        return {};

    return juce::parseXML (text);
}
