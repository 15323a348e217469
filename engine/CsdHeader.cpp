/*
 * Reads a csd document as plain text, line by line, without an engine and without keeping state.
 * One function picks an integer out of the orchestra's header, the other turns #define lines into
 * engine options. Only the header lookup strips block comments first; the macro scan takes the
 * lines as they stand.
 */
#include "CsdHeader.h"

#include <Utilities.h>

#include <cstdlib>

namespace
{
    juce::String removeBlockComments (juce::String text)
    {
        // Most documents have none, and each search below walks the whole text.
        if (! containsAscii (text, "/*") && ! containsAscii (text, "*/"))
            return text;

        const auto firstOpen = text.indexOf ("/*");
        const auto firstClose = text.indexOf ("*/");

        // A stray closing marker ahead of every opening one would pair with nothing.
        if (firstClose >= 0 && (firstOpen < 0 || firstClose < firstOpen))
            text = text.replaceSection (firstClose, 2, {});

        // Each pass removes at least one marker, so the loop ends once either kind has run out. An
        // opening marker that is never closed stays, with the text after it.
        for (;;)
        {
            const auto open = text.indexOf ("/*");
            const auto close = text.indexOf ("*/");

            if (open < 0 || close < 0)
                break;

            if (open < close)
                text = text.replace (text.substring (open, close + 2), {});
            else
                text = text.replaceSection (close, 2, {});
        }

        return text;
    }
}

int readCsdHeaderValue (const juce::String& csdText, const juce::String& name)
{
    juce::StringArray lines;
    lines.addLines (removeBlockComments (csdText));

    // This compares whole lines, so the tag has to stand alone on its line.
    const auto start = lines.indexOf ("<CsInstruments>");

    if (start >= 0)
    {
        for (int i = start; i < lines.size(); ++i)
        {
            auto line = lines[i].upToFirstOccurrenceOf (";", false, false)
                                .removeCharacters ("\t")
                                .trimStart();

            const auto equals = line.indexOf ("=");

            // "sr = 44100 ; rate" has lost its comment by now and gives 44100. atoi stops at the
            // first character that is not a digit and gives 0 when the value does not begin with a
            // number.
            if (equals >= 0 && line.substring (0, equals).contains (name))
                return std::atoi (line.substring (equals + 1, 100).trim().toRawUTF8());
        }
    }

    return name == "nchnls" ? 2 : -1;
}

juce::StringArray macroOptionsFromText (const juce::String& csdText)
{
    juce::StringArray lines, options;
    lines.addLines (csdText);

    bool inSection = false;

    for (const auto& line : lines)
    {
        if (! inSection)
        {
            if (! containsAscii (line, "<Tamborn"))
                continue;

            inSection = true;
        }

        if (line.trim().substring (0, 7) == "#define")
        {
            juce::StringArray words;
            // Quoted text stays one token, so the blanks inside it survive, while other runs of
            // blanks shrink to one. #define GAIN gain(2) text("a b") becomes
            // --omacro:GAIN="gain(2) text(\"a b\")".
            words.addTokens (line.removeCharacters ("#").trim(), " \n\t", "\"");
            words.removeEmptyStrings (true);

            const auto macroName = words[1];
            words.removeRange (0, 2);
            const auto body = words.joinIntoString (" ").replace ("\"", "\\\"");

            options.add ("--omacro:" + macroName + "=\"" + body + "\"");
        }

        if (containsAscii (line, "</Tamborn>"))
            break;
    }

    return options;
}
