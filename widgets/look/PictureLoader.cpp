#include "PictureLoader.h"

#include <BoundedMarkup.h>

#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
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

    /** Pixels of the pictures alive now, as counted against PictureLoader::maximumLivePixels. */
    std::atomic<juce::int64> livePixels { 0 };

    /** Gives a picture's pixels back to the budget when the last image holding them goes. */
    struct PixelShare : public juce::ImagePixelData::Listener
    {
        explicit PixelShare (juce::int64 count) : pixels (count) {}

        void imageDataChanged (juce::ImagePixelData*) override {}

        void imageDataBeingDeleted (juce::ImagePixelData* data) override
        {
            livePixels -= pixels;
            data->listeners.remove (this);
            delete this;
        }

        const juce::int64 pixels;
    };

    /** The picture a decoder writes into: premultiplied ARGB rows, held within the budget. */
    struct PictureTarget
    {
        juce::Image image;
        juce::uint8* data = nullptr;
        size_t lineStride = 0;
        bool overBudget = false;

        /** False when the picture would take the budget past its bound or its memory is not
            there; the budget stays as it was. */
        bool allocate (int width, int height, bool clear)
        {
            const auto pixels = static_cast<juce::int64> (width) * height;

            if (livePixels.fetch_add (pixels) + pixels > PictureLoader::maximumLivePixels)
            {
                livePixels -= pixels;
                overBudget = true;
                return false;
            }

            image = juce::Image (juce::Image::ARGB, width, height, clear);
            const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

            if (image.getPixelData() == nullptr || bitmap.data == nullptr || bitmap.pixelStride != 4)
            {
                image = {};
                livePixels -= pixels;
                return false;
            }

            image.getPixelData()->listeners.add (new PixelShare (pixels));
            data = bitmap.data;
            lineStride = static_cast<size_t> (bitmap.lineStride);
            return true;
        }

        juce::uint8* row (int y) const { return data + static_cast<size_t> (y) * lineStride; }

        juce::PixelARGB& pixel (int x, int y) const { return reinterpret_cast<juce::PixelARGB*> (row (y))[x]; }

        /** Rows written as blue, green, red and alpha bytes, made premultiplied. */
        void premultiply() const
        {
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    pixel (x, y).premultiply();
        }
    };

    //==============================================================================
    /** True when a PNG says how its samples are coded (a gamma, sRGB or colour profile chunk
        before its image data). */
    bool pngNamesItsCoding (const juce::uint8* bytes, size_t size)
    {
        for (size_t at = 8; at <= size && size - at >= 12;)
        {
            const auto length = (static_cast<size_t> (bytes[at]) << 24) | (static_cast<size_t> (bytes[at + 1]) << 16)
                              | (static_cast<size_t> (bytes[at + 2]) << 8) | bytes[at + 3];
            const auto* type = bytes + at + 4;

            if (std::memcmp (type, "gAMA", 4) == 0 || std::memcmp (type, "sRGB", 4) == 0 || std::memcmp (type, "iCCP", 4) == 0)
                return true;

            if (std::memcmp (type, "IDAT", 4) == 0 || length > size - at - 12)
                return false;

            at += length + 12;
        }

        return false;
    }

    /** A 16-bit PNG that names no coding is read with its samples as they are: libpng would
        take them as linear light and brighten them on the way to sRGB, while the programs
        that write such files mean them as sRGB, as every 8-bit one is. */
    bool readPngUnconverted (png_image& png, PictureTarget& target)
    {
        png.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
        const auto width = static_cast<int> (png.width), height = static_cast<int> (png.height);
        juce::HeapBlock<std::uint16_t> samples (static_cast<size_t> (width) * static_cast<size_t> (height) * 4);

        if (samples == nullptr)
        {
            png_image_free (&png);
            return false;
        }

        // Frees the reader's memory, whatever the outcome. The samples come premultiplied.
        if (png_image_finish_read (&png, nullptr, samples.get(), 0, nullptr) == 0)
            return false;

        const auto toByte = [] (std::uint16_t sample) { return static_cast<juce::uint8> ((sample + 128) / 257); };

        for (int y = 0; y < height; ++y)
        {
            const auto* source = samples.get() + static_cast<size_t> (y) * static_cast<size_t> (width) * 4;

            for (int x = 0; x < width; ++x, source += 4)
                target.pixel (x, y).setARGB (toByte (source[3]), toByte (source[0]), toByte (source[1]), toByte (source[2]));
        }

        return true;
    }

    // libpng's simplified reader keeps its error jumps inside its own calls.
    bool decodePng (const void* data, size_t size, PictureTarget& target)
    {
        png_image png {};
        png.version = PNG_IMAGE_VERSION;

        if (png_image_begin_read_from_memory (&png, data, size) == 0)
            return false;

        if (! fitsTheLimits (png.width, png.height)
            || ! target.allocate (static_cast<int> (png.width), static_cast<int> (png.height), false))
        {
            png_image_free (&png);
            return false;
        }

        if ((png.format & PNG_FORMAT_FLAG_LINEAR) != 0 && ! pngNamesItsCoding (static_cast<const juce::uint8*> (data), size))
            return readPngUnconverted (png, target);

        // Straight into the picture's rows; frees the reader's memory, whatever the outcome.
        png.format = PNG_FORMAT_BGRA;
        if (png_image_finish_read (&png, nullptr, target.data, static_cast<png_int_32> (target.lineStride), nullptr) == 0)
            return false;

        target.premultiply();
        return true;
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

    /** Four-colour samples turned into red, green and blue in place. Adobe's programs write
        them inverted (0 for full ink), and nearly every CMYK file comes from them. */
    void cmykToBgra (juce::uint8* row, int width, bool inverted)
    {
        for (int x = 0; x < width; ++x, row += 4)
        {
            // The light each ink lets through; the black ink dims all three.
            const auto light = [inverted] (juce::uint8 sample) { return inverted ? int (sample) : 255 - sample; };
            const int red = light (row[0]), green = light (row[1]), blue = light (row[2]), grey = light (row[3]);
            const auto channel = [grey] (int colour) { return static_cast<juce::uint8> ((colour * grey + 127) / 255); };
            row[0] = channel (blue);
            row[1] = channel (green);
            row[2] = channel (red);
            row[3] = 255;
        }
    }

    /** Fills the target with rows of blue, green, red and alpha. Only plain C data lives in
        this frame between the jump's set-up and the reader's end, so a jump back skips
        nothing; the target lives in the caller's. */
    bool readJpeg (const unsigned char* data, unsigned long size, PictureTarget& target)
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

        // The library turns four-colour files only into CMYK: the colours are made here.
        const auto fourColours = reader.jpeg_color_space == JCS_CMYK || reader.jpeg_color_space == JCS_YCCK;
        reader.out_color_space = fourColours ? JCS_CMYK : JCS_EXT_BGRA;
        jpeg_start_decompress (&reader);
        const auto width = static_cast<int> (reader.output_width);

        if (reader.output_components != 4 || ! target.allocate (width, static_cast<int> (reader.output_height), false))
        {
            jpeg_destroy_decompress (&reader);
            return false;
        }

        while (reader.output_scanline < reader.output_height)
        {
            JSAMPROW row = target.row (static_cast<int> (reader.output_scanline));
            if (jpeg_read_scanlines (&reader, &row, 1) != 1)
            {
                jpeg_destroy_decompress (&reader);
                return false;
            }

            if (fourColours)
                cmykToBgra (row, width, reader.saw_Adobe_marker != FALSE);
        }

        jpeg_finish_decompress (&reader);
        jpeg_destroy_decompress (&reader);
        return ! errors.cutShort;
    }

    bool decodeJpeg (const void* data, size_t size, PictureTarget& target)
    {
        return size <= std::numeric_limits<unsigned long>::max()
            && readJpeg (static_cast<const unsigned char*> (data), static_cast<unsigned long> (size), target);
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

    /** The first frame, placed at its offset on the screen the file names (transparent
        around it); a screen too small for the frame is widened to hold it. */
    bool decodeGif (const void* data, size_t size, PictureTarget& target)
    {
        ByteReader in { static_cast<const juce::uint8*> (data), size };
        in.skip (6); // the signature, checked by the caller
        const auto screenWidth = in.littleShort(), screenHeight = in.littleShort();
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
                return false; // the trailer before any frame, or no block at all

            const auto left = in.littleShort(), top = in.littleShort();
            const auto width = in.littleShort(), height = in.littleShort();
            const auto frameFlags = in.byte();
            readPalette (frameFlags);
            const auto minimumCodeSize = in.byte();
            const auto canvasWidth = juce::jmax (screenWidth, left + width);
            const auto canvasHeight = juce::jmax (screenHeight, top + height);

            if (in.failed || ! fitsTheLimits (width, height) || ! fitsTheLimits (canvasWidth, canvasHeight)
                || minimumCodeSize < 1 || minimumCodeSize > 8)
                return false;

            std::vector<juce::uint8> compressed;
            in.readSubBlocks (&compressed);

            const auto count = static_cast<size_t> (width) * static_cast<size_t> (height);
            std::vector<juce::uint8> indices;
            if (! decodeLzw (compressed, minimumCodeSize, indices, count))
                return false;

            if (transparent >= 0)
                palette[transparent] = juce::PixelARGB (0, 0, 0, 0);

            if (! target.allocate (canvasWidth, canvasHeight, true))
                return false;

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

                const auto* source = indices.data() + static_cast<size_t> (sourceRow) * static_cast<size_t> (width);

                for (int x = 0; x < width; ++x)
                    target.pixel (left + x, top + y) = palette[source[x]];
            }

            return true;
        }

        return false;
    }

    //==============================================================================
    bool startsWith (const void* data, size_t size, const char* signature, size_t length)
    {
        return data != nullptr && size >= length && std::memcmp (data, signature, length) == 0;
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

    juce::Image decodeAndShare (const void* data, size_t size, juce::int64 key, PictureLoader::Outcome* outcome)
    {
        auto found = PictureLoader::Outcome::decoded;
        auto image = PictureLoader::decode (data, size, &found);

        if (outcome != nullptr)
            *outcome = found;

        if (image.isValid())
        {
            juce::ImageCache::addImageToCache (image, key);
            return image;
        }

        // A picture refused for the budget may fit once others have gone.
        if (found == PictureLoader::Outcome::overBudget)
            return image;

        const juce::ScopedLock lock (undecodedLock);
        if (undecodedKeys().size() >= 1024)
            undecodedKeys().clear();
        undecodedKeys().insert (key);
        return image;
    }

    /** The picture of a known key, with its outcome. */
    juce::Image knownPicture (juce::Image image, PictureLoader::Outcome* outcome)
    {
        if (outcome != nullptr)
            *outcome = image.isValid() ? PictureLoader::Outcome::decoded : PictureLoader::Outcome::undecodable;

        return image;
    }
}

