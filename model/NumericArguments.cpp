/*
 * Turns the text arguments of identifiers into properties of a widget node. The small readers each
 * convert one argument, to a double, a double rounded to single precision, or an int, and the
 * parse functions pass the results to setProperty, which applies the bounds. A ValueTree is a
 * handle to shared data, so a node taken by value still changes the caller's node. Where an index
 * may lie past the end of args, the code relies on StringArray's operator[] giving an empty string
 * there.
 */
#include "ArgumentHandlers.h"
#include "Utilities.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
    float fractionalPart (float number)
    {
        return number - std::trunc (number);
    }
}

// Counts the decimals of the number as a float, then caps the count at the digits written. "0.25"
// goes 0.25, 0.5, 0 and gives 2; "1.50" gives 1, as a trailing zero adds no step.
int countDecimalPlaces (juce::String text)
{
    auto fraction = fractionalPart (std::abs (static_cast<float> (readDouble (text))));
    int places = 0;

    // Each step moves one digit out of the fraction; a float has at most 149 binary places
    // below the point, so the loop ends. Infinity and NaN give a NaN fraction and no steps.
    while (std::abs (static_cast<double> (fraction)) >= 1e-7)
    {
        fraction = fraction * 10.0f;
        ++places;
        fraction = fractionalPart (fraction);
    }

    const auto point = text.indexOfChar ('.');

    if (point >= 0)
    {
        // Rounding to single precision can leave digits that nobody wrote, hence this cap. It
        // counts the characters after the point up to index 10 of the text: ".25" has length 3, so
        // the limit is 2. jmax covers a point at index 10 or later, where the substring is empty
        // and the sum would be -1.
        const auto limit = juce::jmax (0, text.substring (point, 10).length() - 1);

        if (places >= limit)
            places = limit;
    }

    return places;
}

namespace WidgetTree
{
    double readNumber (const juce::String& argument)
    {
        // The reader skips leading white space itself and stops at the first character that
        // is no part of the number, so the argument needs no trimmed copy.
        return readDouble (argument);
    }

    // Rounds to the nearest float, so "0.1" is stored as about 0.100000001. A number too large for
    // a float becomes an infinity, which the bounds then hold at a finite value.
    double readSinglePrecision (const juce::String& argument)
    {
        return static_cast<double> (static_cast<float> (readNumber (argument)));
    }

    int readInteger (const juce::String& argument)
    {
        // strtol stops at the first character that is no digit, so "3.9" gives 3, and text with no
        // leading number gives 0. It saturates at the range of long, which is wider than int on
        // some platforms, so the result is clamped before the cast.
        const auto number = std::strtol (argument.toRawUTF8(), nullptr, 10);

        return static_cast<int> (juce::jlimit (static_cast<long> (std::numeric_limits<int>::min()),
                                               static_cast<long> (std::numeric_limits<int>::max()),
                                               number));
    }

    // Cuts towards zero, so -2.7 gives -2. The clamp has to come before the cast, because
    // converting a double outside the int range is undefined behaviour; NaN would pass through the
    // clamp and is handled first.
    int truncateToInt (double number)
    {
        if (std::isnan (number))
            return 0;

        return static_cast<int> (juce::jlimit (static_cast<double> (std::numeric_limits<int>::min()),
                                               static_cast<double> (std::numeric_limits<int>::max()),
                                               std::trunc (number)));
    }

