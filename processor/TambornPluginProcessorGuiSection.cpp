// Builds the widget tree from the GUI section: one node per widget line, typed by the
// widget's channel, with braces giving each widget its parent.
#include "TambornPluginProcessor.h"

#include <ArgumentHandlers.h>
#include <Utilities.h>
#include <WidgetTree.h>

#include <algorithm>

namespace
{
    const juce::Identifier precedingCharactersId { "precedingCharacters" };

    bool isClosingTag (const juce::String& line)
    {
        return line.equalsIgnoreCase ("</Tamborn>");
    }

    bool isComment (const juce::String& line)
    {
        return line.trimStart().startsWithChar (';');
    }

    bool hasContinuation (const juce::String& line)
    {
        return containsAscii (line, " \\");
    }

    /** Whether the first character that is not a blank or tab opens a brace. */
    bool opensWithBrace (const juce::String& text)
    {
        const auto* character = text.toRawUTF8();

        while (*character == ' ' || *character == '\t')
            ++character;

        return *character == '{';
    }

    /** Whether every "(" outside quoted text has its ")", in order. */
    bool hasBalancedParentheses (const juce::String& text)
    {
        int depth = 0;
        auto quoted = false;

        for (const auto character : text)
        {
            if (character == '"')
                quoted = ! quoted;
            else if (! quoted && character == '(')
                ++depth;
            else if (! quoted && character == ')' && --depth < 0)
                return false;
        }

        return depth == 0;
    }

    /** The first quoted text of the line's channel group: the channel the line most likely
        gives its widget, found without parsing the line. Empty when the line has none. */
    juce::String likelyChannel (const juce::String& text)
    {
        static constexpr char group[] = "channel(\"";
        const auto groupStart = text.indexOf (group);

        if (groupStart < 0)
            return {};

        const auto start = groupStart + static_cast<int> (sizeof (group) - 1);
        const auto end = text.indexOfChar (start, '"');
        return end > start ? text.substring (start, end) : juce::String();
    }

    /** A node's type is its first channel, or a name made from its line for a widget without one. */
    juce::Identifier nodeTypeFor (const juce::String& channel, int lineIndex)
    {
        return channel.isNotEmpty() ? juce::Identifier (channel) : juce::Identifier ("WidgetFromLine_" + juce::String (lineIndex));
    }
}

void TambornPluginProcessor::reportUnknownWords (const juce::String& linePrefix, const juce::String& lineText, const juce::String& type)
{
    const auto word = WidgetTree::typeWordOf (lineText);

    // Braces, tags and macro definitions are no widget lines; empty lines have no type word.
    if (word.isEmpty() || ! juce::CharacterFunctions::isLetter (word[0]))
        return;

    const auto namesPlant = std::any_of (plants.begin(), plants.end(),
                                         [&word] (const PlantRecord& plant) { return plant.name.trim() == word; });

    if (! WidgetTree::isWidgetTypeWord (word) && ! namesPlant)
    {
        writeToConsole (linePrefix + "starts with \"" + word + "\", which is neither a widget type nor a plant\n");
        return;
    }

    // A word the vocabulary names but no default set serves: its line makes no node at all.
    if (! namesPlant && ! WidgetTree::hasTypeDefaults (word))
    {
        writeToConsole (linePrefix + "starts with \"" + word + "\", a widget type that makes no widget; the line is ignored\n");
        return;
    }

    // The identifiers as the line parser gets them: after the type word.
    for (const auto& name : WidgetTree::unknownIdentifiers (lineText.fromFirstOccurrenceOf (word, false, false), type))
    {
        // The form pass reads live reload off the form line itself.
        if (word == WidgetTypes::form && (name == "autoUpdate" || name == "autoupdate"))
            continue;

        writeToConsole (linePrefix + "has the unknown identifier \"" + name + "\""
                        + (name.containsChar ('_') ? ", kept as a list of the document's own\n" : ", ignored\n"));
    }
}

void TambornPluginProcessor::limitFormSize (const juce::ValueTree& formNode, NumberBounds::ScopedReport& numbers)
{
    auto width = static_cast<double> (WidgetTree::getNumber (formNode, PropertyIds::width));
    auto height = static_cast<double> (WidgetTree::getNumber (formNode, PropertyIds::height));
    auto larger = false;

    for (const auto& change : numbers.getChanges())
    {
        const auto isWidth = change.identifier == PropertyIds::width.toString();

        if ((isWidth || change.identifier == PropertyIds::height.toString()) && change.written > largestFormSide)
        {
            (isWidth ? width : height) = change.written;
            larger = true;
        }
    }

    if (! larger)
        return;

    numbers.forget (PropertyIds::width);
    numbers.forget (PropertyIds::height);
    writeToConsole ("TAMBORN: the form's size(" + juce::String (width) + ", " + juce::String (height)
                    + ") is larger than " + juce::String (largestFormSide) + " by " + juce::String (largestFormSide)
                    + "; the editor is made at most that large\n");
}

