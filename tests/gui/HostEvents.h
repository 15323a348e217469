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

/** A press at from in target, which must be on the desktop, moved to to and released there.
    Every event reaches the window in one go, as from an input robot or into a busy message loop. */
inline void postPress (juce::Component& target, juce::Point<int> from, juce::Point<int> to)
{
    auto* peer = target.getPeer();
    if (peer == nullptr)
        return;

    auto& window = peer->getComponent();
    const auto start = window.getLocalPoint (&target, from).toFloat();
    const auto end = window.getLocalPoint (&target, to).toFloat();
    const auto type = juce::MouseInputSource::InputSourceType::mouse;
    const auto pressure = juce::MouseInputSource::defaultPressure;
    const auto orientation = juce::MouseInputSource::defaultOrientation;
    const auto button = juce::ModifierKeys::leftButtonModifier;
    auto time = juce::Time::currentTimeMillis();
    peer->handleMouseEvent (type, start, {}, pressure, orientation, time);
    peer->handleMouseEvent (type, start, button, pressure, orientation, ++time);
    for (int step = 1; step <= 4 && from != to; ++step)
        peer->handleMouseEvent (type, start + (end - start) * (static_cast<float> (step) / 4.0f), button, pressure, orientation, ++time);
    peer->handleMouseEvent (type, end, {}, pressure, orientation, ++time);
}

/** A click at position in target, its press and release arriving together. */
inline void postClick (juce::Component& target, juce::Point<int> position)
{
    postPress (target, position, position);
}
