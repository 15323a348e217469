#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

#include <cstdio>
#include <zlib.h>

extern "C"
{
#include <jpeglib.h>
}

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

    /** patternGif on a screen of screenWidth × screenHeight, its one frame at frame (the
        pattern counted from the frame's corner). */
    inline juce::MemoryBlock patternGifOnScreen (int screenWidth, int screenHeight, bool interlaced, juce::Rectangle<int> frame)
    {
        const auto width = frame.getWidth(), height = frame.getHeight();
        juce::MemoryOutputStream out;
        out.write ("GIF89a", 6);
        out.writeShort ((short) screenWidth);
        out.writeShort ((short) screenHeight);
        out.writeByte ((char) 0x81); // a global table of four colours
        out.writeByte (0);
        out.writeByte (0);
        for (const juce::uint8 rgb : { 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 })
            out.writeByte ((char) rgb);

        out.writeByte (',');
        out.writeShort ((short) frame.getX());
        out.writeShort ((short) frame.getY());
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

    /** A GIF of four colours (red, green, blue, white) in a diagonal pattern, index
        (x + 2 y) mod 4. Its codes are written without compression: a clear code before every
        two indices keeps them all three bits wide. Interlaced GIFs hold their rows in four passes. */
    inline juce::MemoryBlock patternGif (int width, int height, bool interlaced = false)
    {
        return patternGifOnScreen (width, height, interlaced, { 0, 0, width, height });
    }
    /** A PNG of bitDepth bits per sample and colourType (0 grey, 2 RGB, 6 RGBA) made of its
        header, its image data and its end alone: no chunk says how the samples are coded.
        row gives the bytes of row y, without their filter byte. */
    inline juce::MemoryBlock plainPng (int width, int height, int bitDepth, int colourType,
                                       const std::function<std::vector<juce::uint8> (int)>& row)
    {
        juce::MemoryOutputStream out;
        out.write ("\x89PNG\r\n\x1a\n", 8);

        const auto writeChunk = [&out] (const char* type, const void* data, size_t size)
        {
            out.writeIntBigEndian ((int) size);
            auto crc = crc32 (0, reinterpret_cast<const Bytef*> (type), 4);
            out.write (type, 4);
            if (size > 0)
            {
                out.write (data, size);
                crc = crc32 (crc, static_cast<const Bytef*> (data), (uInt) size);
            }
            out.writeIntBigEndian ((int) crc);
        };

        juce::MemoryOutputStream header;
        header.writeIntBigEndian (width);
        header.writeIntBigEndian (height);
        for (const int byte : { bitDepth, colourType, 0, 0, 0 })
            header.writeByte ((char) byte);
        writeChunk ("IHDR", header.getData(), header.getDataSize());

        z_stream stream {};
        deflateInit (&stream, 1);
        std::vector<juce::uint8> compressed (1 << 16);
        juce::MemoryOutputStream data;

        const auto pump = [&] (int flush)
        {
            do
            {
                stream.next_out = compressed.data();
                stream.avail_out = (uInt) compressed.size();
                deflate (&stream, flush);
                data.write (compressed.data(), compressed.size() - stream.avail_out);
            } while (stream.avail_out == 0);
        };

        for (int y = 0; y < height; ++y)
        {
            auto bytes = row (y);
            bytes.insert (bytes.begin(), 0);
            stream.next_in = bytes.data();
            stream.avail_in = (uInt) bytes.size();
            pump (Z_NO_FLUSH);
        }

        pump (Z_FINISH);
        deflateEnd (&stream);
        writeChunk ("IDAT", data.getData(), data.getDataSize());
        writeChunk ("IEND", nullptr, 0);
        return out.getMemoryBlock();
    }

    /** A plain PNG of one opaque colour, written row by row: pictures of the largest sizes
        without a whole picture in memory. */
    inline juce::MemoryBlock largeSolidPng (juce::Colour colour, int width, int height)
    {
        std::vector<juce::uint8> line;
        for (int x = 0; x < width; ++x)
            line.insert (line.end(), { colour.getRed(), colour.getGreen(), colour.getBlue() });

        return plainPng (width, height, 8, 2, [&line] (int) { return line; });
    }

    /** A 16 × 16 JPEG of one colour in four inks, the light each lets through given (the
        last one black's): with Adobe's marker and the inks stored inverted as Adobe's
        programs write them, in CMYK or YCCK, or plain CMYK without the marker. */
    inline juce::MemoryBlock inkJpeg (std::array<juce::uint8, 4> light, bool adobe, bool ycck)
    {
        jpeg_compress_struct writer {};
        jpeg_error_mgr errors {};
        writer.err = jpeg_std_error (&errors);
        jpeg_create_compress (&writer);

        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest (&writer, &buffer, &size);
        writer.image_width = 16;
        writer.image_height = 16;
        writer.input_components = 4;
        writer.in_color_space = JCS_CMYK;
        jpeg_set_defaults (&writer);
        jpeg_set_colorspace (&writer, ycck ? JCS_YCCK : JCS_CMYK);
        writer.write_Adobe_marker = adobe ? TRUE : FALSE;
        jpeg_set_quality (&writer, 100, TRUE);
        jpeg_start_compress (&writer, TRUE);

        std::vector<JSAMPLE> row;
        for (int x = 0; x < 16; ++x)
            for (const auto sample : light)
                row.push_back (adobe ? sample : (JSAMPLE) (255 - sample));

        while (writer.next_scanline < writer.image_height)
        {
            JSAMPROW rows[] { row.data() };
            jpeg_write_scanlines (&writer, rows, 1);
        }

        jpeg_finish_compress (&writer);
        jpeg_destroy_compress (&writer);
        juce::MemoryBlock bytes (buffer, size);
        std::free (buffer);
        return bytes;
    }
}
