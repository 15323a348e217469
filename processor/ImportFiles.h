#pragma once

#include <juce_core/juce_core.h>

/** The text of an import file with the lines inside its code blocks ("<csoundcode>" and
    "<tamborncodescript>", each tag alone on its line) escaped, so that orchestra and
    script code with "<", "&" or quotes still parses as XML. */
juce::String escapeCodeBlocksForXml (const juce::File& file);

/** The XML of an import file's text, or nullptr when it is none or nests too deep
    (BoundedMarkup). */
std::unique_ptr<juce::XmlElement> parseImportXml (const juce::String& text);

/** The import files of one load, by canonical path, so that files importing themselves or
    each other are read once. */
class ImportedFileSet
{
public:
    /** True the first time a file is offered, false for every repeat. */
    bool addIfNew (const juce::File& file);

private:
    juce::StringArray canonicalPaths;
};
