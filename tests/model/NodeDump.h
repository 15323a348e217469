#pragma once

#include <WidgetTree.h>

#include <charconv>

/** Test helpers that render a node's properties in order as "name kind value" lines, so
    that a test compares a whole node, kinds and order included, with one text. */
namespace NodeDump
{
    inline juce::String formatDouble (double number)
    {
        char buffer[64] {};
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), number);
        return juce::String (buffer, static_cast<size_t> (result.ptr - buffer));
    }

    /** A text in double quotes, with backslash, quote, line feed and tab escaped. */
    inline juce::String quoted (const juce::String& text)
    {
        return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"")
                          .replace ("\n", "\\n").replace ("\t", "\\t") + "\"";
    }

    /** "kind value": int 3, double 0.5, string "a", void, array [int 1, string "b"]. */
    inline juce::String describe (const juce::var& value)
    {
        if (value.isVoid())      return "void";
        if (value.isBool())      return "bool " + juce::String (static_cast<bool> (value) ? "true" : "false");
        if (value.isInt())       return "int " + juce::String (static_cast<int> (value));
        if (value.isInt64())     return "int64 " + juce::String (static_cast<juce::int64> (value));
        if (value.isDouble())    return "double " + formatDouble (static_cast<double> (value));
        if (value.isString())    return "string " + quoted (value.toString());

        if (auto* elements = value.getArray())
        {
            juce::StringArray parts;

            for (auto& element : *elements)
                parts.add (describe (element));

            return "array [" + parts.joinIntoString (", ") + "]";
        }

        return "other " + quoted (value.toString());
    }

    /** One line per property in the node's order. */
    inline juce::String dump (const juce::ValueTree& node)
    {
        juce::StringArray lines;

        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto name = node.getPropertyName (i);
            lines.add (name.toString() + " " + describe (node.getProperty (name)));
        }

        return lines.joinIntoString ("\n");
    }

    /** The dump of the properties that are not in before, or whose value or kind changed. */
    inline juce::String dumpChanges (const juce::ValueTree& before, const juce::ValueTree& after)
    {
        juce::StringArray lines;

        for (int i = 0; i < after.getNumProperties(); ++i)
        {
            const auto name = after.getPropertyName (i);
            const auto value = after.getProperty (name);

            if (! before.hasProperty (name) || ! before.getProperty (name).equalsWithSameType (value)
                || describe (before.getProperty (name)) != describe (value))
                lines.add (name.toString() + " " + describe (value));
        }

        return lines.joinIntoString ("\n");
    }

    /** A node of the given type (none when empty) holding the extra properties given. */
    inline juce::ValueTree makeNode (const juce::String& type, std::initializer_list<std::pair<juce::Identifier, juce::var>> properties = {})
    {
        juce::ValueTree node ("widget");

        if (type.isNotEmpty())
            node.setProperty (PropertyIds::type, type, nullptr);

        for (auto& [name, value] : properties)
            node.setProperty (name, value, nullptr);

        return node;
    }

    /** Parses text into node and returns the dump of what the parse wrote. */
    inline juce::String parseChanges (juce::ValueTree node, const juce::String& text)
    {
        const auto before = node.createCopy();
        WidgetTree::parseIdentifiers (node, text);
        return dumpChanges (before, node);
    }
}
