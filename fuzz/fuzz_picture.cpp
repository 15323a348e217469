// Picture bytes of any kind through the one picture reader.
#include <PictureLoader.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto image = PictureLoader::decode (data, size);

    // Whatever decodes stays within the reader's limits.
    if (image.isValid() && (image.getWidth() > PictureLoader::maximumSide || image.getHeight() > PictureLoader::maximumSide))
        __builtin_trap();

    return 0;
}
