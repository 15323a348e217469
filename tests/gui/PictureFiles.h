#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <vector>

/** Pictures written for the widget tests: solid PNG files and their Base64 text, and
    pictures damaged the way files on a disk are: cut short, or with a byte flipped. */
namespace PictureFiles
{
    /** A picture of one colour in the format's file bytes. */
    inline juce::MemoryBlock solidPicture (juce::ImageFileFormat&& format, juce::Colour colour, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, false);
        image.clear (image.getBounds(), colour);

        juce::MemoryOutputStream stream;
        format.writeImageToStream (image, stream);
        return stream.getMemoryBlock();
    }

    inline juce::MemoryBlock solidPng (juce::Colour colour, int width = 8, int height = 8)
    {
        return solidPicture (juce::PNGImageFormat(), colour, width, height);
    }

    inline juce::MemoryBlock solidJpeg (juce::Colour colour, int width = 64, int height = 64)
    {
        return solidPicture (juce::JPEGImageFormat(), colour, width, height);
    }

    inline juce::File writeData (const juce::File& file, const juce::MemoryBlock& data)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    }

    inline juce::String toBase64 (const juce::MemoryBlock& data)
    {
        return juce::Base64::toBase64 (data.getData(), data.getSize());
    }

    inline juce::File writeSolidPng (const juce::File& file, juce::Colour colour) { return writeData (file, solidPng (colour)); }

    inline juce::String solidPngBase64 (juce::Colour colour) { return toBase64 (solidPng (colour)); }

    /** The first size bytes. */
    inline juce::MemoryBlock cutAt (const juce::MemoryBlock& data, size_t size)
    {
        return { data.getData(), juce::jmin (size, data.getSize()) };
    }

    /** Where the bytes of marker first start; the whole size when they do not occur. */
    inline size_t find (const juce::MemoryBlock& data, const juce::MemoryBlock& marker)
    {
        const auto* bytes = static_cast<const char*> (data.getData());
        const auto* end = bytes + data.getSize();
        const auto* markerBytes = static_cast<const char*> (marker.getData());
        return static_cast<size_t> (std::search (bytes, end, markerBytes, markerBytes + marker.getSize()) - bytes);
    }

    /** A PNG whose image data keeps its length but not its checksum: its first data byte flipped. */
    inline juce::MemoryBlock withBadChecksum (juce::MemoryBlock png)
    {
        const auto data = find (png, juce::MemoryBlock ("IDAT", 4)) + 4;
        static_cast<juce::uint8*> (png.getData())[data] ^= 0xff;
        return png;
    }

    /** A JPEG cut halfway through its scan data, after every table. */
    inline juce::MemoryBlock cutShortJpeg (juce::Colour colour)
    {
        const auto jpeg = solidJpeg (colour);
        const auto scan = find (jpeg, juce::MemoryBlock ("\xff\xda", 2));
        return cutAt (jpeg, (scan + jpeg.getSize()) / 2);
    }

    /** A GIF of four colours (red, green, blue, white) in a diagonal pattern, index
        (x + 2 y) mod 4. Its codes are written without compression: a clear code before every
        two indices keeps them all three bits wide. Interlaced GIFs hold their rows in four passes. */
    inline juce::MemoryBlock patternGif (int width, int height, bool interlaced = false)
    {
        juce::MemoryOutputStream out;
        out.write ("GIF89a", 6);
        out.writeShort ((short) width);
        out.writeShort ((short) height);
        out.writeByte ((char) 0x81); // a global table of four colours
        out.writeByte (0);
        out.writeByte (0);
        for (const juce::uint8 rgb : { 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 })
            out.writeByte ((char) rgb);

        out.writeByte (',');
        out.writeShort (0);
        out.writeShort (0);
        out.writeShort ((short) width);
        out.writeShort ((short) height);
        out.writeByte (interlaced ? 0x40 : 0);
        out.writeByte (2); // the smallest code size: clear code 4, end code 5

        std::vector<int> rows;
        if (interlaced)
        {
            for (const auto& [start, step] : { std::pair { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } })
                for (int y = start; y < height; y += step)
                    rows.push_back (y);
        }
        else
        {
            for (int y = 0; y < height; ++y)
                rows.push_back (y);
        }

        std::vector<juce::uint8> packed;
        int bit = 0;
        const auto writeCode = [&packed, &bit] (int code)
        {
            for (int k = 0; k < 3; ++k, ++bit)
            {
                if (bit % 8 == 0)
                    packed.push_back (0);
                if ((code >> k) & 1)
                    packed.back() = (juce::uint8) (packed.back() | (1 << (bit % 8)));
            }
        };

        int written = 0;
        for (const auto y : rows)
            for (int x = 0; x < width; ++x)
            {
                if (written++ % 2 == 0)
                    writeCode (4);
                writeCode ((x + 2 * y) % 4);
            }
        writeCode (5);

        for (size_t start = 0; start < packed.size(); start += 255)
        {
            const auto count = juce::jmin<size_t> (255, packed.size() - start);
            out.writeByte ((char) count);
            out.write (packed.data() + start, count);
        }
        out.writeByte (0);
        out.writeByte (';');
        return out.getMemoryBlock();
    }
}
