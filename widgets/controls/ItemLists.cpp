/*
 * Turns the file system into material for list widgets: a folder becomes sorted files with
 * matching names, a text file becomes lines, and a preset file type becomes a path. The functions
 * keep no state and hand everything back by value. A folder or text file that does not exist gives
 * an empty result rather than an error, and a preset path may name a file that is not there.
 */
#include "ItemLists.h"

#include <Utilities.h>


namespace ItemLists
{
    juce::File listingFolder (const juce::String& documentPath, const juce::String& currentDir)
    {
        const auto documentFolder = juce::File (documentPath).getParentDirectory();
        const auto expanded = expandDirectoryMacros (currentDir);
        // getChildFile takes an absolute path as it stands, so an absolute currentDir replaces the
        // document's folder.
        return expanded.isEmpty() ? documentFolder : documentFolder.getChildFile (expanded);
    }

    FolderListing listFolderItems (const juce::File& folder, const juce::String& pattern)
    {
        FolderListing listing;
        if (! folder.isDirectory())
            return listing;

        auto entries = folder.findChildFiles (juce::File::findFilesAndDirectories, false, pattern.isEmpty() ? "*" : pattern);

        // The raw names have to be taken before the sort, which reorders entries in place.
        for (const auto& entry : entries)
            listing.rawNames.add (entry.getFileNameWithoutExtension());

        std::sort (entries.begin(), entries.end(), [] (const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
        });

        // files and displayNames are both filled from the sorted array, so one index addresses the
        // same entry in each.
        listing.files = entries;
        for (const auto& entry : entries)
            listing.displayNames.add (entry.getFileNameWithoutExtension());

        return listing;
    }

    juce::StringArray readFileLines (const juce::File& file)
    {
        const auto text = file.existsAsFile() ? file.loadFileAsString() : juce::String();
        juce::StringArray lines;
        if (text.isEmpty())
            return lines;

        // StringArray::addLines drops the empty line after a final line end, which a
        // list of items keeps.
        auto start = text.getCharPointer();
        auto position = start;
        for (;;)
        {
            const auto character = *position;
            if (character == 0)
            {
                lines.add (juce::String (start, position));
                break;
            }

            if (character == '\n' || character == '\r')
            {
                lines.add (juce::String (start, position));
                ++position;
                // A carriage return and line feed pair is stepped over as one line end: "a\r\nb\n"
                // gives "a", "b" and a last empty line.
                if (character == '\r' && *position == '\n')
                    ++position;
                start = position;
                continue;
            }

            ++position;
        }

        return lines;
    }

    juce::File userPresetFolder (const juce::String& documentPath)
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("TambornAudio")
            .getChildFile (juce::File (documentPath).getFileNameWithoutExtension());
    }

    juce::File locatePresetFile (const juce::String& documentPath, const juce::String& fileType, PresetRule rule)
    {
        const juce::File document (documentPath);
        // The combo box goes by the exact text, the list box by length alone: "*.snaps" has seven
        // characters, so a list box takes it as a file name in the document's folder, while
        // ".snaps" has six and leads to the document's own preset file.
        const auto besideDocument = rule == PresetRule::comboBox ? (fileType == "*.snaps" || fileType == ".snaps")
                                                                 : fileType.length() <= 6;
        const auto first = besideDocument ? document.withFileExtension (".snaps")
                                          : document.getParentDirectory().getChildFile (fileType);
        // The second candidate keeps the file name: for a document "synth.csd" it is synth.snaps
        // inside the per-user folder "synth".
        const auto fallBack = userPresetFolder (documentPath).getChildFile (first.getFileName());

        if (rule == PresetRule::comboBox)
        {
            if (first.existsAsFile())
                return first;
            // If neither file exists, a combo box gets the path beside the document and a list box
            // the per-user one.
            return fallBack.existsAsFile() ? fallBack : first;
        }

        return first.existsAsFile() ? first : fallBack;
    }
}
