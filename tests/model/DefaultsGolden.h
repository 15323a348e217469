#pragma once

#include "NodeDump.h"

#include <cstdlib>

/** Text dumps of widget nodes, for golden files: one property per line, in node order,
    with the value's kind, so that an int 1 and a double 1.0 read differently. */
namespace DefaultsGolden
{
    inline juce::String dump (const juce::ValueTree& node)
    {
        juce::String text;
        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto name = node.getPropertyName (i);
            text << name.toString() << "\t" << NodeDump::describe (node.getProperty (name)) << "\n";
        }
        return text;
    }

    /** TAMBORN_GOLDEN=1 rewrites the golden files instead of comparing with them. */
    inline bool regenerating()
    {
        const auto* flag = std::getenv ("TAMBORN_GOLDEN");
        return flag != nullptr && juce::String (flag) == "1";
    }

    inline juce::File file (const juce::String& fileName)
    {
        return juce::File (TAMBORN_TEST_DATA_DIR).getChildFile ("defaults").getChildFile (fileName);
    }
}
