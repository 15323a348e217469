#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Opens a plug-in's editor in a window of its own on the current display, lets it draw
    and saves what the window shows as a PNG file. The pixels come from the X server: the
    plug-in draws into a window of its own, which a component snapshot of the host's side
    does not see. */
class EditorSnapshot
{
public:
    /** False with error set when there is no display, no editor, or nothing could be read
        or written. */
    static bool save (juce::AudioProcessor& processor, const juce::File& file, juce::String& error);
};
