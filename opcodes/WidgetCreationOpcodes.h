#pragma once

#include "WidgetOpcodeSupport.h"

/** tambornCreate and tambornGetWidgetChannels: work on the widget tree as a whole. The
    engine's thread never changes the tree: a created node is left in the engine's
    WidgetSnapshotHolder and appended by the processor on the message thread. */
namespace WidgetTreeOpcode
{
    /** "SS": a widget type (or the start of a widget line) and its identifier text. */
    struct CreateWidget : OpcodeDataBlock<0, 2>
    {
        int init();
    };

    /** "S[]" from "W": the channels of every widget, or of those matching an identifier text. */
    struct ListWidgetChannels : OpcodeDataBlock<1, VARGMAX>
    {
        int init();
    };

    /** The widget types that receive host parameters; a created widget of one of them
        starts its channel at its value. */
    const juce::StringArray& automatableTypes();

    /** A widget node's channel as a text: the first element of an array channel. */
    juce::String channelText (const juce::var& channelProperty);
}
