/*
 * Builds named byte blocks that a font loader must cope with: from() takes one intact font and
 * returns broken variants of it beside inputs that never were fonts, working on copies so the
 * caller's block stays unchanged.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Files that are no font, each made from a real font's bytes or standing where one was
    expected: a web page, random bytes, cuts, and table directories that lie. */
namespace DamagedFonts
{
    struct Case
    {
        juce::String name;
        juce::MemoryBlock bytes;
    };

    inline juce::MemoryBlock withBigEndian32 (juce::MemoryBlock bytes, size_t offset, juce::uint32 value)
    {
        auto* data = static_cast<juce::uint8*> (bytes.getData());
        for (size_t i = 0; i < 4; ++i)
            data[offset + i] = (juce::uint8) (value >> (24 - 8 * i));
        return bytes;
    }

    /* The font must be longer than 1000 bytes, because the cuts copy from its start and the size
       minus 1000 is unsigned. */
    inline std::vector<Case> from (const juce::MemoryBlock& font)
    {
        const auto cut = [&font] (size_t size) { return juce::MemoryBlock (font.getData(), size); };

        juce::MemoryBlock page;
        page.append ("<html><body>404 Not Found</body></html>\n", 41);

        juce::MemoryBlock noise (4096);
        /* The fixed seed gives the same noise on every run. */
        juce::Random random (34);
        for (size_t i = 0; i < noise.getSize(); ++i)
            noise[i] = (char) random.nextInt (256);

        /* Bytes 4 and 5 hold the table count, which becomes 65535. */
        auto manyTables = font;
        manyTables[4] = manyTables[5] = (char) 0xff;

        juce::MemoryBlock emptyCollection;
        emptyCollection.append ("ttcf\0\1\0\0\0\0\0\0\0\0\0\0", 16);
        /* One face is announced, at an offset far past the 16 bytes present. */
        auto farCollection = withBigEndian32 (emptyCollection, 8, 1);
        farCollection = withBigEndian32 (farCollection, 12, 0x7ffffff0);

        /* In far-table.ttf, 12 header bytes plus 8 reach the first table record's offset field. */
        return { { "page.ttf", page },
                 { "noise.ttf", noise },
                 { "cut-12.ttf", cut (12) },
                 { "cut-200.ttf", cut (200) },
                 { "cut-half.ttf", cut (font.getSize() / 2) },
                 { "cut-end.ttf", cut (font.getSize() - 1000) },
                 { "many-tables.ttf", manyTables },
                 { "far-table.ttf", withBigEndian32 (font, 12 + 8, 0xfffffff0) },
                 { "empty.ttc", emptyCollection },
                 { "far-face.ttc", farCollection } };
    }
}
