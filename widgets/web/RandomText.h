#pragma once

#include <juce_core/juce_core.h>

/** Lower-case hex text of the given number of bytes from the system's secure random source. */
juce::String randomHexText (size_t numBytes);
