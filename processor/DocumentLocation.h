#pragma once

#include <juce_core/juce_core.h>

/** Where the document paired with a plug-in module was looked for, and what was found. */
struct DocumentLocation
{
    /** The document to load: the first candidate that is a file, else the last candidate. */
    juce::File document;
    bool found = false;
    /** Every place looked at, in order, up to the document found. */
    juce::Array<juce::File> tried;
};

/** Finds the document of a plug-in module (the .so inside Name.vst3/Contents/<arch>/):
    first the module's path with ".csd", then Name.csd beside the bundle folder, then
    "TambornAudio/Name/Name.csd" in commonDataFolder. Folders never count as documents. */
DocumentLocation locateDocument (const juce::File& moduleFile, const juce::File& commonDataFolder);

/** The log line for a document that was not found: the last place tried, then all of them in order. */
juce::String missingDocumentMessage (const DocumentLocation& location);
