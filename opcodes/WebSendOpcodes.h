#pragma once

#include "OpcodeFrame.h"

#include <juce_data_structures/juce_data_structures.h>

/** Sends orchestra data to a web-view widget: each send posts a call to the message thread
    that sets {"name", "data"} as the property "jsonData" of the widget whose channel is given.
    The widget is looked up inside that call, so the audio thread never reads the live tree.
    With three arguments the trigger counts as 1; with four its integer part is read at every
    pass and a k-rate pass sends only while it is not 0. */
namespace WebSendOpcode
{
    /** tambornWebSend with a k or i value: the value as a number. */
    struct SendValue : OpcodeDataBlock<0, 4>
    {
        int init() { return sendValue (true); }
        int perform() { return sendValue (false); }
        int sendValue (bool initPass);

        int trigger;
    };

    /** tambornWebSend with a signal: the list of the current period's samples. */
    struct SendAudio : OpcodeDataBlock<0, 4>
    {
        int init() { return sendAudio (true); }
        int perform() { return sendAudio (false); }
        int sendAudio (bool initPass);

        int trigger;
    };

    /** tambornWebSendArray: the list of the array's values. */
    struct SendArray : OpcodeDataBlock<0, 4>
    {
        int init() { return sendArray (true); }
        int perform() { return sendArray (false); }
        int sendArray (bool initPass);

        int trigger;
    };

    /** tambornWebSendTable: the list of the table's values, guard point left out. The table
        is looked up at every send, so a table replaced or freed later is never read. */
    struct SendTable : OpcodeDataBlock<0, 4>
    {
        int init() { return sendTable (true); }
        int perform() { return sendTable (false); }
        int sendTable (bool initPass);

        int trigger;
    };

    /** "[" + the values in the general six-digit form joined by ", " + "]"; values that are
        not finite are written null, so the text stays valid JSON. */
    juce::String formatValueList (const MYFLT* values, int count);

    /** The child of widgetTree whose type is channel, or an invalid tree. Message thread. */
    juce::ValueTree findWidgetForChannel (const juce::ValueTree& widgetTree, const juce::String& channel);
}
