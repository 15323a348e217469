/*
 * Keeps the widget tree, Csound's channels and the host's parameters in step. Changes from the
 * orchestra come in by one of two ways, which catchUpWidgetsWithEngine picks by guiUpdateMode:
 * polling the watched channels, or taking the updates the orchestra queued. Either way they are
 * written to the nodes first, and single values go on to the host only while the gestures channel
 * reads 1. The setters near the end are also used when a preset is applied, and there they do not
 * depend on that channel. Changes to automatable parameters are bracketed by a change gesture,
 * with gestureOpen as the shared record of it.
 */
#include "TambornPluginProcessor.h"

#include <EngineGlobals.h>
#include <Utilities.h>
#include <WidgetTree.h>
#include <WidgetUpdate.h>

#include <cmath>
#include <limits>

namespace
{
    /** A var as a whole number, cut toward zero; anything not finite or out of range gives a bound or 0. */
    int wholeNumber (const juce::var& value)
    {
        const auto number = toDouble (value);

        if (! std::isfinite (number))
            return 0;

        return static_cast<int> (juce::jlimit (static_cast<double> (std::numeric_limits<int>::min()),
                                               static_cast<double> (std::numeric_limits<int>::max()),
                                               std::trunc (number)));
    }

    juce::String firstChannel (const juce::ValueTree& widget)
    {
        return WidgetTree::getString (widget, PropertyIds::channel);
    }

    // A ValueTree tells its listeners only about a value that differs from the old one; a random
    // number makes a repeated request count as a change.
    int newRandomInteger()
    {
        return juce::Random::getSystemRandom().nextInt();
    }

    /** "r,g,b[,a]" from the record's numbers. */
    juce::String colourText (const juce::var& value)
    {
        // The array [255, 0, 127.6] gives 255,0,127; a lone number takes the line at the end and
        // gives text without a comma.
        if (const auto* elements = value.getArray())
        {
            juce::StringArray numbers;
            for (const auto& element : *elements)
                numbers.add (juce::String (wholeNumber (element)));
            return numbers.joinIntoString (",");
        }

        return juce::String (wholeNumber (value));
    }

    bool hasAtLeast (const juce::var& value, int count)
    {
        const auto* elements = value.getArray();
        return elements != nullptr && elements->size() >= count;
    }

    // The text is parsed first and its follow-up chosen second, for at most one of the three
    // words, tested in this order.
    void applyIdentifierText (juce::ValueTree widget, const juce::String& text)
    {
        WidgetTree::parseIdentifiers (widget, text);

        if (text.contains ("populate"))
        {
            WidgetTree::setProperty (widget, PropertyIds::update, newRandomInteger());
        }
        else if (text.contains ("toFront"))
        {
            WidgetTree::setProperty (widget, PropertyIds::toFront, newRandomInteger());
        }
        else if (text.contains ("moveBehind"))
        {
            // The target must be read before it is emptied. It moves on into update, and the empty
            // moveBehind lets the same target count as a change next time.
            const auto behind = WidgetTree::getString (widget, PropertyIds::moveBehind);
            WidgetTree::setString (widget, PropertyIds::moveBehind, {});
            WidgetTree::setString (widget, PropertyIds::update, behind);
        }
    }

    void applyPropertyUpdate (juce::ValueTree widget, const juce::Identifier& identifier, const juce::var& value)
    {
        const auto name = identifier.toString();

        // Tested first, so an identifier with colour in it, in whatever case, is taken as a colour
        // and not stored raw. One with a colon, such as colour:1, goes to setColour with its full
        // name.
        if (name.containsIgnoreCase ("colour"))
        {
            const auto text = colourText (value);

            if (name.contains (":"))
                WidgetTree::setColour (text, widget, name);
            else
                WidgetTree::setString (widget, identifier, WidgetTree::parseColour (text).toString());
        }
        else if (identifier == PropertyIds::populate)
        {
            WidgetTree::setProperty (widget, PropertyIds::refreshFiles, 1);
        }
        else if (identifier == PropertyIds::bounds)
        {
            // Too short an array leaves the old bounds whole rather than changing some of them;
            // fractions are cut, so 10.7 gives 10.
            if (hasAtLeast (value, 4))
                WidgetTree::setBounds (widget, { wholeNumber (value[0]), wholeNumber (value[1]),
                                                 wholeNumber (value[2]), wholeNumber (value[3]) });
        }
        else if (identifier == PropertyIds::rotate)
        {
            if (hasAtLeast (value, 3))
            {
                WidgetTree::setProperty (widget, PropertyIds::rotate, value[0]);
                WidgetTree::setProperty (widget, PropertyIds::pivotX, value[1]);
                WidgetTree::setProperty (widget, PropertyIds::pivotY, value[2]);
            }
        }
        else
        {
            WidgetTree::setProperty (widget, identifier, value);
        }
    }
}

