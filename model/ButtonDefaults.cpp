/*
 * Fills a node with the starting properties of the button widgets and the check box, before the
 * identifiers of a widget line change them. Each setter wraps the node and line number in a
 * DefaultSetWriter, places the widget and then writes its properties one after another; three
 * helpers hold what several setters share. The line number goes into names and channels, so that
 * two widgets of one type on different lines get different ones. The setters keep no state, and
 * the only value read back from the node is the check box height.
 */
#include "DefaultSetWriter.h"
#include "WidgetDefaults.h"

namespace WidgetTree
{
    namespace
    {
        namespace id = PropertyIds;

        /** White text on black, the same when the button is on. */
        void writeOnOffColours (const DefaultSetWriter& set)
        {
            // All four colours are written because a colour group changes just one of them. For a
            // type word holding "button", setColourFromPieces sends a plain "colour" to onColour,
            // so the off colour stays the black set here until "colour:0" is given.
            set.colour (id::colour, juce::Colours::black);
            set.colour (id::fontColour, juce::Colours::white);
            set.colour (id::onColour, juce::Colours::black);
            set.colour (id::onFontColour, juce::Colours::white);
        }

        /** A channel made of the `type` just written, as one text rather than an array. */
        juce::var channelArray (const DefaultSetWriter& set, const juce::String& word)
        {
            // The word comes from the caller, not from the node, so this works before `type` is
            // written. The result is a list of one text, which lets a channel property hold
            // further names in the same form.
            return DefaultSetWriter::array ({ set.withLineNumber (word) });
        }

        /** The preset and file buttons' browsing options, from `mode` to the image files. */
        void writeFileBrowsing (const DefaultSetWriter& set)
        {
            // Callers write type, name, channel, value and colours themselves; none of those are
            // set here. The channel type is "string", where the other buttons use "number". The
            // populate list holds two empty texts, so a reader that takes its entries by index
            // finds both before any populate group is parsed.
            set (id::channelType, "string");
            set (id::mode, "file");
            set (id::identChannel, "");
            set (id::populate, DefaultSetWriter::array ({ "", "" }));
            set (id::visible, 1);
            set (id::fileType, "*");
            set (id::ignoreLastOpenedDir, 0);
            set (id::imgbuttonon, "");
            set (id::imgbuttonoff, "");
            set (id::style, "flat");
            set (id::corners, 2.0);
        }
    }

