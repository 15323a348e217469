#include "PictureLoader.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include <png.h>

extern "C"
{
#include <jpeglib.h>
#include <jerror.h>
}

namespace
{
    bool fitsTheLimits (juce::int64 width, juce::int64 height)
    {
        return width > 0 && height > 0 && width <= PictureLoader::maximumSide && height <= PictureLoader::maximumSide
            && width * height <= PictureLoader::maximumPixels;
    }

    /** An image of premultiplied pixels from rows of blue, green, red and alpha bytes. */
    juce::Image imageFromBgra (const juce::uint8* pixels, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, false);
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
        {
            const auto* source = pixels + static_cast<size_t> (y) * static_cast<size_t> (width) * 4;
            auto* line = bitmap.getLinePointer (y);

            for (int x = 0; x < width; ++x, source += 4)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (line + x * bitmap.pixelStride);
                pixel->setARGB (source[3], source[2], source[1], source[0]);
                pixel->premultiply();
            }
        }

        return image;
    }

    //==============================================================================
    // libpng's simplified reader keeps its error jumps inside its own calls.
    juce::Image decodePng (const void* data, size_t size)
    {
        png_image png {};
        png.version = PNG_IMAGE_VERSION;

        if (png_image_begin_read_from_memory (&png, data, size) == 0)
            return {};

        if (! fitsTheLimits (png.width, png.height))
        {
            png_image_free (&png);
            return {};
        }

        png.format = PNG_FORMAT_BGRA;
        const auto width = static_cast<int> (png.width), height = static_cast<int> (png.height);
        // Not cleared: a header alone can claim the largest picture.
        juce::HeapBlock<juce::uint8> pixels (PNG_IMAGE_SIZE (png));

        if (pixels == nullptr)
        {
            png_image_free (&png);
            return {};
        }

        // Frees the reader's memory, whatever the outcome.
        if (png_image_finish_read (&png, nullptr, pixels.get(), 0, nullptr) == 0)
            return {};

        return imageFromBgra (pixels.get(), width, height);
    }

    //==============================================================================
    struct JpegErrors
    {
        jpeg_error_mgr manager; // first, so that the library's pointer to it is one to this
        std::jmp_buf jump;
        bool cutShort;
    };

    void jumpOutOfJpegReader (j_common_ptr reader)
    {
        std::longjmp (reinterpret_cast<JpegErrors*> (reader->err)->jump, 1);
    }

    void noteJpegWarning (j_common_ptr reader, int level)
    {
        // The memory source ends data cut short with a made-up end marker, and warns.
        if (level < 0 && reader->err->msg_code == JWRN_JPEG_EOF)
            reinterpret_cast<JpegErrors*> (reader->err)->cutShort = true;
    }

    void stayQuiet (j_common_ptr) {}

    /** Fills pixels with rows of blue, green, red and alpha. Only plain C data lives in this
        frame between the jump's set-up and the reader's end, so a jump back skips nothing. */
    bool readJpeg (const unsigned char* data, unsigned long size, juce::HeapBlock<juce::uint8>& pixels, int& width, int& height)
    {
        jpeg_decompress_struct reader {};
        JpegErrors errors {};
        reader.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = jumpOutOfJpegReader;
        errors.manager.emit_message = noteJpegWarning;
        errors.manager.output_message = stayQuiet;

        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&reader);
            return false;
        }

        jpeg_create_decompress (&reader);
        jpeg_mem_src (&reader, data, size);

        if (jpeg_read_header (&reader, TRUE) != JPEG_HEADER_OK || ! fitsTheLimits (reader.image_width, reader.image_height))
        {
            jpeg_destroy_decompress (&reader);
            return false;
        }

        reader.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress (&reader);
        width = static_cast<int> (reader.output_width);
        height = static_cast<int> (reader.output_height);
        pixels.malloc (static_cast<size_t> (width) * static_cast<size_t> (height) * 4);

        if (pixels == nullptr)
        {
            jpeg_destroy_decompress (&reader);
            return false;
        }

        while (reader.output_scanline < reader.output_height)
        {
            JSAMPROW row = pixels.get() + static_cast<size_t> (reader.output_scanline) * static_cast<size_t> (width) * 4;
            if (jpeg_read_scanlines (&reader, &row, 1) != 1)
            {
                jpeg_destroy_decompress (&reader);
                return false;
            }
        }

        jpeg_finish_decompress (&reader);
        jpeg_destroy_decompress (&reader);
        return ! errors.cutShort;
    }

    juce::Image decodeJpeg (const void* data, size_t size)
    {
        juce::HeapBlock<juce::uint8> pixels;
        int width = 0, height = 0;

        if (size > std::numeric_limits<unsigned long>::max()
            || ! readJpeg (static_cast<const unsigned char*> (data), static_cast<unsigned long> (size), pixels, width, height))
            return {};

        return imageFromBgra (pixels.get(), width, height);
    }

    //==============================================================================
    /** Reads a GIF's bytes in order; a read past the end fails and leaves the reader failed. */
    struct ByteReader
    {
        const juce::uint8* data;
        size_t size;
        size_t position = 0;
        bool failed = false;

        bool has (size_t count) const { return ! failed && size - position >= count; }

        int byte()
        {
            if (has (1))
                return data[position++];

            failed = true;
            return 0;
        }

        int littleShort()
        {
            const auto low = byte();
            return low | (byte() << 8);
        }

        void skip (size_t count)
        {
            if (! has (count))
                failed = true;
            else
                position += count;
        }

        /** Appends the data of a run of sub-blocks, up to its empty block. */
        void readSubBlocks (std::vector<juce::uint8>* into)
        {
            for (auto length = byte(); length > 0 && ! failed; length = byte())
            {
                const auto count = static_cast<size_t> (length);

                if (into != nullptr && has (count))
                    into->insert (into->end(), data + position, data + position + count);

                skip (count);
            }
        }
    };

    /** Reads the variable-width codes of a GIF's image data, least significant bit first. */
    struct CodeReader
    {
        const std::vector<juce::uint8>& bytes;
        size_t bitPosition = 0;

        /** -1 when the data ends before the code does. */
        int read (int width)
        {
            if (bitPosition + static_cast<size_t> (width) > bytes.size() * 8)
                return -1;

            int code = 0;
            for (int bit = 0; bit < width; ++bit, ++bitPosition)
                code |= ((bytes[bitPosition >> 3] >> (bitPosition & 7)) & 1) << bit;
            return code;
        }
    };

    /** Decodes LZW image data into exactly count colour indices; false when the data is
        malformed or ends before every index is there. */
    bool decodeLzw (const std::vector<juce::uint8>& bytes, int minimumCodeSize, std::vector<juce::uint8>& indices, size_t count)
    {
        constexpr int tableSize = 4096;
        constexpr int widestCode = 12;
        std::vector<std::uint16_t> prefix (tableSize), length (tableSize);
        std::vector<juce::uint8> suffix (tableSize), first (tableSize);

        const int clearCode = 1 << minimumCodeSize;
        const int endCode = clearCode + 1;

        for (int code = 0; code < clearCode; ++code)
        {
            suffix[(size_t) code] = first[(size_t) code] = static_cast<juce::uint8> (code);
            length[(size_t) code] = 1;
        }

        CodeReader codes { bytes };
        int width = minimumCodeSize + 1, next = endCode + 1, previous = -1;
        indices.assign (count, 0);
        size_t written = 0;

        while (written < count)
        {
            const auto code = codes.read (width);

            if (code < 0 || code == endCode)
                return false;

            if (code == clearCode)
            {
                width = minimumCodeSize + 1;
                next = endCode + 1;
                previous = -1;
                continue;
            }

            if (previous < 0)
            {
                if (code >= clearCode)
                    return false;
            }
            else if (code <= next && next < tableSize)
            {
                // A code one past the table stands for the previous string plus its own first index.
                const auto firstOfNew = code == next ? first[(size_t) previous] : first[(size_t) code];
                prefix[(size_t) next] = static_cast<std::uint16_t> (previous);
                suffix[(size_t) next] = firstOfNew;
                first[(size_t) next] = first[(size_t) previous];
                length[(size_t) next] = static_cast<std::uint16_t> (length[(size_t) previous] + 1);
                ++next;

                if (next == (1 << width) && width < widestCode)
                    ++width;
            }
            else if (code >= next)
            {
                return false;
            }

            // The string is written back to front; indices past the picture are dropped.
            const auto stringLength = static_cast<size_t> (length[(size_t) code]);
            auto entry = code;
            for (auto k = stringLength; k-- > 0;)
            {
                if (written + k < count)
                    indices[written + k] = suffix[(size_t) entry];
                entry = prefix[(size_t) entry];
            }

            written += stringLength;
            previous = code;
        }

        return true;
    }

    juce::Image decodeGif (const void* data, size_t size)
    {
        ByteReader in { static_cast<const juce::uint8*> (data), size };
        in.skip (6); // the signature, checked by the caller
        in.skip (4); // the screen's size: the picture takes the first frame's own
        const auto screenFlags = in.byte();
        in.skip (2);

        juce::PixelARGB palette[256] {};
        const auto readPalette = [&in, &palette] (int flags)
        {
            if ((flags & 0x80) == 0)
                return;

            const auto colours = 2 << (flags & 7);
            for (int i = 0; i < colours; ++i)
            {
                const auto red = in.byte(), green = in.byte(), blue = in.byte();
                palette[i].setARGB (0xff, (juce::uint8) red, (juce::uint8) green, (juce::uint8) blue);
            }
        };

        readPalette (screenFlags);
        int transparent = -1;

        while (! in.failed)
        {
            const auto block = in.byte();

            if (block == 0x21)
            {
                const auto label = in.byte();

                if (label == 0xf9 && in.has (6) && in.data[in.position] == 4)
                {
                    const auto flags = in.data[in.position + 1];
                    if ((flags & 1) != 0)
                        transparent = in.data[in.position + 4];
                }

                in.readSubBlocks (nullptr);
                continue;
            }

            if (block != 0x2c)
                return {}; // the trailer before any frame, or no block at all

            in.skip (4);
            const auto width = in.littleShort(), height = in.littleShort();
            const auto frameFlags = in.byte();
            readPalette (frameFlags);
            const auto minimumCodeSize = in.byte();

            if (in.failed || ! fitsTheLimits (width, height) || minimumCodeSize < 1 || minimumCodeSize > 8)
                return {};

            std::vector<juce::uint8> compressed;
            in.readSubBlocks (&compressed);

            const auto count = static_cast<size_t> (width) * static_cast<size_t> (height);
            std::vector<juce::uint8> indices;
            if (! decodeLzw (compressed, minimumCodeSize, indices, count))
                return {};

            if (transparent >= 0)
                palette[transparent] = juce::PixelARGB (0, 0, 0, 0);

            juce::Image image (juce::Image::ARGB, width, height, false);
            const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
            const auto interlaced = (frameFlags & 0x40) != 0;

            // Interlaced rows come in four passes: every eighth from 0, every eighth from 4,
            // every fourth from 2, every second from 1.
            static constexpr int passStart[] { 0, 4, 2, 1 }, passStep[] { 8, 8, 4, 2 };
            int row = 0, pass = 0;

            for (int sourceRow = 0; sourceRow < height; ++sourceRow)
            {
                // The four passes hold every row once, so a row is always left for the next one.
                while (interlaced && pass < 3 && passStart[pass] + row * passStep[pass] >= height)
                    ++pass, row = 0;

                const auto y = interlaced ? passStart[pass] + row++ * passStep[pass] : sourceRow;
                if (y >= height)
                    continue;

                auto* line = bitmap.getLinePointer (y);
                const auto* source = indices.data() + static_cast<size_t> (sourceRow) * static_cast<size_t> (width);

                for (int x = 0; x < width; ++x)
                    *reinterpret_cast<juce::PixelARGB*> (line + x * bitmap.pixelStride) = palette[source[x]];
            }

            return image;
        }

        return {};
    }

    //==============================================================================
    bool startsWith (const void* data, size_t size, const char* signature, size_t length)
    {
        return size >= length && std::memcmp (data, signature, length) == 0;
    }

    juce::CriticalSection undecodedLock;

    /** Keys of bytes that did not decode; forgotten all at once when they grow many. */
    std::set<juce::int64>& undecodedKeys()
    {
        static std::set<juce::int64> keys;
        return keys;
    }

    /** The shared picture of key; known is false when key has not been decoded yet. */
    juce::Image sharedPicture (juce::int64 key, bool& known)
    {
        auto image = juce::ImageCache::getFromHashCode (key);
        const juce::ScopedLock lock (undecodedLock);
        known = image.isValid() || undecodedKeys().count (key) != 0;
        return image;
    }

    juce::Image decodeAndShare (const void* data, size_t size, juce::int64 key)
    {
        auto image = PictureLoader::decode (data, size);

        if (image.isValid())
        {
            juce::ImageCache::addImageToCache (image, key);
            return image;
        }

        const juce::ScopedLock lock (undecodedLock);
        if (undecodedKeys().size() >= 1024)
            undecodedKeys().clear();
        undecodedKeys().insert (key);
        return image;
    }
}

juce::Image PictureLoader::decode (const void* data, size_t size)
{
    if (data == nullptr)
        return {};

    if (startsWith (data, size, "\x89PNG\r\n\x1a\n", 8))
        return decodePng (data, size);

    if (startsWith (data, size, "\xff\xd8\xff", 3))
        return decodeJpeg (data, size);

    if (startsWith (data, size, "GIF87a", 6) || startsWith (data, size, "GIF89a", 6))
        return decodeGif (data, size);

    return {};
}

juce::Image PictureLoader::decodeShared (const void* data, size_t size, juce::int64 key)
{
    bool known = false;
    auto image = sharedPicture (key, known);
    return known ? image : decodeAndShare (data, size, key);
}

juce::Image PictureLoader::loadFile (const juce::File& file)
{
    const auto size = file.getSize();

    if (! file.existsAsFile() || size <= 0 || size > maximumFileBytes)
        return {};

    const auto key = file.getFullPathName().hashCode64() + file.getLastModificationTime().toMilliseconds() * 31 + size;
    bool known = false;

    if (auto image = sharedPicture (key, known); known)
        return image;

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return {};

    return decodeAndShare (bytes.getData(), bytes.getSize(), key);
}
