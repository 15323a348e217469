/*
 * Turns orchestra calls that change widgets into WidgetUpdate records and appends them to the
 * engine's WidgetUpdateQueue. Each opcode checks its arguments and trigger, builds a record with
 * recordFor, fills in its value and queues it. Numeric "value" changes, and triggered text ones,
 * also write the widget's channel. That write and the append happen under one hold of the queue's
 * lock, so code holding the same lock sees both or neither. When there is no queue, nothing is
 * written or queued.
 */
#include "WidgetSettingOpcodes.h"

#include "EngineGlobals.h"
#include "WidgetUpdate.h"

namespace WidgetSetOpcode
{
namespace
{
    const char* const notEnoughArguments = "Not enough arguments\n";

    // The cast drops the fraction: 0.9 counts as 0 and 1.7 as 1. A null pointer counts as not
    // triggered.
    int triggerValue (const MYFLT* trigger)
    {
        return trigger != nullptr ? static_cast<int> (*trigger) : 0;
    }

    // The value is left for the caller to fill in before the record is queued.
    WidgetUpdate recordFor (const char* channel, const char* identifier)
    {
        WidgetUpdate update;
        update.identifier = WidgetOpcodeSupport::identifierFor (identifier);
        update.channel = WidgetOpcodeSupport::identifierFor (channel);
        update.fromArguments = true;
        return update;
    }

    // Carries the channel of the update it brackets, with value 1 before it and 0 after it.
    WidgetUpdate markerFor (const WidgetUpdate& update, int value)
    {
        static const juce::Identifier markerName ("update");
        return { markerName, update.channel, false, value, false };
    }

    // A search rather than an equality test, because in the text form the identifier field holds
    // the whole text, so "tableNumber(2)" is found too.
    bool needsMarkers (const WidgetUpdate& update)
    {
        return update.identifier.toString().contains ("tableNumber");
    }

    // Needs the exact name: a whole identifier text such as "value(0.5)" is queued but does not
    // write the channel.
    bool isValueIdentifier (const char* identifier)
    {
        return std::strcmp (identifier, "value") == 0;
    }

    /** Appends update, bracketed by the "update" markers when it changes a table number;
        the three go in under one hold of the queue's lock. */
    void appendWithMarkers (WidgetUpdateQueue& queue, const WidgetUpdate& update)
    {
        const juce::ScopedLock sl (queue.lock);
        const auto bracketed = needsMarkers (update);

        if (bracketed)
            queue.append (markerFor (update, 1));

        queue.append (update);

        if (bracketed)
            queue.append (markerFor (update, 0));
    }

    /** Queues update and, when it sets "value", writes firstValue to the channel under the
        same hold of the queue's lock, so the channel never runs ahead of the queue. */
    template <typename Opcode>
    void appendAndWriteValue (Opcode& opcode, WidgetUpdateQueue& queue, const WidgetUpdate& update,
                              const char* channel, const char* identifier, const MYFLT* firstValue)
    {
        // appendWithMarkers takes the same lock again, which works because a juce::CriticalSection
        // is re-entrant. This outer hold is what ties the channel write to the append.
        const juce::ScopedLock sl (queue.lock);
        appendWithMarkers (queue, update);

        // Callers pass null for firstValue when they have no number to write. A channel the engine
        // refuses is skipped without an error, and the update stays queued.
        if (firstValue != nullptr && isValueIdentifier (identifier))
            WidgetOpcodeSupport::writeControl (opcode, channel, *firstValue);
    }

    WidgetUpdateQueue* queueOf (CSOUND* csound)
    {
        return EngineGlobals::getOrCreate<WidgetUpdateQueue> (csound, EngineGlobals::widgetUpdates);
    }

    bool isTextArgument (CSOUND* csound, void* argument)
    {
        const auto* type = csound->GetTypeForArg (argument);
        return type != nullptr && std::strcmp (type->varTypeName, "S") == 0;
    }

