/*
 * Groups the names by VST3 number and renames inside a group until no two IDs share a number and
 * none has one of the wrapper's. One set of taken numbers serves the whole run; it holds every
 * original name's number before the first rename, so a generated ID cannot take a number that a
 * name not yet visited keeps.
 */
#include "HostParameterIds.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace
{
    // The wrapper's own parameter numbers: program, bypass and 16 channels of 130 MIDI controllers.
    constexpr uint32_t programNumber = 0x70727374;
    constexpr uint32_t bypassNumber = 0x62797073;
    constexpr uint32_t midiControllerStart = 0x6d636d00;
    constexpr uint32_t midiControllerCount = 16 * 130;

    bool isReserved (uint32_t number)
    {
        return number == programNumber || number == bypassNumber
               || (number >= midiControllerStart && number - midiControllerStart < midiControllerCount);
    }
}

uint32_t vst3ParameterNumber (const juce::String& parameterId)
{
    // The cast keeps the bits of a negative hash: -1 becomes 0xffffffff, then 0x7fffffff.
    return static_cast<uint32_t> (parameterId.hashCode()) & 0x7fffffffu;
}

juce::StringArray distinctParameterIds (const juce::StringArray& names)
{
    std::map<uint32_t, std::vector<int>> byNumber;
    std::set<uint32_t> taken;

    for (int i = 0; i < names.size(); ++i)
    {
        const auto number = vst3ParameterNumber (names[i]);
        byNumber[number].push_back (i);
        taken.insert (number);
    }

    auto ids = names;

    // Ascending numbers: the order of the groups, like the order inside them, comes from the names alone.
    for (auto& [number, indices] : byNumber)
    {
        const auto reserved = isReserved (number);
        if (indices.size() == 1 && ! reserved)
            continue;

        std::stable_sort (indices.begin(), indices.end(),
                          [&names] (int a, int b) { return names[a].compare (names[b]) < 0; });

        // No name may keep a reserved number, so there even the first is renamed; otherwise index
        // 0 stays as it is.
        for (size_t k = reserved ? 0 : 1; k < indices.size(); ++k)
        {
            const auto& name = names[indices[k]];

            for (int count = 1;; ++count)
            {
                const auto candidate = name + "#" + juce::String (count);
                const auto candidateNumber = vst3ParameterNumber (candidate);

                // A successful insert also claims the number, so later names and groups pass over
                // it.
                if (! isReserved (candidateNumber) && taken.insert (candidateNumber).second)
                {
                    ids.set (indices[k], candidate);
                    break;
                }
            }
        }
    }

    return ids;
}
