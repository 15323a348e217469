/*
 * Runs a set of default writers once, records what they store and then produces the same
 * properties for any line number without running them again. build calls the writer with a marker
 * line number, notes which values contain it, and checks the copies against the real writer.
 * writeInto then sets the recorded values on an existing node, while makeNode creates a node with
 * all of them at once. Both take their values from valueAt, which puts the real line number where
 * the marker was. Property order is recorded and kept.
 */
#include "DefaultSetTemplate.h"

#include <algorithm>
#include <array>
#include <utility>

namespace WidgetTree
{
    namespace
    {
        // A line number that no default text holds by chance: where it shows up in the
        // recorded values, the sets used the line number.
        constexpr int markerLineNumber = 1234567891;

        const juce::String& markerText()
        {
            static const juce::String text (markerLineNumber);
            return text;
        }

        bool holdsMarker (const juce::var& value)
        {
            // Lists are searched at every depth, since a channel list holds its line number inside
            // an element.
            if (auto* elements = value.getArray())
                return std::any_of (elements->begin(), elements->end(), [] (const juce::var& element) { return holdsMarker (element); });

            return value.isString() && value.toString().contains (markerText());
        }

        bool isMarkerNumber (const juce::var& value)
        {
            // The marker fits in an int and is exact as a double, so plain equality works for all
            // three number types.
            return (value.isInt() || value.isInt64() || value.isDouble()) && static_cast<double> (value) == markerLineNumber;
        }

        juce::var withLineNumber (const juce::var& value, const juce::String& lineText)
        {
            if (auto* elements = value.getArray())
            {
                // Builds a new list instead of editing the recorded one, because copies of a var
                // share their array and an edit would reach the template.
                juce::var copy;

                for (auto& element : *elements)
                    copy.append (withLineNumber (element, lineText));

                return copy;
            }

            return value.isString() ? juce::var (value.toString().replace (markerText(), lineText)) : value;
        }

        bool sameValue (const juce::var& a, const juce::var& b)
        {
            // Compared element by element so that the number type counts inside lists as well: 1
            // and 1.0 differ.
            if (a.isArray() || b.isArray())
            {
                const auto* first = a.getArray();
                const auto* second = b.getArray();

                if (first == nullptr || second == nullptr || first->size() != second->size())
                    return false;

                for (int i = 0; i < first->size(); ++i)
                    if (! sameValue (first->getReference (i), second->getReference (i)))
                        return false;

                return true;
            }

            return a.equalsWithSameType (b);
        }

        using NamedValue = juce::NamedValueSet::NamedValue;
        using NodeMaker = juce::ValueTree (*) (const juce::Identifier& type, const NamedValue* const* values);

        // A tree takes a whole list of properties only from an initializer list, so there is
        // one maker for each length of list up to the largest default set.
        constexpr size_t longestList = 128;

        template <size_t... index>
        juce::ValueTree withProperties (const juce::Identifier& type, const NamedValue* const* values, std::index_sequence<index...>)
        {
            // The pack expands to one list entry per index, so for three values this is {
            // *values[0], *values[1], *values[2] }. The tree copies them, and the pointers need to
            // live only for the call.
            return juce::ValueTree (type, { *values[index]... });
        }

        template <size_t... length>
        constexpr std::array<NodeMaker, sizeof... (length)> nodeMakersFor (std::index_sequence<length...>)
        {
            return { { [] (const juce::Identifier& type, const NamedValue* const* values)
                       { return withProperties (type, values, std::make_index_sequence<length>()); }... } };
        }

        // One more than longestList, because a list may also be empty: the maker at index n builds
        // a node with n properties, for n from 0 to 128.
        constexpr auto nodeMakers = nodeMakersFor (std::make_index_sequence<longestList + 1>());

        bool sameProperties (const juce::ValueTree& a, const juce::ValueTree& b)
        {
            if (a.getNumProperties() != b.getNumProperties())
                return false;

            for (int i = 0; i < a.getNumProperties(); ++i)
            {
                const auto name = a.getPropertyName (i);

                if (name != b.getPropertyName (i) || ! sameValue (a.getProperty (name), b.getProperty (name)))
                    return false;
            }

            return true;
        }
    }

