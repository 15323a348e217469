#pragma once

#include "WidgetOpcodeSupport.h"

/** tambornGet with a channel and an identifier: reads a property of the widget of that
    channel from the widget snapshot (WidgetSnapshot), never from the live tree. */
namespace WidgetGetOpcode
{
    /** "k" and "i" from "SS": the property's first element as a number. */
    struct GetNumber : OpcodeDataBlock<1, 2>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();
    };

    /** "kk" from "SS": the number and a trigger when it differs from the last one seen. */
    struct GetNumberChanged : OpcodeDataBlock<2, 2>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();

        MYFLT lastValue;
    };

    /** "S" from "SS": the property's first element as a text. */
    struct GetText : OpcodeDataBlock<1, 2>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();
    };

    /** "S[]" from "SS": every element of "text" or "items" as a text. */
    struct GetTexts : OpcodeDataBlock<1, 2>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();
    };

    /** "k[]" (k-rate) and "i[]" (init) from "SS": "bounds", "range" or a colour's channels. */
    struct GetNumbers : OpcodeDataBlock<1, 2>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();
    };

    /** The value itself, or the first element of an array (void for an empty one). */
    juce::var firstElement (const juce::var& value);

    /** Red, green, blue and alpha of a colour text, its hexadecimal digits read as ARGB. */
    std::array<int, 4> colourChannels (const juce::String& text);
}
