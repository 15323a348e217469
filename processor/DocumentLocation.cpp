/*
 * Builds an ordered list of candidate paths from the module's file name and takes the first that
 * is an existing file. The paths tried stay in the result, and missingDocumentMessage numbers them
 * for the log.
 */
#include "DocumentLocation.h"

namespace
{
    /** The Name.vst3 folder around a module at Name.vst3/Contents/<arch>/Name.so, if any. */
    juce::File bundleFolderOf (const juce::File& moduleFile)
    {
        // Three levels up: from Foo.vst3/Contents/x86_64-linux/Foo.so the parents are the
        // architecture folder, Contents and Foo.vst3.
        const auto bundle = moduleFile.getParentDirectory().getParentDirectory().getParentDirectory();
        if (bundle.hasFileExtension (".vst3") && moduleFile.getParentDirectory().getParentDirectory().getFileName() == "Contents")
            return bundle;
        return {};
    }
}

DocumentLocation locateDocument (const juce::File& moduleFile, const juce::File& commonDataFolder)
{
    const auto name = moduleFile.getFileNameWithoutExtension();
    const auto documentName = name + ".csd";

    juce::Array<juce::File> candidates;
    if (moduleFile != juce::File())
        candidates.add (moduleFile.withFileExtension (".csd"));

    const auto bundle = bundleFolderOf (moduleFile);
    if (bundle != juce::File())
        candidates.add (bundle.getSiblingFile (documentName));

    // Added whatever the module path looks like, so the list is never empty and getLast below
    // gives a real path.
    candidates.add (commonDataFolder.getChildFile ("TambornAudio").getChildFile (name).getChildFile (documentName));

    DocumentLocation location;

    for (const auto& candidate : candidates)
    {
        location.tried.add (candidate);

        if (candidate.existsAsFile())
        {
            location.document = candidate;
            location.found = true;
            return location;
        }
    }

    location.document = candidates.getLast();
    return location;
}

juce::String missingDocumentMessage (const DocumentLocation& location)
{
    juce::StringArray places;
    // The size is read before the add, so the numbers start at 1.
    for (const auto& place : location.tried)
        places.add ("  " + juce::String (places.size() + 1) + ". " + place.getFullPathName());

    return "Could not find .csd file " + location.document.getFullPathName() + ", please make sure it's in the correct folder."
         + " Looked for, in this order:\n" + places.joinIntoString ("\n");
}
