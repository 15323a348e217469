/*
 * Fills a node with the starting properties of combo boxes, list boxes, labels, text boxes, text
 * editors and the Csound output. Each function wraps the node and line number in a
 * DefaultSetWriter and writes a fixed list in a fixed order, which becomes the property order of a
 * fresh ValueTree. Two small helpers supply the common position and the numbered sample items.
 * Where channelFromType is used, it follows the write of the type.
 */
#include "DefaultSetWriter.h"
#include "WidgetDefaults.h"

namespace WidgetTree
{
    namespace
    {
        namespace id = PropertyIds;

        /** "Item 1" to "Item n", the items a new menu or list shows. */
        juce::var numberedItems (int count)
        {
            // The var starts void and turns into an array at the first append, so a count of zero
            // would return void.
            juce::var items;
            for (int i = 1; i <= count; ++i)
                items.append ("Item " + juce::String (i));
            return items;
        }

        // Just the corner is shared. Several sets write the text between width and height, so a
        // helper that also wrote the size would change their property order.
        void writePosition (const DefaultSetWriter& set)
        {
            set (id::top, 10);
            set (id::left, 10);
        }
    }

    void setComboBoxDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };
        // One constant feeds both the item texts and comborange, so the count cannot drift from
        // the list, which runs from "Item 1" to "Item 7".
        constexpr int itemCount = 7;

        writePosition (set);
        set (id::width, 80);
        set (id::height, 20);
        // The channel is built from the literal "combo" instead of the type word used for the
        // name, so a change to that word does not reach the channel.
        set (id::channel, DefaultSetWriter::array ({ set.withLineNumber ("combo") }));
        set (id::channelType, "number");
        set (id::text, numberedItems (itemCount));
        set (id::align, "left");
        set (id::value, 0);
        set (id::update, 1);
        set (id::currentText, "");
        set (id::fontSize, 0);
        set (id::caption, "");
        set.colour (id::colour, juce::Colours::black);
        set.colour (id::fontColour, juce::Colours::white);
        set.colour (id::menuColour, juce::Colours::black);
        set.colour (id::outlineColour, 0xffa0a0a0);
        set (id::type, WidgetTypes::combobox);
        set (id::comborange, itemCount);
        set (id::file, "");
        set (id::sort, 0);
        set (id::protectedItems, 0);
        // A void value here is distinct from an array of empty texts; parsePopulate replaces it
        // with the list of its arguments.
        set (id::populate, juce::var());
        set (id::ignoreLastOpenedDir, 0);
        set.name (WidgetTypes::combobox);
        set (id::identChannel, "");
        set (id::visible, 1);
        set (id::currentDir, "");
        set (id::refreshFiles, 0);
        set (id::automatable, 1.0);
        set (id::corners, 3.0);
    }

    void setListBoxDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };
        // As in the combo box, this drives both the texts and comborange, here with four items.
        constexpr int itemCount = 4;

        writePosition (set);
        set (id::width, 180);
        set (id::height, 60);
        // The list box uses its own type word for the channel, where the combo box uses a separate
        // literal.
        set (id::channel, DefaultSetWriter::array ({ set.withLineNumber (WidgetTypes::listbox) }));
        set (id::channelType, "number");
        set (id::text, numberedItems (itemCount));
        set (id::align, "left");
        set (id::value, 1);
        set (id::numberOfClicks, 1);
        set (id::update, 1);
        set (id::caption, "");
        set.colour (id::colour, juce::Colours::black);
        set.colour (id::fontColour, juce::Colours::white);
        set.colour (id::highlightColour, 0xff646464);
        set (id::type, WidgetTypes::listbox);
        set (id::comborange, itemCount);
        set (id::file, "");
        set (id::populate, juce::var());
        set (id::ignoreLastOpenedDir, 0);
        set.name (WidgetTypes::listbox);
        set (id::identChannel, "");
        set (id::visible, 1);
        set (id::currentDir, "");
    }

    void setLabelDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        writePosition (set);
        set (id::width, 80);
        set (id::height, 16);
        set (id::text, "hello");
        set (id::min, 1);
        // The name holds the bare word for now, because the type is read back from it before the
        // line number is appended.
        set (id::name, WidgetTypes::label);
        set (id::type, WidgetTypes::label);
        set (id::type, getProperty (node, id::name).toString());
        // Appending has to wait until the type has been read back, or the type would contain the
        // number as well.
        set.appendLineNumberToName();
        set (id::channelType, "number");
        set.colour (id::colour, juce::Colours::transparentBlack);
        set.colour (id::fontColour, 0xffa0a0a0);
        set (id::align, "centre");
        set (id::fontStyle, 1);
        set (id::fontSize, 0);
        // The type is complete by now. No channel was written earlier in this set, so on a fresh
        // node the property takes its place here, after the font settings.
        set.channelFromType();
        set (id::identChannel, "");
        set (id::corners, 3);
        set (id::visible, 1);
        set (id::mouseInteraction, 1);
        set (id::automatable, 0.0);
    }

    void setTextBoxDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        writePosition (set);
        set (id::width, 400);
        // The text stands between width and height on purpose of order: swapping these lines would
        // change the property order of a fresh node.
        set (id::text, "");
        set (id::height, 200);
        set.colour (id::colour, juce::Colours::black);
        set.colour (id::fontColour, juce::Colours::white);
        set.name (WidgetTypes::textbox);
        set (id::type, WidgetTypes::textbox);
        set (id::wrap, 0);
        set (id::file, "");
        set (id::fontStyle, 1);
        set (id::channelType, "number");
        set (id::identChannel, "");
        set (id::visible, 1);
        // The channel is derived near the end, well after the type it builds on has been written.
        set.channelFromType();
        set (id::automatable, 0.0);
    }

    void setTextEditorDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        writePosition (set);
        set (id::width, 100);
        set (id::text, "");
        set (id::height, 30);
        // Placed here, completed once the type is written.
        set (id::channel, WidgetTypes::texteditor);
        set.colour (id::colour, juce::Colours::white);
        set.colour (id::caretColour, juce::Colours::black);
        set.colour (id::fontColour, juce::Colours::black);
        set.colour (id::outlineColour, juce::Colours::transparentBlack);
        set.name (WidgetTypes::texteditor);
        set (id::type, WidgetTypes::texteditor);
        // This completes the channel that was given the bare type word further up. The property
        // keeps its early place, because writing an existing property does not move it.
        set.channelFromType();
        // The editor's channel carries text, whereas the other sets here declare "number".
        set (id::channelType, "string");
        set (id::identChannel, "");
        set (id::fontStyle, 1);
        set (id::visible, 1);
        set (id::readOnly, 0);
        set (id::typeface, "");
        set (id::fontSize, 16);
        set (id::doubleClickTogglesEdit, 0);
        set (id::automatable, 0.0);
    }

    void setCsoundOutputDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        writePosition (set);
        set (id::width, 400);
        // The text is a fixed caption, while the text box and the editor start out empty.
        set (id::text, "Csound output");
        set (id::height, 200);
        set.colour (id::colour, juce::Colours::black);
        set.colour (id::fontColour, juce::Colours::cornflowerblue);
        set.name (WidgetTypes::csoundoutput);
        set (id::channelType, "number");
        set (id::wrap, 0);
        set (id::type, WidgetTypes::csoundoutput);
        set (id::identChannel, "");
        set (id::visible, 1);
        // As in the text box, this must stay below the write of the type. The channel therefore
        // comes almost last in a fresh node, with automatable after it.
        set.channelFromType();
        set (id::automatable, 0.0);
    }
}
