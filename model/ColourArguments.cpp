#include "ArgumentHandlers.h"

namespace
{
    juce::uint8 lowByte (const juce::String& piece)
    {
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
        const auto pieces = juce::StringArray::fromTokens (text, ",", "");

        switch (pieces.size())
        {
            case 4:  return juce::Colour::fromRGBA (lowByte (pieces[0]), lowByte (pieces[1]), lowByte (pieces[2]), lowByte (pieces[3]));
            case 3:  return juce::Colour::fromRGB (lowByte (pieces[0]), lowByte (pieces[1]), lowByte (pieces[2]));
            case 0:
            case 1:  break;
            default: return {};
        }

        const auto word = pieces[0].trim();

        if (word == "0")
            return juce::Colours::white;

        if (const auto level = readInteger (pieces[0]); level >= 1 && level <= 255)
        {
            const auto grey = static_cast<juce::uint8> (level);
            return juce::Colour::fromRGB (grey, grey, grey);
        }

        return juce::Colours::findColourForName (word, juce::Colours::white);
    }

    void setColour (juce::String text, juce::ValueTree node, juce::String identifier)
    {
        const auto type = getString (node, PropertyIds::type);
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

        setProperty (node, property, parseColour (text).toString());
    }
}
