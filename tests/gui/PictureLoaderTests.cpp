/*
 * Feeds PictureLoader whole, cut, altered and oversized PNG, JPEG and GIF bytes and checks that it
 * gives either the right pixels or an invalid image. The bytes come from PictureFiles or from the
 * helpers here, and expected pixels from the framework's PNG decoder, from a pattern computed in
 * the test or from a known colour. Later tests cover loading from files, where an unchanged file
 * must give the same shared image, and decoding with too little memory, which runs in a child
 * process so that the limit does not stay with the test program.
 */
#include "../BoundedChild.h"
#include "../ChildProcess.h"
#include "PictureFiles.h"

#include <PictureLoader.h>

#include <gtest/gtest.h>

#include <zlib.h>

namespace
{
    juce::Image decode (const juce::MemoryBlock& bytes) { return PictureLoader::decode (bytes.getData(), bytes.getSize()); }

    juce::Image frameworkDecode (juce::ImageFileFormat&& format, const juce::MemoryBlock& bytes)
    {
        // The stream refers to the bytes without copying them, which is enough because decoding
        // ends before this function returns.
        juce::MemoryInputStream stream (bytes, false);
        return format.decodeImage (stream);
    }

    void expectSamePixels (const juce::Image& decoded, const juce::Image& expected)
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on. Checking the
        // bounds first keeps the pixel loop inside both images.
        ASSERT_TRUE (decoded.isValid());
        ASSERT_EQ (decoded.getBounds(), expected.getBounds());
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                ASSERT_EQ (decoded.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;
    }

    /** A picture with every alpha level the writer keeps, for the premultiplication. */
    juce::MemoryBlock translucentPng()
    {
        juce::Image image (juce::Image::ARGB, 16, 4, true);
        // Alpha runs from 0 at x = 0 to 15 * 17 = 255 at x = 15, so both fully clear and fully
        // opaque columns are covered.
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 4; ++y)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 16), (juce::uint8) (y * 60), 200, (juce::uint8) (x * 17)));

        juce::MemoryOutputStream stream;
        juce::PNGImageFormat().writeImageToStream (image, stream);
        return stream.getMemoryBlock();
    }

    /** A PNG signature and a header chunk, with its checksum, claiming the size given. */
    juce::MemoryBlock pngHeaderOnly (juce::uint32 width, juce::uint32 height)
    {
        juce::MemoryOutputStream out;
        out.write ("\x89PNG\r\n\x1a\n", 8);
        juce::MemoryOutputStream chunk;
        chunk.write ("IHDR", 4);
        chunk.writeIntBigEndian ((int) width);
        chunk.writeIntBigEndian ((int) height);
        for (const char byte : { 8, 6, 0, 0, 0 }) // 8-bit RGBA, no interlace
            chunk.writeByte (byte);
        // The length counts the data alone, 4 + 4 + 5 = 13 bytes, while the checksum below also
        // covers the four type letters. That is why the type is written into the chunk stream and
        // the length is not.
        out.writeIntBigEndian (13);
        out.write (chunk.getData(), chunk.getDataSize());
        out.writeIntBigEndian ((int) crc32 (0, static_cast<const Bytef*> (chunk.getData()), (uInt) chunk.getDataSize()));
        return out.getMemoryBlock();
    }
}

