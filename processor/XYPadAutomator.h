#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

class TambornPluginProcessor;
class TambornPluginParameter;

/** Moves an XY pad's point by itself along the line the user dragged: every 20 ms by 5 %
    of the line's spans, bouncing off the pad's range limits. With an editor open it tells
    the pad, which sends the values on; with none it sets the pad's host parameters itself. */
class XYPadAutomator : public juce::ChangeBroadcaster,
                       public juce::Timer
{
public:
    XYPadAutomator (TambornPluginProcessor& owner, const juce::String& name,
                    TambornPluginParameter* xRecord, TambornPluginParameter* yRecord);
    ~XYPadAutomator() override;

    /** Runs from the line's end point in the line's direction; a running automator restarts. */
    void start (juce::Line<float> line);
    /** Stops the timer; point and steps stay. */
    void stop();

    void timerCallback() override;

    juce::String padName;
    TambornPluginParameter* xParameter;
    TambornPluginParameter* yParameter;
    /** The current point in pad values; y grows downwards (minY at the top). */
    float x = 0.0f;
    float y = 0.0f;
    float xStep = 1.0f;
    float yStep = 1.0f;
    juce::Line<float> dragLine;
    bool runningForEditor = false;
    bool justStarted = false;
    /** The point after this tick's step, before the reflection: what the pad shows. */
    double publishedX = 0.0;
    double publishedY = 0.0;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    TambornPluginProcessor* processor;

private:
    static constexpr int intervalMs = 20;
    static constexpr float stepFraction = 0.05f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYPadAutomator)
};
