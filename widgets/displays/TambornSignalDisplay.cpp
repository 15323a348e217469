/*
 * Draws a signal variable as a waveform, spectroscope, spectrogram or lissajous figure. A timer
 * polls the variable's update count and, when it has changed, copies the new points into members;
 * paint works from those copies alone, so it can run at any time. Zoom and scrolling share two
 * values: drawnWidth, the width of the whole zoomed drawing, and leftEdge, its offset, zero or
 * negative. layoutForZoom sets the first from the frequency strip and then calls scrollBarMoved to
 * set the second, so the strip must have its bounds before either is used.
 */
#include "TambornSignalDisplay.h"

#include <EditorServices.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <cmath>

namespace
{
    constexpr int maximumZoom = 20;
    // The scroll bar's range is in units of its own and not in pixels; scrollBarMoved turns a
    // position into a fraction of this length.
    constexpr double scrollLimit = 20.0;
    constexpr int stripHeight = 18;

    int readInt (juce::ValueTree node, const juce::Identifier& property)
    {
        return static_cast<int> (WidgetTree::getNumber (node, property));
    }

    juce::Colour readColour (juce::ValueTree node, const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (node, property));
    }
}

TambornSignalDisplay::TambornSignalDisplay (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      node (widgetNode),
      frequencyStrip (readColour (widgetNode, PropertyIds::fontColour), readColour (widgetNode, PropertyIds::backgroundColour))
{
    displayType = WidgetTree::getString (node, PropertyIds::displayType);
    spectrogram = displayType == "spectrogram";
    // Only the upper end is limited here. A negative zoom is kept, and further down it leaves the
    // zoom buttons out.
    zoom = juce::jmin (maximumZoom, readInt (node, PropertyIds::zoom));
    drawnWidth = readInt (node, PropertyIds::width);
    lineThickness = readInt (node, PropertyIds::outlineThickness);
    traceColour = readColour (node, PropertyIds::colour);
    backgroundColour = readColour (node, PropertyIds::backgroundColour);
    minimum = readInt (node, PropertyIds::min);
    // A maximum below the minimum is raised to it, so the range can be empty but never reversed.
    maximum = juce::jmax (minimum, readInt (node, PropertyIds::max));

    setName (WidgetTree::getString (node, PropertyIds::name));
    node.addListener (this);
    applyCommonProperties (*this, node);

    addAndMakeVisible (frequencyStrip);
    if (displayType == "waveform" || displayType == "lissajous")
        frequencyStrip.setVisible (false);

    addAndMakeVisible (scrollBar);
    scrollBar.setRangeLimits (0.0, scrollLimit);
    zoomInButton.addChangeListener (this);
    zoomOutButton.addChangeListener (this);
    scrollBar.setBounds (-1000, getHeight() - 15, getWidth(), 15);
    scrollBar.setAutoHide (false);
    scrollBar.addListener (this);

    if (zoom >= 0 && displayType != "lissajous")
    {
        addAndMakeVisible (zoomInButton);
        addAndMakeVisible (zoomOutButton);
    }

    // The layout of the first bounds ran before the strip and buttons were set up.
    resized();
    appliedUpdateRate = readInt (node, PropertyIds::updaterate);
    // The interval is in milliseconds and is held to at least 1, whatever the node says.
    startTimer (juce::jmax (1, appliedUpdateRate));
}

TambornSignalDisplay::~TambornSignalDisplay()
{
    node.removeListener (this);
    scrollBar.removeListener (this);
}

// An index outside the samples reads as 0. The lissajous drawing relies on this when the y signal
// has fewer points than the x signal, whose size sets the count.
float TambornSignalDisplay::pointAt (const TableSamples& points, int index)
{
    const juce::ScopedLock lock (points.lock);
    return juce::isPositiveAndBelow (index, points.samples.size()) ? points.samples.getUnchecked (index) : 0.0f;
}

void TambornSignalDisplay::timerCallback()
{
    const auto variables = WidgetTree::getProperty (node, PropertyIds::signalVariable);
    const auto name = WidgetTree::getString (node, PropertyIds::signalVariable);
    const auto type = WidgetTree::getString (node, PropertyIds::displayType);

    // Each display keeps its own count, so that two displays of one variable both see every update.
    const auto updates = owner->signalUpdateCount (name, type == "lissajous" ? juce::String ("lissajous") : type);
    if (updates == seenUpdates)
        return;

    // The count was read before the points are copied, so an update that lands in between still
    // differs at the next tick and is fetched then.
    seenUpdates = updates;

    if (type != "lissajous")
    {
        xPoints = owner->copySignalPoints (name, type);
        pointCount = xPoints.size();
    }
    else if (const auto* names = variables.getArray(); names != nullptr && names->size() == 2)
    {
        // The first name of the pair drives x and the second y. Anything but a list of exactly two
        // names ends in the branch below, which clears the trace.
        yPoints = owner->copySignalPoints ((*names)[1].toString(), "lissajous");
        xPoints = owner->copySignalPoints ((*names)[0].toString(), "lissajous");
        pointCount = xPoints.size();
    }
    else
    {
        pointCount = 0;
    }

    if (pointCount > 0)
    {
        if (type == "spectroscope" || type == "spectrogram")
            labelSpectrum();
        if (type == "spectrogram")
            addSpectrogramColumn();
    }

    repaint();
}

// Needs a point count above 0, which timerCallback checks first, since the count is a divisor
// here.
void TambornSignalDisplay::labelSpectrum()
{
    // The engine's spectrum holds bins 0 to n - 1 of a 2n-point transform.
    auto& processor = owner->getProcessor();
    const auto rate = processor.csound != nullptr ? processor.csound->GetSr() : 44100.0;
    // With 512 points at a rate of 44100, the last bin lies at 511 * 44100 / 1024, cut to 22006
    // Hz.
    const auto lastBin = static_cast<int> ((pointCount - 1) * rate / (2.0 * pointCount));

    if (frequencyStrip.minimumFrequency != 0 || frequencyStrip.maximumFrequency != lastBin)
    {
        frequencyStrip.minimumFrequency = 0;
        frequencyStrip.maximumFrequency = lastBin;
        frequencyStrip.repaint();
    }
}

void TambornSignalDisplay::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    // A repaint draws the last points, whether or not new ones came since.
    if (pointCount <= 0)
        return;

    // The trace ends above the scroll bar while that is shown, so the two do not overlap.
    const auto usableHeight = getHeight() - (scrollBarShown ? scrollAllowance : 0);

    if (spectrogram)
        g.drawImage (spectrogramImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    else if (displayType == "spectroscope")
        drawSpectroscope (g, usableHeight);
    else if (displayType == "waveform")
        drawWaveform (g, usableHeight);
    else if (displayType == "lissajous")
        drawLissajous (g, usableHeight);
}

void TambornSignalDisplay::drawWaveform (juce::Graphics& g, int usableHeight)
{
    // Maps 1 to the top, 0 to the middle and -1 to the bottom: at a usable height of 100, a value
    // of 0.5 lands on 25.
    const auto y = [usableHeight] (float v) { return (float) static_cast<int> ((1.0f - v) * 0.5f * (float) usableHeight); };
    g.setColour (traceColour);
    juce::Point<float> previous { 0.0f, y (pointAt (xPoints, 0)) };

    for (int i = 0; i < pointCount; ++i)
    {
        // Multiplying before dividing keeps the whole-number division from losing the position:
        // point 50 of 200 on a width of 400 falls at 100 from the left edge.
        const juce::Point<float> next { (float) (leftEdge + (drawnWidth * i) / pointCount), y (pointAt (xPoints, i)) };
        g.drawLine ({ previous, next }, (float) lineThickness);
        previous = next;
    }
}

void TambornSignalDisplay::drawLissajous (juce::Graphics& g, int usableHeight)
{
    // Spreads -1 to 1 over the zoomed width: with a width of 200 and no scrolling, 0.5 falls at
    // 150.
    const auto x = [this] (float u) { return (float) static_cast<int> ((float) drawnWidth * (u + 1.0f) * 0.5f + (float) leftEdge); };
    const auto y = [usableHeight] (float u) { return (float) static_cast<int> ((u + 1.0f) * 0.5f * (float) usableHeight); };
    g.setColour (traceColour);
    juce::Point<float> previous { x (pointAt (xPoints, 0)), y (pointAt (yPoints, 0)) };

    for (int i = 0; i < pointCount; ++i)
    {
        const juce::Point<float> next { x (pointAt (xPoints, i)), y (pointAt (yPoints, i)) };
        g.drawLine ({ previous, next }, (float) lineThickness);
        previous = next;
    }
}

void TambornSignalDisplay::drawSpectroscope (juce::Graphics& g, int usableHeight)
{
    juce::Path path;
    path.startNewSubPath ((float) leftEdge, (float) usableHeight);
    auto top = (float) usableHeight;
    // Keeps the divisor at 1 or more when there is a single point.
    const auto lastPoint = juce::jmax (1, pointCount - 1);

    // Every bin, the last at the strip's right end; 0.2 reaches the top of the usable height.
    for (int i = 0; i < pointCount; ++i)
    {
        const auto x = (float) (leftEdge + (drawnWidth * i) / lastPoint);
        // The skew bends the bin axis: 1 keeps it linear, while 0.5 makes step 128 of 512 read bin
        // 256, which gives the low bins less room.
        const auto bin = static_cast<int> ((float) pointCount * std::pow ((float) i / (float) pointCount, skew));
        const auto value = pointAt (xPoints, bin);
        const auto nextTop = (float) (usableHeight - static_cast<int> (value * 10.0f * (float) usableHeight * 0.5f));
        // Each segment is vertical, from the previous bin's height to this one's, so top has to
        // carry over from one pass to the next.
        path.addLineSegment ({ x, top, x, nextTop }, 0.5f);
        top = nextTop;
    }

    g.setColour (traceColour);
    g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void TambornSignalDisplay::addSpectrogramColumn()
{
    const auto width = spectrogramImage.getWidth();
    const auto height = spectrogramImage.getHeight();
    // Moves the picture one pixel left. The new column is two pixels wide, so its right pixel is
    // overwritten next time and one pixel of each update remains.
    spectrogramImage.moveImageSection (0, 0, 1, 0, width - 2, height);

    // One maximum serves the whole column, so the brightness of its rows can be compared.
    float largest = 0.0f;
    {
        const juce::ScopedLock lock (xPoints.lock);
        for (auto value : xPoints.samples)
            largest = juce::jmax (largest, value);
    }

    juce::Graphics g (spectrogramImage);

    for (int i = 0; i < height; ++i)
    {
        const auto value = pointAt (xPoints, (i * pointCount) / height);
        // The added 0.1 keeps the divisor above the value, so non-negative input stays below 1 and
        // faint signals stay dark: 0.1 as the largest value gives 0.5, and 1 gives about 0.91.
        const auto level = value / juce::jmax (value + 0.1f, largest);
        g.setColour (juce::Colour::fromHSV (level, 1.0f, level, 1.0f));
        g.drawHorizontalLine (height - i, (float) (width - 2), (float) width);
    }
}

// Rebuilds everything that depends on the zoom: thumb size, strip width, button places and scroll
// offset. At zoom 3 on a widget 400 wide, the strip is 1600 wide and the thumb covers 5 of the 20
// units.
void TambornSignalDisplay::layoutForZoom()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The thumb stands for the widget's share of the strip, so its travel covers all of the strip.
    scrollBar.setCurrentRange (0.0, scrollLimit / (juce::jmax (0, zoom) + 1), juce::sendNotificationAsync);

    if (zoom > 0)
    {
        frequencyStrip.setBounds (1, 0, (zoom + 1) * w, stripHeight);
        scrollBar.setBounds (0, h - scrollAllowance, w, scrollAllowance);
        zoomInButton.setBounds (w - 40, h - 2 * scrollAllowance - 5, 20, 20);
        zoomOutButton.setBounds (w - 20, h - 2 * scrollAllowance - 5, 20, 20);
        scrollBarShown = true;
    }
    else
    {
        frequencyStrip.setBounds (0, 0, w, stripHeight);
        // Without zoom the bar is parked far to the left, outside the widget, rather than made
        // invisible.
        scrollBar.setBounds (-1000, h - scrollAllowance, w, scrollAllowance);
        zoomInButton.setBounds (w - 40, h - scrollAllowance - 5, 20, 20);
        zoomOutButton.setBounds (w - 20, h - scrollAllowance - 5, 20, 20);
        scrollBarShown = false;
    }

    // The traces take their width from the strip, so signal and frequency labels scale together.
    drawnWidth = frequencyStrip.getWidth();
    // The drawing and the strip start where the scroll bar now stands, without waiting for its message.
    scrollBarMoved (&scrollBar, scrollBar.getCurrentRangeStart());
}

void TambornSignalDisplay::zoomIn (int steps)
{
    // A negative zoom counts as 0 before the steps are added, so the first step in always leads to
    // a positive zoom.
    zoom = juce::jmin (maximumZoom, juce::jmax (0, zoom) + steps);
    layoutForZoom();
}

void TambornSignalDisplay::zoomOut()
{
    zoom = zoom <= 1 ? 0 : zoom - 1;
    layoutForZoom();
}

void TambornSignalDisplay::resized()
{
    // The bar takes 9 percent of the height but at most 15 pixels: a height of 120 gives 10, and
    // 200 gives 15.
    scrollAllowance = static_cast<int> (juce::jmin (0.09 * getHeight(), 15.0));

    // Lays out again for the zoom already reached; a resize does not step it.
    if (! spectrogram)
        layoutForZoom();
}

void TambornSignalDisplay::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (auto* button = dynamic_cast<RoundButton*> (source))
    {
        // The button's name decides the direction, and any name other than "zoomIn" zooms out.
        if (button->getName() == "zoomIn")
            zoomIn (1);
        else
            zoomOut();
    }
}

