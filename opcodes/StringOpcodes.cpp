/*
 * Writes and reads text files and splits or trims strings, all at the init pass. The opcodes take
 * their arguments from the engine's records, let the OpcodeText helpers work on std::string
 * copies, and hand results back through setString, which replaces the engine-owned buffer.
 * setStringArray does the same for each element of an array.
 */
#include "StringOpcodes.h"

#include <arrays.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace OpcodeText
{
    void setString (CSOUND* csound, STRINGDAT* output, const std::string& text)
    {
        // The old buffer can go first because text has its own storage, even when an opcode's
        // output variable is also its input.
        if (output->data != nullptr)
            csound->Free (csound, output->data);

        output->data = csound->Strdup (csound, const_cast<char*> (text.c_str()));
        // The size includes the closing NUL, so "abc" gives 4. It is measured on the copy, which
        // ends at the first NUL in text.
        output->size = static_cast<int> (std::strlen (output->data)) + 1;
    }

    void setStringArray (CSOUND* csound, ARRAYDAT* output, const std::vector<std::string>& pieces)
    {
        tabinit (csound, output, static_cast<int> (pieces.size()));
        // Taken after tabinit, which may allocate or move the array's data.
        auto* elements = reinterpret_cast<STRINGDAT*> (output->data);

        for (std::size_t i = 0; i < pieces.size(); ++i)
            setString (csound, elements + i, pieces[i]);
    }

    std::vector<std::string_view> readStringArray (const ARRAYDAT* input)
    {
        std::vector<std::string_view> texts;

        if (input == nullptr || input->data == nullptr || input->dimensions < 1 || input->sizes == nullptr)
            return texts;

        const auto* elements = reinterpret_cast<const STRINGDAT*> (input->data);

        // The views point into the engine's strings without copying them, so they hold only until
        // those strings are changed or freed.
        for (int i = 0; i < input->sizes[0]; ++i)
            texts.emplace_back (elements[i].data != nullptr ? elements[i].data : "");

        return texts;
    }

    std::vector<std::string> split (const std::string& text, const std::string& separator)
    {
        // Searching for an empty separator would match at start again and again without advancing,
        // so the loop below would never end.
        if (separator.empty())
            return text.empty() ? std::vector<std::string>() : std::vector<std::string> { text };

        std::vector<std::string> pieces;
        std::size_t start = 0;

        for (auto found = text.find (separator); found != std::string::npos; found = text.find (separator, start))
        {
            pieces.push_back (text.substr (start, found - start));
            start = found + separator.size();
        }

        // Nothing is left when the text ends with the separator: "a,,b," gives "a", "" and "b".
        if (start < text.size())
            pieces.push_back (text.substr (start));

        return pieces;
    }

    std::string removeOccurrences (std::string text, const std::string& substring, int count)
    {
        // An empty substring would be found forever while erasing nothing.
        if (substring.empty() || substring.size() > text.size())
            return text;

        int removed = 0;

        // The search resumes at the gap, so a match formed across it from earlier characters
        // stays: removing "ab" from "aabb" leaves "ab".
        for (auto position = text.find (substring); position != std::string::npos; position = text.find (substring, position))
        {
            text.erase (position, substring.size());

            // removed is at least 1 here, so a count of 0 or less does not stop the loop.
            if (++removed == count)
                break;
        }

        return text;
    }
}

int WriteStringToFileOpcode::init()
{
    // An omitted mode holds 0.
    const auto mode = static_cast<int> (*inputNumber (2));
    const char* text = inputText (0);

    auto* file = std::fopen (inputText (1), mode == 1 ? "a" : "w");

    if (file == nullptr)
    {
        message ("*** strToFile could not open file for writing ***");
        *outputNumber (0) = 0;
        return OK;
    }

    std::fwrite (text, 1, std::strlen (text), file);
    std::fclose (file);
    *outputNumber (0) = 1;
    return OK;
}

int ReadFileToStringOpcode::init()
{
    std::ifstream file (inputText (0));

    if (! file.is_open())
    {
        message ("fileToStr could not open file for reading");
        return NOTOK;
    }

    std::string result;

    // getline drops the line break and it is added back, so a last line without one gains it:
    // "a\nb" becomes "a\nb\n". An empty file gives an empty string.
    for (std::string line; std::getline (file, line);)
        result += line + "\n";

    OpcodeText::setString (csound, outputString (0), result);
    return OK;
}

int SplitToArrayOpcode::init()
{
    OpcodeText::setStringArray (csound, outputArray (0), OpcodeText::split (inputText (0), inputText (1)));
    return OK;
}

int RemoveSubstringOpcode::init()
{
    // An omitted count holds 0, which like any count below 1 removes every occurrence.
    const auto count = static_cast<int> (*inputNumber (2));
    OpcodeText::setString (csound, outputString (0), OpcodeText::removeOccurrences (inputText (0), inputText (1), count));
    return OK;
}
