/*
 * Fills a ValueTree node with the starting properties of the rotary, linear, number and encoder
 * sliders. Each public function pairs the node with a line number in a DefaultSetWriter and sends
 * its writes through that. A ValueTree passed by value still refers to the caller's data, so the
 * writes reach the caller's node. The two linear sliders share one routine steered by a flag,
 * while the others spell out their own lists. The order of writes matters: a ValueTree keeps
 * properties in the order they were first added, and the type is sometimes read back from a name
 * that must not yet carry its number.
 */
#include "DefaultSetWriter.h"
#include "WidgetDefaults.h"

namespace WidgetTree
{
    namespace
    {
        namespace id = PropertyIds;

        // Stored widgets rely on these being the single-precision values, widened.
        constexpr double floatPointOne = 0.1f;
        // Widened, 0.7f is about 0.69999998807907, so it does not compare equal to the double
        // literal 0.7.
        constexpr double floatPointSeven = 0.7f;
        // Widened, 0.9f is about 0.89999997615814, a little below the double literal 0.9.
        constexpr double floatPointNine = 0.9f;

        // Brightening black by 0.3 moves each channel towards white: 255 - 255 / 1.3 is about 58,
        // a dark grey that keeps black's full opacity.
        juce::Colour sliderOutline()
        {
            return juce::Colours::black.brighter (0.3f);
        }

        /** `name` = the word, `type` = `name` read back, then `name` gets the line number. */
        void writeNameAndType (const DefaultSetWriter& set, const juce::String& word)
        {
            set (id::name, word);
            // This must run between the two name writes. Once the number is appended, the text
            // read back would no longer be the bare type word.
            set (id::type, getProperty (set.node, id::name).toString());
            set.appendLineNumberToName();
        }

        /** The tracker, value-box and image properties that the linear sliders share. */
        void writeLinearSliderTail (const DefaultSetWriter& set)
        {
            set (id::imgslider, "");
            set (id::imgsliderbg, "");
            set (id::style, "flat");
            set (id::automatable, 1.0);
            set (id::valuePrefix, "");
            set (id::valuePostfix, "");
            set (id::trackerStart, floatPointOne);
            set (id::trackerEnd, floatPointNine);
            // The centre takes the same value as the start, the widened 0.1, and not the midpoint
            // of start and end.
            set (id::trackerCentre, floatPointOne);
        }

        /** The horizontal and vertical sets, which differ in size, kind, gradient and the
            order of trackerThickness and identChannel. */
        void writeLinearSlider (const DefaultSetWriter& set, const juce::String& word, bool vertical)
        {
            set (id::top, 10);
            set (id::left, 10);
            // The flag swaps the two sides: 150 by 50 when horizontal, 50 by 150 when vertical.
            set (id::width, vertical ? 50 : 150);
            set (id::height, vertical ? 150 : 50);
            // The channel is an array even with one entry. It is built from the word itself, so it
            // does not depend on the name, which is written further down.
            set (id::channel, DefaultSetWriter::array ({ set.withLineNumber (word) }));
            set (id::min, 0);
            set (id::max, 1);
            set (id::value, 0);
            set (id::text, "");
            // A juce::var keeps int and double apart, so 0.0 here and 0 on the neighbouring lines
            // are stored as different types.
            set (id::valueTextBox, 0.0);
            set (id::caption, "");
            set (id::channelType, "number");
            set.colour (id::colour, juce::Colours::white);
            set (id::gapMarkers, 0);
            set.colour (id::trackerColour, 0xff93d200);
            set.colour (id::trackerBackgroundColour, juce::Colours::black);
            set.colour (id::fontColour, 0xffa0a0a0);
            set.colour (id::textColour, 0xffa0a0a0);
            set (id::sliderSkew, 1);
            // Over the range 0 to 1 this step gives 1000 increments.
            set (id::increment, 0.001);
            set (id::velocity, 0);
            set (id::midichan, -99);
            set (id::midictrl, -99);
            writeNameAndType (set, word);
            set (id::kind, vertical ? "vertical" : "horizontal");
            set (id::decimalplaces, 1);

            // Both branches write the same three properties, but trackerThickness and identChannel
            // swap places. Merging them would change the property order of one of the two sliders.
            if (vertical)
            {
                // This is the plain double 0.1, not floatPointOne; the two differ from the ninth
                // decimal on.
                set (id::trackerThickness, 0.1);
                set (id::identChannel, "");
                set (id::visible, 1);
            }
            else
            {
                set (id::identChannel, "");
                set (id::trackerThickness, 0.1);
                set (id::visible, 1);
                // The vertical branch writes no gradient, so code that reads it from a vertical
                // slider has to cope with its absence.
                set (id::gradient, 1);
            }

            writeLinearSliderTail (set);
        }
    }

