#pragma once

#include "WidgetTree.h"

#include <functional>
#include <vector>

namespace WidgetTree
{
    /** The properties that the default sets give a fresh node of one type word, worked out
        once and then copied into each node, with the node's line number put in wherever the
        sets use it. Writing the sets property by property for every line was most of the
        parse's cost. */
    class DefaultSetTemplate
    {
    public:
        /** Writes a type word's defaults into a node at a line number, as the sets do. */
        using Writer = std::function<void (juce::ValueTree node, int lineNumber)>;

        /** Records what write gives; false when the result does not follow from the line
            number in a way the template can repeat, and the template must not be used. */
        bool build (const Writer& write);

        /** Gives an empty node the properties that write would give it at lineNumber. */
        void writeInto (juce::ValueTree node, int lineNumber) const;

        /** A new node of the given type with the properties writeInto would give it. Made
            with all of them at once: setting them one by one searches the node's list each time. */
        juce::ValueTree makeNode (const juce::Identifier& type, int lineNumber) const;

    private:
        /** How the line number goes in: not at all, as the whole number, or into the text. */
        enum class Use { plain, number, text };

        struct Entry
        {
            juce::Identifier name;
            juce::var value;
            Use use;
        };

        juce::var valueAt (const Entry& entry, int lineNumber) const;

        std::vector<Entry> entries;
        /** The entries as a node holds them, and those to change in each node's copy: the
            ones holding the line number, and arrays, of which each node gets its own. */
        std::vector<juce::NamedValueSet::NamedValue> values;
        std::vector<size_t> perNode;
    };
}
