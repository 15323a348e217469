/*
 * Tells which widgets must be visited to carry engine channel values into the tree. beginPass has
 * to come first in a pass: it rebuilds the entries when the tree's shape or the engine generation
 * changed, and returns true when every entry is due. On false, needsVisit compares an entry's
 * channels with its recorded values. The tree callbacks only raise flags that the next beginPass
 * reads, so a visit that writes to the tree leaves the entries in place.
 */
#include "WidgetChannelWatch.h"

#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    /** The channels polled for a widget: its first channel for widget arrays and single
        channels, all of them for a list of several, none otherwise. */
    juce::StringArray polledChannels (const juce::ValueTree& widget)
    {
        const auto channel = WidgetTree::getProperty (widget, PropertyIds::channel);
        const auto* channels = channel.getArray();
        const auto* widgetArray = WidgetTree::getProperty (widget, PropertyIds::widgetArray).getArray();

        // A filled widgetArray gives a one-element list even if the channel string is empty, which
        // hasValueChannel then turns away. A channel property that is no array, on a widget
        // without a filled widgetArray, ends in an empty list and polls nothing.
        if ((widgetArray != nullptr && ! widgetArray->isEmpty()) || (channels != nullptr && channels->size() == 1))
            return { WidgetTree::getString (widget, PropertyIds::channel) };

        juce::StringArray list;

        if (channels != nullptr && channels->size() > 1)
            for (const auto& entry : *channels)
                list.add (entry.toString());

        return list;
    }

    bool valueIsText (const juce::ValueTree& widget)
    {
        return WidgetTree::getProperty (widget, PropertyIds::value).isString();
    }
}

WidgetChannelWatch::WidgetChannelWatch (juce::ValueTree widgetTree)
    : tree (std::move (widgetTree))
{
    // JUCE ties listeners to this ValueTree object, not to the node it refers to, so the
    // destructor must remove the listener through the same member.
    tree.addListener (this);
}

WidgetChannelWatch::~WidgetChannelWatch()
{
    tree.removeListener (this);
}

bool WidgetChannelWatch::Entry::hasPairChannels() const
{
    return channels.size() == 2 && channels[0].isNotEmpty() && channels[1].isNotEmpty()
           && type != WidgetTypes::eventsequencer;
}

bool WidgetChannelWatch::Entry::needsVisit (bool gestures) const
{
    if (hasValueChannel())
    {
        if (valueIsText)
        {
            if (! text.holds (textSeen))
                return true;
        }
        else
        {
            // Compared as doubles: a channel at 0.1 never equals the node's 0.1f, about
            // 0.1000000015. Once firstSeen is 0.1 such an entry rests, unless gestures is set.
            const auto current = first.read();

            // Without gestures a value the node cannot hold exactly changes nothing once stored.
            if (current != static_cast<double> (value) && (gestures || current != firstSeen))
                return true;
        }
    }
    else if (hasPairChannels())
    {
        // Narrowed to float first, unlike the single value, so 0.1 in the channel matches a stored
        // 0.1f. The gestures flag plays no part here.
        const auto x = static_cast<float> (first.read());
        const auto y = static_cast<float> (second.read());

        if ((x != valueX || y != valueY) && (x != static_cast<float> (firstSeen) || y != static_cast<float> (secondSeen)))
            return true;
    }

    return identChannel.isNotEmpty() && ! ident.holds (identSeen);
}

bool WidgetChannelWatch::beginPass (CSOUND* engine, juce::uint64 engineGeneration)
{
    // A value that became text, or text that became a number, is read from another channel type.
    if (valuesChanged && ! shapeChanged)
        for (const auto& entry : entries)
            if (entry.hasValueChannel() && valueIsText (entry.widget) != entry.valueIsText)
                shapeChanged = true;

    if (! built || shapeChanged || engineGeneration != generation)
    {
        rebuild (engine);
        generation = engineGeneration;
        built = true;
        shapeChanged = false;
        // Fresh entries hold default seen values, not those of a visit, so all of them must be
        // visited once.
        valuesChanged = true;
    }

    // Cleared before the visits: what they write counts for the next pass.
    return std::exchange (valuesChanged, false);
}

void WidgetChannelWatch::rebuild (CSOUND* engine)
{
    entries.clear();

    for (auto widget : tree)
    {
        Entry entry;
        entry.channels = polledChannels (widget);
        entry.identChannel = WidgetTree::getString (widget, PropertyIds::identChannel);
        entry.type = WidgetTree::getString (widget, PropertyIds::type);

        const auto polls = entry.hasValueChannel() || entry.hasPairChannels();
        if (! polls && entry.identChannel.isEmpty())
            continue;

        entry.widget = widget;

        if (entry.hasValueChannel())
        {
            // Fixes which channel type is read until the next rebuild; beginPass compares this
            // flag with the node to notice a switch.
            entry.valueIsText = valueIsText (widget);

            if (entry.valueIsText)
                entry.text = StringChannelStorage (engine, entry.channels[0]);
            else
                entry.first = ControlChannelStorage (engine, entry.channels[0]);
        }
        else if (entry.hasPairChannels())
        {
            entry.first = ControlChannelStorage (engine, entry.channels[0]);
            entry.second = ControlChannelStorage (engine, entry.channels[1]);
        }

        if (entry.identChannel.isNotEmpty())
            entry.ident = StringChannelStorage (engine, entry.identChannel);

        entries.push_back (std::move (entry));
    }
}

void WidgetChannelWatch::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // These properties decide what rebuild stores. valuesChanged need not be set here too, since a
    // rebuild raises it.
    if (property == PropertyIds::channel || property == PropertyIds::widgetArray || property == PropertyIds::identChannel
        || property == PropertyIds::type)
        shapeChanged = true;
    else if (property == PropertyIds::value || property == PropertyIds::valueX || property == PropertyIds::valueY
             || property == PropertyIds::minValue || property == PropertyIds::maxValue
             || property == PropertyIds::update || property == PropertyIds::identChannelMessage)
        valuesChanged = true;
}