    void setLoadButtonDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (80, 40);
        set (id::text, "");
        set (id::caption, "");
        writeOnOffColours (set);
        // Written ahead of channelFromType below, which builds the channel from the type; swapping
        // the two would leave it nothing to build from.
        set (id::type, WidgetTypes::loadbutton);
        set (id::channelType, "number");
        set.name (WidgetTypes::loadbutton);
        set (id::identChannel, "");
        set (id::visible, 1);
        set (id::imgbuttonon, "");
        set (id::imgbuttonoff, "");
        set.channelFromType();
        // Written as a double, while flags such as visible are ints. The number type is part of
        // the default: DefaultSetTemplate compares values together with their types, so 0 and 0.0
        // count as different there.
        set (id::automatable, 0.0);
    }

    // Differs from the load button mainly in its popupText, style and corners. Like that button it
    // is not automatable and gets no value, min or max here.
    void setInfoButtonDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (80, 40);
        set (id::text, "");
        set (id::caption, "");
        set (id::popupText, "");
        set (id::channelType, "number");
        writeOnOffColours (set);
        set (id::type, WidgetTypes::infobutton);
        set.name (WidgetTypes::infobutton);
        set (id::identChannel, "");
        set (id::visible, 1);
        set (id::imgbuttonon, "");
        set (id::imgbuttonoff, "");
        set (id::style, "flat");
        set.channelFromType();
        set (id::automatable, 0.0);
        set (id::corners, 2.0);
    }

    void setPresetButtonDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (80, 40);
        // A list even with one channel, unlike the load, info and option buttons, which take
        // theirs from channelFromType. Code that reads the channel has to accept both forms.
        set (id::channel, channelArray (set, WidgetTypes::presetbutton));
        // A preset name, so the value is text, unlike the other buttons' numbers.
        set (id::value, "");
        set (id::text, DefaultSetWriter::array ({ "Preset" }));
        set (id::caption, "");
        set (id::popupText, "");
        writeOnOffColours (set);
        set.colour (id::backgroundColour, 0xff222222);
        set.colour (id::textColour, 0xff646464);
        set.colour (id::highlightedTextColour, 0xffe0e0e0);
        set.colour (id::highlightedItemColour, 0xff404040);
        set (id::type, WidgetTypes::presetbutton);
        set.name (WidgetTypes::presetbutton);
        set (id::presetIgnore, 1);
        set (id::presetBrowser, 1);
        set (id::saveAs, 1);
        set (id::presetNameAsText, 0);
        writeFileBrowsing (set);
    }

    void setFileButtonDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (80, 40);
        set (id::channel, channelArray (set, WidgetTypes::filebutton));
        set (id::value, 0);
        // Two equal texts, so the caption stays the same when the button changes state until the
        // widget line gives different ones.
        set (id::text, DefaultSetWriter::array ({ "Open file", "Open file" }));
        set (id::caption, "");
        set (id::popupText, "");
        writeOnOffColours (set);
        set.colour (id::outlineColour, juce::Colours::black);
        set (id::outlineThickness, 1.0);
        set (id::type, WidgetTypes::filebutton);
        set.name (WidgetTypes::filebutton);
        writeFileBrowsing (set);
    }

    // The plain button is a two-state control: value starts at 0, the range is 0 to 1 and latched
    // is on. It is automatable, unlike the load and info buttons.
    void setButtonDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (80, 40);
        set (id::channel, channelArray (set, WidgetTypes::button));
        set (id::value, 0);
        set (id::min, 0);
        set (id::max, 1);
        set (id::text, DefaultSetWriter::array ({ "Push me", "Push me" }));
        set (id::caption, "");
        writeOnOffColours (set);
        set (id::latched, 1);
        set (id::type, WidgetTypes::button);
        set (id::popupText, "");
        set.name (WidgetTypes::button);
        set (id::channelType, "number");
        set (id::identChannel, "");
        // Empty means that the button belongs to no group; the check box starts the same way.
        set (id::radioGroup, "");
        set (id::visible, 1);
        set (id::imgbuttonon, "");
        set (id::imgbuttonoff, "");
        set (id::style, "flat");
        set (id::automatable, 1.0);
        set (id::corners, 2.0);
    }

    void setOptionButtonDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (80, 40);
        set (id::text, DefaultSetWriter::array ({ "Item 1", "Item 2", "Item 3" }));
        set (id::caption, "");
        set (id::popupText, "");
        set (id::channelType, "number");
        writeOnOffColours (set);
        set.colour (id::outlineColour, juce::Colours::white);
        set (id::outlineThickness, 1.0);
        set (id::type, WidgetTypes::optionbutton);
        set.name (WidgetTypes::optionbutton);
        set.channelFromType();
        set (id::identChannel, "");
        set (id::visible, 1);
        set (id::imgbuttonon, "");
        // Matches the three items in the text list above. Changing the number of default items
        // means changing this too, as nothing here derives one from the other.
        set (id::comborange, 3);
        set (id::imgbuttonoff, "");
        set (id::automatable, 1.0);
        set (id::style, "flat");
        set (id::corners, 2.0);
    }

    void setCheckBoxDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        // Has to come before corners, which are worked out from the height read back from the
        // node. A height of 30 gives corners of 3.
        set.placement (100, 30);
        // The channel is built from "check", while type and name below use WidgetTypes::checkbox.
        // Changing either word leaves the other alone, and documents that rely on the default
        // channel depend on this one.
        set (id::channel, channelArray (set, "check"));
        set (id::text, "");
        set (id::value, 0);
        set (id::min, 0);
        set (id::max, 1);
        set (id::caption, "");
        set (id::shape, "square");
        set (id::channelType, "number");
        // Corners scale with the box: the height read back, times 0.1, in single precision.
        set (id::corners, static_cast<double> (getNumber (node, id::height) * 0.1f));
        set (id::type, WidgetTypes::checkbox);
        // Lime when on and black when off, so the state shows by colour alone; the two font
        // colours are equal. This is why the check box doesn't use writeOnOffColours.
        set.colour (id::onColour, juce::Colours::lime);
        set.colour (id::colour, juce::Colours::black);
        set.colour (id::onFontColour, 0xffa0a0a0);
        set.colour (id::fontColour, 0xffa0a0a0);
        set.name (WidgetTypes::checkbox);
        set (id::identChannel, "");
        set (id::radioGroup, "");
        set (id::visible, 1);
        set (id::imgbuttonon, "");
        set (id::imgbuttonoff, "");
        set (id::automatable, 1.0);
    }
}
