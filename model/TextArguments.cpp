#include "ArgumentHandlers.h"

#include <algorithm>

namespace
{
    // The step sequencer's cell and label texts: the part after the last comma, where a
    // backslash stands for the double quote that a line cannot carry.
    juce::String textAfterLastComma (const juce::String& rawArgumentText)
    {
        // With no comma in it, the whole text is returned. Nothing is trimmed, so "1,2, a\b" gives
        // " a"b" with its leading space.
        return rawArgumentText.fromLastOccurrenceOf (",", false, false).replace ("\\", "\"");
    }

    // The index of tableColour:N / meterColour:N, or -1 when it is out of range.
    int colourArrayIndex (const juce::String& fullIdentifier)
    {
        // The test for a colon is needed because fromFirstOccurrenceOf returns an empty string
        // when the colon is absent. "meterColour:2" yields "2", and a bare "2" passes through
        // unchanged.
        const auto indexText = fullIdentifier.containsChar (':') ? fullIdentifier.fromFirstOccurrenceOf (":", false, false)
                                                                 : fullIdentifier;
        const auto index = WidgetTree::readInteger (indexText);
        // The upper limit bounds how far a list can be padded. Negative numbers pass through
        // unchanged, so callers have to test for anything below zero, not just -1.
        return index < WidgetTree::colourArrayIndexLimit ? index : -1;
    }
}

namespace WidgetTree
{
    // The list starts as a void var and becomes an array at the first append, so empty args give
    // void and not an empty array.
    juce::var makeTextList (const juce::StringArray& args, bool trimmed)
    {
        juce::var list;

        for (auto& argument : args)
            list.append (trimmed ? argument.trim() : argument);

        return list;
    }

    // Takes over the caller's array, which must not be used afterwards. An empty array is stored
    // as void, matching what makeTextList returns for no arguments.
    void setOwnList (juce::ValueTree node, const juce::Identifier& name, juce::Array<juce::var>&& elements)
    {
        if (elements.isEmpty())
        {
            setProperty (node, name, {});
            return;
        }

        // Calling the node directly lets the array be moved into the var without copying its
        // elements, so the checks for a valid node and name are made here. The nullptr means that
        // the change is not recorded for undo.
        if (node.isValid() && ! name.isNull())
            node.setProperty (name, juce::var (std::move (elements)), nullptr);
    }

    void parseTextItems (const juce::StringArray& args, juce::ValueTree node, const juce::String& widgetType)
    {
        juce::Array<juce::var> items;
        // The extra slot is for the second caption that a button may get below.
        items.ensureStorageAllocated (args.size() + 1);

        for (auto& argument : args)
            items.add (argument.trim());

        // A button shows the same caption in both states when it is given only one.
        if (args.size() == 1 && (widgetType == WidgetTypes::button || widgetType == WidgetTypes::filebutton))
            items.add (args[0].trim());

        setOwnList (node, PropertyIds::text, std::move (items));
        // This counts the arguments, not the stored items: a button given just "Go" holds two
        // texts but a comborange of 1.
        setProperty (node, PropertyIds::comborange, args.size());
    }

    // Repeated calls build up one menu. "File, Open, Save" on a list without submenus gives
    // "subM:File", "Open", "Save"; a following "Edit, Undo" adds "subM:Edit" and "Undo", for a
    // comborange of 5.
    void parseMenuItems (const juce::StringArray& args, juce::ValueTree node, const juce::String&)
    {
        juce::Array<juce::var> items;

        if (auto* current = getProperty (node, PropertyIds::text).getArray())
        {
            // Items are kept if at least one of them carries the submenu mark. Otherwise the list,
            // such as a set of default items, is dropped and replaced.
            const auto hasSubMenu = std::any_of (current->begin(), current->end(),
                                                 [] (const juce::var& item) { return item.toString().contains ("subM"); });
            if (hasSubMenu)
                items.addArray (*current);
        }

        items.add ("subM:" + args[0].trim());

        for (int i = 1; i < args.size(); ++i)
            items.add (args[i].trim());

        setProperty (node, PropertyIds::text, items);
        setProperty (node, PropertyIds::comborange, items.size());
    }

