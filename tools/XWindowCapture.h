#pragma once

#include <cstdint>
#include <vector>

/** Pixels read back from the X server, row by row, as 0xffRRGGBB. */
struct XWindowPixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

/** Reads what an X window shows, its child windows included, from the server of $DISPLAY.
    The parts of the window outside the screen are left out. Returns an empty result when
    the window is not mapped or the server refuses. */
XWindowPixels readXWindowPixels (unsigned long window);

/** The same for the window's top left corner, at most width by height pixels. */
XWindowPixels readXWindowPixels (unsigned long window, int widthLimit, int heightLimit);
