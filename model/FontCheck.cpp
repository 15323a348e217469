/*
 * Tells why a block of bytes cannot serve as a font, with an empty text meaning that it can. The
 * checks run in order and the first reason found is returned: the length, then the bounds of the
 * tables that the file lists, then an actual load by FreeType. The bounds come first so that
 * FreeType is not given an sfnt file whose tables point outside the data.
 */
#include "FontCheck.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
    juce::uint32 bigEndian32 (const juce::uint8* bytes)
    {
        return juce::ByteOrder::bigEndianInt (bytes);
    }

    /** Why the table directory at offset does not fit the data; empty when it does or when
        the data is no sfnt file. */
    juce::String whyNotATableDirectory (const juce::MemoryBlock& data, juce::uint64 offset)
    {
        // Sizes and offsets are widened to 64 bits, so that adding to a 32-bit offset from the
        // file cannot wrap round.
        const auto size = (juce::uint64) data.getSize();
        const auto* bytes = static_cast<const juce::uint8*> (data.getData());

        if (offset + 12 > size)
            return "its table directory lies past its end";

        const auto tag = bigEndian32 (bytes + offset);
        const auto isSfnt = tag == 0x00010000 || tag == 0x74727565 /* true */ || tag == 0x4f54544f /* OTTO */;
        // At offset 0 an unknown tag is no problem yet: FreeType also reads other formats and
        // decides later. Inside a collection it is one.
        if (! isSfnt)
            return offset == 0 ? juce::String() : "a face of the collection is no TrueType or OpenType face";

        const auto numTables = (juce::uint64) juce::ByteOrder::bigEndianShort (bytes + offset + 4);
        // The header takes 12 bytes and each record 16, so ten tables need 172 bytes from the
        // offset.
        if (numTables == 0 || offset + 12 + 16 * numTables > size)
            return "its table directory lists " + juce::String (numTables) + " tables that do not fit";

        for (juce::uint64 i = 0; i < numTables; ++i)
        {
            const auto* record = bytes + offset + 12 + 16 * i;
            // A record holds its table's offset at 8 and length at 12. Offsets count from the
            // start of the data, in a collection too, so the face's own offset is not added.
            if ((juce::uint64) bigEndian32 (record + 8) + bigEndian32 (record + 12) > size)
                return "a table lies past the end of the file";
        }

        return {};
    }

    juce::String whyNotAnSfntFile (const juce::MemoryBlock& data)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data.getData());

        // A collection: the face that JUCE takes is the first.
        if (data.getSize() >= 16 && bigEndian32 (bytes) == 0x74746366 /* ttcf */)
            return bigEndian32 (bytes + 8) == 0 ? "its collection holds no face"
                                                 : whyNotATableDirectory (data, bigEndian32 (bytes + 12));

        return whyNotATableDirectory (data, 0);
    }

    juce::String whyFreeTypeRefuses (const juce::MemoryBlock& data)
    {
        FT_Library library = nullptr;
        if (FT_Init_FreeType (&library) != 0)
            return "FreeType does not start";

        FT_Face face = nullptr;
        juce::String problem;

        // FreeType reads from the block without copying it, so the data must outlive the face,
        // which is released below.
        if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data.getData()), (FT_Long) data.getSize(), 0, &face) != 0)
            problem = "FreeType reads no face from it";
        else if ((face->face_flags & FT_FACE_FLAG_SCALABLE) == 0)
            problem = "its face has no outlines";
        else if (face->num_glyphs <= 0)
            problem = "its face has no glyphs";
        else if (face->num_charmaps <= 0)
            problem = "its face has no character map";
        else if (face->ascender <= face->descender)
            problem = "its face has no height";

        // The face goes before the library that owns it.
        if (face != nullptr)
            FT_Done_Face (face);

        FT_Done_FreeType (library);
        return problem;
    }
}

juce::String whyNotAFont (const juce::MemoryBlock& data)
{
    if (data.getSize() < 12)
        return "it is too short for a font";

    if (const auto problem = whyNotAnSfntFile (data); problem.isNotEmpty())
        return problem;

    return whyFreeTypeRefuses (data);
}
