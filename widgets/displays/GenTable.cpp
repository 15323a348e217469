/*
 * Shows one table either as stored values or, for GEN 1 and -1, through an audio thumbnail.
 * configureTable makes that choice by creating the thumbnail, so it has to run before samples or a
 * file arrive. The horizontal view is kept in seconds in visibleRange, and zooming, scrolling and
 * scrubber following all go through setVisibleRange, which moves the scroll bar, the handle layer
 * and the scrubber together. The vertical scale is amplitudeRange, copied to the handle viewer so
 * that curve and handles agree. setTableArguments turns arguments into handles; after an edit is
 * broadcast, buildPFields turns the handles back into arguments.
 */
#include "GenTable.h"

#include "SoundFileLoader.h"

#include <TambornLookAndFeel2.h>

#include <cmath>
#include <utility>

namespace
{
    // Lightens each of red, green and blue by five sevenths of the way to white.
    juce::Colour lightened (juce::Colour colour)
    {
        auto lighten = [] (juce::uint8 component)
        {
            // The distance to 255 shrinks to five sevenths and the cast drops the fraction: 0
            // becomes 72, 155 becomes 183 and 255 stays.
            return static_cast<juce::uint8> (255.0f - static_cast<float> (255 - component) * 0.71428573f);
        };
        return juce::Colour (lighten (colour.getRed()), lighten (colour.getGreen()), lighten (colour.getBlue()), colour.getAlpha());
    }

    bool isFinite (const juce::var& value)
    {
        // A var without a number converts to 0 and passes; what this refuses is NaN and the
        // infinities, which would spread through the pixel arithmetic.
        return std::isfinite (static_cast<double> (value));
    }
}

GenTable::GenTable()
{
    // The view lets presses fall through to whatever lies behind it, while its children, the
    // scroll bar and the handle layer, still receive theirs.
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (scrollbar);
    scrollbar.setAutoHide (false);
    addAndMakeVisible (handleViewer);
}

GenTable::~GenTable()
{
    if (thumbnail != nullptr)
        thumbnail->removeChangeListener (this);
}

void GenTable::configureTable (int rate, juce::Colour tableColour, int gen, const juce::var& ampRange)
{
    sampleRate = rate;
    colour = tableColour;
    scrubberColour = lightened (tableColour);
    genNumber = gen;
    handleViewer.genNumber = gen;
    handleViewer.colour = tableColour;
    // The range's third entry is compared with tableNumber, so tableNumber must be set before this
    // call, unless the entry is -1.
    setAmplitudeRange (ampRange);

    if (std::abs (gen) == 1)
    {
        formatManager.registerBasicFormats();
        // The 2 is the number of source samples behind each thumbnail point, which sets how fine
        // the drawn waveform can get.
        thumbnail = std::make_unique<juce::AudioThumbnail> (2, formatManager, thumbnailCache);
        thumbnail->addChangeListener (this);

        // A waveform has no handles: presses land on the view itself.
        setInterceptsMouseClicks (true, true);
        handleViewer.setInterceptsMouseClicks (false, false);
    }
    else
    {
        // The curve is redrawn only when the values or the range change.
        setBufferedToImage (true);
    }
}

void GenTable::setAmplitudeRange (const juce::var& ampRange)
{
    if (! ampRange.isArray() || ampRange.size() < 3)
        return;

    const auto table = static_cast<int> (ampRange[2]);

    // An entry of -1 addresses the range to whichever table receives it. The two ends may come in
    // either order: [1, -1, -1] gives -1 to 1.
    if ((table == tableNumber || table == -1) && isFinite (ampRange[0]) && isFinite (ampRange[1]))
    {
        const auto minimum = static_cast<float> (ampRange[0]);
        const auto maximum = static_cast<float> (ampRange[1]);
        amplitudeRange = { juce::jmin (minimum, maximum), juce::jmax (minimum, maximum) };
        handleViewer.minimum = amplitudeRange.getStart();
        handleViewer.maximum = amplitudeRange.getEnd();
    }

    if (ampRange.size() > 3 && isFinite (ampRange[3]))
    {
        // A step as large as the maximum leaves just off and on, so the handles become toggles:
        // [0, 1, -1, 1] gives 1 / 1 = 1, while a step of 0.01 keeps ordinary handles. The test
        // uses the maximum set just above, hence the order.
        quantiseStep = static_cast<float> (ampRange[3]);
        if (handleViewer.maximum != 0.0f && quantiseStep / handleViewer.maximum == 1.0f)
            handleViewer.toggleMode = true;
    }

    repaint();
}