juce::Image PictureLoader::decode (const void* data, size_t size, Outcome* outcome)
{
    PictureTarget target;
    bool decoded = false;

    try
    {
        if (startsWith (data, size, "\x89PNG\r\n\x1a\n", 8))
            decoded = decodePng (data, size, target);
        else if (startsWith (data, size, "\xff\xd8\xff", 3))
            decoded = decodeJpeg (data, size, target);
        else if (startsWith (data, size, "GIF87a", 6) || startsWith (data, size, "GIF89a", 6))
            decoded = decodeGif (data, size, target);
    }
    catch (const std::bad_alloc&)
    {
        // A vector of the GIF reader, or the picture itself, found no memory.
        decoded = false;
    }

    if (outcome != nullptr)
        *outcome = decoded ? Outcome::decoded : target.overBudget ? Outcome::overBudget : Outcome::undecodable;

    return decoded ? target.image : juce::Image();
}

juce::Image PictureLoader::decodeShared (const void* data, size_t size, juce::int64 key, Outcome* outcome)
{
    bool known = false;
    auto image = sharedPicture (key, known);
    return known ? knownPicture (image, outcome) : decodeAndShare (data, size, key, outcome);
}

juce::Image PictureLoader::loadFile (const juce::File& file, Outcome* outcome)
{
    const auto size = file.getSize();

    if (! file.existsAsFile())
    {
        if (outcome != nullptr)
            *outcome = Outcome::missing;
        return {};
    }

    if (size <= 0 || size > maximumFileBytes)
        return knownPicture ({}, outcome);

    const auto key = file.getFullPathName().hashCode64() + file.getLastModificationTime().toMilliseconds() * 31 + size;
    bool known = false;

    if (auto image = sharedPicture (key, known); known)
        return knownPicture (image, outcome);

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return knownPicture ({}, outcome);

    return decodeAndShare (bytes.getData(), bytes.getSize(), key, outcome);
}

juce::String PictureLoader::describe (Outcome outcome)
{
    switch (outcome)
    {
        case Outcome::missing:      return "is not there";
        case Outcome::overBudget:   return "does not fit in what is left of the " + juce::String (maximumLivePixels * 4 / (1 << 20))
                                           + " MB that pictures may take together";
        case Outcome::tooDeep:      return "nests deeper than " + juce::String (BoundedMarkup::maximumNesting) + " levels";
        case Outcome::undecodable:
        case Outcome::decoded:      break;
    }

    return "does not decode";
}
