/*
 * Gives a new widget node its starting properties, for the vertical and horizontal range sliders
 * and for the XY pad. Each public function binds the node and its line number in a
 * DefaultSetWriter and makes its writes through that; the two sliders share one routine steered by
 * a flag. The order of writes matters, because a ValueTree keeps properties in the order they were
 * first added and because the slider's type is read back from its name.
 */
#include "DefaultSetWriter.h"
#include "WidgetDefaults.h"

namespace WidgetTree
{
    namespace
    {
        namespace id = PropertyIds;

        /** Both range sliders share their two channel names, whatever their orientation. */
        juce::var rangeChannels (const DefaultSetWriter& set)
        {
            // The channel property of a range slider is a list of two names, the lower end first.
            return DefaultSetWriter::array ({ set.withLineNumber ("rangesliderMin"),
                                              set.withLineNumber ("rangesliderMax") });
        }

        /** The two sets differ in size and kind, and in where channelType and textBoxColour stand. */
        void writeRangeSlider (const DefaultSetWriter& set, const juce::String& word, bool vertical)
        {
            set (id::top, 10);
            set (id::left, 10);
            set (id::width, vertical ? 50 : 250);
            set (id::height, vertical ? 150 : 40);
            set.colour (id::textBoxOutlineColour, 0xb2808080);

            // Both branches write the same channel, min and channelType values and differ only in
            // order. Merging them would change the property order of one of the two sets.
            if (vertical)
            {
                set (id::channel, rangeChannels (set));
                set (id::min, 0);
                set (id::channelType, "number");
            }
            else
            {
                set (id::channelType, "number");
                set (id::channel, rangeChannels (set));
                set (id::min, 0);
            }

            set (id::max, 1);
            // The set holds value but neither minValue nor maxValue; parseRange writes those two
            // when its third argument is a pair such as "20:80".
            set (id::value, 0);
            set (id::text, "");
            set (textboxPropertyId(), 0.0);

            if (vertical)
            {
                set (id::caption, "");
                set.colour (id::colour, juce::Colours::white);
                set.colour (id::textBoxColour, juce::Colours::transparentBlack);
            }
            else
            {
                set.colour (id::textBoxColour, juce::Colours::transparentBlack);
                set (id::caption, "");
                set.colour (id::colour, juce::Colours::white);
            }

            set.colour (id::trackerColour, 0xff93d200);
            set.colour (id::fontColour, 0xffa0a0a0);
            set.colour (id::textColour, 0xffa0a0a0);
            set (id::sliderSkew, 1);
            set (id::increment, 0.001);
            set (id::midichan, -99);
            set (id::midictrl, -99);
            set (id::name, word);
            // Must stand between the two calls around it: name still holds the bare word here, and
            // once the line number is appended type would take that in as well.
            set (id::type, getProperty (set.node, id::name).toString());
            set.appendLineNumberToName();
            set (id::kind, vertical ? "vertical" : "horizontal");
            // Stands until parseRange handles "range", which writes 2 or the number of places it
            // counts in the increment.
            set (id::decimalplaces, 1);
            set (id::trackerThickness, 0.1);
            set (id::identChannel, "");
            set (id::visible, 1);
            set (id::imgslider, "");
            set (id::imgsliderbg, "");
            set (id::style, "flat");
            set (id::automatable, 1.0);
            set (id::valuePrefix, "");
            set (id::valuePostfix, "");
            // Both bounds start as void, so they exist by name but hold no list yet.
            set (id::valueTextBoxBounds, juce::var());
            set (id::sliderBounds, juce::var());
        }
    }

    void setVRangeDefaults (juce::ValueTree node, int lineNumber)
    {
        // The type word and the flag have to agree, as the flag alone picks the size, the order
        // and the kind, while the word becomes name and type.
        writeRangeSlider ({ node, lineNumber }, WidgetTypes::vrange, true);
    }

    void setHRangeDefaults (juce::ValueTree node, int lineNumber)
    {
        writeRangeSlider ({ node, lineNumber }, WidgetTypes::hrange, false);
    }

    void setXYPadDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };
        // The top byte of a JUCE colour is its alpha: 0x64 is 100 of 255, about 39 per cent
        // opaque. backgroundColour and colour both use it, so they start out equal.
        const juce::Colour translucentBackground { 0x644b555a };

        set (id::xyautoindex, 0);
        set (id::channel, DefaultSetWriter::array ({ set.withLineNumber ("xChan"), set.withLineNumber ("yChan") }));
        set (id::top, 10);
        set (id::left, 10);
        set (id::caption, "");
        set (id::width, 200);
        set (id::height, 200);
        // Both axes run from 0 to 1 and both values start at 0, the lower end of each range.
        set (id::minxX, 0);
        set (id::maxX, 1);
        set (id::text, "");
        set (id::minY, 0);
        set (id::maxY, 1);
        set (id::valueX, 0);
        set (id::channelType, "number");
        set (id::valueY, 0);
        set.colour (id::outlineColour, 0xff141414);
        set.colour (id::ballColour, juce::Colours::lime);
        set.colour (id::fontColour, juce::Colours::cornflowerblue);
        set.colour (id::textColour, juce::Colours::cornflowerblue);
        set.colour (id::backgroundColour, translucentBackground);
        set.colour (id::colour, translucentBackground);
        // Here type comes straight from the constant, so unlike in writeRangeSlider it does not
        // depend on when the name is written.
        set (id::type, WidgetTypes::xypad);
        set.name (WidgetTypes::xypad);
        set (id::identChannel, "");
        set (id::visible, 1);
        set (id::outlineThickness, 0);
        set (id::automatable, 1.0);
        set (id::valuePrefix, "");
        set (id::valuePostfix, "");
    }
}
