/*
 * Brings the text of a widget line up to date with its node while keeping as much of the line as
 * possible. updateLineText cuts the line into groups, asks identifierText for the present text of
 * each and swaps it in by plain text replacement; a second pass goes through the keyword table and
 * appends what the line lacks. seenNames ties the two passes together: a name written in the first
 * is not appended in the second. The split drops each closing bracket, so ")" is put back before
 * texts are compared or replaced.
 */
#include "WidgetLineWriter.h"

namespace
{
    // Text without a "(" gives the empty string, and updateLineText skips a group whose name comes
    // out empty. A lone type word such as button is passed over this way.
    juce::String textBeforeOpeningBracket (const juce::String& text)
    {
        const auto bracket = text.indexOfChar ('(');
        return bracket < 0 ? juce::String() : text.substring (0, bracket);
    }

    juce::String groupName (const juce::String& group)
    {
        // removeCharacters takes out every comma and blank, also those inside the name, so
        // separators left by the split vanish: ", fontColour : 0(255" gives "fontColour:0".
        return textBeforeOpeningBracket (group).trim().removeCharacters (", ");
    }

    /** The texts that the document's macros expand to, as the processor stores them on the node. */
    struct MacroTexts
    {
        explicit MacroTexts (juce::ValueTree node)
            : texts (WidgetTree::getProperty (node, PropertyIds::macrostrings))
        {
        }

        bool contains (const juce::String& text) const
        {
            // A property that holds no array matches nothing. Whole texts are compared, so a group
            // that differs from a macro's text by a single blank counts as a different one.
            if (auto* array = texts.getArray())
                for (auto& element : *array)
                    if (element == juce::var (text))
                        return true;

            return false;
        }

        juce::var texts;
    };

    /** Step through the pieces of a writer text that holds several imgFile groups: each piece
        replaces the line's group once, and pieces the line lacks are appended. */
    void writeImageGroups (juce::String& workingLine, const juce::String& writtenText, const juce::String& newText,
                           const MacroTexts& macroTexts, juce::StringArray& seenNames)
    {
        // pendingText is the line's group still waiting to be replaced; empty means it has been
        // dealt with. With imgFile("on", "a.png") on the line and pieces imgFile("on", "c.png")
        // and imgFile("off", "b.png"), the first piece takes the old group's place and the second
        // is appended after a blank.
        auto pendingText = writtenText;

        for (auto& piece : WidgetTree::splitIdentifierGroups (newText))
        {
            const auto pieceText = piece.trimCharactersAtStart (", ") + ")";
            // Recorded even when the piece changes nothing, so that the keyword pass of
            // updateLineText does not append the same identifier again.
            seenNames.add (textBeforeOpeningBracket (pieceText));

            // The first two cases together cover an empty pendingText, whether or not the line
            // holds the piece, so the replace in the last case always has a text to search for.
            if (pendingText.isEmpty() && ! workingLine.contains (pieceText))
            {
                workingLine << " " << pieceText;
            }
            else if (pieceText == pendingText || macroTexts.contains (pieceText) || workingLine.contains (pieceText))
            {
                pendingText = {};
            }
            else
            {
                // Once the line's group has been replaced it is gone, so the later pieces are appended.
                workingLine = workingLine.replace (pendingText, pieceText);
                pendingText = {};
            }
        }
    }
}

namespace WidgetTree
{
    juce::StringArray splitIdentifierGroups (const juce::String& text)
    {
        juce::StringArray groups;
        auto start = text.getCharPointer();
        auto position = start;
        // Each double quote flips this state, even one after a backslash. An unclosed quote hides
        // all later brackets, and the rest of the text becomes one last group.
        auto insideQuotes = false;

        while (! position.isEmpty())
        {
            const auto character = *position;

            if (character == '"')
            {
                insideQuotes = ! insideQuotes;
            }
            else if (character == ')' && ! insideQuotes)
            {
                // The text a(")"), b(1) gives the pieces a(")" and , b(1 because the quoted
                // bracket does not cut. The separator stays at the front of the second piece, and
                // callers trim it.
                groups.add (juce::String (start, position));
                start = position + 1;
            }

            ++position;
        }

        // Equal addresses mean that nothing follows the last cut, so neither an empty text nor one
        // ending in a cutting bracket produces an empty last group.
        if (start.getAddress() != position.getAddress())
            groups.add (juce::String (start, position));

        return groups;
    }