void GenTable::setTableSamples (const TableSamples& newValues, bool resetRange)
{
    if (isWaveformView())
        return;

    values = newValues;
    const auto count = values.size();
    handleViewer.tableSize = count;

    if (resetRange)
    {
        // 22050 values at a rate of 44100 give a view from 0 to 0.5 seconds; a rate of zero gives
        // an empty view. The limits are set before the visible range because the scroll bar
        // confines its current range to them. Without a reset the present zoom and position
        // survive new values.
        const auto length = sampleRate > 0 ? juce::jmax (0.0, count / static_cast<double> (sampleRate)) : 0.0;
        scrollbar.setRangeLimits (0.0, length, juce::dontSendNotification);
        setVisibleRange ({ 0.0, length });
    }

    // The range starts as -1 to 1, so this fitting happens after an ampRange with equal ends, such
    // as [0, 0, -1]. Once fitted the range is no longer empty, and later values are drawn on the
    // same scale.
    if (amplitudeRange.isEmpty() && count > 0)
    {
        const juce::ScopedLock lock (values.lock);
        auto range = juce::Range<float>::findMinAndMax (values.samples.begin(), count);

        // A flat table gets a range around its value, so that nothing divides by zero.
        if (range.isEmpty())
            range = { range.getStart() - 1.0f, range.getStart() + 1.0f };

        amplitudeRange = range;
        handleViewer.minimum = range.getStart();
        handleViewer.maximum = range.getEnd();
    }

    placeHandleLayer();
    repaint();
}

void GenTable::setDisplaySamples (const juce::AudioBuffer<float>& buffer)
{
    if (thumbnail == nullptr)
        return;

    displayedSamples = buffer.getNumSamples();
    // The thumbnail runs at a fixed 44100 whatever sampleRate says, so 88200 samples count as 2
    // seconds here. The scrubber is unaffected, as it is given as a fraction of the total length.
    thumbnail->reset (buffer.getNumChannels(), 44100.0, buffer.getNumSamples());
    thumbnail->addBlock (0, buffer, 0, buffer.getNumSamples());
    const auto length = juce::jmax (0.0, thumbnail->getTotalLength());
    scrollbar.setRangeLimits (0.0, length, juce::dontSendNotification);
    setVisibleRange ({ 0.0, length });
}

void GenTable::setVisibleRange (juce::Range<double> range)
{
    visibleRange = range;
    // An empty range is stored, and the drawing code checks for it, but the scroll bar keeps its
    // last thumb. Listeners are not notified, so a listener that answers a scroll by calling this
    // method does not set off another round.
    if (range.getLength() > 0.0)
        scrollbar.setCurrentRange (range.getStart(), range.getLength(), juce::dontSendNotification);
    placeHandleLayer();
    placeScrubber();
    repaint();
}

void GenTable::setRangeInSamples (double start, double end)
{
    if (isWaveformView() || sampleRate <= 0)
        return;

    // An end before the start collapses to an empty view at the start instead of an inverted one:
    // 44100 to 22050 at a rate of 44100 becomes 1.0 to 1.0.
    setVisibleRange ({ start / sampleRate, juce::jmax (start, end) / sampleRate });
}

juce::String GenTable::loadFile (const juce::File& file)
{
    juce::String note;

    if (thumbnail != nullptr)
    {
        const auto loaded = SoundFileLoader::load (file);
        // The note is returned whether or not the file loaded, and the shown samples change only
        // if it did. A value view reads nothing and returns an empty note.
        note = loaded.note;

        if (loaded.isLoaded())
            setDisplaySamples (loaded.samples);
    }

    repaint();
    return note;
}

void GenTable::setScrubberPosition (double fraction)
{
    scrubberFraction = fraction;
    scrubberShown = true;

    // Following may move the visible range, and the line's x is measured from that range, so it
    // comes before placing.
    if (scrollbarShown)
        followScrubber();

    placeScrubber();
}

