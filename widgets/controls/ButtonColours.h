#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Sets a button's off and on text and body colours from the node's fontColour,
    onFontColour, colour and onColour. */
void applyButtonColours (juce::Component& button, juce::ValueTree node);
