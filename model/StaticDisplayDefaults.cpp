/*
 * Fills a node with the starting properties of paths, lines, lights, screws, CV ports, meters and
 * web views. Each function wraps the node and its line number in a DefaultSetWriter, and the three
 * small pictures share one closing routine. Steps that build on an earlier property come after it:
 * the meter's type is read from the bare name before the number is appended, and channelFromType
 * is called once the type is there.
 */
#include "DefaultSetWriter.h"
#include "WidgetDefaults.h"

namespace WidgetTree
{
    namespace
    {
        namespace id = PropertyIds;

        /** The small pictures: a square, a type, and the line number appended to the node's
            current name (on a fresh node, which has none, the line number alone). */
        void writeSmallPicture (const DefaultSetWriter& set, const juce::String& typeWord)
        {
            set (id::type, typeWord);
            set.appendLineNumberToName();
            set (id::visible, 1);
        }
    }

    void setPathDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set (id::top, 10);
        set (id::left, 10);
        set (id::width, 100);
        set (id::text, "");
        set (id::height, 30);
        // This first write fixes the channel's place among the properties. The later write
        // replaces the value, and a ValueTree does not move a property that it already holds.
        set (id::channel, WidgetTypes::path);
        set (id::points, DefaultSetWriter::array ({ 0, 0 }));
        set.colour (id::colour, juce::Colours::white);
        set.colour (id::outlineColour, juce::Colours::transparentBlack);
        set.name (WidgetTypes::path);
        set (id::type, WidgetTypes::path);
        // The default channel is capitalised, unlike the name.
        set (id::channel, set.withLineNumber ("Path"));
        set (id::visible, 1);
        set (id::readOnly, 0);
        set (id::doubleClickTogglesEdit, 0);
        set (id::automatable, 0.0);
    }

    void setLineDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (160, 2);
        set (id::channelType, "number");
        set.colour (id::colour, juce::Colours::white);
        set (id::type, WidgetTypes::line);
        set.appendLineNumberToName();
        set (id::identChannel, "");
        set (id::visible, 1);
        set.channelFromType();
        set (id::automatable, 0.0);
    }

    void setLightDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (30, 30);
        set.colour (id::colour, juce::Colours::lime);
        writeSmallPicture (set, WidgetTypes::light);
    }

    void setScrewDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (30, 30);
        writeSmallPicture (set, WidgetTypes::screw);
    }

    // The caller supplies the type word, so one function can serve several kinds of port that
    // start out alike.
    void setCvPortDefaults (juce::ValueTree node, int lineNumber, juce::String typeWord)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (30, 30);
        writeSmallPicture (set, typeWord);
    }

    void setMeterDefaults (juce::ValueTree node, int lineNumber, bool vertical)
    {
        const DefaultSetWriter set { node, lineNumber };
        // The same flag picks the type word here and the orientation text below, which keeps the
        // two in agreement.
        const juce::String& word = vertical ? WidgetTypes::vmeter : WidgetTypes::hmeter;
        // Colours are stored as ARGB hex text, so this array holds the single element "ff00ff00".
        const auto meterColours = DefaultSetWriter::array ({ juce::Colours::lime.toString() });

        // Both orientations start with the same placement; the flag does not swap the sides as it
        // does for the linear sliders.
        set.placement (80, 16);
        set (id::channelType, "number");
        // The bare word goes in first because the type is read back from it two steps later,
        // before the line number is added.
        set (id::name, word);
        set (id::orientation, vertical ? "vertical" : "horizontal");
        set (id::type, getProperty (node, id::name).toString());
        set.appendLineNumberToName();
        // Deliberately an empty text: a meter without its own cover colour covers in the form's.
        set (id::overlayColour, "");
        set (id::meterColour, meterColours);
        set.colour (id::outlineColour, juce::Colours::white);
        set (id::outlineThickness, 1);
        set (id::value, 0.0);
        set (id::corners, 3);
        set (id::identChannel, "");
        set (id::visible, 1);
        set.channelFromType();
        set (id::automatable, 0.0);
    }

    void setWebViewDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (30, 30);
        // The numbered name is written in one go, since no type is read back from the bare word
        // here.
        set (id::name, set.withLineNumber (WidgetTypes::webview));
        set (id::visible, 1);
        // The widget replaces this with the port its server actually gets.
        set (id::serverPort, 8089);
        set (id::websocketPort, 8000);
    }
}
