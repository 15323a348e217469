// Plants: reading plant files and expanding the document's instance lines into the
// plants' widget lines, placed, scaled and prefixed by each instance.
#include "TambornPluginProcessor.h"

#include <WidgetLineWriter.h>
#include <WidgetTree.h>

#include <algorithm>
#include <vector>

namespace
{
    /** Instance size over the plant's first widget size; 1 for an empty first widget. */
    float scaleFactor (int instanceSize, int widgetSize)
    {
        return widgetSize != 0 ? static_cast<float> (instanceSize) / static_cast<float> (widgetSize) : 1.0f;
    }

    // A cheap filter by substring: it also passes lines that only mention a name, and the exact
    // comparison in expandPlants then rejects them.
    bool namesAnyPlant (const juce::String& line, const juce::Array<PlantRecord>& plants)
    {
        for (const auto& plant : plants)
            if (line.contains (plant.name.trim()))
                return true;

        return false;
    }

    // With prefix "a_" the channels "gain" and "pan" become "a_gain" and "a_pan". A value that is
    // no array gives a void var; expansionEdits writes a channel group only for an array.
    juce::var prefixedChannels (const juce::var& channels, const juce::String& prefix)
    {
        if (! channels.isArray())
            return {};

        juce::Array<juce::var> prefixed;
        for (const auto& channel : *channels.getArray())
            prefixed.add (prefix + channel.toString());
        return prefixed;
    }

    juce::String quoted (const juce::String& text)
    {
        return "\"" + text + "\"";
    }

    /** An identifier group that the expansion writes into a plant widget line: text takes the
        place of every group named by one of names, or is added when the line has none. */
    struct GroupEdit
    {
        juce::StringArray names;
        juce::String text;
    };

    /** The groups that placing and renaming a plant widget changes. */
    std::vector<GroupEdit> expansionEdits (const juce::ValueTree& widget)
    {
        // pos and size also move the widget; left in place they would undo the scaled bounds.
        std::vector<GroupEdit> edits { { { "bounds", "pos", "size" }, WidgetTree::writeBoundsText (WidgetTree::getBounds (widget)) },
                                       { { "surrogatelinenumber" },
                                         "surrogatelinenumber(" + juce::String (juce::roundToInt (WidgetTree::getNumber (widget, PropertyIds::surrogatelinenumber))) + ")" } };

        // The widget's names carry the instance's prefix by now. All three spellings of the group
        // are listed, so that no unprefixed one stays in the line.
        if (auto* channels = WidgetTree::getProperty (widget, PropertyIds::channel).getArray())
        {
            juce::StringArray names;
            for (const auto& channel : *channels)
                names.add (quoted (channel.toString()));

            edits.push_back ({ { "channel", "channels", "channelArray" }, "channel(" + names.joinIntoString (", ") + ")" });
        }

        const auto identChannel = WidgetTree::getString (widget, PropertyIds::identChannel);
        if (identChannel.isNotEmpty())
            edits.push_back ({ { "identChannel" }, "identChannel(" + quoted (identChannel) + ")" });

        return edits;
    }

    /** The plant line with only the edited groups rewritten: every other group, the author's
        separators, a trailing brace and a comment stay as they stand, so that the line parses
        to the node the plant's author wrote. */
    juce::String editedPlantLine (const juce::String& plantLine, const std::vector<GroupEdit>& edits)
    {
        auto code = plantLine.trimStart();
        juce::String comment;

        // The GUI-section parse cuts a line at its first ";" by this rule; groups added after
        // it would be lost.
        if (WidgetTree::hasLineComment (code))
        {
            // Keeps the ";" with the comment, which goes back on at the very end, behind the added
            // groups.
            comment = code.fromFirstOccurrenceOf (";", true, false);
            code = code.upToFirstOccurrenceOf (";", false, false);
        }

        juce::String edited;
        int endOfLastGroup = -1;
        int offset = 0;
        std::vector<bool> written (edits.size(), false);
        const auto groups = WidgetTree::splitIdentifierGroups (code);

        for (int i = 0; i < groups.size(); ++i)
        {
            auto group = groups[i];
            // Counts each piece with the ")" that the split took off. The last piece may have had
            // none: "form size(4, 5) {" is 17 characters long, its first piece ends at 15, and "
            // {" would end at 18, so it is not closed and gets no ")".
            offset += group.length() + 1;
            const auto closed = offset <= code.length();

            // The first group starts with the type word.
            if (i == 0 && group.containsChar (' '))
            {
                // The type word is written out at once, so that the rest of the piece can be
                // matched by group name like the others.
                edited << group.upToFirstOccurrenceOf (" ", true, false);
                group = group.fromFirstOccurrenceOf (" ", false, false);
            }

            const auto body = group.trimCharactersAtStart (", ");
            const auto name = body.upToFirstOccurrenceOf ("(", false, false).trim();
            // The name is compared with its case. In a line with both pos and size, each becomes
            // the same bounds group, so neither can override the scaled bounds.
            const auto edit = std::find_if (edits.begin(), edits.end(), [&] (const GroupEdit& candidate) { return candidate.names.contains (name); });

            if (closed && body.containsChar ('(') && edit != edits.end())
            {
                // The length difference is the separators trimmed from the front, so ", bounds(1,
                // 2, 3, 4" keeps its comma and space. The new text brings its own ")".
                edited << group.substring (0, group.length() - body.length()) << edit->text;
                written[static_cast<size_t> (std::distance (edits.begin(), edit))] = true;
            }
            else
            {
                edited << group << (closed ? ")" : "");
            }

            if (closed)
                endOfLastGroup = edited.length();
        }

        // Splits behind the last closed group, so that missing groups go before a trailing brace
        // and not after it. Without a closed group they follow all the text but its trailing
        // spaces.
        auto head = endOfLastGroup < 0 ? edited.trimEnd() : edited.substring (0, endOfLastGroup);
        const auto tail = endOfLastGroup < 0 ? edited.substring (head.length()) : edited.substring (endOfLastGroup);

        for (size_t k = 0; k < edits.size(); ++k)
            if (! written[k])
                head << " " << edits[k].text;

        return head + tail + comment;
    }
}

