/*
 * Turns the properties held in a widget's tree back into the text of its line, one identifier at a
 * time. identifierText picks a writer from the requested name, and that writer returns a finished
 * group such as rotate(...), or empty text when there is nothing to write. Most writers parse a
 * bare line of the same type into a temporary tree and leave out whatever still equals it, while a
 * few groups, such as bounds and a slider's range, are written without that comparison. No state
 * is kept between calls, so names can be asked for in any order.
 */
#include "WidgetLineWriter.h"

#include <cmath>
#include <limits>

namespace
{
    /** What the parser gives a fresh widget of the node's type. */
    juce::ValueTree makeDefaultTree (juce::ValueTree node)
    {
        // Parsing a line that holds nothing but the type name makes the parser itself the source
        // of the defaults, so no second list has to be kept in step with it. The parse runs again
        // on every call, which is why writers that compare several properties keep the result in a
        // local.
        juce::ValueTree defaults ("tempTree");
        WidgetTree::fillFromLine (defaults, WidgetTree::getString (node, PropertyIds::type) + " ", -99);
        return defaults;
    }

    // Keeps any fraction, unlike integerText, which is for arguments that must be whole numbers.
    juce::String numberText (juce::ValueTree node, const juce::Identifier& name)
    {
        return juce::String (WidgetTree::getNumber (node, name));
    }

    /** Truncated toward zero; kept inside the int range, where a plain cast would be undefined. */
    juce::String integerText (float value)
    {
        // NaN has to be caught before the clamp: its comparisons are all false, so it would pass
        // through jlimit unchanged and reach the cast.
        if (! std::isfinite (value))
            return "0";

        // The limits are compared as doubles because a float cannot hold 2147483647 exactly; it
        // would round up to 2147483648, and the cast would overflow. So 3.9 gives 3, -3.9 gives
        // -3, and 1e12 gives 2147483647.
        const auto limited = juce::jlimit ((double) std::numeric_limits<int>::min(),
                                           (double) std::numeric_limits<int>::max(), (double) value);
        return juce::String ((int) limited);
    }

    /** Red, green, blue and alpha of a colour held as hexadecimal ARGB text. */
    juce::String colourText (const juce::String& hexText)
    {
        // The first two of eight digits are the alpha, yet alpha is written last: ffff8000 becomes
        // 255, 128, 0, 255. Text with only six digits leaves the top byte at zero, so ff8000
        // becomes 255, 128, 0, 0.
        const juce::Colour colour (hexText.getHexValue32());
        return juce::String (colour.getRed()) + ", " + juce::String (colour.getGreen()) + ", "
             + juce::String (colour.getBlue()) + ", " + juce::String (colour.getAlpha());
    }

    /** The parser reads \n and \t back as a line feed and a tab; written raw they would split the line. */
    juce::String quoted (const juce::String& text)
    {
        return "\"" + text.replace ("\n", "\\n").replace ("\t", "\\t") + "\"";
    }

    // The identifier goes out as given, so it may carry an index or differ from the name of the
    // property the colour came from.
    juce::String colourGroup (const juce::String& identifier, const juce::String& hexText)
    {
        return identifier + "(" + colourText (hexText) + ")";
    }

    /** One group per element of a colour list: tableColour:0(...) tableColour:1(...) ... */
    juce::String colourListGroups (const juce::String& prefix, const juce::var& colours)
    {
        juce::String text;

        // The prefix must already end in its colon, since only the index is appended. A value that
        // is not an array gives empty text, and each group, the last included, is followed by a
        // space.
        if (auto* array = colours.getArray())
            for (int i = 0; i < array->size(); ++i)
                text << colourGroup (prefix + juce::String (i), array->getReference (i).toString()) << " ";

        return text;
    }

    // Matches the whole type name, case included. The slider, button and range tests elsewhere use
    // contains instead, so that they cover whole families of types.
    bool isOneOf (const juce::String& type, std::initializer_list<const char*> types)
    {
        for (auto* candidate : types)
            if (type == candidate)
                return true;

        return false;
    }
}

