/*
 * Writes the starting properties of the form, the group box and the image, the widgets that frame
 * or carry others. Each setter works through a DefaultSetWriter on the given node. The group box
 * and image put their line number into name and channel, while the form writes fixed ones.
 */
#include "DefaultSetWriter.h"
#include "WidgetDefaults.h"

namespace WidgetTree
{
    namespace
    {
        namespace id = PropertyIds;
    }

    void setFormDefaults (juce::ValueTree node)
    {
        // The form is unique, so its name and channel carry no line number.
        const DefaultSetWriter set { node, 0 };

        set (id::top, 0);
        set (id::left, 0);
        set (id::width, 600);
        set (id::height, 300);
        set (id::caption, "");
        set (id::name, WidgetTypes::form);
        set (id::type, WidgetTypes::form);
        set (id::guiRefresh, 128);
        set (id::preCycles, 0);
        set (id::channel, WidgetTypes::form);
        set (id::identChannel, "");
        set (id::automatable, 0.0);
        set (id::visible, 1);
        set (id::scrollbars, 0);
        set.colour (id::titleBarColour, 0xff39464c);
        // Single precision widened to double, so the stored number is about 0.15000000596 and not
        // 0.15. Writing a plain 0.15 would change the default.
        set (id::titleBarGradient, static_cast<double> (0.15f));
        set (id::titleBarHeight, 24.0);
        set (id::style, "");
        set (id::channelType, "number");
        set (id::sidechain, 0);
        // Deliberately an empty text, not a colour text.
        set (id::fontColour, "");
        set.colour (id::colour, 0xff0295cf);
    }

    void setGroupBoxDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (180, 122);
        set (id::corners, 5);
        set.colour (id::colour, 0xff232323);
        set.colour (id::fontColour, 0xffa0a0a0);
        set.colour (id::outlineColour, 0xffa0a0a0);
        set (id::popup, 0);
        // Plant and popup start empty and off here and in the image, the two types in this group
        // that can hold a plant.
        set (id::plant, "");
        set (id::child, 0);
        set (id::outlineThickness, 1);
        set (id::lineThickness, 1);
        set (id::channelType, "number");
        set (id::align, "centre");
        set (id::type, WidgetTypes::groupbox);
        set.name (WidgetTypes::groupbox);
        set (id::identChannel, "");
        set (id::visible, 1);
        set (id::imggroupbox, "");
        // Comes after `type`, from which the channel is made.
        set.channelFromType();
        set (id::automatable, 0.0);
    }

    void setImageDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (160, 120);
        // All four crop values are zero, so no crop area is set until the widget line gives one.
        set (id::cropX, 0);
        set (id::cropY, 0);
        set (id::cropWidth, 0);
        set (id::cropHeight, 0);
        set (id::shape, "square");
        set (id::corners, 0);
        set (id::channelType, "number");
        set.colour (id::colour, juce::Colours::white);
        set.colour (id::outlineColour, juce::Colours::white);
        // Both colours above are white, but with a thickness of 0 the outline has no width; the
        // group box starts at 1.
        set (id::outlineThickness, 0);
        set (id::popup, 0);
        set (id::plant, "");
        set (id::type, WidgetTypes::image);
        set (id::file, "");
        set.name (WidgetTypes::image);
        set (id::svgElement, "");
        set (id::identChannel, "");
        set (id::visible, 1);
        set.channelFromType();
        set (id::automatable, 0.0);
    }
}
