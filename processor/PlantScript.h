#pragma once

#include "TambornPluginProcessor.h"

/** The object a plant script sees as "Tamborn": Tamborn.print (text) adds one GUI line to
    the plant the script runs for. */
class TambornPluginProcessor::TambornJavaClass : public juce::DynamicObject
{
public:
    TambornJavaClass (TambornPluginProcessor& owner, juce::JavascriptEngine& engine);

    /** Appends the first argument as text to the owner's scriptOutput; the result is undefined.
        With the owner's line limit reached it stops the script instead. */
    static juce::var print (const juce::var::NativeFunctionArgs& args);

    /** Whether a print was refused for the line limit. */
    bool reachedLineLimit = false;

private:
    TambornPluginProcessor& processor;
    juce::JavascriptEngine& engine;
};
