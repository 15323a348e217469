// Host state bytes given to a processor with widgets of every kind the state code treats
// in its own way, then a few blocks rendered and the state saved again.
#include "ProcessorFuzzing.h"

namespace
{
    ProcessorFuzzing::FuzzedProcessor* fuzzed = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The "queue" mode: parameter changes reach the widgets through posted calls.
    fuzzed = new ProcessorFuzzing::FuzzedProcessor ("State.csd", "queue", 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzzed->reset();
    auto* processor = fuzzed->processor;
    processor->storedState = {};

    processor->setStateInformation (data, static_cast<int> (size));
    fuzzed->render (4);

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);

    ProcessorFuzzing::endInput();
    return 0;
}
