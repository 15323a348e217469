#pragma once

#include "OpcodeFrame.h"
#include <arrays.h>

#include <cstring>

/** Writes into the engine's string and array records, in engine memory. */
namespace EngineValues
{
    /** Replaces the text of a string record by a copy of text. */
    inline void setString (CSOUND* csound, STRINGDAT* string, const char* text)
    {
        if (string == nullptr)
            return;

        auto* copy = csound->Strdup (csound, const_cast<char*> (text));

        if (string->data != nullptr)
            csound->Free (csound, string->data);

        string->data = copy;
        string->size = static_cast<int> (std::strlen (text)) + 1;
    }

    /** The number of elements of an array's first dimension; 0 for an array never sized. */
    inline int arrayLength (const ARRAYDAT* array)
    {
        if (array == nullptr || array->dimensions < 1 || array->sizes == nullptr || array->data == nullptr)
            return 0;

        return array->sizes[0];
    }

    /** Gives a one-dimensional array size elements, keeping the existing ones. */
    inline void resizeArray (CSOUND* csound, ARRAYDAT* array, int size)
    {
        tabinit (csound, array, size);
    }

    inline STRINGDAT* stringElement (ARRAYDAT* array, int index)
    {
        return reinterpret_cast<STRINGDAT*> (array->data) + index;
    }
}
