#include "RandomText.h"

#include <sys/random.h>

juce::String randomHexText (size_t numBytes)
{
    juce::HeapBlock<unsigned char> bytes (numBytes);
    size_t filled = 0;

    while (filled < numBytes)
    {
        const auto got = ::getrandom (bytes.get() + filled, numBytes - filled, 0);

        // Only an interrupted call can come short; anything else means no kernel source.
        if (got < 0 && errno != EINTR)
            throw std::runtime_error ("no secure random source");

        if (got > 0)
            filled += static_cast<size_t> (got);
    }

    return juce::String::toHexString (bytes.get(), static_cast<int> (numBytes), 0);
}