double GenTable::totalLength() const
{
    if (isWaveformView())
        return thumbnail->getTotalLength();

    return sampleRate > 0 ? values.size() / static_cast<double> (sampleRate) : 0.0;
}

void GenTable::followScrubber()
{
    const auto total = totalLength();
    const auto position = total * scrubberFraction;
    const auto length = visibleRange.getLength();

    // With 10 seconds in total and 2 in view, a position under 0.4 shows 0 to 2, and a position of
    // 5 shows 4 to 6. At 9.5 the view becomes 8.5 to 10.5; its end is then past the table, so it
    // stands still until the position returns to the start or the range is set anew.
    if (total <= 0.0 || ! std::isfinite (position))
        return;

    // Near the start the view shows the beginning; elsewhere a zoomed view keeps the scrubber centred.
    if (position < total / 25.0)
    {
        setVisibleRange ({ 0.0, length });
    }
    else if (visibleRange.getEnd() <= total && zoom > 0.0)
    {
        const auto start = juce::jmax (0.0, position - length / 2.0);
        setVisibleRange ({ start, juce::jmax (start + length, start) });

        // A waveform view takes the other views along; value views each follow on their own.
        if (isWaveformView())
        {
            changeMessage = "updateScrollingPosition";
            sendChangeMessage();
        }
    }
}

void GenTable::placeScrubber()
{
    const auto total = totalLength();

    // Nothing to point at in an empty table or an empty view.
    if (! scrubberShown || total <= 0.0 || visibleRange.getLength() <= 0.0 || ! std::isfinite (scrubberFraction))
        return;

    const auto position = total * scrubberFraction;
    // A view of 4 to 6 seconds, 400 pixels wide, puts second 5 at x = 200. A position outside the
    // view gives an x outside the component, where nothing shows.
    const auto x = static_cast<float> ((position - visibleRange.getStart()) / visibleRange.getLength() * getWidth());
    juce::Rectangle<float> area;

    if (isWaveformView())
    {
        // A thin line centred on the position, clear of the scroll bar's strip.
        area = { x - 0.75f, 0.0f, 1.5f, static_cast<float> (juce::jmax (0, getHeight() - 20)) };
    }
    else
    {
        // A GEN 2 value's line is as wide as the value's column.
        const auto pixelsPerValue = getWidth() / (visibleRange.getLength() * sampleRate);
        const auto width = std::abs (genNumber) == 2 ? juce::jmax (2.0, pixelsPerValue) : 2.0;
        area = { x, 0.0f, static_cast<float> (width), static_cast<float> (juce::jmax (0, getHeight() - scrollbarHeight())) };
    }

    if (area != scrubberArea)
    {
        // Both the old strip and the new one need redrawing, or the previous line would stay on
        // screen. Limiting the repaint to them matters because this runs at each scrubber step.
        repaint (scrubberArea.getSmallestIntegerContainer());
        scrubberArea = area;
        repaint (scrubberArea.getSmallestIntegerContainer());
    }
}

void GenTable::placeHandleLayer()
{
    const auto total = totalLength();

    // The layer spans the whole table at the current zoom and slides with the visible range.
    if (isWaveformView() || total <= 0.0 || visibleRange.getLength() <= 0.0)
    {
        handleViewer.setBounds (0, 0, getWidth(), handleLayerHeight());
        return;
    }

    // Scale is pixels per second. With 10 seconds in total, 4 to 6 in view and a width of 500, it
    // is 250: the layer starts at x = -1000 and is 2500 wide, so a handle stored as a fraction of
    // the table stays over its value.
    const auto scale = getWidth() / visibleRange.getLength();
    handleViewer.setBounds (static_cast<int> (-visibleRange.getStart() * scale), 0,
                            juce::roundToInt (total * scale), handleLayerHeight());
}

int GenTable::handleLayerHeight() const
{
    // With the scroll bar shown, 15 + 10 pixels are given up, so a view 200 high leaves 175. paint
    // subtracts the same amount for the curve; change both together or handles drift off the
    // values. Toggles take the full height.
    return handleViewer.toggleMode ? getHeight() : juce::jmax (0, getHeight() - scrollbarHeight() - (scrollbarShown ? 10 : 0));
}

int GenTable::scrollbarHeight() const
{
    return scrollbarShown ? 15 : 0;
}

