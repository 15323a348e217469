/*
 * Turns the comma-separated pieces of a colour group into a juce::Colour and stores it as text
 * under the property that the identifier and widget type select. The overloads taking text split
 * it at commas and pass the pieces on, so both routes give the same result.
 */
#include "ArgumentHandlers.h"

namespace
{
    juce::uint8 lowByte (const juce::String& piece)
    {
        // Keeps the low eight bits instead of clamping: 256 becomes 0 and -1 becomes 255.
        return static_cast<juce::uint8> (WidgetTree::readInteger (piece) & 0xff);
    }

    bool isButtonType (const juce::String& type)
    {
        return type.contains ("checkbox") || type.contains ("button");
    }
}

namespace WidgetTree
{
    juce::Colour parseColour (juce::String text)
    {
        return parseColourPieces (juce::StringArray::fromTokens (text, ",", ""));
    }

    juce::Colour parseColourPieces (const juce::StringArray& pieces)
    {
        switch (pieces.size())
        {
            case 4:  return juce::Colour::fromRGBA (lowByte (pieces[0]), lowByte (pieces[1]), lowByte (pieces[2]), lowByte (pieces[3]));
            case 3:  return juce::Colour::fromRGB (lowByte (pieces[0]), lowByte (pieces[1]), lowByte (pieces[2]));
            case 0:
            case 1:  break;
            // Two pieces, or more than four, give the default colour, which is transparent black.
            default: return {};
        }

        const auto word = pieces[0].trim();

        if (word == "0")
            return juce::Colours::white;

        // A single number is a grey level, so "128" gives (128, 128, 128). Outside 1 to 255, as
        // with "300", the text is looked up as a colour name and falls back to white.
        if (const auto level = readInteger (pieces[0]); level >= 1 && level <= 255)
        {
            const auto grey = static_cast<juce::uint8> (level);
            return juce::Colour::fromRGB (grey, grey, grey);
        }

        return juce::Colours::findColourForName (word, juce::Colours::white);
    }

    void setColour (juce::String text, juce::ValueTree node, juce::String identifier)
    {
        setColourFromPieces (juce::StringArray::fromTokens (text, ",", ""), node, identifier, getString (node, PropertyIds::type));
    }

    void setColourFromPieces (const juce::StringArray& pieces, juce::ValueTree node, const juce::String& identifier,
                              const juce::String& type)
    {
        juce::Identifier property;

        if (identifier == "colour:0" || identifier == "colours(")
            property = PropertyIds::colour;
        else if (identifier == "colour:1" || identifier == "colour")
            property = isButtonType (type) ? PropertyIds::onColour : PropertyIds::colour;
        else if (identifier == "fontColour" || identifier == "fontColour:0")
            property = PropertyIds::fontColour;
        else if (identifier == "fontColour:1")
            property = PropertyIds::onFontColour;
        else
            return;

        setProperty (node, property, parseColourPieces (pieces).toString());
    }
}