TEST (PictureLoader, WholePicturesDecodeToTheirOwnPixels)
{
    const auto png = translucentPng();
    expectSamePixels (decode (png), frameworkDecode (juce::PNGImageFormat(), png));

    // (The framework's own GIF reader reads outside its buffer on any GIF.)
    const auto gif = PictureFiles::patternGif (13, 11);
    juce::Image pattern (juce::Image::ARGB, 13, 11, false);
    const juce::Colour colours[] { juce::Colour (255, 0, 0), juce::Colour (0, 255, 0), juce::Colour (0, 0, 255), juce::Colour (255, 255, 255) };
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x)
            pattern.setPixelAt (x, y, colours[(x + 2 * y) % 4]);
    // The expected pixels follow the generator's rule: at (1, 2) the index is (1 + 4) mod 4 = 1,
    // which is green.
    expectSamePixels (decode (gif), pattern);

    // Rows stored in four passes land where they belong.
    expectSamePixels (decode (PictureFiles::patternGif (13, 11, true)), decode (gif));

    const auto jpeg = decode (PictureFiles::solidJpeg (juce::Colour (200, 40, 90)));
    ASSERT_TRUE (jpeg.isValid());
    EXPECT_EQ (jpeg.getBounds(), juce::Rectangle<int> (64, 64));
    // JPEG is lossy, so one pixel in the middle is compared with a tolerance instead of every
    // pixel exactly.
    const auto middle = jpeg.getPixelAt (32, 32);
    EXPECT_NEAR (middle.getRed(), 200, 3);
    EXPECT_NEAR (middle.getGreen(), 40, 3);
    EXPECT_NEAR (middle.getBlue(), 90, 3);
}

TEST (PictureLoader, DamagedOrOversizedBytesGiveNoPicture)
{
    const auto png = PictureFiles::solidPng (juce::Colours::red, 32, 32);
    const auto jpeg = PictureFiles::solidJpeg (juce::Colours::red);
    const auto gif = PictureFiles::patternGif (32, 32);

    // Every cut that loses image data: the PNG may lose only its 12-byte end chunk, the GIF
    // only its terminator and trailer, the JPEG nothing.
    const struct { const char* what; const juce::MemoryBlock& bytes; size_t keptEnd; } cuts[] {
        { "png", png, 12 }, { "jpeg", jpeg, 0 }, { "gif", gif, 2 },
    };

    // The longest cut tried is one byte shorter than the file without its kept end. For the PNG
    // that takes the end chunk and the last byte of the chunk before it.
    for (const auto& cut : cuts)
        for (size_t size = 0; size + cut.keptEnd < cut.bytes.getSize(); ++size)
            EXPECT_FALSE (decode (PictureFiles::cutAt (cut.bytes, size)).isValid()) << cut.what << " cut at " << size;

    auto badCodeSize = gif;
    // 13 bytes of signature and screen header and 12 bytes of colour table come before the frame.
    // Its descriptor takes 10 bytes, so offset 10 is the code size, here raised from 2 to 12.
    static_cast<juce::uint8*> (badCodeSize.getData())[13 + 12 + 10] = 12;
    auto hugeGif = gif;
    // Offsets 5 to 8 in the frame's descriptor are its width and height, two bytes each, so all
    // ones claim 65535 by 65535. The screen size in the header stays 32 by 32.
    static_cast<juce::uint8*> (hugeGif.getData())[13 + 12 + 5] = 0xff;
    static_cast<juce::uint8*> (hugeGif.getData())[13 + 12 + 6] = 0xff;
    static_cast<juce::uint8*> (hugeGif.getData())[13 + 12 + 7] = 0xff;
    static_cast<juce::uint8*> (hugeGif.getData())[13 + 12 + 8] = 0xff;

    const std::pair<const char*, juce::MemoryBlock> damaged[] {
        { "png with a bad checksum", PictureFiles::withBadChecksum (png) },
        { "png of 20000 by 20000", pngHeaderOnly (20000, 20000) },
        { "png of 2^31 by 1", pngHeaderOnly (0x80000000u, 1) },
        { "gif of codes wider than 12 bits", badCodeSize },
        { "gif of 65535 by 65535", hugeGif },
        { "text", juce::MemoryBlock ("no picture", 10) },
    };

    for (const auto& [what, bytes] : damaged)
        EXPECT_FALSE (decode (bytes).isValid()) << what;

    EXPECT_FALSE (PictureLoader::decode (nullptr, 0).isValid());
}

