#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** What the host hears of a parameter: gestures and values, in order. */
struct HostLog : public juce::AudioProcessorParameter::Listener
{
    explicit HostLog (juce::AudioProcessorParameter& watched) : parameter (watched) { parameter.addListener (this); }
    ~HostLog() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float newValue) override { events.add ("value " + juce::String (newValue, 3)); }
    void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& parameter;
    juce::StringArray events;
};

inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}

/** A drag event: the press was at start, the mouse is now at position. */
inline juce::MouseEvent dragEvent (juce::Component& component, juce::Point<float> start, juce::Point<float> position,
                                   juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, start, now, 1, true };
}

inline juce::MouseEvent doubleClickEvent (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 2, false };
}
