/*
 * Moves a point on a timer: start takes position and step from a line, and each tick advances,
 * publishes, then clamps and reverses at a limit. The result goes to change listeners or straight
 * to the host parameters.
 */
#include "XYPadAutomator.h"

#include <TambornPluginParameter.h>
#include <TambornPluginProcessor.h>

namespace
{
    /** Sets a record's host parameter without telling the host, as the pad's slider would. */
    void setDirectly (TambornPluginParameter* record, float value)
    {
        if (record == nullptr)
            return;

        auto* parameter = record->hostParameter;
        parameter->setValue (parameter->getNormalisableRange().convertTo0to1 (value));
    }
}

XYPadAutomator::XYPadAutomator (TambornPluginProcessor& owner, const juce::String& name,
                                TambornPluginParameter* xRecord, TambornPluginParameter* yRecord)
    : padName (name), xParameter (xRecord), yParameter (yRecord), processor (&owner)
{
}

XYPadAutomator::~XYPadAutomator()
{
    stopTimer();
    removeAllChangeListeners();
}

void XYPadAutomator::start (juce::Line<float> line)
{
    dragLine = line;
    justStarted = true;
    x = line.getEndX();
    y = line.getEndY();
    // A line from 10 to 50 gives a step of 2 per tick.
    xStep = (line.getEndX() - line.getStartX()) * stepFraction;
    yStep = (line.getEndY() - line.getStartY()) * stepFraction;
    if (processor->editorIsOpen)
        runningForEditor = true;
    startTimer (intervalMs);
}

void XYPadAutomator::stop()
{
    stopTimer();
}

void XYPadAutomator::timerCallback()
{
    x += xStep;
    publishedX = x;
    y += yStep;
    publishedY = y;

    // With maxX 100, x at 99 and a step of 2, publishedX is 101 while x becomes 100 and the step
    // -2.
    if (x <= minX)
    {
        x = minX;
        xStep = -xStep;
    }
    else if (x >= maxX)
    {
        x = maxX;
        xStep = -xStep;
    }

    if (y <= minY)
    {
        y = minY;
        yStep = -yStep;
    }
    else if (y >= maxY)
    {
        y = maxY;
        yStep = -yStep;
    }

    // A missing record leads to the direct path even with an editor open; setDirectly then skips
    // the null one.
    if (processor->editorIsOpen && xParameter != nullptr && yParameter != nullptr)
    {
        sendSynchronousChangeMessage();
        return;
    }

    // The host parameter carries y mirrored, with the maximum at the top.
    setDirectly (xParameter, x);
    // With limits 0 and 100, a y of 20 is set as 80.
    setDirectly (yParameter, maxY - y + minY);
}
