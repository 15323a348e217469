#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <charconv>
#include <cstdlib>

/** Text dumps of widget nodes, for golden files: one property per line, in node order,
    with the value's kind, so that an int 1 and a double 1.0 read differently. */
namespace DefaultsGolden
{
    inline juce::String quoted (const juce::String& text)
    {
        return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"")
                          .replace ("\n", "\\n").replace ("\t", "\\t") + "\"";
    }

    /** The shortest text that reads back as the same double. */
    inline juce::String doubleText (double value)
    {
        char buffer[64];
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
        return juce::String (buffer, static_cast<size_t> (result.ptr - buffer));
    }

    inline juce::String describe (const juce::var& value)
    {
        if (value.isVoid())    return "void";
        if (value.isBool())    return "bool " + juce::String (static_cast<bool> (value) ? "true" : "false");
        if (value.isInt())     return "int " + juce::String (static_cast<int> (value));
        if (value.isInt64())   return "int64 " + juce::String (static_cast<juce::int64> (value));
        if (value.isDouble())  return "double " + doubleText (static_cast<double> (value));
        if (value.isString())  return "string " + quoted (value.toString());

        if (auto* elements = value.getArray())
        {
            juce::StringArray parts;
            for (auto& element : *elements)
                parts.add (describe (element));
            return "array [" + parts.joinIntoString (", ") + "]";
        }

        return "other " + quoted (value.toString());
    }

    inline juce::String dump (const juce::ValueTree& node)
    {
        juce::String text;
        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto name = node.getPropertyName (i);
            text << name.toString() << "\t" << describe (node.getProperty (name)) << "\n";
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
