// tamborn-plant-helper: runs one plant script, read from standard input, and sends what it
// prints and how it ended to standard output (PlantScriptProtocol.h).
//   tamborn-plant-helper --seconds 5 --lines 4096 --bytes 16777216 --memory 256
// Before the script runs, the helper limits its own stack, address space and processor time,
// so that a script that recurses without end or builds ever larger values ends here.
#include "PlantScriptProtocol.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
    struct Limits
    {
        double seconds = 5.0;
        int lines = 4096;
        std::size_t bytes = 16u << 20;
        std::size_t memoryMegabytes = 256;
    };

    constexpr rlim_t stackBytes = 8u << 20;

    void writeAll (const std::string& data)
    {
        for (std::size_t done = 0; done < data.size();)
        {
            const auto written = ::write (1, data.data() + done, data.size() - done);

            if (written > 0)
                done += static_cast<std::size_t> (written);
            else if (written < 0 && errno != EINTR)
                std::_Exit (4);
        }
    }

    void send (char type, const juce::String& text)
    {
        writeAll (PlantScriptProtocol::makeRecord (type, text.toStdString()));
    }

    /** The address space mapped now, from /proc/self/statm. */
    rlim_t mappedBytes()
    {
        unsigned long pages = 0;

        if (auto* file = std::fopen ("/proc/self/statm", "r"))
        {
            if (std::fscanf (file, "%lu", &pages) != 1)
                pages = 0;
            std::fclose (file);
        }

        return static_cast<rlim_t> (pages) * static_cast<rlim_t> (::sysconf (_SC_PAGESIZE));
    }

    void lowerLimit (int resource, rlim_t soft, rlim_t hard)
    {
        rlimit current {};
        ::getrlimit (resource, &current);

        if (current.rlim_max != RLIM_INFINITY)
            hard = std::min (hard, current.rlim_max);

        const rlimit lowered { std::min (soft, hard), hard };

        if (::setrlimit (resource, &lowered) != 0)
        {
            std::fprintf (stderr, "tamborn-plant-helper: cannot set a limit (%s)\n", std::strerror (errno));
            std::_Exit (3);
        }
    }

    /** The script may grow the stack to 8 MB, map memoryMegabytes more than the helper has
        mapped by now (libraries a host preloads included), and use the processor for a
        second past its time, after which the kernel ends it. A crash leaves no core file. */
    void limitResources (const Limits& limits)
    {
        ::prctl (PR_SET_DUMPABLE, 0, 0, 0, 0);
        lowerLimit (RLIMIT_CORE, 0, 0);
        lowerLimit (RLIMIT_STACK, stackBytes, RLIM_INFINITY);

        const auto memory = mappedBytes() + static_cast<rlim_t> (limits.memoryMegabytes) * (1u << 20);
        lowerLimit (RLIMIT_AS, memory, memory);

        const auto cpuSeconds = static_cast<rlim_t> (std::ceil (limits.seconds)) + 1;
        lowerLimit (RLIMIT_CPU, cpuSeconds, cpuSeconds + 1);
    }

    juce::String readScript()
    {
        std::string text;
        char buffer[65536];

        for (;;)
        {
            const auto got = ::read (0, buffer, sizeof (buffer));

            if (got > 0)
                text.append (buffer, static_cast<std::size_t> (got));
            else if (got == 0)
                break;
            else if (errno != EINTR)
                std::_Exit (4);
        }

        return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
    }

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

    juce::String describeSize (std::size_t bytes)
    {
        return bytes % (1u << 20) == 0 ? juce::String (bytes >> 20) + " MB" : juce::String (bytes) + " bytes";
    }

    /** The object a plant script sees as "Tamborn": Tamborn.print (text) sends one GUI line.
        With the line or text limit reached it stops the script instead. */
    class TambornJavaClass : public juce::DynamicObject
    {
    public:
        TambornJavaClass (juce::JavascriptEngine& scriptEngine, const Limits& scriptLimits)
            : engine (scriptEngine), limits (scriptLimits)
        {
            setMethod ("print", print);
        }

        /** Sends the first argument as text; the result is undefined. */
        static juce::var print (const juce::var::NativeFunctionArgs& args)
        {
            auto* self = dynamic_cast<TambornJavaClass*> (args.thisObject.getDynamicObject());
            if (self == nullptr || args.numArguments == 0)
                return juce::var::undefined();

            const auto text = args.arguments[0].toString();
            const auto size = text.getNumBytesAsUTF8();

            if (self->lines >= self->limits.lines)
            {
                // The engine ends the script with an error at its next statement.
                self->stopReason << " (a plant script prints at most " << self->limits.lines << " lines)";
                self->engine.stop();
            }
            else if (size > self->limits.bytes - self->bytes)
            {
                self->stopReason << " (a plant script prints at most " << describeSize (self->limits.bytes) << " of text)";
                self->engine.stop();
            }
            else
            {
                ++self->lines;
                self->bytes += size;
                send (PlantScriptProtocol::printedLine, text);
            }

            return juce::var::undefined();
        }

        /** Why a print stopped the script, as the error message's ending; empty when none did. */
        juce::String stopReason;

    private:
        juce::JavascriptEngine& engine;
        const Limits& limits;
        int lines = 0;
        std::size_t bytes = 0;
    };

    /** The script's error message; empty when it ran to its end. */
    juce::String runScript (const juce::String& script, const Limits& limits)
    {
        juce::JavascriptEngine engine;
        engine.maximumExecutionTime = juce::RelativeTime::seconds (limits.seconds);
        auto* tambornObject = new TambornJavaClass (engine, limits);
        engine.registerNativeObject ("Tamborn", tambornObject);

        const auto code = script.replace ("$lt;", "<")
                              .replace ("&amp;", "&")
                              .replace ("$quote;", "\"")
                              .replace ("$gt;", ">");

        if (hasOverflowingNumberLiteral (code))
            return "a number in the script has too many digits";

        const auto result = engine.execute (code);
        return result.failed() ? result.getErrorMessage() + tambornObject->stopReason : juce::String();
    }

    Limits readArguments (int argc, char** argv)
    {
        Limits limits;

        for (int i = 1; i + 1 < argc; i += 2)
        {
            const juce::String name (argv[i]), value (argv[i + 1]);

            if (name == "--seconds")
                limits.seconds = value.getDoubleValue();
            else if (name == "--lines")
                limits.lines = value.getIntValue();
            else if (name == "--bytes")
                limits.bytes = static_cast<std::size_t> (value.getLargeIntValue());
            else if (name == "--memory")
                limits.memoryMegabytes = static_cast<std::size_t> (value.getLargeIntValue());
        }

        return limits;
    }
}

int main (int argc, char** argv)
{
    const auto limits = readArguments (argc, argv);
    limitResources (limits);

    juce::String error;

    try
    {
        error = runScript (readScript(), limits);
    }
    catch (const std::bad_alloc&)
    {
        // Unwinding has freed what the script built.
        error = "out of memory (a plant script may use at most " + describeSize (limits.memoryMegabytes << 20) + ")";
    }

    if (error.isEmpty())
        send (PlantScriptProtocol::finished, {});
    else
        send (PlantScriptProtocol::failed, error);

    return 0;
}
