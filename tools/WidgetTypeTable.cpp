// tamborn-widget-table: prints the README's table of widget type words, made from the model's
// own vocabulary and default sets, or checks that a file holds it as printed.
//   tamborn-widget-table             prints the table
//   tamborn-widget-table --check F   exits 1 when F does not hold the table between its markers
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetDefaults.h>
#include <WidgetTree.h>

#include <iostream>

namespace
{
    const juce::String beginMarker { "<!-- widget table: made by tamborn-widget-table -->" };
    const juce::String endMarker { "<!-- end of widget table -->" };

    juce::String numberText (const juce::var& value)
    {
        return juce::String (static_cast<double> (value));
    }

    /** The default node of a type word, as the parser makes it for a line of the word alone. */
    juce::ValueTree defaultsOf (const juce::String& word)
    {
        juce::ValueTree node ("defaults");
        WidgetTree::fillFromLine (node, word + " ", 0);
        return node;
    }

    /** The channels a line of the word alone gets, with the line number shown as N. */
    juce::String channelsOf (const juce::ValueTree& node)
    {
        const auto channels = WidgetTree::getProperty (node, PropertyIds::channel);
        juce::StringArray names;

        if (channels.isArray())
            for (const auto& channel : *channels.getArray())
                names.add (channel.toString());
        else if (channels.toString().isNotEmpty())
            names.add (channels.toString());

        for (auto& name : names)
            name = "`" + (name.endsWithChar ('0') ? name.dropLastCharacters (1) + "N" : name) + "`";

        return names.isEmpty() ? juce::String ("none") : names.joinIntoString (", ");
    }

    /** What a line without range() sets: minimum, maximum and value, for the types that have them. */
    juce::String rangeOf (const juce::ValueTree& node)
    {
        const auto min = WidgetTree::getProperty (node, PropertyIds::min);
        const auto max = WidgetTree::getProperty (node, PropertyIds::max);
        const auto value = WidgetTree::getProperty (node, PropertyIds::value);

        if (min.isVoid() || max.isVoid())
            return value.isVoid() || value.isArray() ? juce::String() : "value " + numberText (value);

        return numberText (min) + " to " + numberText (max) + (value.isVoid() || value.isArray() ? "" : ", value " + numberText (value));
    }

    /** The identifiers a line may write that the type's default set gives a value of its own,
        beyond the defaults every widget has. */
    juce::String mainIdentifiersOf (const juce::ValueTree& node, const juce::ValueTree& common)
    {
        juce::StringArray names;

        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto name = node.getPropertyName (i).toString();
            const auto isIdentifier = WidgetTree::unknownIdentifiers (name + "(0)", {}).isEmpty();

            // Those the other columns show, and those nearly every type has.
            static const juce::StringArray shownElsewhere { "type", "name", "channel", "min", "max", "value",
                                                            "channelType", "identChannel", "widgetArray" };

            if (! isIdentifier || common.hasProperty (node.getPropertyName (i)) || shownElsewhere.contains (name))
                continue;

            names.add ("`" + name + "`");
        }

        return names.joinIntoString (" ");
    }

    /** Whether a line of the word alone becomes a host parameter, as the processor decides it. */
    bool isHostParameter (const juce::ValueTree& node, const juce::StringArray& hostParameterTypes)
    {
        return hostParameterTypes.contains (WidgetTree::getString (node, PropertyIds::type))
            && WidgetTree::getNumber (node, PropertyIds::automatable) != 0.0f;
    }

    juce::String table()
    {
        juce::ValueTree common ("common");
        WidgetTree::setCommonWidgetDefaults (common, 0);

        juce::String text;
        const auto hostParameterTypes = automatableWidgetTypes();

        text << "| type word | size | channels | `chnget` gives | range | host parameter | identifiers with defaults of its own |\n"
             << "|---|---|---|---|---|---|---|\n";

        for (const auto& word : WidgetTree::widgetTypeWords())
        {
            const auto node = defaultsOf (word);

            if (! WidgetTree::hasTypeDefaults (word))
            {
                text << "| `" << word << "` | | | | | " << (isHostParameter (node, hostParameterTypes) ? "yes" : "no")
                     << " | makes no widget (the console says so) |\n";
                continue;
            }

            const auto width = WidgetTree::getProperty (node, PropertyIds::width);
            const auto height = WidgetTree::getProperty (node, PropertyIds::height);
            const auto size = width.isVoid() || height.isVoid() ? juce::String ("none") : numberText (width) + " x " + numberText (height);
            const auto type = WidgetTree::getString (node, PropertyIds::type);

            const auto channelType = WidgetTree::getString (node, PropertyIds::channelType);
            const auto reads = channelsOf (node) == "none" ? juce::String() : (channelType == "string" ? "text" : "a number");
            const auto hostParameter = isHostParameter (node, hostParameterTypes);

            text << "| `" << word << "`" << (type != word ? " (makes a `" + type + "`)" : juce::String()) << " | " << size
                 << " | " << channelsOf (node) << " | " << reads << " | " << rangeOf (node) << " | " << (hostParameter ? "yes" : "no")
                 << " | " << mainIdentifiersOf (node, common) << " |\n";
        }

        return beginMarker + "\n" + text + endMarker;
    }
}

int main (int argc, char* argv[])
{
    const auto made = table();

    if (argc == 1)
    {
        std::cout << made << std::endl;
        return 0;
    }

    if (argc == 3 && juce::String (argv[1]) == "--check")
    {
        const auto text = juce::File (juce::String (argv[2])).loadFileAsString();
        const auto start = text.indexOf (beginMarker);
        const auto end = text.indexOf (endMarker);
        const auto held = start >= 0 && end > start ? text.substring (start, end + endMarker.length()) : juce::String();

        if (held == made)
            return 0;

        std::cerr << argv[2] << " does not hold the widget table as the model makes it; print it with "
                  << argv[0] << " and put it between the markers.\n";
        return 1;
    }

    std::cerr << "usage: " << argv[0] << " [--check FILE]\n";
    return 2;
}
