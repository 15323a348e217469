/*
 * Reads the identifier groups of a line, each a name with arguments in brackets, into properties
 * of a widget's node. parseIdentifiers cleans the text, has it split into names and argument
 * texts, finds a rule for each name, and then sets the properties itself or hands the arguments to
 * that rule's handler. Groups are applied in the order of the text, so a later one can overwrite
 * an earlier one, and a type or channel type given on the line affects how the groups after it are
 * read. unknownIdentifiers uses the same cleaning and lookup, but only collects the names that
 * have no rule.
 */
#include "ArgumentHandlers.h"
#include "Utilities.h"

#include <cstring>

namespace
{
    /** What a line identifier does with its arguments. */
    enum class Rule
    {
        // Several names can share one rule; the property is then chosen by the name, which is
        // passed along. The rule popupText serves the prefix and postfix of the popup, while the
        // identifier called popupText has the rule text.
        number, integer, text, colourText, colour, minimum, maximum, position, size, crop, rotate,
        rescale, matrixSize, sampleRange, refreshFiles, list, svgElement, signalVariable, updateRate,
        range, ampRange, scrubberPosition, keyPressed, tableNumbers, bounds, points, fontStyle, shape,
        textItems, menuItems, populate, imgFile, filmstrip, tableColour, meterColour, import, bundle,
        cellData, valueText, popupText, prefixItem, channels, other
    };