    // For "range" the arguments are minimum, maximum, value, skew and increment, the last two
    // optional. With 0, 100, 20:80, 1, 0.5 the node gets minValue 20, maxValue 80, sliderSkew 1,
    // increment 0.5, decimalplaces 1 and range 100. Fewer than three arguments, or an unknown
    // identifier, change nothing.
    void parseRange (const juce::StringArray& args, juce::ValueTree node, const juce::String& identifier)
    {
        if (args.size() < 3)
            return;

        if (identifier == "range")
        {
            const auto minimum = readNumber (args[0]);
            const auto maximum = readNumber (args[1]);
            setProperty (node, PropertyIds::min, minimum);
            setProperty (node, PropertyIds::max, maximum);

            if (args[2].contains (":"))
            {
                const auto pieces = juce::StringArray::fromTokens (args[2], ":", "");

                // A third argument such as "1:2:3" writes neither the pair nor value; the node
                // keeps what it had.
                if (pieces.size() == 2)
                {
                    setProperty (node, PropertyIds::minValue, readSinglePrecision (pieces[0]));
                    setProperty (node, PropertyIds::maxValue, readSinglePrecision (pieces[1]));
                }
            }
            else
            {
                setProperty (node, PropertyIds::value, readSinglePrecision (args[2]));
            }

            if (args.size() >= 4)
                setProperty (node, PropertyIds::sliderSkew, readSinglePrecision (args[3]));

            auto places = 2;

            if (args.size() >= 5)
            {
                // Trimmed because countDecimalPlaces measures from the start of the text: leading
                // blanks would use up part of its ten characters.
                places = countDecimalPlaces (args[4].trim());
                setProperty (node, PropertyIds::increment, readSinglePrecision (args[4]));
            }

            setProperty (node, PropertyIds::decimalplaces, places);
            setProperty (node, PropertyIds::range, maximum - minimum);
            return;
        }

        const auto isX = identifier == "rangeX";

        if (! isX && identifier != "rangeY")
            return;

        const auto minimum = readNumber (args[0]);
        const auto maximum = readNumber (args[1]);
        setProperty (node, isX ? PropertyIds::minxX : PropertyIds::minY, minimum);
        setProperty (node, isX ? PropertyIds::maxX : PropertyIds::maxY, maximum);
        setProperty (node, isX ? PropertyIds::valueX : PropertyIds::valueY, readNumber (args[2]));

        // Each end is rounded to a float before the subtraction, so the span can differ from the
        // one in double: 16777216 to 16777217 gives 0.
        const auto span = static_cast<float> (maximum) - static_cast<float> (minimum);
        setProperty (node, isX ? PropertyIds::rangeX : PropertyIds::rangeY, static_cast<double> (span));
        // Unlike "range", the number of places is given directly here, not counted from an
        // increment.
        setProperty (node, PropertyIds::decimalplaces, readNumber (args[3]));
    }

    void parseAmpRange (const juce::StringArray& args, juce::ValueTree node)
    {
        const auto current = getProperty (node, PropertyIds::ampRange);
        // Works on a separate array, so the list held by the node is not altered before
        // setProperty is called.
        juce::Array<juce::var> elements;

        if (auto* currentElements = current.getArray())
            elements.addArray (*currentElements);
        else if (! current.isVoid())
            elements.add (current);

        // A list of three or more is overwritten from the front: 0, 0.5 over [0, 1, -1, 0.01]
        // gives [0, 0.5, -1, 0.01]. Anything shorter is kept and the arguments are appended to it.
        if (current.isArray() && elements.size() >= 3)
        {
            // Arguments past the end of the list are appended, so a fourth (quantise) value is kept.
            for (int i = 0; i < args.size(); ++i)
            {
                if (i < elements.size())
                    elements.set (i, readSinglePrecision (args[i]));
                else
                    elements.add (readSinglePrecision (args[i]));
            }
        }
        else
        {
            for (auto& argument : args)
                elements.add (readSinglePrecision (argument));
        }

        setProperty (node, PropertyIds::ampRange, elements);

        // Only elements that exist are copied.
        const juce::Identifier copies[] { PropertyIds::amprange_min, PropertyIds::amprange_max, PropertyIds::amprange_tablenumber };

        for (int i = 0; i < juce::jmin (3, elements.size()); ++i)
            setProperty (node, copies[i], elements.getReference (i));

        // With three elements the node's amprange_quantise stays as it was.
        if (elements.size() == 4)
            setProperty (node, PropertyIds::amprange_quantise, elements.getReference (3));
    }