    juce::StringArray getIdentifierKeywords()
    {
        // Only the appending pass of updateLineText depends on this table. Groups already on the
        // line take their names from the line, so a word missing here still reaches identifierText
        // from there but is not added to a line that lacks it. Case matters, since seenNames is
        // searched for the exact word.
        return {
            "mouseOverKeyOutlineThickness", "mouseDownKeyOutlineColour", "scrubberposition_sample",
            "doubleClickTogglesEdit", "scrubberposition_table", "highlightedTextColour",
            "highlightedItemColour", "tableBackgroundColour", "arrowBackgroundColour", "amprange_tablenumber",
            "textBoxOutlineColour", "trackerOutsideRadius", "trackerInsideRadius", "surrogatelinenumber",
            "ignoreLastOpenedDir", "mouseOverKeyColour", "keypressBaseOctave", "keySeparatorColour",
            "valueTextBoxBounds", "amprange_quantise", "currentNoteColour", "backgroundColour",
            "trackerThickness", "activeCellColour", "outlineThickness", "scrubberPosition", "titleBarGradient",
            "mouseInteraction", "whiteNoteColour", "blackNoteColour", "highlightColour", "tableGridColour",
            "trackerBgColour", "backgroundColor", "showStepNumbers", "markerThickness", "blackNoteLength",
            "titleBarHeight", "blackNoteWidth", "blackNoteWidth", "numberOfClicks", "titleBarColour",
            "tableGridColor", "signalVariable", "protectedItems", "keyWidthScale", "overlayColour",
            "keyDownColour", "lineThickness", "outlineColour", "numberOfSteps", "textBoxColour",
            "trackerColour", "trackerRadius", "trackerCentre", "factoryFolder", "presetBrowser", "sliderBounds",
            "markerColour", "valueTextBox", "fontColour:1", "amprange_min", "amprange_max", "trackerColor",
            "refreshFiles", "tableNumbers", "identChannel", "fontColour:0", "macroStrings", "tableColour:",
            "meterColour:", "popupPostfix", "manufacturer", "valuePostfix", "presetIgnore", "opcode6Dir64",
            "trackerStart", "defaultValue", "showSrubber", "markerStart", "keyReleased", "orientation",
            "tableColour", "meterColour", "widgetArray", "arrowColour", "channelType", "sampleRange",
            "fontColor:0", "tableNumber", "displayType", "fontColor:1", "baseChannel", "popupPrefix",
            "automatable", "valuePrefix", "caretColour", "userFolder", "svgElement", "scrollbars", "automation",
            "autoUpdate", "matrixSize", "fontColour", "textColour", "updateRate", "gapMarkers", "guiRefresh",
            "tableColor", "radioGroup", "macroNames", "ballColour", "keyPressed", "scrollBars", "cellHeight",
            "moveBehind", "trackerEnd", "preCycles", "opcodeDir", "markerEnd", "menuColor", "cellWidth",
            "popupText", "textColor", "fontStyle", "fontColor", "filmstrip", "arraySize", "increment",
            "nameSpace", "rowPrefix", "colPrefix", "sidechain", "urlParams", "populate", "keyWidth", "pluginId",
            "fontSize", "imgDebug", "position", "colour:0", "colour:1", "typeface", "channels", "velocity",
            "ampRange", "cellData", "isparent", "glShader", "latency", "color:0", "color:1", "caption",
            "textBox", "corners", "color:1", "middleC", "channel", "imgpath", "address", "imgFile", "visible",
            "latched", "reScale", "toFront", "guiMode", "openGL", "points", "bundle", "import", "bounds",
            "colour", "rangeY", "rangeX", "rotate", "saveAs", "active", "parent", "shape", "screw", "scale",
            "popup", "alpha", "items", "light", "color", "value", "range", "plant", "style", "align", "sort",
            "file", "wrap", "text", "crop", "name", "zoom", "size", "skew", "show", "kind", "fill", "mode",
            "min", "max", "pos", "bpm"
        };
    }

