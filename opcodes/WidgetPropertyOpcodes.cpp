/*
 * Answers orchestra reads of widget properties from a snapshot, in init and k-rate passes alike.
 * Each get() checks its two texts, fetches the property by channel and identifier, and converts it
 * to the output type. Missing channel or identifier texts leave the outputs untouched and still
 * return OK. Only GetNumberChanged keeps state between passes, the last value it saw.
 */
#include "WidgetPropertyOpcodes.h"

#include "WidgetSnapshot.h"
#include <Utilities.h>

namespace WidgetGetOpcode
{
namespace
{
    /** The named property of the channel's widget in the engine's current view. */
    template <typename Opcode>
    juce::var readProperty (const Opcode& opcode, const char* channel, const char* identifier)
    {
        // The local shared pointer keeps the snapshot alive while findWidget's raw pointer into it
        // is used. An unknown channel gives a null widget, which getProperty turns into a void
        // value.
        const auto snapshot = WidgetSnapshot::current (opcode.csound);
        return WidgetSnapshot::getProperty (snapshot->findWidget (channel), identifier);
    }

    template <typename Opcode>
    bool hasArguments (const Opcode& opcode)
    {
        return opcode.inputText (0)[0] != 0 && opcode.inputText (1)[0] != 0;
    }

    void setNumbers (CSOUND* csound, ARRAYDAT* output, std::initializer_list<double> values)
    {
        EngineValues::resizeArray (csound, output, static_cast<int> (values.size()));
        int index = 0;

        for (auto value : values)
            output->data[index++] = value;
    }
}

juce::var firstElement (const juce::var& value)
{
    if (const auto* elements = value.getArray())
        return elements->isEmpty() ? juce::var() : elements->getFirst();

    return value;
}

// Each hexadecimal digit shifts the earlier ones up by four bits and other characters are skipped.
// "ff102030" becomes 0xff102030 and returns { 16, 32, 48, 255 }; "102030" has no alpha digits and
// returns alpha 0. Beyond eight digits the first ones are shifted out.
std::array<int, 4> colourChannels (const juce::String& text)
{
    std::uint32_t argb = 0;

    for (auto character : text)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (character);

        if (digit >= 0)
            argb = (argb << 4) | static_cast<std::uint32_t> (digit);
    }

    return { static_cast<int> ((argb >> 16) & 0xff), static_cast<int> ((argb >> 8) & 0xff),
             static_cast<int> (argb & 0xff), static_cast<int> ((argb >> 24) & 0xff) };
}

int GetNumber::get()
{
    if (hasArguments (*this))
        *outputNumber (0) = toDouble (firstElement (readProperty (*this, inputText (0), inputText (1))));

    return OK;
}

int GetNumberChanged::get()
{
    if (! hasArguments (*this))
        return OK;

    const auto value = toDouble (firstElement (readProperty (*this, inputText (0), inputText (1))));
    // The init pass also stores its value, so the first k-rate pass compares with that one. Values
    // 0.5, 0.5, 0.7 give triggers 0 and 1 for the last two. NaN equals nothing, itself included,
    // so it reports a change at every pass.
    const auto changed = ! (value == lastValue);

    if (changed)
        lastValue = value;

    *outputNumber (0) = value;
    *outputNumber (1) = changed ? 1 : 0;
    return OK;
}

int GetText::get()
{
    if (hasArguments (*this))
    {
        const auto value = firstElement (readProperty (*this, inputText (0), inputText (1)));
        EngineValues::setString (csound, outputString (0), value.toString().toRawUTF8());
    }

    return OK;
}

int GetTexts::get()
{
    const auto* identifier = inputText (1);

    if (inputText (0)[0] == 0 || (std::strcmp (identifier, "text") != 0 && std::strcmp (identifier, "items") != 0))
        return OK;

    const auto value = readProperty (*this, inputText (0), identifier);
    // The pointer refers into value, which must stay in scope until the copy loop ends. A property
    // that is not an array gives an output of length 0.
    const auto* elements = value.getArray();
    auto* output = outputArray (0);
    const auto count = elements != nullptr ? elements->size() : 0;
    EngineValues::resizeArray (csound, output, count);

    for (int i = 0; i < count; ++i)
        EngineValues::setString (csound, EngineValues::stringElement (output, i),
                                 elements->getReference (i).toString().toRawUTF8());

    return OK;
}

int GetNumbers::get()
{
    if (! hasArguments (*this))
        return OK;

    const auto* channel = inputText (0);
    const auto* identifier = inputText (1);
    auto* output = outputArray (0);
    const auto isBounds = std::strcmp (identifier, "bounds") == 0;

    if (isBounds || std::strcmp (identifier, "range") == 0)
    {
        // These two identifiers are assembled from separate properties. One snapshot serves them
        // all, so the numbers belong to the same state of the widget.
        const auto snapshot = WidgetSnapshot::current (csound);
        const auto* widget = snapshot->findWidget (channel);
        const auto number = [widget] (const char* name) { return toDouble (firstElement (WidgetSnapshot::getProperty (widget, name))); };

        if (isBounds)
            setNumbers (csound, output, { number ("left"), number ("top"), number ("width"), number ("height") });
        else
            setNumbers (csound, output, { number ("min"), number ("max"), number ("value"), number ("sliderSkew"), number ("increment") });
    }
    else if (std::strstr (identifier, "colour") != nullptr)
    {
        // Matches any identifier that contains "colour" in lower case. An identifier that fits no
        // branch leaves the output array as it was.
        const auto channels = colourChannels (firstElement (readProperty (*this, channel, identifier)).toString());
        setNumbers (csound, output, { double (channels[0]), double (channels[1]), double (channels[2]), double (channels[3]) });
    }

    return OK;
}
}