void PlantRecord::insertCsoundCode (juce::StringArray& lines) const
{
    // Only a line that is exactly this tag counts; without one the plant's code is not inserted.
    const auto instruments = lines.indexOf ("<CsInstruments>");
    if (instruments < 0)
        return;

    juce::StringArray code;
    code.addLines (csoundCode);
    code.add ({});

    // The rising index keeps the code in order right below the tag. A plant read later therefore
    // lands above the earlier ones.
    for (int i = 0; i < code.size(); ++i)
        lines.insert (instruments + 1 + i, code[i]);
}

void TambornPluginProcessor::readPlantXml (const juce::XmlElement& element, juce::StringArray& lines)
{
    if (! element.getTagName().equalsIgnoreCase ("plant"))
        return;

    PlantRecord record;
    // The children are taken in file order. Fixed GUI lines and those printed by a script both
    // append to guiCode, so their order in the file is the order of the widgets.
    for (auto* child : element.getChildIterator())
    {
        const auto tag = child->getTagName();
        const auto text = child->getAllSubText();

        if (tag == "namespace")
            record.nameSpace = text;
        else if (tag == "name")
            record.name = text;
        else if (tag == "tamborncode")
            record.guiCode.addLines (text.replace ("\t", " ").trim());
        else if (tag == "csoundcode")
            record.csoundCode = text.replace ("$quote;", "\"");
        else if (tag == "tamborncodescript")
            runPlantScript (record, text);
    }

    record.insertCsoundCode (lines);
    // expandPlants looks instances up in this list, so every plant file has to be read before it
    // runs.
    plants.add (record);
}

