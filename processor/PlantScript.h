#pragma once

#include "TambornPluginProcessor.h"

/** The object a plant script sees as "Tamborn": Tamborn.print (text) adds one GUI line to
    the plant the script runs for. */
class TambornPluginProcessor::TambornJavaClass : public juce::DynamicObject
{
public:
    explicit TambornJavaClass (TambornPluginProcessor& owner);

    /** Appends the first argument as text to the owner's scriptOutput; the result is undefined. */
    static juce::var print (const juce::var::NativeFunctionArgs& args);

private:
    TambornPluginProcessor& processor;
};