    // The first argument is read as an int, the others as doubles. A gentable also gets the sample
    // and the table as separate properties, the table coming from the second argument or, without
    // one, from tableNumber.
    void parseScrubberPosition (const juce::StringArray& args, juce::ValueTree node)
    {
        juce::Array<juce::var> position { readInteger (args[0]) };

        for (int i = 1; i < args.size(); ++i)
        {
            position.add (readNumber (args[i]));
            setProperty (node, PropertyIds::scrubberPosition, position);
        }

        setProperty (node, PropertyIds::scrubberPosition, position);

        if (getString (node, PropertyIds::type) != WidgetTypes::gentable)
            return;

        setProperty (node, PropertyIds::scrubberposition_sample, position.getReference (0));

        if (position.size() > 1)
        {
            setProperty (node, PropertyIds::scrubberposition_table,
                         truncateToInt (static_cast<double> (position.getReference (1))));
            return;
        }

        auto table = getProperty (node, PropertyIds::tableNumber);

        if (auto* tables = table.getArray(); tables != nullptr && ! tables->isEmpty())
            table = tables->getReference (0);

        // A double goes through truncateToInt for its NaN and range checks. A table that is still
        // an array here is an empty list and gives 0. An int or a string uses var's own
        // conversion, which matters because parseTableNumbers stores the pieces of "1:2" as
        // strings.
        const auto tableNumber = table.isDouble() ? truncateToInt (static_cast<double> (table))
                                                  : (table.isArray() ? 0 : static_cast<int> (table));
        setProperty (node, PropertyIds::scrubberposition_table, tableNumber);
    }

    void parseKeyPressed (const juce::StringArray& args, juce::ValueTree node)
    {
        juce::Array<juce::var> keys;

        // Runs at least once, so with no arguments the list is [0] and never empty.
        for (int i = 0; i < juce::jmax (1, args.size()); ++i)
            keys.add (readInteger (args[i]));

        setProperty (node, PropertyIds::keyPressed, keys);
    }

    // Writes a flat list and a grouped one: "1:2" and "3" give tableNumber ["1", "2", 3.0] and
    // tableConfig [["1", "2"], 3.0]. The first append turns a void var into an array, so with no
    // arguments both stay void.
    void parseTableNumbers (const juce::StringArray& args, juce::ValueTree node)
    {
        juce::var tables;
        juce::var configuration;

        for (auto& argument : args)
        {
            if (argument.contains (":"))
            {
                const auto pieces = juce::StringArray::fromTokens (argument, ":", "");

                for (auto& piece : pieces)
                    tables.append (piece);

                configuration.append (juce::var (pieces));
            }
            else
            {
                const auto number = readSinglePrecision (argument);
                tables.append (number);
                configuration.append (number);
            }
        }

        setProperty (node, PropertyIds::tableConfig, configuration);
        setProperty (node, PropertyIds::tableNumber, tables);
    }

    void parseBounds (const juce::StringArray& args, juce::ValueTree node)
    {
        // Checked before the first write, so a short list never leaves a widget with only some of
        // its bounds changed.
        if (args.size() < 4)
            return;

        setProperty (node, PropertyIds::left, readSinglePrecision (args[0]));
        setProperty (node, PropertyIds::top, readSinglePrecision (args[1]));
        setProperty (node, PropertyIds::width, readSinglePrecision (args[2]));
        setProperty (node, PropertyIds::height, readSinglePrecision (args[3]));
    }

    void parsePoints (juce::ValueTree node, const juce::StringArray& args)
    {
        juce::Array<juce::var> points;

        // Points are stored as trimmed text, which the number bounds leave alone. With no
        // arguments the list holds one empty string.
        for (int i = 0; i < juce::jmax (1, args.size()); ++i)
            points.add (args[i].trim());

        setProperty (node, PropertyIds::points, points);
    }

    void parseFontStyle (const juce::StringArray& args, juce::ValueTree node)
    {
        // Reordering this list would change the stored bits: "bold italic" is at index 2 and gives
        // 3, which is 1 + 2. Unknown text has index -1 and gives 0, no style.
        static const juce::StringArray styles { "bold", "italic", "bold italic", "underlined",
                                                "bold underlined", "italic underlined", "bold italic underlined" };

        // The style's bits (bold 1, italic 2, underlined 4) are its place in the list plus one.
        setProperty (node, PropertyIds::fontStyle, styles.indexOf (args[0].trim()) + 1);
    }

    // "sharp" and "rounded" are both stored as "square", and "rounded" also sets corners to 5.
    // "sharp" leaves corners as it stands, and other words are stored trimmed but otherwise
    // unchanged.
    void parseShape (const juce::StringArray& args, juce::ValueTree node)
    {
        const auto shape = args[0].trim();

        if (shape == "sharp" || shape == "rounded")
        {
            setProperty (node, PropertyIds::shape, "square");

            if (shape == "rounded")
                setProperty (node, PropertyIds::corners, 5);

            return;
        }

        setProperty (node, PropertyIds::shape, shape);
    }
}
