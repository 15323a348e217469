#pragma once

#include <juce_core/juce_core.h>

/** What one run of the host does, read from its command line. */
struct HostOptions
{
    juce::StringArray pluginPaths;
    double sampleRate = 48000.0;
    /** The block size the plug-in is prepared with, and the one rendered unless blockSizes
        or blockSeed say otherwise. */
    int blockSize = 256;
    /** Sizes of the blocks rendered, used in turn; one above blockSize makes the host
        prepare the plug-in again for it, as a VST3 host must before a longer block. */
    juce::Array<int> blockSizes;
    /** When not negative, block sizes come from a pseudo-random sequence in 1..blockSize. */
    juce::int64 blockSeed = -1;
    double seconds = 2.0;
    /** "none", "phrase", "note:N" or "dense:N" (events every N samples). */
    juce::String midi = "none";
    juce::File outputFile;
    /** After the first render: a PNG of what the plug-in's editor shows in a window on the display. */
    juce::File editorSnapshotFile;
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
    /** After the other passes: release, prepare at each rate in turn and render again. */
    juce::Array<double> cycleRates;
    /** Saves each instance's state, restores it into a fresh instance and compares the bytes
        that instance saves, before and after it plays. */
    bool checkState = false;
    /** Seconds for which two threads set the parameters of parameterValuesAfter while a third
        renders; each thread ends by writing the final values of half of them. */
    double hammerSeconds = 0.0;
    /** After the first render: seconds measured with the editor open in a window while the
        plug-in plays in real time on a thread of its own, after two seconds to settle. */
    double idleEditorSeconds = 0.0;

    /** In place of the passes above: the steps of one instance, in a host's order (HostScript). */
    juce::StringArray steps;

    /** Parses argv; on failure returns false and sets error. */
    bool parse (const juce::StringArray& arguments, juce::String& error);

    static juce::String usage();
};
