/*
 * Reads named channels for opcodes, as numbers or texts, singly or through an array of names, and
 * in several cases reports whether a value has changed. Each reading pass looks the channel up by
 * name; where the lookup gives null, the get methods leave that channel's outputs alone and still
 * return OK. Changes are judged against copies kept in the opcode between passes, and a copy is
 * renewed once a difference is seen, so a steady text or ordinary number raises its flag for one
 * pass only. WatchChannels reduces a whole array to one reported channel and one flag.
 */
#include "ChannelReadingOpcodes.h"

namespace
{
    using WidgetOpcodeSupport::ensureCache;
    using WidgetOpcodeSupport::replaceCachedText;
    using ChannelAccess::withChannelLock;

    // An element without data reads as the empty name, so the channel lookups get a valid pointer.
    // Nothing is copied; the text still belongs to the array.
    const char* nameAt (ARRAYDAT* names, int index)
    {
        const auto* name = EngineValues::stringElement (names, index);
        return name->data != nullptr ? name->data : "";
    }

    bool differs (MYFLT current, MYFLT previous)
    {
        // A NaN never equals itself, so it always counts as a change.
        return ! (current == previous);
    }

    // Callers test the result for null before reading through it. The word template in the call is
    // required because the type of opcode depends on a template parameter.
    template <typename Opcode>
    MYFLT* controlChannel (const Opcode& opcode, const char* name)
    {
        return opcode.template channelStorage<MYFLT> (name, ChannelAccess::readControl);
    }

    template <typename Opcode>
    STRINGDAT* stringChannel (const Opcode& opcode, const char* name)
    {
        return opcode.template channelStorage<STRINGDAT> (name, ChannelAccess::readString);
    }

    /** Runs body with the channel's current text, under the channel's lock. */
    template <typename Body>
    void withChannelText (CSOUND* csound, const char* name, const STRINGDAT* channel, Body&& body)
    {
        // The lock covers the pointer only while body runs, so body has to copy what it wants to
        // keep. A channel without data counts as the empty text.
        withChannelLock (csound, name, [&] { body (channel->data != nullptr ? channel->data : ""); });
    }

    /** Compares the channel's text with the cached one (filled first when empty); a change
        replaces the cache. Returns true on a change. */
    bool updateCachedText (CSOUND* csound, const char* name, const STRINGDAT* channel, char*& cached)
    {
        bool changed = false;

        withChannelText (csound, name, channel, [&] (const char* text)
        {
            // Filling a null cache first keeps strcmp from receiving a null pointer and makes the
            // first sight of a text no change. Seeing "a", "a", "b" in turn returns false, false,
            // true.
            if (cached == nullptr)
                replaceCachedText (csound, cached, text);

            if (std::strcmp (text, cached) != 0)
            {
                replaceCachedText (csound, cached, text);
                changed = true;
            }
        });

        return changed;
    }
}

