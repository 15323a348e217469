#pragma once

#include "TableSamples.h"

/** One engine display window: its window record's scaling and extent, its caption,
    the orchestra variable it shows and the last points drawn. */
struct GraphDisplayBuffer
{
    float yScale = 0.0f;
    int windowId = 0;
    int min = 0;
    int max = 0;
    int size = 0;
    juce::String caption;
    juce::String variableName;
    TableSamples points;
};