TEST (PictureLoader, AnyFlippedByteIsSurvivedAndNoneOfAPngsImageIsMissed)
{
    const auto png = PictureFiles::solidPng (juce::Colours::red, 16, 16);

    // The signature, the header chunk and the image data chunk, each under its checksum.
    const auto imageData = PictureFiles::find (png, juce::MemoryBlock ("IDAT", 4)) - 4;
    const auto imageDataLength = juce::ByteOrder::bigEndianInt (static_cast<const char*> (png.getData()) + imageData);
    // The first 33 bytes are the signature (8) and the header chunk (4 length, 4 type, 13 data, 4
    // checksum). The 12 added to the data length are the same three fields around the image data.
    // A flip elsewhere in the PNG may give a picture or none.
    const auto mustRefuse = [&] (size_t at) { return at < 33 || (at >= imageData && at < imageData + 12 + imageDataLength); };

    const std::pair<const char*, juce::MemoryBlock> pictures[] {
        { "png", png },
        { "jpeg", PictureFiles::solidJpeg (juce::Colours::red, 16, 16) },
        { "gif", PictureFiles::patternGif (16, 16) },
    };

    for (const auto& [what, bytes] : pictures)
    {
        for (size_t at = 0; at < bytes.getSize(); ++at)
        {
            auto flipped = bytes;
            // XOR with a non-zero value changes the byte whatever it held, and the fresh copy
            // keeps the damage to one byte at a time.
            static_cast<juce::uint8*> (flipped.getData())[at] ^= 0x5a;
            // For JPEG and GIF no result is expected, since a flipped byte can still leave a
            // readable picture; the decoder only has to return.
            const auto image = decode (flipped);

            if (juce::String (what) == "png" && mustRefuse (at))
            {
                EXPECT_FALSE (image.isValid()) << what << " byte " << at;
            }
        }
    }
}

TEST (PictureLoader, FilesAreSharedUntilTheyChangeAndDamagedOnesAreNotReadAgain)
{
    const auto folder = juce::File::createTempFile ("pictures");
    // createTempFile only picks an unused name, so the folder has to be made here.
    folder.createDirectory();
    const auto file = folder.getChildFile ("picture.png");

    PictureFiles::writeSolidPng (file, juce::Colours::red);
    const auto first = PictureLoader::loadFile (file);
    ASSERT_TRUE (first.isValid());
    // Comparing images compares the pixel data they share, not the colours, so a second decode of
    // the same file would fail here.
    EXPECT_EQ (PictureLoader::loadFile (file), first);

    // A new version of the file is read again; a damaged one gives nothing, also when asked twice.
    const auto damaged = PictureFiles::withBadChecksum (PictureFiles::solidPng (juce::Colours::blue));
    PictureFiles::writeData (file, damaged);
    // Two writes in quick succession could carry the same time stamp, so the second is moved
    // clearly past the first.
    file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (10));
    EXPECT_FALSE (PictureLoader::loadFile (file).isValid());
    EXPECT_FALSE (PictureLoader::loadFile (file).isValid());

    EXPECT_FALSE (PictureLoader::loadFile (folder.getChildFile ("absent.png")).isValid());
    EXPECT_FALSE (PictureLoader::loadFile (folder).isValid());
    folder.deleteRecursively();
}

TEST (PictureLoader, APictureWithoutTheMemoryForItIsNoPicture)
{
    // The sanitizers' allocators end the process when the address space runs out.
    if (BoundedChild::reservesShadowMemory)
        GTEST_SKIP() << "the address space is the sanitizer's";

    // A GIF of 4096 × 4096 needs 64 MB for its pixels; the process gets 40 MB more than it has.
    const auto gif = PictureFiles::patternGif (4096, 4096);

    const auto decodesWithoutMemory = [&gif]
    {
        // If the limit cannot be set, the case counts as failed instead of passing without having
        // tested anything.
        if (! limitAddressSpaceToCurrentPlus (40))
            return false;

        // The small picture shows that the refusal comes from the size, and that decoding still
        // works after a failed allocation.
        const auto small = PictureFiles::patternGif (8, 8);
        return ! PictureLoader::decode (gif.getData(), gif.getSize()).isValid()
            && PictureLoader::decode (small.getData(), small.getSize()).isValid();
    };

    EXPECT_TRUE (holdsInChildProcess (decodesWithoutMemory, 60));
    // The same bytes decode here without the limit, so the refusal in the child was due to memory
    // and not to a malformed GIF.
    EXPECT_TRUE (PictureLoader::decode (gif.getData(), gif.getSize()).isValid());
}