void GenTable::showScrollbar (bool shouldShow)
{
    scrollbarShown = shouldShow;
    resized();
    repaint();
}

void GenTable::removeScrollbar()
{
    scrollbarShown = false;
    scrollbarAreaHeight = 0;
    resized();
    repaint();
}

void GenTable::resized()
{
    // The bar stays a visible child throughout; when it is not wanted, it is parked to the left of
    // the view.
    if (scrollbarShown)
    {
        // The bar sits in the bottom strip, never taller than the view.
        const auto area = juce::jmin (getHeight(), scrollbarAreaHeight - 5);
        // The normal strip of 25 gives an area of 20: a bar 16 pixels high, starting 18 above the
        // bottom. After removeScrollbar the area is -5 and the height is held at zero.
        scrollbar.setBounds (2, getHeight() - area + 2, juce::jmax (0, juce::jmax (0, getWidth() - buttonRoom) - 4), juce::jmax (0, area - 4));
    }
    else
        scrollbar.setBounds (-1000, 0, 100, 10);

    placeHandleLayer();
    placeScrubber();
}

void GenTable::setEditable (bool canEdit)
{
    // Turning editing off deletes the handles, and setTableArguments builds none while it is off.
    // Turning it on again does not bring them back; a call to setTableArguments does.
    editable = canEdit;
    handleViewer.setInterceptsMouseClicks (canEdit, canEdit);
    if (! canEdit)
        handleViewer.removeAllHandles();
}

void GenTable::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The thumbnail reports its changes here as well; it is not a handle, so those stop at the
    // null check.
    auto* handle = dynamic_cast<HandleComponent*> (source);
    if (handle == nullptr)
        return;

    if (handle->takeEdit())
        editPending = true;

    // Change messages are delivered later and merged, so a hover right after an edit could replace
    // the edit's text before a listener reads it. The pending flag keeps the edit's text in place
    // until takeEdit clears it.
    changeMessage = editPending ? "updateFunctionTable" : "onMouseEnter";
    sendChangeMessage();
}

bool GenTable::takeEdit()
{
    return std::exchange (editPending, false);
}

void GenTable::mouseDown (const juce::MouseEvent& event)
{
    if (isWaveformView() && ! event.mods.isRightButtonDown())
        sendChangeMessage();
}

void GenTable::mouseUp (const juce::MouseEvent&)
{
    if (isWaveformView())
        sendChangeMessage();
}

void GenTable::setTableArguments (const juce::StringArray& arguments)
{
    if (arguments.size() > 1)
        tableArguments = arguments;

    // Handles exist for negative GEN numbers; a table with a positive one still stores its
    // arguments above.
    if (genNumber >= 0 || ! editable)
        return;

    const auto& list = tableArguments;
    auto element = [&list] (int index) { return index < list.size() ? list[index].getFloatValue() : 0.0f; };
    // Handles are appended with y in pixels, so the layer must already have its height. For a
    // height of 200 and a range of -1 to 1, a value of 0.5 lands at (1 - 0.75) * 200 = 50.
    const auto height = static_cast<float> (handleViewer.getHeight());
    const auto range = amplitudeRange;
    auto yOf = [&] (float value)
    {
        return range.isEmpty() ? height / 2.0f : juce::jmax (0.0f, (1.0f - (value - range.getStart()) / range.getLength()) * height);
    };

    handleViewer.removeAllHandles();
    const auto size = values.size();
    if (size == 0 || list.size() < 6)
        return;

    const auto magnitude = std::abs (genNumber);

    if (magnitude == 5 || magnitude == 7)
    {
        // Entry 5 is the first value, and (length, value) pairs follow. For a size of 1024, the
        // arguments 0, 512, 1, 512, 0 put handles at 0, 0.5 and 1.0 with the values 0, 1 and 0;
        // the lengths are summed because handles need absolute positions.
        handleViewer.appendHandle (0.0, yOf (element (5)), false);
        auto position = 0.0f;
        for (int i = 6; i < list.size(); i += 2)
        {
            // The write-back closes with a segment of length 1 that repeats the last value; it is no break point.
            if (i + 2 >= list.size() && element (i) == 1.0f && element (i + 1) == element (i - 1))
                break;

            position += element (i);
            handleViewer.appendHandle (position / static_cast<float> (size), yOf (element (i + 1)), false);
        }
    }
    else if (magnitude == 2)
    {
        auto largest = element (5);
        for (int i = 6; i < list.size(); i += 2)
            largest = juce::jmax (largest, element (i + 1));

        handleViewer.appendHandle (0.0, yOf (element (5)), element (5) == 1.0f);
        auto appended = 0;
        // Value k stands at k / size. With a size of 4 and two values given, this loop adds one
        // handle after the first, and the loop below adds three more at 0.5, 0.75 and 1.0: five
        // handles, one more than the size.
        for (int g = 6; g < list.size(); ++g, ++appended)
            handleViewer.appendHandle ((g - 5) / static_cast<double> (size), yOf (element (g)), element (g) == 1.0f);

        // The guard point and values the statement leaves out.
        while (appended < size)
        {
            ++appended;
            handleViewer.appendHandle (appended / static_cast<double> (size), yOf (largest), false);
        }
    }

    handleViewer.fixEndHandles();
}

