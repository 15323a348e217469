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

        // Each piece is a group without its closing ")": the name up to the first "(", then the arguments.
        for (const auto& rawPiece : pieces)
        {
            const auto piece = rawPiece.trim().trimCharactersAtStart (", ");
            const auto open = piece.indexOfChar ('(');
            const auto name = open >= 1 ? piece.substring (0, open) : juce::String();

            if (name.trim().isEmpty())
                continue;

            const auto argumentText = piece.substring (open + 1);

            // Only texts that hold the character are rebuilt without it.
            tokens.names.add (name.containsChar (' ') ? name.removeCharacters (" ") : name);
            tokens.argumentTexts.add (argumentText.containsChar ('"') ? argumentText.removeCharacters ("\"") : argumentText);
        }

        return tokens;
    }
}
