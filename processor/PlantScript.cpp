// Plant scripts: JavaScript that prints a plant's GUI lines through the "Tamborn" object.
#include "PlantScript.h"

#include <Utilities.h>

TambornPluginProcessor::TambornJavaClass::TambornJavaClass (TambornPluginProcessor& owner,
                                                            juce::JavascriptEngine& scriptEngine)
    : processor (owner), engine (scriptEngine)
{
    setMethod ("print", print);
}

juce::var TambornPluginProcessor::TambornJavaClass::print (const juce::var::NativeFunctionArgs& args)
{
    auto* self = dynamic_cast<TambornJavaClass*> (args.thisObject.getDynamicObject());
    if (self == nullptr || args.numArguments == 0)
        return juce::var::undefined();

    auto& output = self->processor.scriptOutput;

    if (output.size() >= self->processor.plantScriptLimits.lines)
    {
        // The engine ends the script with an error at its next statement.
        self->reachedLineLimit = true;
        self->engine.stop();
    }
    else
    {
        output.add (args.arguments[0].toString());
    }

    return juce::var::undefined();
}

namespace
{
    bool isIdentifierCharacter (juce::juce_wchar c)
    {
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '$';
    }

    /** The digits at p, counted as p moves past them. */
    template <typename Pointer, typename IsDigit>
    int skipDigits (Pointer& p, IsDigit isDigit)
    {
        int count = 0;
        for (; isDigit (*p); ++p)
            ++count;
        return count;
    }

    /** True when the number literal at p would overflow the script engine's readers, whose
        results are then undefined: an integer of more than 18 decimal, 21 octal or 15
        hexadecimal digits (read into a 64-bit integer), or an exponent of more than 9 digits
        (read into an int). p moves past the literal. */
    template <typename Pointer>
    bool skipNumberThatOverflows (Pointer& p)
    {
        const auto isDecimal = [] (juce::juce_wchar c) { return juce::CharacterFunctions::isDigit (c); };

        if (*p == '0' && (p[1] == 'x' || p[1] == 'X'))
        {
            p += 2;
            return skipDigits (p, [] (juce::juce_wchar c) { return juce::CharacterFunctions::getHexDigitValue (c) >= 0; }) > 15;
        }

        const auto octal = *p == '0';
        const auto wholeDigits = skipDigits (p, isDecimal);
        bool isInteger = true;

        if (*p == '.')
        {
            isInteger = false;
            ++p;
            skipDigits (p, isDecimal);
        }

        if (*p == 'e' || *p == 'E')
        {
            auto exponent = p + 1;
            if (*exponent == '+' || *exponent == '-')
                ++exponent;

            // An "e" without digits makes no number with a fraction: the engine then reads
            // the whole digits alone as an integer.
            isInteger = ! isDecimal (*exponent);
            if (! isInteger)
            {
                p = exponent;
                if (skipDigits (p, isDecimal) > 9)
                    return true;
            }
        }

        return isInteger && wholeDigits > (octal ? 21 : 18);
    }

    /** True when a number literal of the script would overflow the script engine's readers
        (skipNumberThatOverflows). Text in strings and comments does not count. */
    bool hasOverflowingNumberLiteral (const juce::String& code)
    {
        auto p = code.getCharPointer();
        juce::juce_wchar previous = ' ';

        while (! p.isEmpty())
        {
            const auto c = *p;

            if (c == '"' || c == '\'')
            {
                for (++p; ! p.isEmpty() && *p != c; ++p)
                    if (*p == '\\' && (++p).isEmpty())
                        return false;

                if (! p.isEmpty())
                    ++p;
                previous = c;
                continue;
            }

            if (c == '/' && p[1] == '/')
            {
                while (! p.isEmpty() && *p != '\n')
                    ++p;
                previous = ' ';
                continue;
            }

            if (c == '/' && p[1] == '*')
            {
                p += 2;
                while (! p.isEmpty() && ! (*p == '*' && p[1] == '/'))
                    ++p;
                if (! p.isEmpty())
                    p += 2;
                previous = ' ';
                continue;
            }

            const auto startsNumber = (juce::CharacterFunctions::isDigit (c) && ! isIdentifierCharacter (previous))
                                   || (c == '.' && juce::CharacterFunctions::isDigit (p[1]));
            if (startsNumber)
            {
                if (skipNumberThatOverflows (p))
                    return true;

                previous = '0';
                continue;
            }

            previous = c;
            ++p;
        }

        return false;
    }
}

void TambornPluginProcessor::runPlantScript (PlantRecord& record, const juce::String& script)
{
    juce::JavascriptEngine engine;
    engine.maximumExecutionTime = juce::RelativeTime::seconds (plantScriptLimits.seconds);
    auto* tambornObject = new TambornJavaClass (*this, engine);
    engine.registerNativeObject ("Tamborn", tambornObject);

    const auto code = script.replace ("$lt;", "<")
                          .replace ("&amp;", "&")
                          .replace ("$quote;", "\"")
                          .replace ("$gt;", ">");

    scriptOutput.clear();
    const auto result = hasOverflowingNumberLiteral (code)
                            ? juce::Result::fail ("a number in the script has too many digits")
                            : engine.execute (code);

    // Lines printed before an error or a time-out are kept.
    record.guiCode.addLines (scriptOutput.joinIntoString ("\n"));

    if (result.failed())
    {
        auto* editor = getActiveEditor();
        auto& lookAndFeel = editor != nullptr ? editor->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
        auto message = "javaScript Error:" + result.getErrorMessage();

        if (tambornObject->reachedLineLimit)
            message << " (a plant script prints at most " << plantScriptLimits.lines << " lines)";

        showMessageBox (message, &lookAndFeel);
    }
}