    // Expects a name that has been through ruleName, so an index has been cut down to its colon.
    Rule ruleFor (const juce::String& name)
    {
        // The labels are hashes worked out at compile time, and two equal ones would not compile,
        // so a clash between known names shows up in the build. A new identifier needs a label
        // here, or it falls through to other and is reported as unknown.
        switch (hashIdentifierName (name.toRawUTF8()))
        {
            // The names of this group store their first argument as a number under their own name,
            // or as text when the widget's channel type is "string".
            case hashIdentifierName ("active"):                       case hashIdentifierName ("alpha"):
            case hashIdentifierName ("automatable"):                  case hashIdentifierName ("automation"):
            case hashIdentifierName ("blackNoteLength"):              case hashIdentifierName ("blackNoteWidth"):
            case hashIdentifierName ("corners"):                      case hashIdentifierName ("defaultValue"):
            case hashIdentifierName ("doubleClickTogglesEdit"):       case hashIdentifierName ("drawMode"):
            case hashIdentifierName ("ffttableNumber"):               case hashIdentifierName ("fill"):
            case hashIdentifierName ("guiRefresh"):                   case hashIdentifierName ("imgdebug"):
            case hashIdentifierName ("increment"):                    case hashIdentifierName ("initValue"):
            case hashIdentifierName ("isparent"):                     case hashIdentifierName ("keypressBaseOctave"):
            case hashIdentifierName ("keyWidth"):                     case hashIdentifierName ("keyWidthScale"):
            case hashIdentifierName ("latched"):                      case hashIdentifierName ("latency"):
            case hashIdentifierName ("lineThickness"):                case hashIdentifierName ("markerEnd"):
            case hashIdentifierName ("markerStart"):                  case hashIdentifierName ("markerThickness"):
            case hashIdentifierName ("maxValue"):                     case hashIdentifierName ("middleC"):
            case hashIdentifierName ("minValue"):                     case hashIdentifierName ("mouseInteraction"):
            case hashIdentifierName ("mouseOverKeyOutlineThickness"): case hashIdentifierName ("numberOfClicks"):
            case hashIdentifierName ("openGL"):                       case hashIdentifierName ("outlineThickness"):
            case hashIdentifierName ("pivotX"):                       case hashIdentifierName ("pivotY"):
            case hashIdentifierName ("preCycles"):                    case hashIdentifierName ("presetBrowser"):
            case hashIdentifierName ("presetIgnore"):                 case hashIdentifierName ("presetNameAsText"):
            case hashIdentifierName ("protectedItems"):               case hashIdentifierName ("readOnly"):
            case hashIdentifierName ("repeatInterval"):               case hashIdentifierName ("saveAs"):
            case hashIdentifierName ("scale"):                        case hashIdentifierName ("scrollbars"):
            case hashIdentifierName ("showScrubber"):                 case hashIdentifierName ("sidechain"):
            case hashIdentifierName ("sliderSkew"):                   case hashIdentifierName ("sort"):
            case hashIdentifierName ("surrogatelinenumber"):          case hashIdentifierName ("textBox"):
            case hashIdentifierName ("titleBarGradient"):             case hashIdentifierName ("titleBarHeight"):
            case hashIdentifierName ("toFront"):                      case hashIdentifierName ("trackerCentre"):
            case hashIdentifierName ("trackerEnd"):                   case hashIdentifierName ("trackerInsideRadius"):
            case hashIdentifierName ("trackerOutsideRadius"):         case hashIdentifierName ("trackerStart"):
            case hashIdentifierName ("trackerThickness"):             case hashIdentifierName ("value"):
            case hashIdentifierName ("valueTextBox"):                 case hashIdentifierName ("valueX"):
            case hashIdentifierName ("valueY"):                       case hashIdentifierName ("velocity"):
            case hashIdentifierName ("visible"):                      case hashIdentifierName ("websocketPort"):
            case hashIdentifierName ("wrap"):                         case hashIdentifierName ("zoom"):
                return Rule::number;

            // These are read as integers whatever the widget's channel type is.
            case hashIdentifierName ("bpm"):           case hashIdentifierName ("cellHeight"):
            case hashIdentifierName ("cellWidth"):     case hashIdentifierName ("fontSize"):
            case hashIdentifierName ("gapMarkers"):    case hashIdentifierName ("numberOfSteps"):
            case hashIdentifierName ("popup"):         case hashIdentifierName ("resize"):
            case hashIdentifierName ("showStepNumbers"):
                return Rule::integer;

            case hashIdentifierName ("align"):         case hashIdentifierName ("author"):
            case hashIdentifierName ("caption"):       case hashIdentifierName ("channelType"):
            case hashIdentifierName ("child"):         case hashIdentifierName ("currentDir"):
            case hashIdentifierName ("displayType"):   case hashIdentifierName ("file"):
            case hashIdentifierName ("fileType"):      case hashIdentifierName ("guiMode"):
            case hashIdentifierName ("identChannel"):
            case hashIdentifierName ("imgpath"):       case hashIdentifierName ("kind"):
            case hashIdentifierName ("logger"):        case hashIdentifierName ("manufacturer"):
            case hashIdentifierName ("mode"):          case hashIdentifierName ("mountPoint"):
            case hashIdentifierName ("moveBehind"):    case hashIdentifierName ("name"):
            case hashIdentifierName ("namespace"):     case hashIdentifierName ("opcode6Dir64"):
            case hashIdentifierName ("opcodeDir"):     case hashIdentifierName ("orientation"):
            case hashIdentifierName ("parent"):        case hashIdentifierName ("pluginId"):
            case hashIdentifierName ("popupText"):     case hashIdentifierName ("radioGroup"):
            case hashIdentifierName ("show"):          case hashIdentifierName ("style"):
            case hashIdentifierName ("type"):          case hashIdentifierName ("typeface"):
                return Rule::text;

            case hashIdentifierName ("activeCellColour"):          case hashIdentifierName ("arrowBackgroundColour"):
            case hashIdentifierName ("arrowColour"):               case hashIdentifierName ("backgroundColour"):
            case hashIdentifierName ("ballColour"):                case hashIdentifierName ("blackNoteColour"):
            case hashIdentifierName ("caretColour"):               case hashIdentifierName ("fillColour"):
            case hashIdentifierName ("highlightColour"):           case hashIdentifierName ("highlightedItemColour"):
            case hashIdentifierName ("highlightedTextColour"):     case hashIdentifierName ("keyDownColour"):
            case hashIdentifierName ("keySeparatorColour"):        case hashIdentifierName ("markerColour"):
            case hashIdentifierName ("menuColour"):                case hashIdentifierName ("mouseDownKeyOutlineColour"):
            case hashIdentifierName ("mouseOverKeyColour"):        case hashIdentifierName ("outlineColour"):
            case hashIdentifierName ("overlayColour"):             case hashIdentifierName ("tableBackgroundColour"):
            case hashIdentifierName ("tableGridColour"):           case hashIdentifierName ("textBoxColour"):
            case hashIdentifierName ("textBoxOutlineColour"):      case hashIdentifierName ("textColour"):
            case hashIdentifierName ("titleBarColour"):            case hashIdentifierName ("trackerBackgroundColour"):
            case hashIdentifierName ("trackerColour"):             case hashIdentifierName ("whiteNoteColour"):
            case hashIdentifierName ("fontColour:0"):
                return Rule::colourText;

            // The forms with a colon stand for indexed names: colour:0 and colour:1 both arrive
            // here as "colour:", and the handler takes the index from the full name.
            case hashIdentifierName ("colour"):        case hashIdentifierName ("colour:"):
            case hashIdentifierName ("fontColour"):    case hashIdentifierName ("fontColour:"):
                return Rule::colour;

            case hashIdentifierName ("min"):              return Rule::minimum;
            case hashIdentifierName ("max"):              return Rule::maximum;
            case hashIdentifierName ("pos"):              return Rule::position;
            case hashIdentifierName ("size"):             return Rule::size;
            case hashIdentifierName ("crop"):             return Rule::crop;
            case hashIdentifierName ("rotate"):           return Rule::rotate;
            case hashIdentifierName ("rescale"):          return Rule::rescale;
            case hashIdentifierName ("matrixSize"):       return Rule::matrixSize;
            case hashIdentifierName ("sampleRange"):      return Rule::sampleRange;
            case hashIdentifierName ("refreshFiles"):     return Rule::refreshFiles;

            case hashIdentifierName ("factoryFolder"):    case hashIdentifierName ("userFolder"):
            case hashIdentifierName ("sliderBounds"):     case hashIdentifierName ("valueTextBoxBounds"):
            case hashIdentifierName ("importfiles"):
                return Rule::list;

            case hashIdentifierName ("svgElement"):       return Rule::svgElement;
            case hashIdentifierName ("signalVariable"):   return Rule::signalVariable;
            case hashIdentifierName ("updateRate"):       return Rule::updateRate;

            case hashIdentifierName ("range"):            case hashIdentifierName ("rangeX"):
            case hashIdentifierName ("rangeY"):
                return Rule::range;

            case hashIdentifierName ("ampRange"):         return Rule::ampRange;
            case hashIdentifierName ("scrubberPosition"): return Rule::scrubberPosition;
            case hashIdentifierName ("keyPressed"):       return Rule::keyPressed;
            case hashIdentifierName ("tableNumber"):      case hashIdentifierName ("tableNumbers"):
                return Rule::tableNumbers;
            case hashIdentifierName ("bounds"):           return Rule::bounds;
            case hashIdentifierName ("points"):           return Rule::points;
            case hashIdentifierName ("fontStyle"):        return Rule::fontStyle;
            case hashIdentifierName ("shape"):            return Rule::shape;

            case hashIdentifierName ("text"):             case hashIdentifierName ("items"):
                return Rule::textItems;
            // The colon changes the handler: text goes to parseTextItems, while text:1 is looked
            // up as "text:" and goes to parseMenuItems with its full name.
            case hashIdentifierName ("text:"):            case hashIdentifierName ("items:"):
                return Rule::menuItems;

            case hashIdentifierName ("populate"):         return Rule::populate;
            case hashIdentifierName ("imgFile"):          return Rule::imgFile;
            case hashIdentifierName ("filmstrip"):        return Rule::filmstrip;

            case hashIdentifierName ("tableColour"):      case hashIdentifierName ("tableColour:"):
            case hashIdentifierName ("tableColours"):
                return Rule::tableColour;
            case hashIdentifierName ("meterColour"):      case hashIdentifierName ("meterColour:"):
                return Rule::meterColour;

            case hashIdentifierName ("import"):           return Rule::import;
            case hashIdentifierName ("bundle"):           return Rule::bundle;
            case hashIdentifierName ("cellData"):         return Rule::cellData;

            case hashIdentifierName ("valuePrefix"):      case hashIdentifierName ("valuePostfix"):
                return Rule::valueText;
            case hashIdentifierName ("popupPrefix"):      case hashIdentifierName ("popupPostfix"):
                return Rule::popupText;

            case hashIdentifierName ("colPrefix"):        case hashIdentifierName ("rowPrefix"):
                return Rule::prefixItem;

            case hashIdentifierName ("channel"):          case hashIdentifierName ("channels"):
            case hashIdentifierName ("channelArray"):     case hashIdentifierName ("widgetArray"):
                return Rule::channels;

            default:
                return Rule::other;
        }
    }