    // The type must already be on the node, since the last step depends on it. Optional arguments
    // that are absent leave the current directory and the ignore flag as they were.
    void parsePopulate (const juce::StringArray& args, juce::ValueTree node)
    {
        setProperty (node, PropertyIds::populate, makeTextList (args, true));
        setProperty (node, PropertyIds::fileType, args[0].trim());

        if (args.size() >= 2)
            setProperty (node, PropertyIds::currentDir, args[1].trim());

        if (args.size() >= 3)
            setProperty (node, PropertyIds::ignoreLastOpenedDir, readInteger (args[2]));

        // A combo box with a file type lists files instead of fixed items.
        if (getString (node, PropertyIds::type) == WidgetTypes::combobox && args[0].trim().isNotEmpty())
            setProperty (node, PropertyIds::text, juce::String());
    }

    void parseImgFile (const juce::StringArray& args, juce::ValueTree node, const juce::String& widgetType)
    {
        const auto kind = args[0].trim();
        const auto file = args[1].trim();

        // The widget type decides what the first argument means: for a group box it is the stored
        // value, for sliders and buttons it selects the property that gets the file. "off" has to
        // be tested before "on", because a kind such as "buttonoff" contains both.
        if (widgetType == WidgetTypes::groupbox)
            setProperty (node, PropertyIds::imggroupbox, kind);
        else if (widgetType.contains ("slider"))
            setProperty (node, kind.containsIgnoreCase ("background") ? PropertyIds::imgsliderbg : PropertyIds::imgslider, file);
        else if (widgetType.contains ("button") || widgetType.contains ("checkbox"))
            setProperty (node, kind.containsIgnoreCase ("off") ? PropertyIds::imgbuttonoff
                                : kind.containsIgnoreCase ("on") ? PropertyIds::imgbuttonon
                                                                 : PropertyIds::imgbuttonover,
                         file);
    }

    // The four values are stored as text, not converted to numbers. A missing one is written as an
    // empty string and so replaces any earlier value.
    void parseFilmstrip (const juce::StringArray& args, juce::ValueTree node)
    {
        setProperty (node, PropertyIds::filmStripImage, args[0].trim());
        setProperty (node, PropertyIds::filmStripFrames, args[1].trim());
        setProperty (node, PropertyIds::filmStripRemoveFrom1, args[2].trim());
        setProperty (node, PropertyIds::filmStripRemoveFrom2, args[3].trim());
    }

    // Sets one colour and keeps the others. With no value yet, index 2 gives "0", "0", colour.
    // With a single value x, index 1 first gives x, "0", "0" and then x, colour, "0".
    void parseColourArrayItem (const juce::StringArray& args, juce::ValueTree node, const juce::String& fullIdentifier, bool tableFlag)
    {
        const auto index = colourArrayIndex (fullIdentifier);

        if (index < 0)
            return;

        const auto& property = tableFlag ? PropertyIds::tableColour : PropertyIds::meterColour;
        // Holding the var by value keeps its array alive while the pointer from getArray is in
        // use.
        const auto current = getProperty (node, property);
        juce::Array<juce::var> colours;

        if (auto* currentColours = current.getArray())
        {
            colours.addArray (*currentColours);
        }
        else
        {
            if (! current.isVoid())
                colours.add (current);

            // A single value stays first, ahead of index + 1 filler elements.
            for (int i = 0; i <= index; ++i)
                colours.add ("0");
        }

        // This pads an existing array that is too short, for example from one element to four for
        // index 3. The other branch has already added enough, and without the padding the set
        // below would append at the wrong position.
        while (colours.size() < index + 1)
            colours.add ("0");

        colours.set (index, parseColourPieces (args).toString());
        setProperty (node, property, colours);
    }

    void parseImport (const juce::StringArray& args, juce::ValueTree node, const juce::String& kind)
    {
        // Any kind other than "bundle" is stored under importfiles.
        setProperty (node, kind == "bundle" ? PropertyIds::bundle : PropertyIds::importfiles, makeTextList (args, true));
    }

    void parseCellData (const juce::StringArray& args, const juce::String& rawArgumentText, juce::ValueTree node)
    {
        // The text comes from the raw arguments so that its spacing survives: "1,2,a\b" is stored
        // as 1, 2 and a"b.
        setProperty (node, PropertyIds::celldata,
                     juce::Array<juce::var> { readInteger (args[0]), readInteger (args[1]), textAfterLastComma (rawArgumentText) });
    }

