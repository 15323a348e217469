#pragma once

#include "OpcodeFrame.h"

#include <string>
#include <string_view>
#include <vector>

/** Writing texts into the engine's string and string-array records. */
namespace OpcodeText
{
    /** Replaces the record's text by a copy in engine memory (up to the first NUL). */
    void setString (CSOUND* csound, STRINGDAT* output, const std::string& text);

    /** Sizes a one-dimensional string array to the pieces and copies each into it. */
    void setStringArray (CSOUND* csound, ARRAYDAT* output, const std::vector<std::string>& pieces);

    /** The texts of a string array's first dimension. */
    std::vector<std::string_view> readStringArray (const ARRAYDAT* input);

    /** Pieces between the separator's occurrences, read from the left; a trailing empty piece
        is dropped. An empty separator gives the whole text as its only piece. */
    std::vector<std::string> split (const std::string& text, const std::string& separator);

    /** Removes at most count occurrences (all when count <= 0), each search going on from
        where the previous occurrence was removed. */
    std::string removeOccurrences (std::string text, const std::string& substring, int count);
}

/** strToFile: writes a text to a file, appending in mode 1, replacing it otherwise. */
struct WriteStringToFileOpcode : OpcodeDataBlock<1, 3>
{
    int init();
};

/** fileToStr: a text file's lines, each followed by a line break. */
struct ReadFileToStringOpcode : OpcodeDataBlock<1, 1>
{
    int init();
};

/** strToArray: a text split at a separator into a string array. */
struct SplitToArrayOpcode : OpcodeDataBlock<1, 2>
{
    int init();
};

/** strRemove: a text without the occurrences of a substring. */
struct RemoveSubstringOpcode : OpcodeDataBlock<1, 3>
{
    int init();
};