    /** The text with tabs as blanks, its comment cut off and, when it starts with the node's
        type word, without that word; empty when there is nothing to parse. */
    juce::String cleanUp (juce::String text, const juce::String& type)
    {
        // Looking for a tab first spares a copy of the text in the usual case. The replacement has
        // to come before the type word is looked for, since that search skips and accepts blanks,
        // not tabs.
        if (containsAscii (text, "\t"))
            text = text.replaceCharacter ('\t', ' ');

        if (WidgetTree::hasLineComment (text))
            text = text.upToFirstOccurrenceOf (";", false, false);

        // A line that holds just an opening or closing section tag has no groups, and neither has
        // one that was all comment.
        const auto trimmed = text.trim();

        if (trimmed.isEmpty() || trimmed == "<Tamborn>" || trimmed == "</Tamborn>")
            return {};

        if (type.isEmpty())
            return text.trim();

        // The text from its first character other than a blank: the tokeniser skips leading
        // blanks itself, so the text goes on with them unless the type word is cut out.
        auto body = text.getCharPointer();

        // The trimmed text is not empty, so this loop stops at a character before the closing
        // zero, and body + 1 below is at worst that zero.
        while (*body == ' ')
            ++body;

        // Only a whole word counts, so lineThickness(...) on a line node keeps its name. The
        // word counts only where it first occurs, and only at the first or second character.
        const auto typeLength = type.length();
        // start is 0 or 1, the place of the type word counted from the first character that is not
        // a blank, or -1 when it stands at neither.
        const auto start = body.compareUpTo (type.getCharPointer(), typeLength) == 0 ? 0
                         : ((body + 1).compareUpTo (type.getCharPointer(), typeLength) == 0 ? 1 : -1);

        if (start < 0)
            return text;

        const auto wordEnd = body + (start + typeLength);

        // With the type word rslider, "rslider bounds(1, 2, 3, 4)" becomes "bounds(1, 2, 3, 4)".
        // With the type word line, "lineThickness(2)" has a T after the word and is returned
        // whole. When the word starts at the second character, the first one is kept.
        if (*wordEnd == 0 || *wordEnd == ' ' || *wordEnd == '(')
            return (juce::String (body, body + start) + juce::String (wordEnd)).trim();

        return text;
    }

