// Preset file text read by a processor with widgets of every kind the preset code treats
// in its own way: the selector byte picks the preset and whether it is loaded, stored
// into the file or removed from it; a few blocks are rendered after each.
#include "FuzzInput.h"
#include "ProcessorFuzzing.h"

#include <array>

namespace
{
    ProcessorFuzzing::FuzzedProcessor* fuzzed = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzed = new ProcessorFuzzing::FuzzedProcessor ("Preset.csd", "polling", 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const std::array<const char*, 5> names { "Lead", "Pad", "TAMBORN_PRESETS", "", "dummy" };
    const FuzzInput input (data, size);
    const juce::String name (input.pick (names));

    fuzzed->reset();
    auto* processor = fuzzed->processor;

    const auto file = ProcessorFuzzing::scratchFolder().getChildFile ("Fuzz.snaps");
    file.replaceWithText (input.text);

    switch ((input.selector / names.size()) % 4)
    {
        case 0:
        case 1:  processor->loadPreset (name, file.getFullPathName()); break;
        case 2:  processor->storePreset (name, file.getFullPathName(), false); break;
        default: processor->storePreset (name, file.getFullPathName(), true); break;
    }

    fuzzed->render (4);
    ProcessorFuzzing::endInput();
    return 0;
}
