/*
 * Prepares import files for reading: code lines are escaped so that they count as XML text, the
 * text is parsed within a nesting bound, and repeated files are recognised by their resolved path.
 */
#include "ImportFiles.h"

#include <BoundedMarkup.h>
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

    juce::String canonicalPathOf (const juce::File& file)
    {
        std::error_code error;
        // Resolves symbolic links and "..", so two routes to one file compare equal; on an error,
        // such as a missing file, the full path stands in.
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
        // The ampersand goes first, or the ones in the other replacements would be escaped again.
        // readPlantXml turns "$quote;" in csoundcode back into a quote.
        if (inside)
            lines.set (i, lines[i].replace ("&", "&amp;")
                              .replace ("<", "&lt;")
                              .replace (">", "&gt;")
                              .replace ("\"", "$quote;")
                              .replace ("'", "&apos;"));

        // The look at the next line ends the block early enough to leave the closing tag
        // unescaped.
        if (opensCodeBlock (lines[i]))
            inside = true;
        else if (closesCodeBlock (lines[i + 1]))
            inside = false;
    }

    return lines.joinIntoString ("\n");
}

std::unique_ptr<juce::XmlElement> parseImportXml (const juce::String& text)
{
    return BoundedMarkup::parse (text);
}

bool ImportedFileSet::addIfNew (const juce::File& file)
{
    const auto path = canonicalPathOf (file);
    if (canonicalPaths.contains (path))
        return false;

    canonicalPaths.add (path);
    return true;
}