namespace ChannelGetOpcode
{
int GetNumber::get()
{
    // Without a channel the output keeps its earlier value.
    if (auto* channel = controlChannel (*this, inputText (0)))
        *outputNumber (0) = *channel;

    return OK;
}

int GetNumbers::get()
{
    auto* names = inputArray (0);
    auto* values = outputArray (0);
    const auto count = EngineValues::arrayLength (names);
    // The output needs its new length before the loop writes by index. Elements whose names have
    // no control channel stay as resizeArray left them.
    EngineValues::resizeArray (csound, values, count);

    for (int i = 0; i < count; ++i)
        if (auto* channel = controlChannel (*this, nameAt (names, i)))
            values->data[i] = *channel;

    return OK;
}

int GetText::get()
{
    const auto* name = inputText (0);

    // The output is filled while the lock is held, so the text cannot be replaced halfway through.
    if (auto* channel = stringChannel (*this, name))
        withChannelText (csound, name, channel, [&] (const char* text) { EngineValues::setString (csound, outputString (0), text); });

    return OK;
}

int GetTexts::get()
{
    auto* names = inputArray (0);
    auto* texts = outputArray (0);
    const auto count = EngineValues::arrayLength (names);
    EngineValues::resizeArray (csound, texts, count);

    for (int i = 0; i < count; ++i)
    {
        const auto* name = nameAt (names, i);

        if (auto* channel = stringChannel (*this, name))
            withChannelText (csound, name, channel, [&] (const char* text)
            {
                EngineValues::setString (csound, EngineValues::stringElement (texts, i), text);
            });
    }

    return OK;
}

int GetNumberChanged::get()
{
    auto* channel = controlChannel (*this, inputText (0));

    if (channel == nullptr)
        return OK;

    // Compared before lastValue is renewed. With 0.5 remembered and 0.7 in the channel, the
    // outputs are 0.7 and 1, then 0.7 and 0 on the next pass if the channel stays put.
    const auto changed = differs (*channel, lastValue);

    if (changed)
        lastValue = *channel;

    *outputNumber (0) = lastValue;
    *outputNumber (1) = changed ? 1 : 0;
    return OK;
}

int GetValueNumberChanged::get()
{
    force = *inputNumber (1);
    auto* channel = controlChannel (*this, inputText (0));

    if (channel == nullptr)
        return OK;

    // Stopping at 3 lets calls equal 2 on one pass only, the pass on which a positive force raises
    // the flag without a change. Passes that find no channel have returned already and are not
    // counted.
    calls = juce::jmin (calls + 1, 3);

    // The number output is written only in this branch. An unchanged pass sets just the flag, and
    // the output keeps the number from the last change.
    if (differs (*channel, lastValue))
    {
        lastValue = *channel;
        *outputNumber (0) = lastValue;
        *outputNumber (1) = 1;
        return OK;
    }

    *outputNumber (1) = calls == 2 && force > 0 ? 1 : 0;
    return OK;
}

int GetNumbersChanged::get()
{
    auto* names = inputArray (0);
    auto* values = outputArray (0);
    auto* flags = outputArray (1);
    const auto count = EngineValues::arrayLength (names);
    EngineValues::resizeArray (csound, values, count);
    EngineValues::resizeArray (csound, flags, count);
    // Requested with the same count as both outputs, because the loop uses one index for all of
    // them. The names array is measured again on every pass, so its length may change.
    auto* cache = ensureCache<MYFLT> (csound, lastValues, count);

    for (int i = 0; i < count; ++i)
    {
        auto* channel = controlChannel (*this, nameAt (names, i));

        if (channel == nullptr)
            continue;

        const auto changed = differs (*channel, cache[i]);

        if (changed)
            cache[i] = *channel;

        flags->data[i] = changed ? 1 : 0;
        values->data[i] = cache[i];
    }

    return OK;
}

int GetTextChanged::get()
{
    const auto* name = inputText (0);
    auto* channel = stringChannel (*this, name);

    if (channel == nullptr)
        return OK;

    // Has to run before lastText is handed out, as it fills an empty cache and brings an old one
    // up to date. The output is then copied from the opcode's own text, outside the channel's
    // lock.
    const auto changed = updateCachedText (csound, name, channel, lastText);
    *outputNumber (1) = changed ? 1 : 0;
    EngineValues::setString (csound, outputString (0), lastText);
    return OK;
}

int GetValueTextChanged::get (bool periodPass)
{
    // The cast drops the fraction, so 0.5 forces nothing, while -1 does; GetValueNumberChanged
    // instead asks for a value above 0.
    const auto forceValue = static_cast<int> (*inputNumber (1));
    const auto* name = inputText (0);

    if (auto* channel = stringChannel (*this, name))
    {
        const auto changed = updateCachedText (csound, name, channel, lastText);
        // calls is tested before it is raised below. Counting from 0, the forced flag therefore
        // falls on the second period pass, and other passes can report only real changes.
        const auto forced = forceValue != 0 && periodPass && calls == 1;
        *outputNumber (1) = changed || forced ? 1 : 0;
        EngineValues::setString (csound, outputString (0), lastText);
    }

    // Outside the channel test, so period passes that find no channel count as well.
    if (periodPass)
        ++calls;

    return OK;
}

int GetTextsChanged::init()
{
    // Only the cache is prepared here; no channel is read. An entry still null at the first
    // perform is filled by updateCachedText and reported as unchanged.
    ensureCache<char*> (csound, lastTexts, EngineValues::arrayLength (inputArray (0)));
    return OK;
}

int GetTextsChanged::perform()
{
    auto* names = inputArray (0);
    auto* texts = outputArray (0);
    auto* flags = outputArray (1);
    const auto count = EngineValues::arrayLength (names);
    EngineValues::resizeArray (csound, texts, count);
    EngineValues::resizeArray (csound, flags, count);
    auto* cache = ensureCache<char*> (csound, lastTexts, count);

    for (int i = 0; i < count; ++i)
    {
        const auto* name = nameAt (names, i);
        auto* channel = stringChannel (*this, name);

        if (channel == nullptr)
            continue;

        // The flag comes first because this call also renews cache[i], which the next line copies
        // to the output.
        flags->data[i] = updateCachedText (csound, name, channel, cache[i]) ? 1 : 0;
        EngineValues::setString (csound, EngineValues::stringElement (texts, i), cache[i]);
    }

    return OK;
}
}