void TambornPluginProcessor::expandPlants (juce::StringArray& lines)
{
    // The macros come first, as both the instance lines and the plant lines are expanded with them
    // below.
    collectMacros (lines);
    // The insertions below shift the indices, so line numbers for the widgets are looked up in
    // this untouched copy.
    const auto unexpandedLines = lines;
    plantInstances.clear();

    for (int i = 0; i < lines.size(); ++i)
    {
        if (lines[i].trim().startsWith ("</Tamborn>"))
            break;
        if (lines[i].isEmpty() || lines[i].startsWithChar (';'))
            continue;

        // The macros are expanded in a copy; the document's own line stays as written.
        auto instanceText = lines[i];
        expandMacros (instanceText);
        instanceText = instanceText.trim();

        // An instance line's type word is a plant's name; other lines need no parse.
        if (! namesAnyPlant (instanceText, plants))
            continue;

        // Starts with one empty line, which sets the first block apart. If no plant matches, it is
        // dropped with the list.
        juce::StringArray newLines { juce::String() };
        int insertedBeforeInstance = 0;

        juce::ValueTree instance ("temp");
        WidgetTree::fillFromLine (instance, instanceText, i);
        const auto typeWord = WidgetTree::getString (instance, PropertyIds::type);
        const auto nameSpace = WidgetTree::getString (instance, PropertyIds::namespace_);
        const auto instanceBounds = WidgetTree::getBounds (instance);
        const auto prefix = WidgetTree::getString (instance, PropertyIds::channel);

        // Declared outside the plant loop: if a second plant matches the same instance, its
        // widgets are scaled by the first one's factors.
        bool firstWidget = true;
        float scaleX = 1.0f, scaleY = 1.0f;

        for (const auto& plant : plants)
        {
            // Name and namespace must both match, and two empty namespaces do. The loop does not
            // stop at a match, so each further matching plant is expanded too.
            if (plant.name.trim() != typeWord || plant.nameSpace.trim() != nameSpace)
                continue;

            // All widgets of the instance get this one number. Of several identical lines the
            // first is found, and the result is -1 when no line equals the trimmed, macro-expanded
            // text.
            const auto surrogateLine = unexpandedLines.indexOf (instanceText);

            for (const auto& plantLine : plant.guiCode)
            {
                if (plantLine.trim().isEmpty())
                    continue;

                // A closing line is passed on as a lone brace without a parse, so it cannot be
                // taken for the first widget.
                if (plantLine.contains ("}"))
                {
                    newLines.add ("}");
                    continue;
                }

                auto expanded = plantLine;
                expandMacros (expanded);

                juce::ValueTree widget ("temp1");
                WidgetTree::fillFromLine (widget, expanded.trim(), -99);
                WidgetTree::setNumber (widget, PropertyIds::surrogatelinenumber, static_cast<float> (surrogateLine));

                // The first widget takes the instance's bounds and sets the scale for the rest. If
                // it is 100 by 50 and the instance 200 by 150, scaleX is 2 and scaleY is 3.
                if (firstWidget)
                {
                    const auto bounds = WidgetTree::getBounds (widget);
                    scaleX = scaleFactor (instanceBounds.getWidth(), bounds.getWidth());
                    scaleY = scaleFactor (instanceBounds.getHeight(), bounds.getHeight());
                    WidgetTree::setNumber (widget, PropertyIds::left, static_cast<float> (instanceBounds.getX()));
                    WidgetTree::setNumber (widget, PropertyIds::top, static_cast<float> (instanceBounds.getY()));
                    WidgetTree::setNumber (widget, PropertyIds::width, static_cast<float> (instanceBounds.getWidth()));
                    WidgetTree::setNumber (widget, PropertyIds::height, static_cast<float> (instanceBounds.getHeight()));
                }
                else
                {
                    // Position and size scale alike, and the instance's own position is not added:
                    // with scaleX 2, left 5 and width 30 become 10 and 60.
                    WidgetTree::setNumber (widget, PropertyIds::left, WidgetTree::getNumber (widget, PropertyIds::left) * scaleX);
                    WidgetTree::setNumber (widget, PropertyIds::width, WidgetTree::getNumber (widget, PropertyIds::width) * scaleX);
                    WidgetTree::setNumber (widget, PropertyIds::top, WidgetTree::getNumber (widget, PropertyIds::top) * scaleY);
                    WidgetTree::setNumber (widget, PropertyIds::height, WidgetTree::getNumber (widget, PropertyIds::height) * scaleY);
                }

                WidgetTree::setProperty (widget, PropertyIds::channel,
                                         prefixedChannels (WidgetTree::getProperty (widget, PropertyIds::channel), prefix));

                const auto identChannel = WidgetTree::getString (widget, PropertyIds::identChannel);
                // An empty name stays empty; prefixed, it would turn into a channel named by the
                // prefix alone.
                if (identChannel.isNotEmpty())
                    WidgetTree::setString (widget, PropertyIds::identChannel, prefix + identChannel);

                // Has to follow all the changes above, since the edits are read from the node. The
                // text comes from the macro-expanded line, not from the node.
                newLines.add (editedPlantLine (expanded, expansionEdits (widget)));
                firstWidget = false;
            }

            // Puts the block above the instance line, which stays in the document below it.
            for (int k = 0; k < newLines.size(); ++k)
                lines.insert (i + k, newLines[k]);

            // Moves i back onto the instance line: with 4 new lines at index 10, they fill 10 to
            // 13 and i becomes 14. The loop then goes on at 15, so inserted lines are not searched
            // for instances themselves, and a further matching plant goes in at 14.
            i += newLines.size();
            insertedBeforeInstance += newLines.size();
            newLines.clear();
        }

        // Later instances insert only further down, so this index still holds when the loop is
        // done.
        if (insertedBeforeInstance > 0)
            plantInstances.add ({ i, insertedBeforeInstance, lines[i] });
    }
}

int TambornPluginProcessor::plantLinesInsertedBefore (int lineIndex, const juce::String& line) const
{
    // Index and text must both match, so a line that has moved or changed gives 0. In the example
    // above, index 14 with the instance's text gives 4; lines inserted for earlier instances are
    // not counted.
    for (const auto& instance : plantInstances)
        if (instance.lineIndex == lineIndex && instance.instanceLine == line)
            return instance.insertedLines;

    return 0;
}
