#pragma once

#include <juce_core/juce_core.h>

/** Items of combo boxes and list boxes read from the file system: folder listings, the lines
    of a text file and the names in a preset file. Message thread; reads synchronously and
    creates nothing. Preset files are read by the processor's PresetFiles. */
namespace ItemLists
{
    struct FolderListing
    {
        /** Sorted by full path, ignoring case. */
        juce::Array<juce::File> files;
        /** The sorted files' names without extension. */
        juce::StringArray displayNames;
        /** The names without extension in the order the listing returned them. */
        juce::StringArray rawNames;
    };

    /** Which widget asks: the two look for a preset file by different rules. */
    enum class PresetRule
    {
        comboBox,
        listBox
    };

    /** The folder of a listing: currentDir with its macros expanded, taken relative to the
        document's folder; the document's folder itself when currentDir is empty. */
    juce::File listingFolder (const juce::String& documentPath, const juce::String& currentDir);

    /** Files and sub-folders (hidden ones too) of the folder that match the wildcard
        pattern (several patterns separated by ";"), without descending. */
    FolderListing listFolderItems (const juce::File& folder, const juce::String& pattern);

    /** The file's lines; a line feed, a carriage return or both end a line, the text after
        the last end is one more line, and an empty or missing file has none. */
    juce::StringArray readFileLines (const juce::File& file);

    /** The per-user folder of the document's presets: ~/.config/TambornAudio/<document name>. */
    juce::File userPresetFolder (const juce::String& documentPath);

    /** Where the preset file of fileType lies: beside the document or, failing that, in the
        per-user folder, by the rule of the asking widget. */
    juce::File locatePresetFile (const juce::String& documentPath, const juce::String& fileType, PresetRule rule);
}
