#pragma once

#include "VocabularyLists.h"

/** Widget type words, compared by content with a line's first word and a node's `type`. */
namespace WidgetTypes
{
   #define TAMBORN_DECLARE_STRING(name, text) inline const juce::String name { text };
    TAMBORN_WIDGET_TYPES (TAMBORN_DECLARE_STRING)
   #undef TAMBORN_DECLARE_STRING
}

/** Widget property identifiers. The two texts with a colon, "colour:0" and "colour:1",
    are named colour_0 and colour_1, and "namespace" is namespace_. */
namespace PropertyIds
{
   #define TAMBORN_DECLARE_IDENTIFIER(name, text) inline const juce::Identifier name { text };
    TAMBORN_PROPERTY_IDENTIFIERS (TAMBORN_DECLARE_IDENTIFIER)
   #undef TAMBORN_DECLARE_IDENTIFIER

    // Property names held as strings: make an identifier from one where it is needed.
   #define TAMBORN_DECLARE_STRING(name, text) inline const juce::String name { text };
    TAMBORN_PROPERTY_STRINGS (TAMBORN_DECLARE_STRING)
   #undef TAMBORN_DECLARE_STRING
}

/** Names of the engine channels that the program writes or reads itself. The channel
    "LINUX" is named LINUX_, since JUCE's build defines LINUX as a macro. */
namespace ReservedChannels
{
   #define TAMBORN_DECLARE_CHANNEL(name, text) inline const juce::String name { text };
    TAMBORN_RESERVED_CHANNELS (TAMBORN_DECLARE_CHANNEL)
   #undef TAMBORN_DECLARE_CHANNEL

    /** The host-application channels in detection order. */
    inline const juce::StringArray& hostApplicationChannels()
    {
       #define TAMBORN_LIST_CHANNEL(name, text) text,
        static const juce::StringArray names { TAMBORN_HOST_APPLICATION_CHANNELS (TAMBORN_LIST_CHANNEL) };
       #undef TAMBORN_LIST_CHANNEL
        return names;
    }

    /** The reserved channels that a saved channel state skips. */
    inline const juce::StringArray& channelStateSkipList()
    {
       #define TAMBORN_LIST_CHANNEL(name, text) text,
        static const juce::StringArray names { TAMBORN_CHANNEL_STATE_SKIPPED (TAMBORN_LIST_CHANNEL) };
       #undef TAMBORN_LIST_CHANNEL
        return names;
    }

    /** The platform flag channels this build writes after each compile. */
    inline const juce::StringArray& platformFlagChannels()
    {
        static const juce::StringArray names { Linux, LINUX_ };
        return names;
    }
}
