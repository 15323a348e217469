/*
 * Fills a fresh node with the starting properties of one kind of display widget: a function table,
 * a sound file view, a signal display, a keyboard or an event sequencer. Each set wraps the node
 * and its line number in a DefaultSetWriter and then writes its properties one after another, so a
 * later write can read what an earlier one left. That order matters for names, which are written
 * as a word and read back to get their number, and for channels made from the type. Four property
 * identifiers are kept in function-local statics that the sets share.
 */
#include "DefaultSetWriter.h"
#include "WidgetDefaults.h"

namespace WidgetTree
{
    namespace
    {
        namespace id = PropertyIds;

        // Made once: a run-time identifier takes the string pool's lock, and these sets
        // also run on the audio thread when the orchestra creates a widget.
        const juce::Identifier& updaterateId()
        {
            // Built on the first call, which C++ guards against two threads arriving at once;
            // later calls just return the reference, which stays valid until the program ends.
            static const juce::Identifier identifier { PropertyIds::updaterate };
            return identifier;
        }

        const juce::Identifier& numberOfStepsId()
        {
            static const juce::Identifier identifier { PropertyIds::numberOfSteps };
            return identifier;
        }

        const juce::Identifier& cellWidthId()
        {
            static const juce::Identifier identifier { PropertyIds::cellWidth };
            return identifier;
        }

        const juce::Identifier& cellHeightId()
        {
            static const juce::Identifier identifier { PropertyIds::cellHeight };
            return identifier;
        }
    }

    void setGenTableDefaults (juce::ValueTree node, int lineNumber)
    {
        // The writer holds a ValueTree, which refers to the shared node instead of copying it, so
        // these writes change the caller's node although the writer is const.
        const DefaultSetWriter set { node, lineNumber };

        set.placement (300, 200);
        set.colour (id::colour, 0xffa0a0a0);
        set.colour (id::fontColour, 0xffa0a0a0);
        set (id::type, WidgetTypes::gentable);
        // An array with one element, so that further table colours can stand beside the first.
        set (id::tableColour, DefaultSetWriter::array ({ juce::Colours::lime.toString() }));
        set.name (WidgetTypes::gentable);
        // The array and the four amprange_ properties hold the same min, max, table and step.
        set (id::ampRange, DefaultSetWriter::array ({ -1, 1, -1, 0.01 }));
        set (id::tableNumber, 0);
        set (id::amprange_max, 1);
        set (id::amprange_min, -1);
        set (id::amprange_tablenumber, -1);
        set (id::amprange_quantise, 0.01);
        set (id::channelType, "number");
        set (id::startPos, 0);
        set (id::endPos, -1);
        set (id::fill, 1);
        set (id::drawMode, -1);
        set (id::file, "");
        set (id::channel, set.withLineNumber (WidgetTypes::gentable));
        set (id::identChannel, "");
        set (id::visible, 1);
        set (id::active, 0);
        // A pair here, whereas the sound file set below stores a single number under the same
        // property.
        set (id::scrubberPosition, DefaultSetWriter::array ({ 0, -1 }));
        set (id::zoom, -1);
        set (id::outlineThickness, 1.0);
        set.colour (id::tableBackgroundColour, 0xff0f0f0f);
        set.colour (id::tableGridColour, 0xff2d2d2d);
    }

