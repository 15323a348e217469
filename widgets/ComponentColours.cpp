/*
 * Builds each colour id's property key once from its hexadecimal text, then reuses it to store
 * colours.
 */
#include "ComponentColours.h"

#include <unordered_map>

namespace ComponentColours
{
    const juce::Identifier& keyFor (int colourId)
    {
        static std::unordered_map<int, juce::Identifier> keys;

        auto found = keys.find (colourId);
        if (found == keys.end())
            found = keys.emplace (colourId, juce::Identifier ("jcclr_" + juce::String::toHexString (colourId))).first;

        // Later insertions leave this reference valid, since an unordered_map does not move its
        // elements.
        return found->second;
    }

    bool store (juce::Component& component, int colourId, juce::Colour colour)
    {
        return component.getProperties().set (keyFor (colourId), static_cast<int> (colour.getARGB()));
    }
}