namespace WidgetTree
{
    // Returns the text for one identifier, or empty text when the line needs none. A new
    // identifier needs a case here as well as support in its writer. Because the hashes are case
    // labels, two listed names with the same hash would stop the build instead of sharing a
    // branch.
    juce::String identifierText (juce::ValueTree node, juce::String name)
    {
        // Selected by the hash alone, the key the parser switches on too.
        switch (hashIdentifierName (name.toRawUTF8()))
        {
            // The type is returned bare, without parentheses or quotes.
            case hashIdentifierName ("type"):
                return getString (node, PropertyIds::type);

            // Reaching the colour writer does not mean that text comes out: it also weighs the
            // widget's type, and some of these spellings yield a group for certain types only.
            case hashIdentifierName ("colour"):
            case hashIdentifierName ("colour:0"):
            case hashIdentifierName ("colour:1"):
            case hashIdentifierName ("fontColour"):
            case hashIdentifierName ("fontColour:0"):
            case hashIdentifierName ("fontColour:1"):
            case hashIdentifierName ("outlineColour"):
            case hashIdentifierName ("textColour"):
            case hashIdentifierName ("trackerColour"):
            case hashIdentifierName ("trackerBackgroundColour"):
            case hashIdentifierName ("backgroundColour"):
            case hashIdentifierName ("textBoxColour"):
            case hashIdentifierName ("textBoxOutlineColour"):
            case hashIdentifierName ("arrowBackgroundColour"):
            case hashIdentifierName ("arrowColour"):
            case hashIdentifierName ("ballColour"):
            case hashIdentifierName ("fillColour"):
            case hashIdentifierName ("menuColour"):
            case hashIdentifierName ("markerColour"):
            case hashIdentifierName ("overlayColour"):
            case hashIdentifierName ("highlightColour"):
            case hashIdentifierName ("activeCellColour"):
            case hashIdentifierName ("keyDownColour"):
            case hashIdentifierName ("keySeparatorColour"):
            case hashIdentifierName ("mouseOverKeyColour"):
            case hashIdentifierName ("whiteNoteColour"):
            case hashIdentifierName ("blackNoteColour"):
            case hashIdentifierName ("tableBackgroundColour"):
            case hashIdentifierName ("tableGridColour"):
            case hashIdentifierName ("titleBarColour"):
            case hashIdentifierName ("tableColour"):
            // The spelling that ends in a colon is the one that writes the list. tableColour and
            // tableColours without it reach the same writer but give empty text, and meterColour
            // behaves alike.
            case hashIdentifierName ("tableColour:"):
            case hashIdentifierName ("tableColours"):
            case hashIdentifierName ("meterColour"):
            case hashIdentifierName ("meterColour:"):
                return writeColourText (node, name);

            // Both names give the same group, so a caller that asks for both gets it twice.
            case hashIdentifierName ("widgetArray"):
            case hashIdentifierName ("channelarray"):
                return writeWidgetArrayText (node);

            case hashIdentifierName ("channel"):
            case hashIdentifierName ("identChannel"):
            case hashIdentifierName ("text"):
            case hashIdentifierName ("populate"):
            case hashIdentifierName ("tableNumber"):
            case hashIdentifierName ("valuePrefix"):
            case hashIdentifierName ("valuePostfix"):
                return writeTextListText (node, name);

            case hashIdentifierName ("ampRange"):
                return writeAmpRangeText (node, name);

            case hashIdentifierName ("imgFile"):
                return writeImgFileText (node);

            case hashIdentifierName ("align"):
            case hashIdentifierName ("channelType"):
            case hashIdentifierName ("file"):
            case hashIdentifierName ("mode"):
            case hashIdentifierName ("mountPoint"):
            case hashIdentifierName ("plant"):
            case hashIdentifierName ("popupPrefix"):
            case hashIdentifierName ("popupPostfix"):
            case hashIdentifierName ("popupText"):
            case hashIdentifierName ("radioGroup"):
            case hashIdentifierName ("shape"):
            case hashIdentifierName ("style"):
            case hashIdentifierName ("urlParams"):
                return writeQuotedText (node, name);

            case hashIdentifierName ("rotate"):
                return writeRotateText (node);

            case hashIdentifierName ("range"):
            case hashIdentifierName ("min"):
            case hashIdentifierName ("max"):
            case hashIdentifierName ("value"):
            case hashIdentifierName ("increment"):
            case hashIdentifierName ("sampleRange"):
            case hashIdentifierName ("scrubberPosition"):
            case hashIdentifierName ("active"):
            case hashIdentifierName ("visible"):
            case hashIdentifierName ("alpha"):
            case hashIdentifierName ("automatable"):
            case hashIdentifierName ("presetIgnore"):
            case hashIdentifierName ("mouseInteraction"):
            case hashIdentifierName ("surrogatelinenumber"):
            case hashIdentifierName ("corners"):
            case hashIdentifierName ("fontSize"):
            case hashIdentifierName ("lineThickness"):
            case hashIdentifierName ("outlineThickness"):
            case hashIdentifierName ("markerThickness"):
            case hashIdentifierName ("markerStart"):
            case hashIdentifierName ("markerEnd"):
            case hashIdentifierName ("trackerThickness"):
            case hashIdentifierName ("trackerStart"):
            case hashIdentifierName ("trackerEnd"):
            case hashIdentifierName ("trackerCentre"):
            case hashIdentifierName ("trackerInsideRadius"):
            case hashIdentifierName ("trackerOutsideRadius"):
            case hashIdentifierName ("keyWidth"):
            case hashIdentifierName ("keyWidthScale"):
            case hashIdentifierName ("blackNoteLength"):
            case hashIdentifierName ("velocity"):
            case hashIdentifierName ("numberOfClicks"):
            case hashIdentifierName ("latched"):
            case hashIdentifierName ("valueTextBox"):
            case hashIdentifierName ("presetBrowser"):
            case hashIdentifierName ("protectedItems"):
            case hashIdentifierName ("saveAs"):
            case hashIdentifierName ("sort"):
            case hashIdentifierName ("wrap"):
            case hashIdentifierName ("zoom"):
            case hashIdentifierName ("fill"):
            case hashIdentifierName ("repeatInterval"):
            case hashIdentifierName ("serverPort"):
            case hashIdentifierName ("websocketPort"):
                return writeNumberText (node, name).trim();

            // Either name writes the whole filmstrip group, frame count included, so one request
            // is enough.
            case hashIdentifierName ("filmstrip"):
            case hashIdentifierName ("filmstripFrames"):
                return writeFilmstripText (node);

            case hashIdentifierName ("bounds"):
                return writeBoundsText (getBounds (node));

            // A name without a case gives empty text, which a caller cannot tell apart from a
            // property left at its default.
            default:
                return {};
        }
    }