void TambornPluginProcessor::reportBoundedNumbers (const juce::String& linePrefix, const NumberBounds::ScopedReport& numbers)
{
    if (! numbers.getChanges().empty())
        writeToConsole (linePrefix + "has numbers no widget can take: " + numbers.describe() + "\n");
}

void TambornPluginProcessor::parseGuiSection (const juce::StringArray& lines)
{
    // Form pass: every form line of the document, also outside the GUI section.
    for (const auto& line : lines)
    {
        if (WidgetTree::typeWordOf (line) != WidgetTypes::form)
            continue;

        juce::ValueTree scratch ("temp");
        WidgetTree::fillFromLine (scratch, line, 0);
        if (WidgetTree::getString (scratch, PropertyIds::type) != WidgetTypes::form)
            continue;

        if (line.contains ("autoUpdate()") || line.contains ("autoupdate()"))
            autoUpdateEnabled = true;

        const auto typefaceName = WidgetTree::getString (scratch, PropertyIds::typeface);
        const auto fontFile = typefaceName.isNotEmpty() ? documentFile.getParentDirectory().getChildFile (typefaceName)
                                                        : juce::File();
        juce::String whyNot;
        const auto typeface = fontFile.existsAsFile() ? loadTypefaceFromFile (fontFile, &whyNot) : juce::Typeface::Ptr();

        if (typeface != nullptr)
        {
            customTypeface = juce::Font (typeface);
            customFontFile = fontFile.getFullPathName();
        }
        else
        {
            customTypeface = juce::Font (999.0f, juce::Font::plain);

            if (whyNot.isNotEmpty())
                writeToConsole ("TAMBORN: the form's typeface " + fontFile.getFullPathName().quoted() + " is no font that can be drawn ("
                                + whyNot + "); the default face is used\n");
        }
    }

    // Widget pass.
    widgetTree.removeAllChildren (nullptr);
    juce::StringArray parentStack;
    plantLineOffset = 0;
    collectMacros (lines);
    // Words are reported only on the GUI section's own lines, not on the lines a widget line
    // continues onto, which are parsed again in their own turn.
    auto inGuiSection = false;
    int continuedUpTo = -1;

    for (int k = 0; k < lines.size(); ++k)
    {
        const auto& line = lines[k];
        if (isComment (line))
            continue;
        if (isClosingTag (line))
            break;
        if (line.trim().equalsIgnoreCase ("<Tamborn>"))
            inGuiSection = true;
        const auto isContinuation = k <= continuedUpTo;

        auto text = containsAscii (line, "\t") ? line.replace ("\t", " ") : line;
        auto written = line;
        if (hasContinuation (text))
        {
            for (int next = k + 1; next < lines.size(); ++next)
            {
                text << lines[next];
                written << "\n" << lines[next];
                continuedUpTo = next;
                if (! hasContinuation (lines[next]))
                    break;
            }

            // The line parser would read a marker as part of the next identifier's name.
            text = text.replace (" \\", " ");
        }

        expandMacros (text);

        // A node's type is fixed when it is made: it is made with the type the line most
        // likely gets, and copied into a node of the right type only when that was wrong.
        const auto expectedChannel = likelyChannel (text);
        const auto opens = containsAscii (text, "{"), closes = containsAscii (text, "}");

        const auto cut = WidgetTree::hasLineComment (text);
        const auto uncut = text;
        if (cut)
            text = text.upToFirstOccurrenceOf (";", false, false);
        const auto comment = containsAscii (text, ";") ? text.fromFirstOccurrenceOf (";", true, false) : juce::String();
        const auto linePrefix = "TAMBORN: line " + juce::String (k + 1 - plantLineOffset) + " of the GUI section ";

        // The line parser reads such a line without complaint, but loses identifiers of it.
        if (! hasBalancedParentheses (text))
        {
            if (cut && hasBalancedParentheses (uncut))
                writeToConsole (linePrefix + "has unbalanced parentheses because it was cut at a \";\" that starts a comment"
                                + " (also inside quotes): " + written.trim() + "\n");
            else
                writeToConsole (linePrefix + "has unbalanced parentheses: " + text.trim() + "\n");
        }

        // A preset-list combo box carries the preset name as text and is no host parameter.
        if (containsAscii (text, "populate") && containsAscii (text, "snaps") && containsAscii (text, "combobox"))
            text = text.replace ("combobox", "combobox channelType(\"string\") automatable(0)");

        juce::ValueTree node;
        const auto lineText = text.trimStart() + comment;
        NumberBounds::ScopedReport numbers;

        if (opens || closes)
        {
            node = juce::ValueTree (nodeTypeFor (expectedChannel, k));

            if (opens)
                WidgetTree::setNumber (node, PropertyIds::containsOpeningCurlyBracket, 1);
            if (closes)
                WidgetTree::setNumber (node, PropertyIds::containsClosingCurlyBracket, 1);

            WidgetTree::fillFromLine (node, lineText, k);
        }
        else
        {
            node = WidgetTree::nodeFromLine (nodeTypeFor (expectedChannel, k), lineText, k);
        }

        if (const auto channel = WidgetTree::getString (node, PropertyIds::channel); channel != expectedChannel)
        {
            juce::ValueTree typed (nodeTypeFor (channel, k));
            typed.copyPropertiesFrom (node, nullptr);
            node = typed;
        }

        // A widget on the line that closes a group belongs to the enclosing group.
        if (containsAscii (line, "}") && ! parentStack.isEmpty())
            parentStack.remove (parentStack.size() - 1);
        if (! parentStack.isEmpty())
            WidgetTree::setString (node, PropertyIds::parent, parentStack[parentStack.size() - 1]);

        WidgetTree::setNumber (node, PropertyIds::lineNumber, static_cast<float> (k - plantLineOffset));
        WidgetTree::setString (node, PropertyIds::csdfile, csdFile.getFullPathName());
        WidgetTree::setProperty (node, PropertyIds::macronames, macroNames);
        WidgetTree::setProperty (node, PropertyIds::macrostrings, macroStrings);
        // Lines a plant expansion put before this instance line do not count for later lines.
        plantLineOffset += plantLinesInsertedBefore (k, line);

        const auto type = WidgetTree::getString (node, PropertyIds::type);
        if (type == WidgetTypes::form)
        {
            const auto caption = WidgetTree::getString (node, PropertyIds::caption);
            pluginName = caption.isNotEmpty() ? caption : juce::String ("Untitled");

            const auto mode = WidgetTree::getString (node, PropertyIds::guiMode);
            guiUpdateMode = mode == "polling" ? 1 : (mode == "queue" ? 0 : 2);

            if (WidgetTree::truncateToInt (WidgetTree::getNumber (node, PropertyIds::logger)) == 1)
                openLogFile (documentFile.getFullPathName());

            guiRefreshRate = WidgetTree::truncateToInt (WidgetTree::getNumber (node, PropertyIds::guiRefresh));
            limitFormSize (node, numbers);
        }

        if (inGuiSection && ! isContinuation)
        {
            reportUnknownWords (linePrefix, lineText, type);
            reportBoundedNumbers (linePrefix, numbers);
        }

        const auto typePosition = type.isNotEmpty() ? text.indexOf (type) : -1;
        WidgetTree::setString (node, precedingCharactersId, typePosition > 0 ? text.substring (0, typePosition) : juce::String());

        if (type == WidgetTypes::combobox && WidgetTree::getString (node, PropertyIds::mode) == "resize")
        {
            WidgetTree::setString (node, PropertyIds::channel, "PluginResizerCombBox");
            WidgetTree::setNumber (node, PropertyIds::automatable, 0);
        }

        const auto name = WidgetTree::getString (node, PropertyIds::name);
        if (name.isNotEmpty())
            widgetTree.appendChild (node, nullptr);

        const auto nextLineOpens = k + 1 < lines.size() && opensWithBrace (lines[k + 1]);
        if ((containsAscii (line, "{") || nextLineOpens) && ! opensWithBrace (text))
        {
            parentStack.add (name);
            if (widgetTree.getNumChildren() > 0)
                WidgetTree::setNumber (widgetTree.getChild (widgetTree.getNumChildren() - 1), PropertyIds::isparent, 1);
        }

        const auto widgetArray = WidgetTree::getProperty (node, PropertyIds::widgetArray);
        const auto identChannelArray = WidgetTree::getProperty (node, PropertyIds::identChannelArray);
        if (widgetArray.isArray() && identChannelArray.isArray() && widgetArray.size() > 0 && identChannelArray.size() > 0)
        {
            for (int i = 0; i < widgetArray.size(); ++i)
            {
                const auto identChannel = i < identChannelArray.size() ? identChannelArray[i].toString() : juce::String();
                // A tree type cannot be empty: a copy without an ident channel keeps the widget's type.
                juce::ValueTree copy (identChannel.isNotEmpty() ? juce::Identifier (identChannel) : node.getType());
                copy.copyPropertiesFrom (node, nullptr);
                WidgetTree::setString (copy, PropertyIds::name, name + juce::String (i + 9999));
                WidgetTree::setString (copy, PropertyIds::channel, widgetArray[i].toString());
                WidgetTree::setString (copy, PropertyIds::identChannel, identChannel);
                widgetTree.appendChild (copy, nullptr);
            }
        }
    }
}