    bool DefaultSetTemplate::build (const Writer& write)
    {
        // Lets build run again on the same template. A failed build also ends with these lists
        // empty, and makeNode would then return a node without properties, so callers must heed
        // the result.
        entries.clear();
        values.clear();
        perNode.clear();

        juce::ValueTree recorded ("defaults");
        write (recorded, markerLineNumber);

        for (int i = 0; i < recorded.getNumProperties(); ++i)
        {
            const auto name = recorded.getPropertyName (i);
            const auto value = recorded.getProperty (name);
            const auto use = isMarkerNumber (value) ? Use::number : (holdsMarker (value) ? Use::text : Use::plain);
            entries.push_back ({ name, value, use });
            // Runs parallel to entries: one index means the same property in both, and perNode
            // stores such indices.
            values.emplace_back (name, value);

            // Lists are made anew for each node even without a marker, since a shared array would
            // let a change in one node show in another.
            if (use != Use::plain || value.isArray())
                perNode.push_back (entries.size() - 1);
        }

        // The copies must be what the sets write, at any line number the parser meets.
        for (const auto lineNumber : { 0, 1, 12, -1, -99, 98765 })
        {
            juce::ValueTree expected ("defaults"), copied ("defaults");
            write (expected, lineNumber);
            writeInto (copied, lineNumber);

            // Both routes are checked, as one goes through setProperty and the other through the
            // tree's constructor. A writer that treats zero or negative line numbers differently
            // fails here, because the marker run saw only a positive one.
            if (! sameProperties (expected, copied) || ! sameProperties (expected, makeNode ("defaults", lineNumber)))
            {
                entries.clear();
                values.clear();
                perNode.clear();
                return false;
            }
        }

        return true;
    }

    void DefaultSetTemplate::writeInto (juce::ValueTree node, int lineNumber) const
    {
        // Existing properties of the same name are overwritten and others stay.
        for (const auto& entry : entries)
            setProperty (node, entry.name, valueAt (entry, lineNumber));
    }

    juce::ValueTree DefaultSetTemplate::makeNode (const juce::Identifier& type, int lineNumber) const
    {
        // Sets of up to 128 properties have a maker; from 129 on, the node is filled one property
        // at a time.
        if (entries.size() >= nodeMakers.size())
        {
            juce::ValueTree node (type);
            writeInto (node, lineNumber);
            return node;
        }

        // The list points at the template's own values but for those each node gets anew:
        // every copy of a property costs reference counting on its name and value.
        std::array<const NamedValue*, longestList> chosen;
        std::vector<NamedValue> changed;
        // Needed for correctness, not just speed: chosen keeps pointers into this vector, and a
        // reallocation would leave them dangling.
        changed.reserve (perNode.size());

        for (size_t i = 0; i < values.size(); ++i)
            chosen[i] = &values[i];

        for (const auto index : perNode)
        {
            changed.emplace_back (entries[index].name, storedValue (valueAt (entries[index], lineNumber)));
            chosen[index] = &changed.back();
        }

        // The maker reads exactly values.size() pointers, so the unset rest of chosen is never
        // touched. The node has its own copies before changed goes away.
        return nodeMakers[values.size()] (type, chosen.data());
    }

    juce::var DefaultSetTemplate::valueAt (const Entry& entry, int lineNumber) const
    {
        switch (entry.use)
        {
            case Use::number:
                // The number keeps the type the writer used, since an int in place of a double
                // would fail the comparison in build.
                if (entry.value.isInt())
                    return lineNumber;

                if (entry.value.isInt64())
                    return static_cast<juce::int64> (lineNumber);

                return static_cast<double> (lineNumber);

            case Use::text:
                return withLineNumber (entry.value, juce::String (lineNumber));

            case Use::plain:
                break;
        }

        return entry.value;
    }
}