namespace ChannelChangedOpcode
{
// namedOutput decides whether output 0 receives the channel's name or its position in the array.
// Output 1 is the flag in both forms.
template <bool namedOutput, std::size_t inputs>
int WatchChannels<namedOutput, inputs>::init()
{
    if (this->inputArgumentCount() > 3)
        return this->initError ("tambornChanged: too many arguments (a names array, a threshold and a mode)");

    // Set again at each init, so mode 3 makes its opening report anew.
    firstPass = 1;
    auto* names = this->inputArray (0);
    const auto count = EngineValues::arrayLength (names);
    ensureCache<MYFLT> (this->csound, lastValues, count);
    auto* texts = ensureCache<char*> (this->csound, lastTexts, count);

    // Asking for a string channel makes one of a name that does not exist yet.
    for (int i = 0; i < count; ++i)
    {
        const auto* name = nameAt (names, i);

        // Storing the texts now makes them the baseline: a text that changes between init and the
        // first perform is reported there.
        if (auto* channel = stringChannel (*this, name))
            withChannelText (this->csound, name, channel, [&] (const char* text) { replaceCachedText (this->csound, texts[i], text); });
    }

    return OK;
}

template <bool namedOutput, std::size_t inputs>
int WatchChannels<namedOutput, inputs>::perform()
{
    auto* names = this->inputArray (0);
    const auto count = EngineValues::arrayLength (names);
    const auto arguments = this->inputArgumentCount();
    const auto onlyNames = arguments < 2;
    // Left at 2, crossings in both directions, when no mode is given. With names alone the mode
    // plays no part, since any difference is then reported.
    const auto mode = arguments >= 3 ? static_cast<int> (*this->inputNumber (2)) : 2;

    const auto report = [this, names] (int position)
    {
        // Output 0 is a string in one form and a number in the other, so only the matching branch
        // may be compiled.
        if constexpr (namedOutput)
            EngineValues::setString (this->csound, this->outputString (0), nameAt (names, position));
        else
        {
            juce::ignoreUnused (names);
            *this->outputNumber (0) = position;
        }
    };

    // Mode 3 opens by reporting position 0 with the flag set, whatever the channels hold. The
    // caches are not touched, so differences already present show up on the next pass. An empty
    // array has no position 0 and leaves firstPass set.
    if (mode == 3 && firstPass != 0 && count > 0)
    {
        report (0);
        *this->outputNumber (1) = 1;
        firstPass = 0;
        return OK;
    }

    auto* values = ensureCache<MYFLT> (this->csound, lastValues, count);
    auto* texts = ensureCache<char*> (this->csound, lastTexts, count);
    // The second input is read only when it was given.
    const auto threshold = onlyNames ? 0 : *this->inputNumber (1);
    // Later channels overwrite this, so the last one in the array wins: if positions 1 and 3 both
    // change, 3 is reported. The caches of both are renewed, so the change at 1 is not reported
    // afterwards.
    int reported = -1;

    for (int i = 0; i < count; ++i)
    {
        const auto* name = nameAt (names, i);

        if (auto* channel = controlChannel (*this, name))
        {
            const auto previous = values[i];
            const auto current = *channel;

            if (onlyNames || mode == 3)
            {
                if (differs (current, previous))
                {
                    values[i] = current;
                    reported = i;
                }

                continue;
            }

            // Landing on the threshold is not yet a crossing, leaving it is. With 0.5 as
            // threshold, 0.4 to 0.5 gives nothing and 0.5 to 0.6 is upward; 0.6 to 0.5 gives
            // nothing and 0.5 to 0.4 is downward.
            const auto upward = previous <= threshold && current > threshold;
            const auto downward = previous >= threshold && current < threshold;

            if ((mode == 0 && upward) || (mode == 1 && downward) || (mode == 2 && (upward || downward)))
                reported = i;

            // Stored even without a crossing, because the next pass measures from this value.
            values[i] = current;
        }
        else if (auto* text = stringChannel (*this, name))
        {
            // Mode and threshold do not apply to texts; any change counts.
            if (updateCachedText (this->csound, name, text, texts[i]))
                reported = i;
        }
    }

    // With nothing to report, output 0 keeps the earlier name or position, and only the flag drops
    // to 0.
    if (reported >= 0)
        report (reported);

    *this->outputNumber (1) = reported >= 0 ? 1 : 0;
    return OK;
}

// The member definitions are in this source file, so other sources can link only against the
// combinations instantiated here. A new combination needs its own line.
template struct WatchChannels<true, 1>;
template struct WatchChannels<false, 1>;
template struct WatchChannels<true, VARGMAX>;
template struct WatchChannels<false, VARGMAX>;
}