    /** The text form, or an array of the texts of the inputs from first on. */
    template <typename Opcode>
    void setTextsValue (const Opcode& opcode, WidgetUpdate& update, int first, const char* identifier)
    {
        const auto count = opcode.inputArgumentCount();

        // first is the index where the texts begin, so a count equal to it means that none were
        // given and the identifier argument is itself the text to apply.
        if (count == first)
        {
            update.isIdentifierText = true;
            update.value = juce::String::fromUTF8 (identifier);
            return;
        }

        juce::Array<juce::var> texts;

        for (int i = first; i < count; ++i)
            texts.add (juce::String::fromUTF8 (opcode.inputText (static_cast<std::size_t> (i))));

        update.value = texts;
    }
}

// Text values go to the queue only; this form leaves the channel alone, even for "value".
int SetTexts::init()
{
    auto* queue = queueOf (csound);

    if (queue == nullptr)
        return OK;

    const auto* identifier = inputText (1);
    auto update = recordFor (inputText (0), identifier);
    setTextsValue (*this, update, 2, identifier);
    appendWithMarkers (*queue, update);
    return OK;
}

int SetNumbers::init()
{
    auto* queue = queueOf (csound);

    if (queue == nullptr)
        return OK;

    const auto* channel = inputText (0);
    const auto* identifier = inputText (1);
    auto update = recordFor (channel, identifier);
    const auto count = inputArgumentCount();

    // Channel and identifier alone: the second argument is a whole identifier text, with no number
    // for the channel.
    if (count == 2)
    {
        update.isIdentifierText = true;
        update.value = juce::String::fromUTF8 (identifier);
        appendWithMarkers (*queue, update);
        return OK;
    }

    // A text given among the numbers stands in the array as that text.
    juce::Array<juce::var> values;

    for (int i = 2; i < count; ++i)
    {
        const auto index = static_cast<std::size_t> (i);

        if (isTextArgument (csound, arguments[index]))
            values.add (juce::String::fromUTF8 (inputText (index)));
        else
            values.add (static_cast<double> (*inputNumber (index)));
    }

    update.value = values;
    // The form with two arguments has returned above, so index 2 exists here. Only the first value
    // can reach the channel, and a text in that place suppresses the write.
    appendAndWriteValue (*this, *queue, update, channel, identifier,
                         isTextArgument (csound, arguments[2]) ? nullptr : inputNumber (2));
    return OK;
}

template <std::size_t inputs>
int TriggeredSetTexts<inputs>::set()
{
    // The trigger, channel and identifier are all required. The count is checked before any of
    // them is read.
    if (this->inputArgumentCount() < 3)
        return this->perfError (notEnoughArguments);

    const auto* identifier = this->inputText (2);

    if (identifier[0] == 0)
        return OK;

    auto* queue = queueOf (this->csound);

    // Any trigger whose integer part is not 0 fires here, whereas the number and array forms need
    // exactly 1: a trigger of 2 sends texts but no numbers.
    if (queue == nullptr || triggerValue (this->inputNumber (0)) == 0)
        return OK;

    auto update = recordFor (this->inputText (1), identifier);
    setTextsValue (*this, update, 3, identifier);
    appendWithMarkers (*queue, update);
    return OK;
}

int TriggeredSetNumbers::set()
{
    auto* queue = queueOf (csound);

    // The level is tested, not a change: a trigger held at 1 queues an update at every pass.
    if (queue == nullptr || triggerValue (inputNumber (0)) != 1)
        return OK;

    const auto* channel = inputText (1);
    const auto* identifier = inputText (2);
    auto update = recordFor (channel, identifier);
    const auto count = inputArgumentCount();

    // With no values after the identifier, that argument is the whole identifier text, and the
    // null passed below keeps the channel untouched.
    if (count <= 3)
    {
        update.isIdentifierText = true;
        update.value = juce::String::fromUTF8 (identifier);
    }
    else
    {
        // A signal contributes the first sample of its period.
        juce::Array<juce::var> values;

        for (int i = 3; i < count; ++i)
            values.add (static_cast<double> (*inputNumber (static_cast<std::size_t> (i))));

        update.value = values;
    }

    appendAndWriteValue (*this, *queue, update, channel, identifier, count > 3 ? inputNumber (3) : nullptr);
    return OK;
}

int TriggeredSetArray::set()
{
    auto* queue = queueOf (csound);

    if (queue == nullptr || triggerValue (inputNumber (0)) != 1)
        return OK;

    const auto* channel = inputText (1);
    const auto* identifier = inputText (2);
    auto update = recordFor (channel, identifier);
    const auto* array = inputArray (3);
    const auto length = EngineValues::arrayLength (array);

    juce::Array<juce::var> values;

    for (int i = 0; i < length; ++i)
        values.add (static_cast<double> (array->data[i]));

    update.value = values;
    // The queue receives the whole array and the channel only its first element: { 0.2, 0.8 }
    // writes 0.2. An empty array is queued as an empty list and writes no channel.
    appendAndWriteValue (*this, *queue, update, channel, identifier, length > 0 ? array->data : nullptr);
    return OK;
}

template <bool triggered>
int SetValueNumber<triggered>::set()
{
    const auto count = this->inputArgumentCount();

    // The init form takes exactly channel and value; the triggered form needs at least these two.
    if (triggered ? count < 2 : count != 2)
        return this->perfError (notEnoughArguments);

    auto* queue = queueOf (this->csound);
    const auto* channelString = this->inputString (0);

    // A channel argument that holds no text yet is passed over quietly, before its name is used.
    if (queue == nullptr || channelString == nullptr || channelString->data == nullptr)
        return OK;

    if (triggered && (triggerValue (this->inputNumber (2)) != 1))
        return OK;

    const auto* channel = this->inputText (0);
    const auto value = *this->inputNumber (1);
    auto update = recordFor (channel, "value");
    update.value = static_cast<double> (value);

    // The lock is taken before the channel write and held until return, so the new value and its
    // record appear together. A plain append is enough, since "value" never needs the table
    // markers.
    const juce::ScopedLock sl (queue->lock);
    WidgetOpcodeSupport::writeControl (*this, channel, value);
    queue->append (update);
    return OK;
}

template <bool triggered>
int SetValueText<triggered>::set()
{
    const auto count = this->inputArgumentCount();

    // Both counts are exact: channel and text, plus the trigger in the k-rate form.
    if (count != (triggered ? 3 : 2))
        return this->perfError (notEnoughArguments);

    auto* queue = queueOf (this->csound);
    const auto* channelString = this->inputString (0);

    if (queue == nullptr || channelString == nullptr || channelString->data == nullptr)
        return OK;

    if (triggered && (triggerValue (this->inputNumber (2)) != 1))
        return OK;

    const auto* channel = this->inputText (0);
    const auto* text = this->inputText (1);
    auto update = recordFor (channel, "value");
    update.value = juce::String::fromUTF8 (text);

    const juce::ScopedLock sl (queue->lock);

    // Only the k-rate form writes the string channel; the init form just queues the text.
    if (triggered)
        WidgetOpcodeSupport::writeString (*this, channel, text);

    queue->append (update);
    return OK;
}

// The member definitions are in this file and the header declares these instances extern, so an
// opcode using another argument needs its own line here or it will not link.
template struct TriggeredSetTexts<3>;
template struct TriggeredSetTexts<VARGMAX>;
template struct SetValueNumber<false>;
template struct SetValueNumber<true>;
template struct SetValueText<false>;
template struct SetValueText<true>;
}