    // Works as a table of rows tried from top to bottom. Each row pairs the spelling to write with
    // the property that holds the colour, and the two can differ. A name that a row turns down
    // because of the type goes on to the general row at the end.
    juce::String writeColourText (juce::ValueTree node, juce::String name)
    {
        const auto defaults = makeDefaultTree (node);
        const auto type = getString (node, PropertyIds::type);
        const auto isButton = type.contains ("button") || type.contains ("checkbox");
        const auto isSlider = type.contains ("slider");

        // Colours are compared as text, not as colour values, so ff00ff00 and FF00FF00 count as
        // different.
        const auto differs = [&] (const juce::Identifier& property)
        {
            return getString (node, property) != getString (defaults, property);
        };

        const auto groupIfDiffers = [&] (const juce::String& identifier, const juce::Identifier& property)
        {
            return differs (property) ? colourGroup (identifier, getString (node, property)) : juce::String();
        };

        // The list is compared and written as a whole: if only the second of three colours has
        // changed, all three groups are written, and the indexes stay complete.
        const auto listGroupsIfDiffer = [&] (const juce::String& prefix, const juce::Identifier& property)
        {
            const auto colours = getProperty (node, property);
            return colours != getProperty (defaults, property) ? colourListGroups (prefix, colours) : juce::String();
        };

        // Sliders and the listed types are kept out of the indexed spelling. For them the name
        // falls to the general row, which looks up a property called colour:0 itself, while their
        // main colour is written when plain colour is asked for.
        if (name == "colour:0" && ! isSlider
             && ! isOneOf (type, { "combobox", "listbox", "image", "gentable", "soundfiler", "encoder",
                                   "label", "textbox", "xypad", "groupbox" }))
            return groupIfDiffers (name, PropertyIds::colour);

        // The indexed spelling is stored under a differently named property, so the general row,
        // which uses the name as the property, could not find it.
        if (name == "colour:1")
            return groupIfDiffers (name, PropertyIds::onColour);

        // Has its own row ahead of the general one because that one shuts out buttons and check
        // boxes, which may have an outline too.
        if (name == "outlineColour")
            return groupIfDiffers (name, PropertyIds::outlineColour);

        // Must come before the general row, which rejects any name containing tableColour.
        if (name == "tableColour:")
            return listGroupsIfDiffer (name, PropertyIds::tableColour);

        if (name == "fontColour:1")
        {
            // Sliders and these types read their "on" font colour from fontColour(...); every other
            // type gets fontColour:1(...), which the parser reads back into onFontColour.
            const auto writesPlainFontColour = ! isButton
                && (isSlider || isOneOf (type, { "label", "csoundoutput", "combobox", "listbox",
                                                 "eventsequencer", "xypad", "encoder" }));
            // The value comes from onFontColour in both cases and only the spelling changes. With
            // ffff0000 stored, a label gets fontColour(255, 0, 0, 255) and a button gets
            // fontColour:1(255, 0, 0, 255).
            return groupIfDiffers (writesPlainFontColour ? "fontColour" : "fontColour:1", PropertyIds::onFontColour);
        }

        if (name == "fontColour:0" && ! isSlider
             && ! isOneOf (type, { "combobox", "encoder", "label", "listbox", "groupbox", "textbox", "xypad" }))
            return groupIfDiffers (name, PropertyIds::fontColour);

        if (name == "meterColour:")
            return listGroupsIfDiffer (name, PropertyIds::meterColour);

        // Buttons and check boxes write their colours only through the rows above, and the colour
        // lists only as indexed groups.
        if (! isButton && ! name.contains ("tableColour") && ! name.contains ("meterColour"))
            return groupIfDiffers (name.trim(), juce::Identifier (name));

        return {};
    }

