#include "WidgetTree.h"

namespace WidgetTree
{
    WidgetLineTokens tokeniseLine (juce::String line)
    {
        WidgetLineTokens tokens;

        // Text after the last ")" (a comment, a stray word) belongs to no group.
        const auto lastClose = line.lastIndexOfChar (')');

        if (lastClose < 0)
            return tokens;

        const auto groupsText = line.substring (0, lastClose + 1).trimCharactersAtStart ("), ");
        const auto pieces = juce::StringArray::fromTokens (groupsText, ")", "\"");

        for (auto piece : pieces)
        {
            piece = piece.trim().trimCharactersAtStart (", ") + ")";

            const auto open = piece.indexOfChar ('(');
            const auto argumentStart = open + 1;
            const auto argumentEnd = piece.lastIndexOfChar (')');

            const auto name = open >= 1 ? piece.substring (0, open) : juce::String();

            if (name.trim().isEmpty())
                continue;

            const auto argumentText = argumentStart < argumentEnd ? piece.substring (argumentStart, argumentEnd) : juce::String();

            tokens.names.add (name.removeCharacters (" "));
            tokens.argumentTexts.add (argumentText.removeCharacters ("\""));
        }

        return tokens;
    }
}