    // groups is cut from the line as it arrived, while workingLine takes the edits, so text
    // between the groups survives. If only the left edge has moved to 5, button bounds(1, 2, 3,
    // 4), text("a") becomes button bounds(5, 2, 3, 4), text("a").
    juce::String updateLineText (juce::ValueTree node, juce::String line)
    {
        auto workingLine = line.trimStart();
        auto groups = splitIdentifierGroups (workingLine);

        // The first piece still carries the type word: "button bounds(1, 2" is cut to "bounds(1,
        // 2". Otherwise the name would come out as "buttonbounds".
        if (groups.isEmpty())
            groups.add ({});
        else if (groups[0].containsChar (' '))
            groups.set (0, groups[0].fromFirstOccurrenceOf (" ", false, false));

        auto keywords = getIdentifierKeywords();
        // Sorting without regard to case settles the order in which missing identifiers are
        // appended, whatever the order of the table.
        keywords.sort (true);
        const auto type = getString (node, PropertyIds::type);
        const MacroTexts macroTexts (node);

        // A macro reference becomes a group of its own; having no "(", it is never rewritten.
        for (int i = 0; i < groups.size(); ++i)
        {
            if (! groups[i].contains ("$"))
                continue;

            // In ", $RED bounds(1, 2" the word is "$RED", and without it the group yields the name
            // bounds and a written text found on the line. A group with no blank, such as
            // text("$A", gives an empty word; the empty group inserted for it is skipped later.
            const auto trimmedGroup = groups[i].trimCharactersAtStart (", ");
            const auto word = trimmedGroup.containsChar (' ') ? trimmedGroup.upToFirstOccurrenceOf (" ", false, false)
                                                              : juce::String();

            if (word.isNotEmpty())
                groups.set (i, groups[i].replace (word, {}));

            groups.insert (i, word);
            // The insertion has moved the current group to i + 1. Without this step a group that
            // still contains "$" would be met again on every round and the loop would not end.
            ++i;
        }

        juce::StringArray seenNames;

        for (auto& group : groups)
        {
            const auto name = groupName (group);

            if (name.isEmpty())
                continue;

            const auto writtenText = group.trimCharactersAtStart (", ") + ")";
            const auto newText = writtenText.startsWith ("_") ? writtenText
                                                              : identifierText (node, name).trimCharactersAtEnd (", ");

            // Both searches give -1 when the word is absent, so they differ only if it occurs at
            // least twice. Such a text cannot be swapped in as one group and goes piece by piece.
            if (newText.indexOf ("imgFile") != newText.lastIndexOf ("imgFile"))
            {
                writeImageGroups (workingLine, writtenText, newText, macroTexts, seenNames);
                continue;
            }

            // Taken from the new text rather than the group: if the writer answers under another
            // spelling, that is the name the next pass must not append.
            seenNames.add (textBeforeOpeningBracket (newText));

            // An empty new text removes the group but leaves its separators. The replacement
            // changes every occurrence, so identical groups on the line change together.
            if (newText != writtenText && ! macroTexts.contains (newText))
                workingLine = workingLine.replace (writtenText, newText);
        }

        for (auto& keyword : keywords)
        {
            if (seenNames.contains (keyword))
                continue;

            // A value at its type's default comes back as the empty text and adds nothing. Text
            // equal to a macro's is left out too, since the macro already supplies it.
            const auto text = identifierText (node, keyword).trimCharactersAtEnd (", ").trimCharactersAtStart (",");

            if (text.isNotEmpty() && ! macroTexts.contains (text))
                workingLine = workingLine.trimEnd() + " " + text;
        }

        // A line that starts with its own type word keeps it, even where the parser gave the node
        // another type (fftdisplay, sourcebutton); only a line without one gets the node's type.
        if (workingLine.isEmpty() || workingLine.startsWithChar (' '))
            return type + workingLine.trimEnd();

        return workingLine;
    }
}
