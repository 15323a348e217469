// The orchestra header reader and the GUI-section macro reader on arbitrary documents.
#include "FuzzInput.h"

#include <CsdHeader.h>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::StringArray names { "nchnls", "nchnls_i", "ksmps", "sr", "0dbfs", "", "=" };

    const FuzzInput input (data, size);

    readCsdHeaderValue (input.text, input.pick (names));
    macroOptionsFromText (input.text);
    return 0;
}