    void parseEscapedText (const juce::StringArray& args, juce::ValueTree node, const juce::String& identifier, bool popupFlag)
    {
        juce::var texts;

        for (auto& argument : args)
        {
            // The two-character escapes become real breaks and tabs first, so that the removal
            // below catches them as well. The escaped text a\nb ends up as "ab" for the widget and
            // as two lines for the popup.
            auto text = argument.replace ("\\n", "\n").replace ("\\t", "\t");

            // The widget's own prefix and postfix stand on one line; only the popup keeps breaks.
            if (! popupFlag)
                text = text.removeCharacters ("\n\r\t");

            texts.append (text);
        }

        setProperty (node, identifier, texts);
    }

    void parsePrefixItem (const juce::StringArray& args, const juce::String& rawArgumentText, juce::ValueTree node, const juce::String& identifier)
    {
        constexpr int minimumLabels = 64;
        juce::StringArray labels;

        // A list of fewer than 64 entries is not extended but replaced by 64 empty labels.
        if (auto* current = getProperty (node, identifier).getArray(); current != nullptr && current->size() >= minimumLabels)
        {
            for (auto& label : *current)
                labels.add (label.toString());
        }
        else
        {
            for (int i = 0; i < minimumLabels; ++i)
                labels.add ({});
        }

        // The colon separates single indices and is not a range: "3:5" sets labels 3 and 5 to the
        // same text and leaves 4 alone.
        const auto indices = args[0].contains (":") ? juce::StringArray::fromTokens (args[0], ":", "")
                                                    : juce::StringArray (args[0]);
        const auto label = textAfterLastComma (rawArgumentText);

        for (auto& indexText : indices)
        {
            const auto index = readInteger (indexText);

            if (index < 0)
                continue;

            // An index past the end appends one label without padding, so with 64 labels index 70
            // lands at position 64.
            if (index < labels.size())
                labels.set (index, label);
            else
                labels.add (label);
        }

        setProperty (node, identifier, labels);
    }

    void parseChannels (const juce::StringArray& args, juce::ValueTree node, const juce::String& identifier)
    {
        if (identifier == "widgetArray")
        {
            // The count is capped before the loop. With zero or less the loop does not run, and
            // both lists stay void.
            const auto count = juce::jmin (readInteger (args[1]), widgetArrayLimit);
            const auto base = args[0];
            juce::var channels;
            juce::var identChannels;

            // Numbering starts at 1: base "osc" with count 2 gives osc1 and osc2, and osc_ident1
            // and osc_ident2.
            for (int k = 1; k <= count; ++k)
            {
                channels.append (base + juce::String (k));
                identChannels.append (base + "_ident" + juce::String (k));
            }

            setProperty (node, PropertyIds::widgetArray, channels);
            setProperty (node, PropertyIds::arraySize, count);
            setProperty (node, PropertyIds::baseChannel, base);
            setProperty (node, PropertyIds::identChannelArray, identChannels);
            return;
        }

        if (identifier != "channel" && identifier != "channels" && identifier != "channelArray")
            return;

        // trimmedTexts returns at least one element, which is what makes the reference to element
        // 0 below valid.
        auto channels = trimmedTexts (args);
        // first and second are copies, taken before the array is moved into the node; references
        // would not survive the move.
        const auto first = channels.getReference (0);
        const auto isPair = channels.size() == 2;
        const auto second = isPair ? channels.getReference (1) : juce::var();
        setOwnList (node, PropertyIds::channel, std::move (channels));

        if (isPair)
        {
            setProperty (node, PropertyIds::xChannel, first);
            setProperty (node, PropertyIds::yChannel, second);
        }

        // The first channel also becomes the widget's name, replacing whatever name the node had.
        setProperty (node, PropertyIds::name, first);
    }

    // Without arguments the loop still runs once and adds an empty text, so callers can rely on a
    // first element.
    juce::Array<juce::var> trimmedTexts (const juce::StringArray& args)
    {
        juce::Array<juce::var> list;
        list.ensureStorageAllocated (args.size());

        for (int i = 0; i < juce::jmax (1, args.size()); ++i)
            list.add (args[i].trim());

        return list;
    }

    // Unlike makeTextList, this gives an array with one empty text for no arguments, not a void
    // var.
    juce::var parseTextList (const juce::StringArray& args)
    {
        return trimmedTexts (args);
    }
}