void TambornSignalDisplay::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    if (bar != &scrollBar)
        return;

    const auto limits = scrollBar.getRangeLimit();
    // For a strip of 1600 pixels and a bar at 10 of 20, the left edge is -800. At zoom 3 the thumb
    // can start no later than 15, which gives -1200 and shows the last 400 pixels.
    leftEdge = -static_cast<int> ((float) (newRangeStart / limits.getLength()) * (float) frequencyStrip.getWidth());
    frequencyStrip.setTopLeftPosition (leftEdge, 0);
    repaint();
}

void TambornSignalDisplay::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (const auto type = WidgetTree::getString (node, PropertyIds::displayType); type != displayType)
    {
        displayType = type;
        spectrogram = type == "spectrogram";
        frequencyStrip.setVisible (false);

        if (type == "spectrogram")
        {
            zoomInButton.setVisible (false);
            zoomOutButton.setVisible (false);
            scrollBar.setVisible (false);
        }
        else if (type == "spectroscope" || type == "waveform")
        {
            zoomInButton.setVisible (true);
            zoomOutButton.setVisible (true);
        }
        else if (type == "lissajous")
        {
            zoomInButton.setVisible (false);
            zoomOutButton.setVisible (false);
        }
    }

    skew = WidgetTree::getNumber (node, PropertyIds::skew);

    const auto newMinimum = readInt (node, PropertyIds::min);
    const auto newMaximum = juce::jmax (newMinimum, readInt (node, PropertyIds::max));
    // Passed to the strip only when they differ from the last values, since labelSpectrum writes
    // its own range into the same fields and unrelated changes should not undo it.
    if (newMinimum != minimum || newMaximum != maximum)
    {
        minimum = newMinimum;
        maximum = newMaximum;
        frequencyStrip.minimumFrequency = minimum;
        frequencyStrip.maximumFrequency = maximum;
    }

    // Starting the timer again restarts its countdown, so it is done only for a new rate;
    // otherwise a run of property changes could keep putting off the next tick.
    if (const auto rate = readInt (node, PropertyIds::updaterate); rate != appliedUpdateRate)
    {
        appliedUpdateRate = rate;
        startTimer (juce::jmax (1, rate));
    }

    backgroundColour = readColour (node, PropertyIds::backgroundColour);
    onCommonPropertyChanged (*this, node, property);
}
