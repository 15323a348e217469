// Preprocessing of the document's lines before the GUI-section parse: macros, import
// files (GUI text or plants) and the expansion of plant instances.
#include "ImportFiles.h"
#include <DocumentText.h>
#include "TambornPluginProcessor.h"

#include <Utilities.h>
#include <WidgetTree.h>

#include <vector>

namespace
{
    juce::StringArray tokensOf (const juce::String& text)
    {
        juce::StringArray tokens;
        tokens.addTokens (text, " \n\r\t", "\"");
        tokens.removeEmptyStrings (true);
        return tokens;
    }

    /** False only when the text cannot contain "define" in any case: a quick test in plain
        ASCII, the full comparison for other text. */
    bool mayContainDefine (const juce::String& text)
    {
        static constexpr char word[] = "define";
        const auto* bytes = text.toRawUTF8();

        for (auto* c = bytes; *c != 0; ++c)
        {
            if ((static_cast<unsigned char> (*c) & 0x80) != 0)
                return text.containsIgnoreCase (word);

            if ((*c | 0x20) != word[0])
                continue;

            int matched = 1;
            while (matched < 6 && c[matched] != 0 && (c[matched] | 0x20) == word[matched])
                ++matched;

            if (matched == 6)
                return true;
        }

        return false;
    }

    /** A part of a line being expanded: its own text, or text a macro put in. */
    struct MacroPiece
    {
        juce::String text;
        bool inserted;
    };

    /** Every occurrence of key in the line's own pieces replaced by replacement. */
    std::vector<MacroPiece> replacedInOwnText (const std::vector<MacroPiece>& pieces, const juce::String& key,
                                               const juce::String& replacement)
    {
        std::vector<MacroPiece> result;

        for (const auto& piece : pieces)
        {
            if (piece.inserted)
            {
                result.push_back (piece);
                continue;
            }

            auto rest = piece.text;
            for (auto at = rest.indexOf (key); at >= 0; at = rest.indexOf (key))
            {
                result.push_back ({ rest.substring (0, at), false });
                result.push_back ({ replacement, true });
                rest = rest.substring (at + key.length());
            }
            result.push_back ({ rest, false });
        }

        return result;
    }
}

bool TambornPluginProcessor::preprocessCsd (juce::StringArray& lines)
{
    collectMacros (lines);

    // Relative names resolve beside the document the plug-in was paired with, never
    // beside a run file of an earlier load.
    const auto importFolder = documentFile.getParentDirectory();
    ImportedFileSet importedFiles;
    bool namesImportFiles = false;

    // Plants are those of this load: kept from earlier loads, every reload would expand
    // each instance once more.
    plants.clear();

    // Lines inserted here are visited too, so imported text can import further files.
    for (int i = 0; i < lines.size(); ++i)
    {
        auto copy = lines[i];
        expandMacros (copy);

        // Only a form line can name import files; the full parse is the costly part.
        if (! containsAscii (copy, WidgetTypes::form.toRawUTF8()))
            continue;

        juce::ValueTree scratch ("temp");
        WidgetTree::fillFromLine (scratch, copy, 0);
        if (WidgetTree::getString (scratch, PropertyIds::type) != WidgetTypes::form)
            continue;

        const auto files = WidgetTree::getProperty (scratch, PropertyIds::importfiles);
        if (! files.isArray() || files.size() == 0)
            continue;

        namesImportFiles = true;

        for (const auto& entry : *files.getArray())
        {
            const auto name = entry.toString().trim();
            if (name.isEmpty())
                continue;

            const auto file = importFolder.getChildFile (name);
            if (! file.existsAsFile() || ! importedFiles.addIfNew (file))
                continue;

            if (const auto element = parseImportXml (escapeCodeBlocksForXml (file)))
            {
                readPlantXml (*element, lines);
                continue;
            }

            juce::StringArray fileLines;
            fileLines.addLines (loadDocumentText (file));
            fileLines.add ({});

            // Each file goes directly after the form line, so later names come first.
            for (int k = 0; k < fileLines.size(); ++k)
                lines.insert (i + 1 + k, fileLines[k]);
        }
    }

    expandPlants (lines);
    return namesImportFiles;
}

void TambornPluginProcessor::collectMacros (const juce::StringArray& lines)
{
    juce::Array<juce::var> names, strings;
    bool foundDefinition = false;

    for (auto line : lines)
    {
        // Only a line holding the word can define a macro; the tokens are the costly part.
        if (! mayContainDefine (line))
            continue;

        line = line.replace ("\n", " ");
        const auto tokens = tokensOf (line);
        if (tokens.size() < 2 || ! tokens[0].containsIgnoreCase ("define"))
            continue;

        const auto& name = tokens[1];
        const auto body = line.contains (";")
                              ? juce::String (" ")
                              : line.fromFirstOccurrenceOf (name, false, false) + " ";

        macroText.set ("$" + name, " " + body);
        names.add ("$" + name);
        strings.add (" " + body.trim());
        macroNames = names;
        macroStrings = strings;
        foundDefinition = true;
    }

    macroText.set ("$SCREEN_WIDTH", juce::String (screenWidth));
    macroText.set ("$SCREEN_HEIGHT", juce::String (screenHeight));

    if (! foundDefinition)
    {
        if (auto* previousNames = macroNames.getArray())
            names = *previousNames;
        if (auto* previousStrings = macroStrings.getArray())
            strings = *previousStrings;

        // Kept from the last call, the screen entries would be added once more on every call.
        for (int i = names.size(); --i >= 0;)
        {
            if (names.getReference (i) == juce::var ("$SCREEN_WIDTH") || names.getReference (i) == juce::var ("$SCREEN_HEIGHT"))
            {
                names.remove (i);
                if (i < strings.size())
                    strings.remove (i);
            }
        }
    }

    names.add ("$SCREEN_WIDTH");
    names.add ("$SCREEN_HEIGHT");
    strings.add (juce::String (screenWidth));
    strings.add (juce::String (screenHeight));
    macroNames = names;
    macroStrings = strings;
}

void TambornPluginProcessor::expandMacros (juce::String& line)
{
    // Without a "$" there is no token to look up, and the line stays as it is.
    if (! line.containsChar ('$'))
        return;

    juce::StringArray unresolved;
    // Only the line's own text is searched: text a macro put in is never expanded again,
    // or a macro naming itself (or a chain of them) would grow the line without bound.
    std::vector<MacroPiece> pieces { { line, false } };

    for (const auto& token : tokensOf (line.replace ("(", "( ")))
    {
        if (! token.startsWith ("$"))
            continue;

        unresolved.add (token);
        const auto bare = token.removeCharacters (",() ");

        for (const auto& entry : macroText)
        {
            const auto key = entry.name.toString();
            if (bare == key)
            {
                unresolved.removeString (key);
                pieces = replacedInOwnText (pieces, key, entry.value.toString());
            }
        }
    }

    line = {};
    for (const auto& piece : pieces)
        line << piece.text;

    for (const auto& token : unresolved)
        line = line.replace (token, "");
}