    // The rotary slider writes the properties of writeLinearSliderTail itself, in an order of its
    // own and mixed with others. A change to that shared tail therefore does not reach it.
    void setRSliderDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };
        const juce::String word { WidgetTypes::rslider };

        set (id::top, 10);
        set (id::left, 10);
        set (id::width, 60);
        set (id::height, 60);
        // The colour is in ARGB order: alpha 0xb2 is 178 of 255, so this mid grey is about 70
        // percent opaque.
        set.colour (id::textBoxOutlineColour, 0xb2808080);
        set (id::channel, DefaultSetWriter::array ({ set.withLineNumber (word) }));
        set (id::min, 0);
        set (id::channelType, "number");
        set (id::max, 1);
        set (id::value, 0);
        set (id::sliderSkew, 1);
        set (id::increment, 0.001);
        set (id::text, "");
        set (id::valueTextBox, 0.0);
        set.colour (id::textBoxColour, juce::Colours::transparentBlack);
        set (id::caption, "");
        set.colour (id::colour, juce::Colours::whitesmoke);
        set.colour (id::trackerColour, 0xff93d200);
        set.colour (id::trackerBackgroundColour, juce::Colours::black);
        set.colour (id::markerColour, 0xff505050);
        set (id::markerThickness, 1.0);
        // 0.5 and 1.0 are exact in single precision too, so they need no widened constant as 0.1,
        // 0.7 and 0.9 do.
        set (id::markerStart, 0.5);
        set (id::markerEnd, floatPointNine);
        set.colour (id::fontColour, 0xffa0a0a0);
        set.colour (id::textColour, 0xffa0a0a0);
        set.colour (id::outlineColour, sliderOutline());
        set (id::midichan, -99);
        set (id::midictrl, -99);
        // Name and type enter the node here, after the channel, which was built from the same word
        // and line number.
        writeNameAndType (set, word);
        set (id::kind, "rotary");
        set (id::decimalplaces, 1);
        set (id::velocity, 0);
        set (id::identChannel, "");
        set (id::trackerThickness, 1.0);
        set (id::trackerInsideRadius, floatPointSeven);
        set (id::trackerOutsideRadius, 1.0);
        set (id::trackerStart, floatPointOne);
        set (id::trackerEnd, floatPointNine);
        set (id::trackerCentre, floatPointOne);
        set (id::visible, 1);
        set (id::imgslider, "");
        set (id::imgsliderbg, "");
        set (id::style, "flat");
        set (id::automatable, 1.0);
        set (id::valuePrefix, "");
        set (id::valuePostfix, "");
        // A void var differs from an empty text or an empty array: isVoid holds for it and not for
        // them.
        set (id::valueTextBoxBounds, juce::var());
        set (id::sliderBounds, juce::var());
    }

    void setHSliderDefaults (juce::ValueTree node, int lineNumber)
    {
        // The braces build a temporary DefaultSetWriter that lives until the call returns, long
        // enough for the const reference that receives it.
        writeLinearSlider ({ node, lineNumber }, WidgetTypes::hslider, false);
    }

    void setVSliderDefaults (juce::ValueTree node, int lineNumber)
    {
        writeLinearSlider ({ node, lineNumber }, WidgetTypes::vslider, true);
    }

    void setNumberSliderDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };
        const juce::String word { WidgetTypes::nslider };

        set (id::top, 10);
        set (id::left, 10);
        set (id::width, 100);
        set (id::height, 22);
        set (id::channel, DefaultSetWriter::array ({ set.withLineNumber (word) }));
        set (id::min, 0);
        set (id::max, 100);
        set (id::value, 50);
        set (id::sliderSkew, 1);
        set (id::increment, 0.01);
        set (id::text, "");
        set (id::fontSize, -1);
        set (id::value, 0);
        set (id::caption, "");
        // The type comes straight from the word, so unlike in writeNameAndType it does not depend
        // on when the name is written.
        set (id::type, word);
        set (id::channelType, "number");
        set.colour (id::colour, 0xff030a0e);
        set.colour (id::fontColour, juce::Colours::whitesmoke);
        set.colour (id::textColour, 0xffa0a0a0);
        set.name (word);
        set (id::align, "above");
        set (id::identChannel, "");
        set (id::visible, 1);
        set (id::velocity, 50);
        set (id::automatable, 1.0);
        set (id::valuePrefix, "");
        set (id::valuePostfix, "");
    }

    // The encoder has a list of its own: it writes no kind and no slider images, and its range
    // comes near the end.
    void setEncoderDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };
        const juce::String word { WidgetTypes::encoder };

        set (id::top, 10);
        set (id::left, 10);
        set (id::width, 60);
        set (id::height, 60);
        set (id::channel, DefaultSetWriter::array ({ set.withLineNumber (word) }));
        set (id::value, 0);
        set (id::increment, 1);
        set (id::channelType, "number");
        set (id::text, "");
        set (textboxPropertyId(), 0.0);
        set (id::caption, "");
        set.colour (id::colour, juce::Colours::whitesmoke);
        set.colour (id::trackerColour, 0xff007626);
        set.colour (id::fontColour, 0xffa0a0a0);
        set.colour (id::textColour, 0xffa0a0a0);
        set.colour (id::outlineColour, sliderOutline());
        set (id::midichan, -99);
        set (id::midictrl, -99);
        writeNameAndType (set, word);
        set (id::decimalplaces, 1);
        set (id::identChannel, "");
        set (id::trackerThickness, 0.05);
        set (id::visible, 1);
        set (id::minenabled, 0);
        set (id::maxenabled, 0);
        // With an increment of 1, the range from -10000 to 10000 holds 20001 whole values.
        set (id::max, 10000);
        set (id::min, -10000);
        set (id::automatable, 1.0);
        set (id::valuePrefix, "");
        set (id::valuePostfix, "");
        set (id::repeatInterval, 100);
    }
}
