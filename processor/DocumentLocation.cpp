#include "DocumentLocation.h"

namespace
{
    /** The Name.vst3 folder around a module at Name.vst3/Contents/<arch>/Name.so, if any. */
    juce::File bundleFolderOf (const juce::File& moduleFile)
    {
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

    candidates.add (commonDataFolder.getChildFile ("TambornAudio").getChildFile (name).getChildFile (documentName));

    for (const auto& candidate : candidates)
        if (candidate.existsAsFile())
            return { candidate, true };

    return { candidates.getLast(), false };
}

juce::String missingDocumentMessage (const juce::File& document)
{
    return "Could not find .csd file " + document.getFullPathName() + ", please make sure it's in the correct folder";
}
