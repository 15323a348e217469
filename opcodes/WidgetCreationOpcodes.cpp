/*
 * Creates widgets from orchestra code and lists the channels of existing ones, both in the init
 * pass. Each opcode starts from the snapshot that WidgetSnapshot::current returns. Creation parses
 * the texts into a scratch node, stops at a channel already taken, seeds the control channel and
 * leaves the finished node with the WidgetSnapshotHolder. Listing filters the snapshot's widgets
 * by an optional identifier text and copies their channels into a string array.
 */
#include "WidgetCreationOpcodes.h"

#include "WidgetSnapshot.h"

#include <WidgetTree.h>

namespace WidgetTreeOpcode
{
namespace
{
    // An array counts by its first element and an empty array as an empty text, so single and
    // array properties can be compared alike.
    juce::String propertyText (const juce::var& value)
    {
        if (const auto* elements = value.getArray())
            return elements->isEmpty() ? juce::String() : elements->getFirst().toString();

        return value.toString();
    }

    bool hasChannel (const WidgetSnapshot& snapshot, const juce::String& channel)
    {
        for (const auto& widget : snapshot.getWidgets())
            if (channelText (widget.properties[PropertyIds::channel]) == channel)
                return true;

        return false;
    }
}

const juce::StringArray& automatableTypes()
{
    // The processor's list of automatable types, in the same order.
    static const juce::StringArray types { "hslider", "eventsequencer", "hslider2", "hslider3", "rslider", "vslider",
                                           "vslider2", "hrange", "vrange", "vslider3", "optionbutton", "combobox",
                                           "checkbox", "encoder", "xypad", "button", "nslider" };
    return types;
}

juce::String channelText (const juce::var& channelProperty)
{
    return propertyText (channelProperty);
}

int CreateWidget::init()
{
    const auto snapshot = WidgetSnapshot::current (csound);
    const auto* type = inputText (0);
    const auto* identifiers = inputText (1);

    // An empty type or identifier text ends the pass with NOTOK before anything is parsed or
    // posted.
    if (type[0] == 0 || identifiers[0] == 0)
        return NOTOK;

    const auto line = (juce::String::fromUTF8 (type) + " " + juce::String::fromUTF8 (identifiers)).trimCharactersAtStart (" \t");

    juce::ValueTree parsed ("TempWidget");
    WidgetTree::fillFromLine (parsed, line, static_cast<int> (snapshot->getWidgets().size()) + 1);

    const auto channel = WidgetTree::getString (parsed, PropertyIds::channel);

    // A channel already in the snapshot is not an error: the pass succeeds and nothing is posted.
    if (channel.isNotEmpty() && hasChannel (*snapshot, channel))
        return OK;

    // A ValueTree's type is fixed when it is built, so the channel is parsed first and the
    // properties are then copied to a second node named after it. An Identifier may not be empty,
    // hence the fallback name.
    juce::ValueTree node (channel.isNotEmpty() ? juce::Identifier (channel) : juce::Identifier ("TempWidget"));
    node.copyPropertiesFrom (parsed, nullptr);

    if (channel.isNotEmpty() && automatableTypes().contains (WidgetTree::getString (node, PropertyIds::type)))
        if (auto* storage = channelStorage<MYFLT> (channel.toRawUTF8(), ChannelAccess::readControl))
            ChannelAccess::storeControl (storage, WidgetTree::getNumber (node, PropertyIds::value));

    if (auto* holder = WidgetSnapshotHolder::getOrCreate (csound))
        holder->postNode (node);

    return OK;
}

int ListWidgetChannels::init()
{
    const auto arguments = inputArgumentCount();

    if (arguments > 1)
        return initError ("tambornGetWidgetChannels: takes at most one identifier text");

    const auto snapshot = WidgetSnapshot::current (csound);
    juce::Array<juce::Identifier> compared;
    juce::ValueTree wanted ("TempWidget");

    if (arguments == 1)
    {
        const auto text = juce::String::fromUTF8 (inputText (0));

        for (const auto& name : WidgetTree::tokeniseLine (text).names)
            if (name.isNotEmpty())
                compared.add (name);

        WidgetTree::parseIdentifiers (wanted, text);
    }

    juce::StringArray channels;

    for (const auto& widget : snapshot->getWidgets())
    {
        bool matches = true;

        // Every named property has to match; without an argument compared is empty and each widget
        // passes.
        for (const auto& property : compared)
        {
            if (propertyText (widget.properties[property]) != propertyText (wanted.getProperty (property)))
            {
                matches = false;
                break;
            }
        }

        if (! matches)
            continue;

        const auto& channel = widget.properties[PropertyIds::channel];

        // A widget with the channels "x" and "y" adds two entries; one without a channel adds an
        // empty text.
        if (const auto* elements = channel.getArray(); elements != nullptr && elements->size() > 1)
            for (const auto& element : *elements)
                channels.add (element.toString());
        else
            channels.add (channelText (channel));
    }

    auto* output = outputArray (0);
    EngineValues::resizeArray (csound, output, channels.size());

    for (int i = 0; i < channels.size(); ++i)
        EngineValues::setString (csound, EngineValues::stringElement (output, i), channels[i].toRawUTF8());

    return OK;
}
}