    // An empty base channel means there is no array to describe, so nothing is written. Otherwise
    // the group is written with no comparison against defaults.
    juce::String writeWidgetArrayText (juce::ValueTree node)
    {
        const auto baseChannel = getString (node, PropertyIds::baseChannel);

        if (baseChannel.isEmpty())
            return {};

        // The size is written as a whole number with any fraction cut off, so 4.7 becomes 4.
        const auto size = integerText (getNumber (node, PropertyIds::arraySize));
        return "widgetArray(" + quoted (baseChannel) + ", " + size + ")";
    }

    // Writes a property that may hold one text, several lines or an array, giving each item its
    // own argument. Every item is quoted except for tableNumber, whose items go out bare.
    juce::String writeTextListText (juce::ValueTree node, juce::String name)
    {
        const juce::Identifier property (name);
        const auto value = getProperty (node, property);
        const auto defaultValue = getProperty (makeDefaultTree (node), property);

        // The type check matters because var equality converts between types: the number 1 equals
        // the text "1". Without it, a value that had changed only in type would pass for the
        // default.
        if (value.hasSameTypeAs (defaultValue) && value == defaultValue)
            return {};

        // Stored plants rely on a table display taking its default channel when it is expanded.
        if (getString (node, PropertyIds::type) == "gentable" && name == "channel")
            return {};

        const auto isTableNumber = name == "tableNumber";
        juce::StringArray arguments;

        if (auto* array = value.getArray())
        {
            // An empty array gives no group at all, rather than a pair of empty parentheses.
            if (array->isEmpty())
                return {};

            for (auto& element : *array)
                arguments.add (isTableNumber ? element.toString() : quoted (element.toString()));

            // The trailing separator is trimmed by the line writer.
            return name + "(" + arguments.joinIntoString (", ") + ")" + (isTableNumber ? ", " : "");
        }

        // A plain value is split at its line breaks, so the two lines a and b become text("a",
        // "b"). The breaks must be found before quoting, which would turn them into visible \n
        // sequences.
        arguments.addLines (value.toString());

        if (! isTableNumber)
            for (auto& argument : arguments)
                argument = quoted (argument);

        // A quoted argument is never empty, as it holds at least its two quote marks. This
        // therefore catches a value with no lines, or a table number that is blank.
        if (arguments.joinIntoString ("\n").isEmpty())
            return {};

        return name + "(" + arguments.joinIntoString (", ") + ")";
    }

