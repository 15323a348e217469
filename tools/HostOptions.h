#pragma once

#include <juce_core/juce_core.h>

/** What one run of the host does, read from its command line. */
struct HostOptions
{
    juce::StringArray pluginPaths;
    double sampleRate = 48000.0;
    int blockSize = 256;
    double seconds = 2.0;
    /** "none", "phrase" or "note:N". */
    juce::String midi = "none";
    juce::File outputFile;
    juce::File saveStateFile;
    juce::File loadStateFile;
    bool listOnly = false;
    /** name=value pairs; values are normalised 0..1. */
    juce::StringPairArray parameterValues;
    /** name=value pairs set while playing, between the first render and a second one. */
    juce::StringPairArray parameterValuesAfter;
    /** After the first render: copy copySource over copyTarget, run the message loop for
        waitSeconds, then render a second time. */
    juce::File copySource;
    juce::File copyTarget;
    double waitSeconds = 0.0;

    /** Parses argv; on failure returns false and sets error. */
    bool parse (const juce::StringArray& arguments, juce::String& error);

    static juce::String usage();
};
