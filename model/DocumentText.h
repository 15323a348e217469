#pragma once

#include <juce_core/juce_core.h>

/** A document's bytes as text. A juce::String must hold valid UTF-8, and JUCE's string
    code reads past the end of one that does not, so every byte that is not part of a
    valid UTF-8 sequence is taken as the Latin-1 character of that value (documents
    saved in a Windows code page keep their accented letters). A UTF-8 byte-order mark
    is dropped, UTF-16 with a byte-order mark is decoded as such, and the text ends at
    the first zero byte. */
juce::String decodeDocumentText (const void* data, size_t numBytes);

/** The whole text of a file, decoded as decodeDocumentText does; empty when it cannot be read. */
juce::String loadDocumentText (const juce::File& file);