juce::Array<double> GenTable::buildPFields() const
{
    juce::Array<double> fields;
    const auto magnitude = std::abs (genNumber);
    const auto size = static_cast<double> (values.size());
    // A step of zero or less would break the divisions below, so whole units are used instead.
    const auto step = quantiseStep > 0.0f ? static_cast<double> (quantiseStep) : 1.0;
    const auto range = amplitudeRange;
    auto valueOf = [range] (const HandleComponent& handle)
    {
        return static_cast<float> ((1.0 - handle.normalisedY) * range.getLength() + range.getStart());
    };

    auto previous = 0.0;
    for (int i = 0; i < handleViewer.getNumHandles(); ++i)
    {
        const auto& handle = *handleViewer.getHandle (i);

        if (magnitude == 5 || magnitude == 7)
        {
            // Positions become lengths from the previous handle. Handles at 0, 0.5 and 1 in a
            // table of 1024 give the lengths 0, 512 and 512, so the list opens with a zero length
            // before the first value.
            const auto position = size * handle.normalisedX;
            // The epsilon keeps a step such as 0.01, which has no exact binary form, from rounding up a whole length.
            fields.add (juce::jmax (0.0, std::ceil (std::round (position / step) * step - previous - 1.0e-9)));
            auto value = valueOf (handle);
            // GEN 5 joins its points with exponential curves, which cannot start from or reach
            // zero, so values are kept at 0.001 or above.
            if (magnitude == 5)
                value = juce::jmax (value, 0.001f);
            fields.add (value);
            previous = std::floor (position + 0.5);
        }
        else if (magnitude == 2)
        {
            // A toggle is written as its state, whatever its height. Other handles snap to the
            // step: 0.37 with a step of 0.25 gives round (1.48) * 0.25 = 0.25.
            if (handleViewer.toggleMode)
                fields.add (handle.on ? 1.0 : 0.0);
            else
                fields.add (static_cast<float> (std::round (valueOf (handle) / step) * step));
        }
    }

    return fields;
}

void GenTable::setZoom (double newZoom)
{
    zoom = newZoom;
    const auto total = totalLength();

    if (zoom <= 0.0 || total <= 0.0)
    {
        setVisibleRange ({ 0.0, juce::jmax (0.0, total) });
        return;
    }

    // A waveform keeps at least a hundredth of its length and a millisecond in view; values zoom further.
    const auto waveform = isWaveformView();
    const auto deepest = waveform ? 0.99 : 0.9999;
    const auto shortest = waveform ? 0.001 : 0.00001;

    // An empty value view is first given the table's full length, so that the zoom has a middle to
    // work from.
    auto current = visibleRange;
    if (! waveform && current.isEmpty())
        current = current.withLength (total);

    // Zoom is the hidden share of the table, and the view's middle stays put: 10 seconds at zoom
    // 0.9 from a full view give a half of 0.5 and a view of 4.5 to 5.5.
    const auto half = juce::jmax (total * (1.0 - juce::jlimit (0.0, deepest, zoom)), shortest) / 2.0;
    const auto centre = current.getStart() + current.getLength() / 2.0;
    setVisibleRange ({ centre - half, centre + half });
}

