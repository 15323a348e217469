#include "EditorSnapshot.h"

#include "EditorWindow.h"
#include "XWindowCapture.h"

#include <algorithm>
#include <functional>

namespace
{
    juce::Image imageOf (const XWindowPixels& pixels)
    {
        juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false);
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                bitmap.setPixelColour (x, y, juce::Colour (pixels.argb[static_cast<size_t> (y * pixels.width + x)]));
        return image;
    }

    void pumpMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
}

bool EditorSnapshot::save (juce::AudioProcessor& processor, const juce::File& file, juce::String& error)
{
    // A window put on screen with no display takes the process down.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        error = "no display for the editor snapshot (is DISPLAY set?)";
        return false;
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    if (editor == nullptr)
    {
        error = "the plug-in has no editor";
        return false;
    }

    XWindowPixels pixels;
    {
        EditorWindow window (*editor);

        // The editor draws on its own timers and repaints, and a loaded server shows a paint
        // in parts: read until three readings in a row agree. A window of one colour all over
        // may not have painted yet, so it is read until the limit.
        constexpr int settleMilliseconds = 500, intervalMilliseconds = 250, limitMilliseconds = 5000;
        constexpr int agreeingReadings = 3;
        pumpMessages (settleMilliseconds);
        int agreeing = 0;
        for (int waited = settleMilliseconds; waited < limitMilliseconds; waited += intervalMilliseconds)
        {
            const auto* peer = window.getPeer();
            auto reading = peer != nullptr ? readXWindowPixels (reinterpret_cast<unsigned long> (peer->getNativeHandle()))
                                           : XWindowPixels();
            const auto same = reading.argb == pixels.argb && reading.width == pixels.width;
            pixels = std::move (reading);
            const auto oneColour = std::adjacent_find (pixels.argb.begin(), pixels.argb.end(), std::not_equal_to<>()) == pixels.argb.end();
            agreeing = same && ! oneColour ? agreeing + 1 : 1;
            if (agreeing >= agreeingReadings)
                break;
            pumpMessages (intervalMilliseconds);
        }
    }
    editor.reset();

    if (pixels.argb.empty())
    {
        error = "cannot read the editor's window from the X server";
        return false;
    }

    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (imageOf (pixels), stream))
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    return true;
}
