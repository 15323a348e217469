#include "Utilities.h"

#include "FontCheck.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** A plain decimal of at most 15 digits (leading zeros before the point aside) and a value
        other than zero, read as the double nearest to it, which is what strtod gives: the
        digits and a power of ten up to 1e22 are exact doubles, and one division of exact
        doubles rounds correctly. False for anything else (a zero keeps the sign rules of
        JUCE's reader), which the caller reads the slow way. Most numbers of a document are
        like this. */
    bool readPlainDecimal (juce::CharPointer_UTF8 p, double& result)
    {
        static constexpr double powersOfTen[] { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
        constexpr int maximumDigits = 15;

        const auto negative = *p == '-';

        if (negative || *p == '+')
            ++p;

        std::uint64_t mantissa = 0;
        int digits = 0, fractionDigits = 0;
        bool point = false;

        for (;; ++p)
        {
            const auto c = *p;

            if (c >= '0' && c <= '9')
            {
                // JUCE's reader counts every digit after the point, and gives up digits past
                // its limit, so a zero there counts as much as any other digit.
                if (point)
                    ++fractionDigits;
                else if (mantissa == 0 && c == '0')
                    continue;

                if (++digits > maximumDigits)
                    return false;

                mantissa = mantissa * 10 + static_cast<std::uint64_t> (c - '0');
            }
            else if (c == '.' && ! point)
            {
                point = true;
            }
            else
            {
                break;
            }
        }

        const auto next = *p;

        if (mantissa == 0 || next == '.' || next == 'e' || next == 'E'
            || fractionDigits >= static_cast<int> (std::size (powersOfTen)))
            return false;

        const auto value = static_cast<double> (mantissa) / powersOfTen[fractionDigits];
        result = negative ? -value : value;
        return true;
    }

    MessageBoxHandler& installedMessageBoxHandler()
    {
        static MessageBoxHandler handler;
        return handler;
    }

    void showAlertWindow (const juce::String& text, juce::LookAndFeel* lookAndFeel)
    {
        // A window put on screen without a display crashes, and headless hosts load plug-ins too.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return;

        auto* window = new juce::AlertWindow ("Tamborn Message", text, juce::MessageBoxIconType::WarningIcon);

        if (lookAndFeel != nullptr)
            window->setLookAndFeel (lookAndFeel);

        window->addButton ("Ok", 1);

        // Plug-ins run no modal loops: the window deletes itself when it is dismissed.
        window->enterModalState (true, nullptr, true);
    }

    /** Reads a whole regular file of at most maximumSize bytes. Opening without blocking keeps a
        FIFO or device named as a font from stalling the message thread. */
    bool readRegularFile (const juce::File& file, std::size_t maximumSize, juce::MemoryBlock& data)
    {
        const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

        if (descriptor < 0)
            return false;

        struct stat info {};
        auto ok = ::fstat (descriptor, &info) == 0 && S_ISREG (info.st_mode)
                    && info.st_size > 0 && (std::size_t) info.st_size <= maximumSize;

        if (ok)
        {
            data.setSize ((std::size_t) info.st_size);
            std::size_t done = 0;

            while (ok && done < data.getSize())
            {
                const auto got = ::read (descriptor, static_cast<char*> (data.getData()) + done, data.getSize() - done);

                if (got > 0)
                    done += (std::size_t) got;
                else if (got == 0 || errno != EINTR)
                    ok = false;
            }
        }

        ::close (descriptor);
        return ok;
    }
}

void showMessageBox (juce::String text, juce::LookAndFeel* lookAndFeel)
{
    // The console keeps the message where no box can be seen, or once the box is closed.
    juce::Logger::writeToLog ("Tamborn Message: " + text);

    if (auto& handler = installedMessageBoxHandler())
        handler (text, lookAndFeel);
    else
        showAlertWindow (text, lookAndFeel);
}

MessageBoxHandler setMessageBoxHandler (MessageBoxHandler handler)
{
    std::swap (installedMessageBoxHandler(), handler);
    return handler;
}

void listFilesInFolder (juce::String folder, juce::String wildcard,
                        juce::StringArray& fullPaths, juce::StringArray& baseNames, int& count)
{
    const auto workingDirectory = juce::File::getCurrentWorkingDirectory();
    const auto searched = folder.isEmpty() ? workingDirectory : workingDirectory.getChildFile (folder);

    for (auto& file : searched.findChildFiles (juce::File::findFiles, false, wildcard))
        fullPaths.add (file.getFullPathName());

    fullPaths.sort (true);

    for (auto& path : fullPaths)
    {
        const auto nameStart = path.lastIndexOfChar (juce::File::getSeparatorChar()) + 1;
        const auto lastDot = path.lastIndexOfChar ('.');
        baseNames.add (nameStart < lastDot ? path.substring (nameStart, lastDot) : path.substring (nameStart));
    }

    count = fullPaths.size();
}

juce::Typeface::Ptr loadTypefaceFromFile (juce::File fontFile, juce::String* whyNot)
{
    constexpr std::size_t maximumFontFileSize = 64 * 1024 * 1024;

    if (fontFile.getFullPathName().isEmpty() || ! fontFile.exists() || fontFile.isDirectory())
        return nullptr;

    juce::MemoryBlock data;

    if (! readRegularFile (fontFile, maximumFontFileSize, data))
        return nullptr;

    if (const auto problem = whyNotAFont (data); problem.isNotEmpty())
    {
        if (whyNot != nullptr)
            *whyNot = problem;
        return nullptr;
    }

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

juce::String shortenTextToFit (juce::String text, juce::Font font, float width)
{
    const auto textWidth = juce::jmax (1.0f, font.getStringWidthFloat (text));
    const auto characters = juce::jmax (1, text.length());

    if (! (textWidth > width))
        return text;

    const auto fittingCharacters = width / (textWidth / (float) characters);
    const auto kept = (int) ((double) fittingCharacters + 0.5 - 2.0);
    return text.substring (0, kept) + "..";
}

juce::String formatValueText (double value, int decimalPlaces, const juce::String& prefix, const juce::String& postfix)
{
    return prefix + juce::String (value, decimalPlaces, false) + postfix;
}

juce::String expandDirectoryMacros (juce::String path)
{
    using Location = juce::File::SpecialLocationType;

    static constexpr std::pair<const char*, Location> macros[] {
        { "#USER_HOME_DIRECTORY", juce::File::userHomeDirectory },
        { "#USER_DESKTOP_DIRECTORY", juce::File::userDesktopDirectory },
        { "#USER_MUSIC_DIRECTORY", juce::File::userMusicDirectory },
        { "#USER_APPLICATION_DATA_DIRECTORY", juce::File::userApplicationDataDirectory },
        { "#USER_DOCUMENTS_DIRECTORY", juce::File::userDocumentsDirectory },
        { "#CURRENT_EXECUTABLE_DIRECTORY", juce::File::currentExecutableFile },
        { "#COMMON_DOCUMENTS_DIRECTORY", juce::File::commonDocumentsDirectory },
    };

    // Only the first macro found is expanded: documents written for this rule rely on it.
    for (auto& [macro, location] : macros)
        if (path.contains (macro))
            return path.replace (macro, juce::File::getSpecialLocation (location).getFullPathName());

    return path;
}

bool containsAscii (const juce::String& text, const char* needle)
{
    return std::strstr (text.toRawUTF8(), needle) != nullptr;
}

double readDouble (const juce::String& text)
{
    // Walk the number the way JUCE's reader does, up to its exponent digits.
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (double plain = 0.0; readPlainDecimal (p, plain))
        return plain;

    if (*p == '-' || *p == '+')
        ++p;

    bool digits = false, point = false;

    for (;; ++p)
    {
        if (p.isDigit())
            digits = true;
        else if (*p == '.' && ! point)
            point = true;
        else
            break;
    }

    if (! digits || (*p != 'e' && *p != 'E'))
        return text.getDoubleValue();

    ++p;

    if (*p == '-' || *p == '+')
        ++p;

    const auto exponentStart = p;

    while (*p == '0')
        ++p;

    auto exponentEnd = p;
    int significant = 0;

    while (exponentEnd.isDigit())
    {
        ++exponentEnd;
        ++significant;
    }

    // Six digits already pass any double's range, in either direction.
    constexpr int kept = 6;

    if (significant <= kept)
        return text.getDoubleValue();

    const auto start = text.getCharPointer();
    return (juce::String (start, exponentStart) + juce::String::repeatedString ("9", kept)
            + juce::String (exponentEnd)).getDoubleValue();
}

double toDouble (const juce::var& value)
{
    if (value.isString())
        return readDouble (value.toString());

    if (value.isVoid() || value.isUndefined() || value.isArray() || value.isObject())
        return 0.0;

    return static_cast<double> (value);
}
