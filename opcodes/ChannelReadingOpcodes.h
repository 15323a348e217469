#pragma once

#include "WidgetOpcodeSupport.h"

/** tambornGetValue, tambornGet with one channel name and tambornChanged: read control and
    string channels by name and tell when they change. The caches of the array forms follow
    the size of their names array, however large it is or grows. */
namespace ChannelGetOpcode
{
    /** "k" and "i" from "S": the control channel's value. */
    struct GetNumber : OpcodeDataBlock<1, 1>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();
    };

    /** "k[]" from "S[]": one value per name. */
    struct GetNumbers : OpcodeDataBlock<1, 1>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();
    };

    /** "S" from "S": the string channel's text. */
    struct GetText : OpcodeDataBlock<1, 1>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();
    };

    /** "S[]" from "S[]": one text per name. */
    struct GetTexts : OpcodeDataBlock<1, 1>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();
    };

    /** tambornGet "kk" from "S": value and a trigger when it differs from the last seen. */
    struct GetNumberChanged : OpcodeDataBlock<2, 1>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();

        MYFLT lastValue;
    };

    /** tambornGetValue "kk" from "So": as GetNumberChanged; a positive second argument
        forces the trigger at the first k-period. */
    struct GetValueNumberChanged : OpcodeDataBlock<2, 2>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();

        MYFLT lastValue;
        MYFLT force;
        int calls;
    };

    /** "k[]k[]" from "S[]": values and per-name changed flags. */
    struct GetNumbersChanged : OpcodeDataBlock<2, 1>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();

        AUXCH lastValues;
    };

    /** tambornGet "Sk" from "S": text and a trigger; never fires at its first call. */
    struct GetTextChanged : OpcodeDataBlock<2, 1>
    {
        int init()    { return get(); }
        int perform() { return get(); }
        int get();

        char* lastText;
    };

    /** tambornGetValue "Sk" from "Sj": as GetTextChanged; a second argument other than 0
        (-1 when omitted) forces the trigger at the second k-period. */
    struct GetValueTextChanged : OpcodeDataBlock<2, 2>
    {
        int init()    { calls = 0; return get (false); }
        int perform() { return get (true); }
        int get (bool periodPass);

        char* lastText;
        int calls;
    };

    /** "S[]k[]" from "S[]": texts and per-name changed flags; k-rate work only. */
    struct GetTextsChanged : OpcodeDataBlock<2, 1>
    {
        int init();
        int perform();

        AUXCH lastTexts;
    };
}

namespace ChannelChangedOpcode
{
    /** tambornChanged: watches the named channels and reports the last one in array order
        that changed in a period, by name (namedOutput) or position. The forms with a threshold
        and mode have room for every argument the engine allows and refuse more than three. */
    template <bool namedOutput, std::size_t inputs>
    struct WatchChannels : OpcodeDataBlock<2, inputs>
    {
        int init();
        int perform();

        AUXCH lastValues;
        AUXCH lastTexts;
        int firstPass;
    };

    extern template struct WatchChannels<true, 1>;
    extern template struct WatchChannels<false, 1>;
    extern template struct WatchChannels<true, VARGMAX>;
    extern template struct WatchChannels<false, VARGMAX>;
}