    /** The name a group's rule is chosen by: an index suffix ":N" keeps only its colon. */
    juce::String ruleName (const juce::String& fullName, bool svgText)
    {
        // colour:1 becomes "colour:", and bounds stays as it is. On a line that contains
        // svgElement, names keep everything after the colon.
        return (! svgText && fullName.containsChar (':')) ? fullName.upToFirstOccurrenceOf (":", true, false) : fullName;
    }

    /** A number, or the text itself for a widget whose channel carries text. */
    juce::var readFirstArgument (Rule rule, const juce::StringArray& args, bool textChannel)
    {
        using namespace WidgetTree;

        // Integers and plain texts return from here, before the channel type is looked at, so the
        // text channel makes a difference to the rule number alone.
        switch (rule)
        {
            // A StringArray gives an empty string for an index past its end, so a group without
            // arguments reads as an empty text here and does not fail.
            case Rule::integer:  return readInteger (args[0]);
            case Rule::text:     return args[0].trim();
            default:             break;
        }

        if (textChannel)
            return args[0].trim();

        return readSinglePrecision (args[0]);
    }

    /** The text split at every comma, as StringArray::addTokens splits it when the text holds
        no quote characters: the empty text gives no pieces. */
    void splitAtCommas (const juce::String& text, juce::StringArray& pieces)
    {
        // Without this the loop would add one empty piece for an empty text.
        if (text.isEmpty())
            return;

        // A comma is one byte in UTF-8 and never part of another character.
        const auto* start = text.toRawUTF8();

        for (;;)
        {
            // The pointer leads into text itself, which stays unchanged while the loop runs, so no
            // copy of the whole line is made.
            const auto* comma = std::strchr (start, ',');
            const auto* end = comma != nullptr ? comma : start + std::strlen (start);
            // Pieces keep their blanks and may be empty: "1,,2" gives three pieces with an empty
            // one in the middle, and "1," gives "1" and an empty one. They are added to what the
            // array already holds, so the caller clears it first.
            pieces.add (juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (end)));

            if (comma == nullptr)
                return;

            start = comma + 1;
        }
    }
}