    // Writes the group only for a changed array of at least four elements; further elements are
    // ignored.
    juce::String writeAmpRangeText (juce::ValueTree node, juce::String name)
    {
        if (name != "ampRange")
            return {};

        // The array pointer reaches into this value, so the local copy has to stay alive until the
        // text is built.
        const auto value = getProperty (node, PropertyIds::ampRange);
        const auto* array = value.getArray();

        // The size test protects the four element reads below. It also comes before the
        // comparison, so a missing or short array never causes a default line to be parsed.
        if (array == nullptr || array->size() < 4
             || value == getProperty (makeDefaultTree (node), PropertyIds::ampRange))
            return {};

        // The first three elements keep their own text form, while the fourth is fixed at four
        // decimals: 0.01 is written as 0.0100.
        return "ampRange(" + array->getReference (0).toString() + ", " + array->getReference (1).toString() + ", "
             + array->getReference (2).toString() + ", " + juce::String ((double) array->getReference (3), 4) + ")";
    }

    // Gathers up to five image properties into one text, each compared with its default on its
    // own. A changed On and Off image give imgFile("On", "a.png") imgFile("Off", "b.png"), with a
    // trailing space.
    juce::String writeImgFileText (juce::ValueTree node)
    {
        const auto defaults = makeDefaultTree (node);
        juce::String text;

        // An empty kind selects the form with a single argument. That form adds no space after
        // itself, unlike the one that names its kind.
        const auto addIfDiffers = [&] (const juce::Identifier& property, const juce::String& kind)
        {
            const auto file = getString (node, property);

            if (file == getString (defaults, property))
                return;

            if (kind.isEmpty())
                text << "imgFile(" << quoted (file) << ")";
            else
                text << "imgFile(" << quoted (kind) << ", " << quoted (file) << ") ";
        };

        addIfDiffers (PropertyIds::imgbuttonon, "On");
        addIfDiffers (PropertyIds::imgbuttonoff, "Off");
        addIfDiffers (PropertyIds::imgslider, "Slider");
        addIfDiffers (PropertyIds::imgsliderbg, "Background");
        // Stays last because its group ends without a separator; a group added after it would run
        // straight into its closing parenthesis.
        addIfDiffers (PropertyIds::imggroupbox, {});
        return text;
    }

    // Handles properties that are one text. Unlike writeTextListText it does not split at line
    // breaks, so a text of two lines stays a single argument with \n inside. A text cleared from a
    // default that was not empty is still written, as name("").
    juce::String writeQuotedText (juce::ValueTree node, juce::String name)
    {
        const juce::Identifier property (name);
        const auto text = getString (node, property);

        if (text == getString (makeDefaultTree (node), property))
            return {};

        return name + "(" + quoted (text) + ")";
    }

    juce::String writeRotateText (juce::ValueTree node)
    {
        const auto defaults = makeDefaultTree (node);

        const auto same = [&] (const juce::Identifier& property)
        {
            return getNumber (node, property) == getNumber (defaults, property);
        };

        // The arguments are told apart by position, so a change to any one of the three brings out
        // all of them. Moving only pivotX still writes the angle and pivotY.
        if (same (PropertyIds::rotate) && same (PropertyIds::pivotX) && same (PropertyIds::pivotY))
            return {};

        return "rotate(" + numberText (node, PropertyIds::rotate) + ", " + numberText (node, PropertyIds::pivotX)
             + ", " + numberText (node, PropertyIds::pivotY) + ")";
    }

