#pragma once

#include "WidgetOpcodeSupport.h"

/** tambornSet and tambornSetValue: the orchestra's widget changes, queued as WidgetUpdate
    records in the engine's WidgetUpdateQueue for the message thread, and, for "value"
    changes, written straight into the widget's channel as well. Variable-length forms
    have room for every argument the engine allows. */
namespace WidgetSetOpcode
{
    /** "SW": channel, identifier and texts; init pass. */
    struct SetTexts : OpcodeDataBlock<0, VARGMAX>
    {
        int init();
    };

    /** "SSN": channel, identifier and numbers; init pass. */
    struct SetNumbers : OpcodeDataBlock<0, VARGMAX>
    {
        int init();
    };

    /** "kSS" and "kSW": trigger, channel, identifier and texts; both passes. */
    template <std::size_t inputs>
    struct TriggeredSetTexts : OpcodeDataBlock<0, inputs>
    {
        int init()    { return set(); }
        int perform() { return set(); }
        int set();
    };

    /** "kSSM": trigger, channel, identifier and numbers or signals; both passes. */
    struct TriggeredSetNumbers : OpcodeDataBlock<0, VARGMAX>
    {
        int init()    { return set(); }
        int perform() { return set(); }
        int set();
    };

    /** "kSSk[]": trigger, channel, identifier and a number array; both passes. */
    struct TriggeredSetArray : OpcodeDataBlock<0, 4>
    {
        int init()    { return set(); }
        int perform() { return set(); }
        int set();
    };

    /** tambornSetValue "Si" (init) and "SkP" (k-rate): the value as a number. */
    template <bool triggered>
    struct SetValueNumber : OpcodeDataBlock<0, 3>
    {
        int init()    { return triggered ? OK : set(); }
        int perform() { return triggered ? set() : OK; }
        int set();
    };

    /** tambornSetValue "SS" (init) and "SSk" (k-rate): the value as a text. */
    template <bool triggered>
    struct SetValueText : OpcodeDataBlock<0, 3>
    {
        int init()    { return triggered ? OK : set(); }
        int perform() { return triggered ? set() : OK; }
        int set();
    };

    extern template struct TriggeredSetTexts<3>;
    extern template struct TriggeredSetTexts<VARGMAX>;
    extern template struct SetValueNumber<false>;
    extern template struct SetValueNumber<true>;
    extern template struct SetValueText<false>;
    extern template struct SetValueText<true>;
}