float GenTable::valueToPixel (float height, juce::Range<float> range, float value)
{
    if (range.isEmpty())
        return height / 2.0f;

    // A height of 100 and a range of 0 to 2 put 1.5 at y = 25. Values above the range stop at the
    // top edge; values below it go past the bottom, where the component clips them.
    return juce::jmax (0.0f, (1.0f - (value - range.getStart()) / range.getLength()) * height);
}

float GenTable::pixelToValue (float height, juce::Range<float> range, float y)
{
    // Guards the division when the view has no height yet. Otherwise this reverses valueToPixel: y
    // = 25 of 100 in 0 to 2 gives 1.5.
    if (height <= 0.0f)
        return range.getStart();

    return (1.0f - y / height) * range.getLength() + range.getStart();
}

void GenTable::setColour (juce::Colour newColour)      { colour = newColour; scrubberColour = lightened (newColour); repaint(); }
void GenTable::setBackgroundColour (juce::Colour c)    { backgroundColour = c; repaint(); }
void GenTable::setGradient (const juce::ColourGradient& gradient) { fillGradient = gradient; repaint(); }
void GenTable::setFill (bool shouldFill)               { fill = shouldFill; repaint(); }
void GenTable::setLineThickness (float thickness)      { lineThickness = thickness; repaint(); }

void GenTable::setGridColour (juce::Colour newColour)
{
    gridColour = newColour;
    // A fully transparent colour is the way to switch the grid off.
    showGrid = newColour.getAlpha() != 0;
    repaint();
}

void GenTable::paintOverChildren (juce::Graphics& g)
{
    // Drawn after the children so that the line lies over the handle layer.
    if (scrubberShown)
    {
        g.setColour (scrubberColour);
        g.fillRect (scrubberArea);
    }
}

void GenTable::paint (juce::Graphics& g)
{
    const auto drawingHeight = static_cast<float> (getHeight() - scrollbarHeight() - (scrollbarShown ? 10 : 0));

    if (showGrid && ! handleViewer.toggleMode)
        drawGrid (g, drawingHeight);

    if (isWaveformView())
    {
        if (thumbnail->getTotalLength() > 0.0 && ! visibleRange.isEmpty())
        {
            g.setColour (colour);
            thumbnail->drawChannels (g, getLocalBounds().reduced (2), visibleRange.getStart(), visibleRange.getEnd(), 0.8f);
        }
        return;
    }

    if (handleViewer.toggleMode && std::abs (genNumber) == 2)
        drawToggleStrip (g, drawingHeight);
    else
        drawCurve (g, drawingHeight);
}

void GenTable::drawToggleStrip (juce::Graphics& g, float drawingHeight)
{
    const juce::ScopedLock lock (values.lock);
    const auto count = values.samples.size();
    const auto layerWidth = static_cast<float> (handleViewer.getWidth());
    const auto height = drawingHeight - 4.0f;

    if (count == 0 || layerWidth <= 0.0f || height <= 0.0f)
        return;

    // One toggle per value across the whole layer, which slides left as the view scrolls.
    const auto spacing = std::trunc (layerWidth / static_cast<float> (count));
    // For 32 values on a layer 330 wide, toggles are spaced 10 whole pixels apart and are about
    // 7.3 wide. When the columns get too narrow for the 3 pixel gap, nothing is drawn.
    const auto toggleWidth = layerWidth / static_cast<float> (count) - 3.0f;
    if (toggleWidth <= 0.0f)
        return;

    const auto layerX = static_cast<float> (handleViewer.getX());
    // Two images serve the whole strip, so the cost of rendering a toggle does not grow with the
    // number of values.
    const auto on = TambornLookAndFeel2::drawToggleImage (toggleWidth, height, true, colour, true, 4.0f);
    const auto off = TambornLookAndFeel2::drawToggleImage (toggleWidth, height, false, backgroundColour, true, 4.0f);

    for (int k = 0; k < count; ++k)
    {
        const auto x = layerX + static_cast<float> (k) * spacing + 2.0f;
        if (x + toggleWidth >= 0.0f && x < static_cast<float> (getWidth()))
            g.drawImageAt (values.samples.getUnchecked (k) > 0.0f ? on : off, static_cast<int> (x), 0);
    }
}

