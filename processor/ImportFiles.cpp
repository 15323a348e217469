#include "ImportFiles.h"

#include <DocumentText.h>
#include <filesystem>

namespace
{
    bool opensCodeBlock (const juce::String& line)
    {
        return line == "<tamborncodescript>" || line == "<csoundcode>";
    }

    bool closesCodeBlock (const juce::String& line)
    {
        return line == "</tamborncodescript>" || line == "</csoundcode>";
    }

    /** At least the deepest element nesting of text: comments, CDATA sections and
        processing instructions are skipped, and only a "/>" inside a start tag closes
        an element, so anything unusual counts deeper, never shallower. */
    int elementNestingOf (const juce::String& text)
    {
        int depth = 0, deepest = 0;
        bool insideStartTag = false;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            if (insideStartTag)
            {
                if (*p == '/' && p[1] == '>')
                    --depth;
                if (*p == '>')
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

            if (p.isEmpty())
                break;
        }

        return deepest;
    }

    juce::String canonicalPathOf (const juce::File& file)
    {
        std::error_code error;
        const auto path = std::filesystem::canonical (file.getFullPathName().toStdString(), error);
        return error ? file.getFullPathName() : juce::String (path.string());
    }
}

juce::String escapeCodeBlocksForXml (const juce::File& file)
{
    juce::StringArray lines;
    lines.addLines (loadDocumentText (file));

    if (lines.size() < 2)
        return lines.joinIntoString ("\n");

    bool inside = false;
    for (int i = 0; i < lines.size() - 1; ++i)
    {
        if (inside)
            lines.set (i, lines[i].replace ("&", "&amp;")
                              .replace ("<", "&lt;")
                              .replace (">", "&gt;")
                              .replace ("\"", "$quote;")
                              .replace ("'", "&apos;"));

        if (opensCodeBlock (lines[i]))
            inside = true;
        else if (closesCodeBlock (lines[i + 1]))
            inside = false;
    }

    return lines.joinIntoString ("\n");
}

std::unique_ptr<juce::XmlElement> parseImportXml (const juce::String& text)
{
    if (elementNestingOf (text) > 256)
        return {};

    return juce::parseXML (text);
}

bool ImportedFileSet::addIfNew (const juce::File& file)
{
    const auto path = canonicalPathOf (file);
    if (canonicalPaths.contains (path))
        return false;

    canonicalPaths.add (path);
    return true;
}