namespace WidgetTree
{
    // A ";" starts a comment unless the text contains svgElement or populate, whose arguments may
    // hold one themselves. Those words count wherever they stand in the text, and then nothing of
    // it is cut off.
    bool hasLineComment (const juce::String& text)
    {
        return containsAscii (text, ";") && ! containsAscii (text, "svgElement") && ! containsAscii (text, "populate");
    }

    // Gives one entry for each unknown group, so a name used twice appears twice. Names are
    // reported as the lookup sees them: foo:3 comes out as "foo:".
    juce::StringArray unknownIdentifiers (const juce::String& text, const juce::String& type)
    {
        const auto svgText = containsAscii (text, "svgElement");
        juce::StringArray unknown;

        for (const auto& fullName : tokeniseLine (cleanUp (text, type)).names)
        {
            const auto name = ruleName (fullName, svgText);

            // A name that starts with "_" is taken as the document's own and is not reported. One
            // with the "_" further in, such as my_list, is reported here although parseIdentifiers
            // stores it.
            if (ruleFor (name) == Rule::other && ! name.startsWithChar ('_'))
                unknown.add (name);
        }

        return unknown;
    }

    // The node is passed by value but refers to the same shared data, so the caller sees the
    // changes. Properties that no group names keep what they held, such as the defaults written
    // before.
    void parseIdentifiers (juce::ValueTree node, juce::String text)
    {
        // Decided once from the whole text, before the comment and type word are cut, and then
        // used for all of its names.
        const auto svgText = containsAscii (text, "svgElement");
        // Only type(...) and channelType(...) groups change these: each is read again after one.
        auto type = getString (node, PropertyIds::type);
        auto textChannel = getString (node, PropertyIds::channelType) == "string";
        // The type word that is cut out is the one the node holds now; a type group further on in
        // the text has no effect on this step.
        const auto groupsText = cleanUp (text, type);

        if (groupsText.isEmpty())
            return;

        const auto tokens = tokeniseLine (groupsText);
        juce::StringArray args;

        // names and argumentTexts run in parallel: the same index gives a group's name and its
        // arguments.
        for (int i = 0; i < tokens.names.size(); ++i)
        {
            // The tokeniser takes every blank out of a name.
            const auto& fullName = tokens.names[i];
            const auto name = ruleName (fullName, svgText);
            const auto& argumentText = tokens.argumentTexts[i];

            // One array serves all groups, and clearQuick keeps its storage for the next. Without
            // the clearing, splitAtCommas would add to the previous group's arguments.
            args.clearQuick();

            // A text editor's text is one text, commas and all. The tokeniser has taken the
            // quotes out of the arguments, so they split at every comma.
            if (name == "text" && type == WidgetTypes::texteditor)
                args.add (argumentText);
            else
                splitAtCommas (argumentText, args);

            const auto rule = ruleFor (name);

            switch (rule)
            {
                case Rule::number:
                case Rule::integer:
                case Rule::text:
                    // Takes the first argument alone. It is stored under the group's own name,
                    // which for these rules is also the name of the property.
                    setProperty (node, name, readFirstArgument (rule, args, textChannel));

                    // Keeps the local copies in step with the node for the groups that follow.
                    // After channelType("string"), value(5) is stored as the text 5; with the two
                    // groups the other way round it is stored as a number. In the same way, a text
                    // group is kept in one piece if an earlier type group has made the node a text
                    // editor.
                    if (name == "type")
                        type = getString (node, PropertyIds::type);
                    else if (name == "channelType")
                        textChannel = getString (node, PropertyIds::channelType) == "string";
                    break;

                case Rule::updateRate:
                    // The group is spelled updateRate, but the value goes to the updaterate
                    // property, the one the signal display's defaults set to 100. Storing it under
                    // the group's name would leave that default in force.
                    setProperty (node, juce::Identifier (PropertyIds::updaterate), readFirstArgument (Rule::number, args, textChannel));
                    break;

                case Rule::colourText:
                    setProperty (node, name, parseColourPieces (args).toString());
                    break;

                case Rule::colour:
                    // Passes the full name, because name has lost the index: for colour:1 the
                    // handler needs the 1.
                    setColourFromPieces (args, node, fullName, type);
                    break;

                case Rule::minimum:
                case Rule::maximum:
                {
                    // Besides the value, a flag is set to 1: min(5) writes 5 to min and 1 to
                    // minenabled. The signal display's defaults write min and max without these
                    // flags.
                    const auto isMinimum = rule == Rule::minimum;
                    setProperty (node, isMinimum ? PropertyIds::minenabled : PropertyIds::maxenabled, 1);
                    setProperty (node, isMinimum ? PropertyIds::min : PropertyIds::max, readSinglePrecision (args[0]));
                    break;
                }

                case Rule::position:
                    // pos(10, 20) gives left 10 and top 20; width and height stay as they are.
                    // Unlike size below, this has no count test, and a missing second argument is
                    // read as an empty text.
                    setProperty (node, PropertyIds::left, readSinglePrecision (args[0]));
                    setProperty (node, PropertyIds::top, readSinglePrecision (args[1]));
                    break;

                case Rule::size:
                    // Both numbers are needed: size(100) changes nothing, so the node keeps its
                    // former width and height together.
                    if (args.size() >= 2)
                    {
                        setProperty (node, PropertyIds::width, readSinglePrecision (args[0]));
                        setProperty (node, PropertyIds::height, readSinglePrecision (args[1]));
                    }
                    break;

                case Rule::crop:
                    setProperty (node, PropertyIds::cropX, readSinglePrecision (args[0]));
                    setProperty (node, PropertyIds::cropY, readSinglePrecision (args[1]));
                    setProperty (node, PropertyIds::cropWidth, readSinglePrecision (args[2]));
                    setProperty (node, PropertyIds::cropHeight, readSinglePrecision (args[3]));
                    break;

                case Rule::rotate:
                    // The angle comes first in the arguments but is stored last, so whatever
                    // reacts to a change of rotate already finds the new pivot: rotate(0.5, 10,
                    // 20) turns by 0.5 about 10, 20.
                    setProperty (node, PropertyIds::pivotX, readSinglePrecision (args[1]));
                    setProperty (node, PropertyIds::pivotY, readSinglePrecision (args[2]));
                    setProperty (node, PropertyIds::rotate, readSinglePrecision (args[0]));
                    break;

                case Rule::rescale:
                    setProperty (node, PropertyIds::scaleX, readSinglePrecision (args[0]));
                    setProperty (node, PropertyIds::scaleY, readSinglePrecision (args[1]));
                    break;

                case Rule::matrixSize:
                    // Rows come before columns: matrixSize(8, 2) gives 8 rows and 2 columns. The
                    // arguments are read as integers but stored as doubles.
                    setProperty (node, PropertyIds::matrixRows, static_cast<double> (readInteger (args[0])));
                    setProperty (node, PropertyIds::matrixCols, static_cast<double> (readInteger (args[1])));
                    break;

                case Rule::sampleRange:
                    setProperty (node, PropertyIds::startPos, readSinglePrecision (args[0]));

                    // With one argument the end goes back to -1, the value the function table's
                    // defaults give it. So sampleRange(100) after sampleRange(100, 500) does not
                    // keep the 500.
                    if (args.size() >= 2)
                        setProperty (node, PropertyIds::endPos, readSinglePrecision (args[1]));
                    else
                        setProperty (node, PropertyIds::endPos, -1);
                    break;

                // The arguments are not read: the group's presence alone sets the property to 1.
                case Rule::refreshFiles:     setProperty (node, PropertyIds::refreshFiles, 1); break;
                case Rule::list:             setProperty (node, name, makeTextList (args, false)); break;
                case Rule::svgElement:       setProperty (node, PropertyIds::svgElement, args.joinIntoString ({})); break;
                case Rule::signalVariable:   setProperty (node, PropertyIds::signalVariable, parseTextList (args)); break;
                // The name is passed on because range, rangeX and rangeY share this handler.
                case Rule::range:            parseRange (args, node, name); break;
                case Rule::ampRange:         parseAmpRange (args, node); break;
                case Rule::scrubberPosition: parseScrubberPosition (args, node); break;
                case Rule::keyPressed:       parseKeyPressed (args, node); break;
                case Rule::tableNumbers:     parseTableNumbers (args, node); break;
                case Rule::bounds:           parseBounds (args, node); break;
                case Rule::points:           parsePoints (node, args); break;
                case Rule::fontStyle:        parseFontStyle (args, node); break;
                case Rule::shape:            parseShape (args, node); break;
                case Rule::textItems:        parseTextItems (args, node, type); break;
                // Needs the full name, since the rule's name ends at the colon and no longer tells
                // which item is meant.
                case Rule::menuItems:        parseMenuItems (args, node, fullName); break;
                case Rule::populate:         parsePopulate (args, node); break;
                case Rule::imgFile:          parseImgFile (args, node, type); break;
                case Rule::filmstrip:        parseFilmstrip (args, node); break;
                // Table and meter colours share one handler; the last argument tells it which of
                // the two it is dealing with.
                case Rule::tableColour:      parseColourArrayItem (args, node, fullName, true); break;
                case Rule::meterColour:      parseColourArrayItem (args, node, fullName, false); break;
                case Rule::import:           parseImport (args, node, "import"); break;
                case Rule::bundle:           parseImport (args, node, "bundle"); break;
                // Gets the argument text as it was before the split as well, for a handler that
                // needs the commas in place.
                case Rule::cellData:         parseCellData (args, argumentText, node); break;
                case Rule::valueText:        parseEscapedText (args, node, name, false); break;
                case Rule::popupText:        parseEscapedText (args, node, name, true); break;
                case Rule::prefixItem:       parsePrefixItem (args, argumentText, node, fullName); break;
                case Rule::channels:         parseChannels (args, node, name); break;

                case Rule::other:
                    // Names the program does not know are the document's own lists when they hold "_".
                    if (name.containsChar ('_'))
                        setProperty (node, name, makeTextList (args, false));
                    break;
            }
        }
    }
}
