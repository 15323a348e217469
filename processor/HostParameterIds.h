#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** The number a VST3 host knows a parameter by: the hash of its parameter ID with the top
    bit cleared, as the plug-in wrapper computes it. */
uint32_t vst3ParameterNumber (const juce::String& parameterId);

/** Parameter IDs whose VST3 numbers are distinct, one for each name, in the same order.

    A name keeps itself unless its number is taken by another name or by the wrapper's own
    parameters (bypass, program, MIDI controllers). Names that share a number are sorted;
    the first keeps its name and each later one gets "#" and the smallest count that gives
    a free number. The result depends only on the set of names, not on their order, so a
    document keeps its numbers across loads and across reordered lines. */
juce::StringArray distinctParameterIds (const juce::StringArray& names);
