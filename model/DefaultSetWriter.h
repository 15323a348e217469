#pragma once

#include "WidgetTree.h"

#include <initializer_list>

namespace WidgetTree
{
    /** Writes one default set into a node, one property at a time and in the caller's order,
        through the accessors. The line number is what names and channels get appended. */
    class DefaultSetWriter
    {
    public:
        DefaultSetWriter (juce::ValueTree nodeToFill, int lineNumberToAppend)
            : node (std::move (nodeToFill)), lineNumber (lineNumberToAppend)
        {
        }

        void operator() (const juce::Identifier& name, const juce::var& value) const
        {
            setProperty (node, name, value);
        }

        /** Stores a colour as juce::Colour::toString gives it: ARGB hex without leading zeros. */
        void colour (const juce::Identifier& name, juce::Colour colourToStore) const
        {
            setProperty (node, name, colourToStore.toString());
        }

        void colour (const juce::Identifier& name, juce::uint32 argb) const
        {
            colour (name, juce::Colour (argb));
        }

        juce::String withLineNumber (const juce::String& text) const
        {
            return text + juce::String (lineNumber);
        }

        /** The property's current value as text, followed by the line number. */
        juce::String readBackWithLineNumber (const juce::Identifier& name) const
        {
            return withLineNumber (getProperty (node, name).toString());
        }

        /** Writes `name` as the word, then again with the line number appended to what it holds. */
        void name (const juce::String& word) const
        {
            setProperty (node, PropertyIds::name, word);
            appendLineNumberToName();
        }

        void appendLineNumberToName() const
        {
            setProperty (node, PropertyIds::name, readBackWithLineNumber (PropertyIds::name));
        }

        /** The usual place of a widget: top and left 10, then its size. */
        void placement (int width, int height) const
        {
            setProperty (node, PropertyIds::top, 10);
            setProperty (node, PropertyIds::left, 10);
            setProperty (node, PropertyIds::width, width);
            setProperty (node, PropertyIds::height, height);
        }

        /** `channel` = the node's type followed by the line number. */
        void channelFromType() const
        {
            setProperty (node, PropertyIds::channel, readBackWithLineNumber (PropertyIds::type));
        }

        /** An array var made by appending each element to an empty var. */
        static juce::var array (std::initializer_list<juce::var> elements)
        {
            juce::var result;
            for (auto& element : elements)
                result.append (element);
            return result;
        }

        juce::ValueTree node;
        int lineNumber;
    };

    /** The property that the encoder and range sliders name by the type word "textbox". */
    inline const juce::Identifier& textboxPropertyId()
    {
        static const juce::Identifier id { WidgetTypes::textbox };
        return id;
    }
}
