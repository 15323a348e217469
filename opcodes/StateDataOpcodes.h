#pragma once

#include "OpcodeFrame.h"

/** The opcodes on the orchestra's internal JSON state (engine global tambornData).
    Every call works on a copy of the state's text; changing calls store the whole
    document again in nlohmann's compact form. JSON failures are reported and leave the
    state and the outputs as they were. */
namespace StateDataOpcode
{
    /** tambornWriteStateData: mode 1 merges the text's object into the state, any other
        mode replaces the state by the text. */
    struct WriteStateData : OpcodeDataBlock<0, 2>
    {
        int init();
    };

    /** tambornReadStateData: the state's text. */
    struct ReadStateData : OpcodeDataBlock<1, 0>
    {
        int init() { return read(); }
        int perform() { return read(); }
        int read();
    };

    /** tambornHasStateData: 1 while the state's text is not empty. */
    struct HasStateData : OpcodeDataBlock<1, 0>
    {
        int perform();
    };

    /** tambornGetStateValue with a k output: a floating-point member. */
    struct GetStateNumber : OpcodeDataBlock<1, 1>
    {
        int perform();
    };

    /** tambornGetStateValue with a k[] output: an array member, as numbers. */
    struct GetStateNumbers : OpcodeDataBlock<1, 1>
    {
        int perform();
    };

    /** tambornGetStateValue with an S output: a string member as its JSON text. */
    struct GetStateString : OpcodeDataBlock<1, 1>
    {
        int init() { return read(); }
        int perform() { return read(); }
        int read();
    };

    /** tambornGetStateValue with an S[] output: the strings of an array member as JSON texts. */
    struct GetStateStrings : OpcodeDataBlock<1, 1>
    {
        int init() { return read (true); }
        int perform() { return read (false); }
        int read (bool initPass);
    };

    /** tambornSetStateValue with a k value. */
    struct SetStateNumber : OpcodeDataBlock<0, 2>
    {
        int perform();
    };

    /** tambornSetStateValue with a k[] value. */
    struct SetStateNumbers : OpcodeDataBlock<0, 2>
    {
        int perform();
    };

    /** tambornSetStateValue with an S value. */
    struct SetStateString : OpcodeDataBlock<0, 2>
    {
        int perform();
    };

    /** tambornSetStateValue with an S[] value. */
    struct SetStateStrings : OpcodeDataBlock<0, 2>
    {
        int perform();
    };
}