void GenTable::drawGrid (juce::Graphics& g, float drawingHeight)
{
    const auto width = static_cast<float> (getWidth());
    const auto divisions = getWidth() > 300 ? 20.0f : 10.0f;

    g.setColour (gridColour);

    // At zero width the loop body never runs, which matters because its increment would be zero
    // too.
    for (float x = 0.0f; x < width; x += width / divisions)
        g.fillRect (juce::Rectangle<float> (std::trunc (x + 1.0f), 0.0f, 1.0f, drawingHeight));

    g.fillRect (juce::Rectangle<float> (width - 1.0f, 0.0f, 1.0f, drawingHeight));

    // Rows are spaced by the full height, so showing the scroll bar cuts rows off instead of
    // squeezing them. A height of 198 with 10 divisions gives rows 20 pixels apart.
    const auto rowStep = (static_cast<float> (getHeight()) + 2.0f) / divisions;
    for (float y = 0.0f; y <= drawingHeight; y += rowStep)
        g.fillRect (juce::Rectangle<float> (1.0f, std::trunc (y), width - 1.0f, 1.0f));
}

void GenTable::drawCurve (juce::Graphics& g, float drawingHeight)
{
    const juce::ScopedLock lock (values.lock);
    const auto count = values.samples.size();

    // Nothing to draw for an empty table, a zero rate, an over-long table or an empty view.
    if (count == 0 || sampleRate <= 0 || count > 48001 || getWidth() <= 0 || visibleRange.isEmpty())
        return;

    const auto start = visibleRange.getStart() * sampleRate;
    const auto end = visibleRange.getEnd() * sampleRate;
    const auto width = static_cast<float> (getWidth());
    const auto pixelsPerValue = width / static_cast<float> (end - start);
    // One position is read per pixel column. A thousand values over 500 pixels give a step of 2,
    // so every second value is skipped; a hundred values give 0.2, so each value is held for five
    // columns and the curve shows steps.
    const auto step = count > 2 ? (end - start) / width : 1.0;

    const auto gen = std::abs (genNumber);
    // The fill hangs from this line: the bottom edge for GEN 2, 5, 7 and 27, the middle of the
    // range for others.
    const auto baseLine = (gen == 2 || gen == 5 || gen == 7 || gen == 27)
                              ? drawingHeight
                              : valueToPixel (drawingHeight, amplitudeRange, amplitudeRange.getStart() + amplitudeRange.getLength() / 2.0f);

    auto valueAt = [&] (double position)
    {
        // The view can reach past the table, and positions there read as 0 instead of touching
        // memory outside the samples.
        const auto index = static_cast<int> (position);
        return index >= 0 && index < count ? values.samples.getUnchecked (index) : 0.0f;
    };

    // One or two values are drawn as blocks in the widget's gradient.
    if (count <= 2)
    {
        juce::Path blocks;
        for (int index = 0; index < count; ++index)
        {
            const auto x = static_cast<float> (index - start) * pixelsPerValue;
            const auto y = valueToPixel (drawingHeight, amplitudeRange, values.samples.getUnchecked (index));
            blocks.addRectangle (x, y, pixelsPerValue, juce::jmax (0.0f, drawingHeight - y));
        }
        g.setGradientFill (fillGradient);
        g.fillPath (blocks);
        return;
    }

    g.setColour (colour);
    auto previousX = 0.0f;
    auto previousY = valueToPixel (drawingHeight, amplitudeRange, values.samples.getUnchecked (0));

    // The range is not empty and the width is above zero, both checked at the top, so the step is
    // positive and the loop ends.
    for (auto position = start; position <= end; position += step)
    {
        const auto y = valueToPixel (drawingHeight, amplitudeRange, valueAt (position));
        const auto x = juce::jmax (0.0f, static_cast<float> (position - start) * pixelsPerValue);

        if (fill)
        {
            // At least one column, and no gap where rounding skips one.
            const auto left = std::trunc (previousX);
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (left, juce::jmin (previousY, baseLine),
                                                                    juce::jmax (left + 1.0f, std::ceil (x)), juce::jmax (previousY, baseLine)));
        }

        // The line goes over the fill; a thickness of zero leaves the fill alone.
        if (lineThickness > 0.0f)
            g.drawLine (previousX, previousY, x, y, lineThickness);

        previousX = x;
        previousY = y;
    }
}