void TambornPluginProcessor::pullChannelValues()
{
    if (csound == nullptr)
        return;

    // From here the widgets follow the channels, host values included.
    for (auto* record : parameters)
        record->hostParameter->widgetBehind = false;

    // Nothing applies the orchestra's queue in the polling mode: drop what piled up since
    // the last refresh so that it cannot grow without bound.
    if (guiUpdateMode == 1)
        if (auto* queue = EngineGlobals::find<WidgetUpdateQueue> (csound->GetCsound(), EngineGlobals::widgetUpdates))
            queue->takeAll();

    // Read once, so all widgets of this pass are treated alike. Cut to a whole number: 1.4 counts
    // as on, 0.9 and 2 as off.
    const auto gestures = std::trunc (csound->GetChannel (ReservedChannels::CSOUND_GESTURES.toRawUTF8())) == 1.0;
    const auto visitAll = channelWatch.beginPass (csound->GetCsound(), engineGeneration);

    for (auto& entry : channelWatch.getEntries())
        if (visitAll || entry.needsVisit (gestures))
            pullWidgetChannels (entry, gestures);
}

// An entry may have a value channel, a pair of channels or neither, and its identifier channel is
// handled in each case. The Seen fields record what was read from the channels; value, valueX and
// valueY record what the node holds afterwards.
void TambornPluginProcessor::pullWidgetChannels (WidgetChannelWatch::Entry& entry, bool gestures)
{
    auto& widget = entry.widget;

    if (entry.hasValueChannel())
    {
        const auto& channel = entry.channels[0];

        if (entry.valueIsText)
        {
            entry.textSeen = entry.text.readBytes();
            WidgetTree::setString (widget, PropertyIds::value, StringChannelStorage::textOf (entry.textSeen));
        }
        else
        {
            const auto current = entry.first.read();
            entry.firstSeen = current;

            if (current != static_cast<double> (WidgetTree::getNumber (widget, PropertyIds::value)))
            {
                WidgetTree::setNumber (widget, PropertyIds::value, static_cast<float> (current));

                // The host gets the value as the node keeps it, within its bounds.
                if (gestures)
                    setHostParametersOnChannel (channel, WidgetTree::getNumber (widget, PropertyIds::value));
            }

            entry.value = WidgetTree::getNumber (widget, PropertyIds::value);
        }
    }
    else if (entry.hasPairChannels())
    {
        entry.firstSeen = entry.first.read();
        entry.secondSeen = entry.second.read();
        // Narrowed to float before the comparison, so a channel holding the double 0.1 matches a
        // node holding 0.1f and is not written again.
        const auto first = static_cast<float> (entry.firstSeen);
        const auto second = static_cast<float> (entry.secondSeen);

        if (first != WidgetTree::getNumber (widget, PropertyIds::valueX)
            || second != WidgetTree::getNumber (widget, PropertyIds::valueY))
        {
            if (entry.type == WidgetTypes::xypad)
            {
                WidgetTree::setNumber (widget, PropertyIds::valueX, first);
                WidgetTree::setNumber (widget, PropertyIds::valueY, second);
            }
            else if (entry.type.contains ("range"))
            {
                WidgetTree::setNumber (widget, PropertyIds::minValue, first);
                WidgetTree::setNumber (widget, PropertyIds::maxValue, second);
            }
        }

        entry.valueX = WidgetTree::getNumber (widget, PropertyIds::valueX);
        entry.valueY = WidgetTree::getNumber (widget, PropertyIds::valueY);
    }

    if (entry.identChannel.isEmpty())
        return;

    entry.identSeen = entry.ident.readBytes();
    const auto message = StringChannelStorage::textOf (entry.identSeen);

    if (message.isNotEmpty() && message != WidgetTree::getString (widget, PropertyIds::identChannelMessage))
    {
        WidgetTree::parseIdentifiers (widget, message);

        // The word tableNumber may stand anywhere in the message, while toFront() must be all of
        // it.
        if (message.contains ("tableNumber"))
            WidgetTree::setProperty (widget, PropertyIds::update, 1);
        else if (message == "toFront()")
            WidgetTree::setProperty (widget, PropertyIds::toFront, newRandomInteger());

        // Emptied after every message taken, so the orchestra can send the same one again.
        csoundSetStringChannel (csound->GetCsound(), entry.identChannel.toRawUTF8(), const_cast<char*> (""));
        entry.identSeen.clear();
        // Listeners were already called at a change to 1, as a ValueTree calls them at once; back
        // at 0, the next 1 is a change again.
        WidgetTree::setProperty (widget, PropertyIds::update, 0);
    }
    else if (wholeNumber (WidgetTree::getProperty (widget, PropertyIds::update)) == 1)
    {
        WidgetTree::setProperty (widget, PropertyIds::update, 0);
    }
}

