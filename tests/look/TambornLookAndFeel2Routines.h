#pragma once

#include "TambornLookAndFeel2TestSupport.h"

namespace LookTest
{
    /** One drawing routine of TambornLookAndFeel2, drawing an element of w x h at the origin
        on a component of that size made for the call. */
    struct Routine
    {
        const char* name;
        /** The two sizes the golden sheet shows it at. */
        juce::Point<int> smallSize, largeSize;
        /** Routines that fill their whole component are clipped to it, as a component's paint is. */
        bool clipToElement;
        std::function<void (TambornLookAndFeel2&, juce::Graphics&, int w, int h)> draw;
        /** True for the sizes at which the element must draw nothing. */
        std::function<bool (int w, int h)> drawsNothing;
    };

    /** Every drawing routine of TambornLookAndFeel2 that needs no display, with a few states of each. */
    const std::vector<Routine>& tambornRoutines();
}
