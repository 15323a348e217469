#pragma once

#include <DocumentText.h>

#include <cstddef>
#include <cstdint>

/** Splits a fuzzer's input into a selector byte and the rest as text. The text is decoded
    the way documents are loaded, so any bytes become valid text. */
struct FuzzInput
{
    FuzzInput (const std::uint8_t* data, std::size_t size)
    {
        if (size > 0)
        {
            selector = data[0];
            text = decodeDocumentText (data + 1, size - 1);
        }
    }

    /** One of the choices, picked by the selector byte. */
    template <typename Array>
    auto pick (const Array& choices) const
    {
        return choices[static_cast<int> (selector % static_cast<unsigned> (choices.size()))];
    }

    unsigned selector = 0;
    juce::String text;
};
