// Picture bytes of any kind through the one picture reader; a picture that decodes is read whole.
#include <PictureLoader.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto image = PictureLoader::decode (data, size);

    if (image.isValid() && image.getWidth() * image.getHeight() <= 1 << 20)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        std::uint32_t sum = 0;

        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                sum += pixels.getPixelColour (x, y).getARGB();

        // Kept, so that the reads are not optimised away.
        static volatile std::uint32_t sink;
        sink = sum;
    }

    return 0;
}