// Applies the updates in the order the queue gives them. Empty ones and those for unknown widgets
// are skipped one by one, so they do not hold up the rest.
void TambornPluginProcessor::applyQueuedWidgetUpdates()
{
    if (csound == nullptr)
        return;

    auto* queue = EngineGlobals::find<WidgetUpdateQueue> (csound->GetCsound(), EngineGlobals::widgetUpdates);

    if (queue == nullptr)
        return;

    // Applied after the queue's lock is released: the audio thread only waits for the move.
    const auto updates = queue->takeAll();

    for (const auto& update : updates)
    {
        if (update.identifier.isNull() || update.value.isUndefined())
            continue;

        // Looked up by the node's type name, which must equal the channel here, not by the channel
        // property; of several, the first is taken.
        auto widget = widgetTree.getChildWithName (update.channel);

        if (! widget.isValid())
            continue;

        if (update.isIdentifierText)
        {
            applyIdentifierText (widget, update.value.toString());
            continue;
        }

        applyPropertyUpdate (widget, update.identifier, update.value);

        if (update.identifier == PropertyIds::value && csound != nullptr
            && std::trunc (csound->GetChannel (ReservedChannels::CSOUND_GESTURES.toRawUTF8())) == 1.0)
        {
            const auto channel = firstChannel (widget);
            // The host gets the number the channel holds now, not the one in the update, and under
            // the widget's channel property rather than the name it was found by.
            sendQueuedValueToHostParameters (channel, static_cast<float> (csound->GetChannel (channel.toRawUTF8())));
        }
    }
}

//==============================================================================
namespace
{
    /** The plug-in's own change of one parameter, wrapped in a change gesture. */
    void setInsideGesture (TambornPluginParameter& record, float value)
    {
        auto& parameter = *record.hostParameter;
        // Raised before the gesture begins and lowered before it ends, so gestureOpen is false
        // again when the function returns.
        record.gestureOpen = true;

        if (record.automatable)
            parameter.beginChangeGesture();

        // The range's own conversion: the parameter's would snap to the interval, so that a
        // restored state would not give back the value it was saved with.
        record.setValue (parameter.getNormalisableRange().convertTo0to1 (value));
        record.gestureOpen = false;

        if (record.automatable)
            parameter.endChangeGesture();
    }
}

bool TambornPluginProcessor::hasHostParameterNamed (const juce::String& name) const
{
    return findHostParameter (name) != nullptr;
}

void TambornPluginProcessor::setHostParametersNamed (const juce::String& name, float value)
{
    if (const auto found = parametersByName.find (name); found != parametersByName.end())
        for (auto* record : found->second)
            setInsideGesture (*record, value);
}

void TambornPluginProcessor::setHostParametersToItem (const juce::String& name, const juce::String& itemText)
{
    const auto found = parametersByName.find (name);
    if (found == parametersByName.end())
        return;

    for (auto* record : found->second)
    {
        auto& parameter = *record->hostParameter;
        // A text that is not among the items gives -1 and leaves the host alone. For index 2 of 4
        // items the position is 2.9 / 4 = 0.725, inside that item's quarter from 0.5 to 0.75; the
        // last item gives 0.975, still below 1. setInsideGesture turns the value back into that
        // position.
        const auto index = parameter.items.indexOf (itemText);

        // Placed as the combo box places a choice.
        if (index >= 0)
            setInsideGesture (*record, parameter.getNormalisableRange().convertFrom0to1 ((static_cast<float> (index) + 0.9f)
                                                                                           / static_cast<float> (parameter.items.size())));
    }
}

void TambornPluginProcessor::setHostParametersOnChannel (const juce::String& channel, float value)
{
    for (auto* record : parameters)
        if (record->hostParameter->channel == channel)
            setInsideGesture (*record, value);
}

// Sends one value to every parameter on the channel. In Live the gesture stays open until the next
// value for that parameter; elsewhere it is closed at once.
void TambornPluginProcessor::sendQueuedValueToHostParameters (const juce::String& channel, float value)
{
    // Live records a parameter change only while its gesture stays open.
    const auto keepGestureOpen = juce::PluginHostType().isAbletonLive();

    for (auto* record : parameters)
    {
        auto& parameter = *record->hostParameter;

        if (parameter.channel != channel)
            continue;

        // Closes the gesture the previous value left open, so that its begin meets an end before
        // the next begin.
        if (keepGestureOpen && record->gestureOpen)
        {
            record->gestureOpen = false;

            if (record->automatable)
                parameter.endChangeGesture();
        }

        record->gestureOpen = true;

        if (record->automatable)
            parameter.beginChangeGesture();

        // Unsnapped, as in setInsideGesture: the orchestra's value stands.
        const auto normalised = parameter.getNormalisableRange().convertTo0to1 (value);
        // setValue alone does not tell the host; the message after it does, and only for an
        // automatable parameter.
        parameter.setValue (normalised);

        if (record->automatable)
            parameter.sendValueChangedMessageToListeners (normalised);

        if (! keepGestureOpen)
        {
            record->gestureOpen = false;

            if (record->automatable)
                parameter.endChangeGesture();
        }
    }
}
