#pragma once

#include <juce_core/juce_core.h>

/** A header value of the orchestra (nchnls, nchnls_i, ksmps, sr ...): the integer after the
    "=" of the first line from "<CsInstruments>" on whose text before "=" contains name.
    Block comments are removed first. Without a match: 2 for "nchnls", else -1. */
int readCsdHeaderValue (const juce::String& csdText, const juce::String& name);

/** One "--omacro:NAME=\"BODY\"" engine option per #define line of the GUI section. */
juce::StringArray macroOptionsFromText (const juce::String& csdText);