    // The special cases by type come first and return early; whatever is left is treated as a
    // single number stored under its own name. The order matters, because a range or a text value
    // would otherwise be compared and written as one plain number.
    juce::String writeNumberText (juce::ValueTree node, juce::String name)
    {
        const auto type = getString (node, PropertyIds::type);
        const auto isSlider = type.contains ("slider");
        const auto isRange = type.contains ("range");
        const auto number = [&] (const juce::Identifier& property) { return numberText (node, property); };

        // Written even when all five values are defaults. The min, max, value and increment of a
        // slider appear nowhere else in its line, as the branches further down suppress their
        // separate groups.
        if (isSlider && name == "range")
            return "range(" + number (PropertyIds::min) + ", " + number (PropertyIds::max) + ", "
                 + number (PropertyIds::value) + ", " + number (PropertyIds::sliderSkew) + ", "
                 + number (PropertyIds::increment) + ")";

        // Two handle positions share the third argument, joined by a colon: minValue 0.25 and
        // maxValue 0.75 give 0.25:0.75. This group, too, is written whether or not anything has
        // changed.
        if (isRange && name == "range")
            return "range(" + number (PropertyIds::min) + ", " + number (PropertyIds::max) + ", "
                 + number (PropertyIds::minValue) + ":" + number (PropertyIds::maxValue) + ", "
                 + number (PropertyIds::sliderSkew) + ", " + number (PropertyIds::increment) + ")";

        // Sliders carry their limits in range(); other types (the encoder) fall through and keep
        // their min() and max() whenever they differ from the defaults.
        if (name == "max" || name == "min")
        {
            // Types with range in their name repeat each limit as a group of its own, without
            // comparing it with the default.
            if (isRange)
                return name + "(" + number (juce::Identifier (name)) + ")";

            if (isSlider)
                return {};
        }

        // One requested name yields two groups here. identifierText has no case for rangeX or
        // rangeY, so asking for range is the only way to get them.
        if (type == "xypad" && name == "range")
            return "rangeX(" + number (PropertyIds::minxX) + ", " + number (PropertyIds::maxX) + ", "
                 + number (PropertyIds::valueX) + ") rangeY(" + number (PropertyIds::minY) + ", "
                 + number (PropertyIds::maxY) + ", " + number (PropertyIds::valueY) + ")";

        // The start and end are a pair: a change to either one writes both. Other types skip this
        // branch and treat sampleRange as a plain number.
        if (type == "gentable" && name == "sampleRange")
        {
            const auto defaults = makeDefaultTree (node);

            if (getProperty (node, PropertyIds::startPos) == getProperty (defaults, PropertyIds::startPos)
                 && getProperty (node, PropertyIds::endPos) == getProperty (defaults, PropertyIds::endPos))
                return {};

            return "sampleRange(" + number (PropertyIds::startPos) + ", " + number (PropertyIds::endPos) + ")";
        }

        // The scrubberPosition property decides whether anything is written, but the two arguments
        // come from separate properties for the sample and the table.
        if (type == "gentable" && name == "scrubberPosition")
        {
            if (getProperty (node, PropertyIds::scrubberPosition)
                  == getProperty (makeDefaultTree (node), PropertyIds::scrubberPosition))
                return {};

            return "scrubberPosition(" + number (PropertyIds::scrubberposition_sample) + ", "
                 + number (PropertyIds::scrubberposition_table) + ")";
        }

        // A box that holds file names or texts has a text value.
        if ((type == "combobox" || type == "listbox") && name == "value"
             && getString (node, PropertyIds::channelType) == "string")
            return "value(" + quoted (getString (node, PropertyIds::value)) + ")";

        // From here on the requested name is also the name of the property, so an identifier
        // stored under another name needs a branch above.
        const juce::Identifier property (name);

        if (getNumber (node, property) == getNumber (makeDefaultTree (node), property))
            return {};

        // Both numbers are already arguments of the slider's range(), and a second group would
        // repeat them.
        if (isSlider && (name == "value" || name == "increment"))
            return {};

        return name + "(" + number (property) + ")";
    }

    // The image decides whether the group exists: while it equals the default, a changed frame
    // count or remove count writes nothing.
    juce::String writeFilmstripText (juce::ValueTree node)
    {
        const auto defaults = makeDefaultTree (node);
        const auto image = getString (node, PropertyIds::filmStripImage);

        if (image == getString (defaults, PropertyIds::filmStripImage))
            return {};

        const auto frames = integerText (getNumber (node, PropertyIds::filmStripFrames));
        // Left open so that the two remove counts can follow. An image strip.png with 31 frames
        // and no change to the first count ends as filmstrip("strip.png", 31).
        const auto start = "filmstrip(" + quoted (image) + ", " + frames;

        // Only the first remove count is compared: a changed second one alone is not written.
        if (getNumber (node, PropertyIds::filmStripRemoveFrom1)
              == getNumber (defaults, PropertyIds::filmStripRemoveFrom1))
            return start + ")";

        // Both remove counts go out together, the second one even when it still has its default
        // value.
        return start + ", " + numberText (node, PropertyIds::filmStripRemoveFrom1) + ", "
             + numberText (node, PropertyIds::filmStripRemoveFrom2) + ")";
    }

    // Takes the rectangle instead of the node, so it has no defaults to compare with and always
    // writes position and size, in the order x, y, width, height.
    juce::String writeBoundsText (juce::Rectangle<int> bounds)
    {
        return "bounds(" + juce::String (bounds.getX()) + ", " + juce::String (bounds.getY()) + ", "
             + juce::String (bounds.getWidth()) + ", " + juce::String (bounds.getHeight()) + ")";
    }
}