    void setSoundfilerDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (300, 200);
        // A void var and no numbered text, so the line number goes into the name of this widget
        // but not into its channel.
        set (id::channel, juce::var());
        set.colour (id::colour, 0xffa0a0a0);
        set.colour (id::tableBackgroundColour, juce::Colours::black);
        set (id::type, WidgetTypes::soundfiler);
        set.name (WidgetTypes::soundfiler);
        set (id::file, "");
        set (id::identChannel, "");
        set (id::visible, 1);
        set (id::scrubberPosition, 0);
        set (id::showScrubber, 1);
        set (id::channelType, "number");
        set (id::zoom, -1);
        set (id::startPos, 0);
        set (id::tableNumber, -1);
        set (id::automatable, 0.0);
    }

    void setSignalDisplayDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (260, 100);
        // One colour text here, where the function-table display holds an array.
        set.colour (id::tableColour, juce::Colours::lime);
        set.colour (id::colour, juce::Colours::white);
        set.colour (id::fontColour, juce::Colours::white);
        set.colour (id::tableBackgroundColour, 0xff1e1e26);
        set (id::type, WidgetTypes::signaldisplay);
        set (id::channelType, "number");
        set.name (WidgetTypes::signaldisplay);
        set (id::min, 0);
        set (id::skew, 1);
        set (id::max, 2048);
        set (updaterateId(), 100);
        set (id::signalVariable, DefaultSetWriter::array ({ "" }));
        set (id::outlineThickness, 1);
        set (id::identChannel, "");
        set (id::displayType, "spectroscope");
        set (id::zoom, 0);
        set (id::visible, 1);
        set.channelFromType();
        set (id::automatable, 0.0);
    }

    void setKeyboardDefaults (juce::ValueTree node, int lineNumber, bool display)
    {
        const DefaultSetWriter set { node, lineNumber };
        // The one word goes into type and name, and through type into the channel, so the three
        // agree for either kind of keyboard.
        const juce::String& word = display ? WidgetTypes::keyboarddisplay : WidgetTypes::keyboard;
        // Alpha 0x80 makes this yellow about half transparent.
        const juce::Colour yellowHighlight { 0x80ffff00 };

        set.placement (400, 100);
        set (id::value, 60);
        set (id::middleC, 3);
        set (id::lineThickness, 1);
        set (id::keypressBaseOctave, 3);
        set.colour (id::fontColour, juce::Colours::black);
        set (id::type, word);
        set.name (word);

        // The plain keyboard's node does not get these two properties from this set. The display's
        // node gets them as void vars, so they exist before a key has been reported.
        if (display)
        {
            set (id::keyPressed, juce::var());
            set (id::keyReleased, juce::var());
        }

        set (id::kind, "horizontal");
        set (id::channelType, "number");
        set.colour (id::whiteNoteColour, juce::Colours::whitesmoke);
        set.colour (id::blackNoteColour, juce::Colours::black);
        set.colour (id::keySeparatorColour, 0x66000000);
        set.colour (id::arrowBackgroundColour, juce::Colours::lightgrey);
        // The same yellow made opaque, ffffff00, for the key under the mouse; a key held down
        // keeps the half transparent 80ffff00.
        set.colour (id::mouseOverKeyColour, yellowHighlight.withAlpha (1.0f));
        set.colour (id::keyDownColour, yellowHighlight);
        set.colour (id::arrowColour, juce::Colours::black);
        set (id::visible, 1);
        set (id::keyWidth, 16);
        set (id::keyWidthScale, -1);
        set (id::blackNoteLength, 0.7);
        set (id::blackNoteWidth, 0.7);
        set (id::scrollbars, 1);
        set.channelFromType();
        set (id::automatable, 0.0);
    }

    void setEventSequencerDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set.placement (160, 2);
        set (id::channelType, "number");
        set.colour (id::colour, juce::Colours::white);
        set (id::type, WidgetTypes::eventsequencer);
        set.colour (id::backgroundColour, juce::Colours::white);
        set.colour (id::activeCellColour, juce::Colours::white);
        set.colour (id::highlightColour, juce::Colours::cornflowerblue);
        set.colour (id::fontColour, juce::Colours::black);
        set.colour (id::textColour, juce::Colours::black);
        // Appends to whatever name the node holds: on a fresh node the line number alone.
        set.appendLineNumberToName();
        set (id::identChannel, "");
        set (id::orientation, "vertical");
        // Two columns by eight rows. A matrixSize group writes the same two properties, but takes
        // the rows first.
        set (id::matrixCols, 2);
        set (id::matrixRows, 8);
        set (id::visible, 1);
        set (id::value, 1);
        set (numberOfStepsId(), 16);
        set (id::bpm, 60);
        set (cellWidthId(), 0);
        set (cellHeightId(), 0);
    }
}
