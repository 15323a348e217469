/*
 * Copies what an X window shows into 0xffRRGGBB pixels over a connection opened for that one call.
 * It traps X errors, checks that the window is viewable, clips the rectangle to the screen and the
 * limits, then fetches the image and converts it pixel by pixel. The error flag and handler belong
 * to the whole process, so captures must not overlap on several threads.
 */
#include "XWindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace
{
    bool xRequestFailed = false;

    // Xlib's default handler ends the process; this one only notes the error and lets the capture
    // return empty.
    int recordXError (Display*, XErrorEvent*)
    {
        xRequestFailed = true;
        return 0;
    }

    /** The error handler is process-wide: JUCE's own handler comes back once the requests
        of this connection are done. */
    class ScopedXErrorTrap
    {
    public:
        explicit ScopedXErrorTrap (Display* connection)
            : display (connection), previous (XSetErrorHandler (recordXError))
        {
            xRequestFailed = false;
        }

        ~ScopedXErrorTrap()
        {
            // Errors arrive asynchronously, so outstanding ones are collected before the previous
            // handler returns.
            XSync (display, False);
            XSetErrorHandler (previous);
        }

        bool failed() const
        {
            // Waits for the server to answer all earlier requests; without it the flag could be
            // read too soon.
            XSync (display, False);
            return xRequestFailed;
        }

    private:
        Display* display;
        XErrorHandler previous;
    };

    /** Scales one colour channel of a pixel, whatever its mask, to eight bits. */
    std::uint32_t channelOf (unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return 0;

        int shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;
        const auto maximum = mask >> shift;
        // With mask 0x7e0 the shift is 5 and the maximum 63, so a field of 32 becomes 32 * 255 /
        // 63 = 129.
        return static_cast<std::uint32_t> (((pixel & mask) >> shift) * 255 / maximum);
    }
}

XWindowPixels readXWindowPixels (unsigned long window)
{
    return readXWindowPixels (window, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
}

XWindowPixels readXWindowPixels (unsigned long window, int widthLimit, int heightLimit)
{
    XWindowPixels result;

    std::unique_ptr<Display, decltype (&XCloseDisplay)> display (XOpenDisplay (nullptr), XCloseDisplay);
    if (display == nullptr)
        return result;

    // Declared after the display so that it is destroyed first, while the connection is still open
    // for its XSync.
    ScopedXErrorTrap trap (display.get());

    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display.get(), window, &attributes) == 0 || attributes.map_state != IsViewable)
        return result;

    // XGetImage refuses a rectangle that reaches past the screen.
    int left = 0, top = 0;
    ::Window child = 0;
    XTranslateCoordinates (display.get(), window, attributes.root, 0, 0, &left, &top, &child);
    // A 200 pixel wide window at left -30 starts at x = 30 and keeps 170 columns.
    const auto x = std::max (0, -left);
    const auto y = std::max (0, -top);
    const auto width = std::min (std::min (attributes.width, WidthOfScreen (attributes.screen) - left) - x, widthLimit);
    const auto height = std::min (std::min (attributes.height, HeightOfScreen (attributes.screen) - top) - y, heightLimit);
    if (width <= 0 || height <= 0 || trap.failed())
        return result;

    auto destroyImage = [] (XImage* image) { XDestroyImage (image); };
    std::unique_ptr<XImage, decltype (destroyImage)> image (
        XGetImage (display.get(), window, x, y, static_cast<unsigned int> (width), static_cast<unsigned int> (height),
                   AllPlanes, ZPixmap),
        destroyImage);
    if (image == nullptr || trap.failed())
        return result;

    // Set only once the image is in hand, so every earlier return leaves an empty result.
    result.width = width;
    result.height = height;
    result.argb.reserve (static_cast<size_t> (width * height));

    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            const auto pixel = XGetPixel (image.get(), column, row);
            result.argb.push_back (0xff000000u | (channelOf (pixel, image->red_mask) << 16)
                                   | (channelOf (pixel, image->green_mask) << 8) | channelOf (pixel, image->blue_mask));
        }
    }

    return result;
}
