/*
 * Draws the part of an audio thumbnail that visibleRange selects, in seconds. Files and raw
 * buffers both end in setDisplaySamples, which fills the thumbnail and resets the view. The scroll
 * bar, wheel, scrubber and setRange move the view through showVisibleRange, while setZoom resizes
 * it about its centre; both keep the scroll bar in step. The mouse sets selectionStart and
 * selectionLength, which listeners read when a change message arrives.
 */
#include "Soundfiler.h"

#include "SoundFileLoader.h"

Soundfiler::Soundfiler (int rate, juce::Colour waveformColour, juce::Colour background)
    : sampleRate ((float) rate), colour (waveformColour), backgroundColour (background)
{
    formatManager.registerBasicFormats();
    scrubber.setFill (juce::Colours::white.withAlpha ((juce::uint8) 217));
    addAndMakeVisible (scrubber);
    scrollBar.setRangeLimits (0.0, 0.0);
    addAndMakeVisible (scrollBar);
    scrollBar.addListener (this);
    addAndMakeVisible (zoomInButton);
    addAndMakeVisible (zoomOutButton);
    zoomInButton.addChangeListener (this);
    zoomOutButton.addChangeListener (this);
    thumbnail.addChangeListener (this);
}

Soundfiler::~Soundfiler()
{
    scrollBar.removeListener (this);
    thumbnail.removeChangeListener (this);
}

double Soundfiler::getTotalLength() const
{
    return juce::jmax (0.0, thumbnail.getTotalLength());
}

juce::String Soundfiler::loadSoundFile (const juce::File& file)
{
    // A directory stands for no file and gives no note. The thumbnail is left as it was, and paint
    // shows its placeholder because fileLoaded is false.
    if (file.isDirectory())
    {
        fileLoaded = false;
        repaint();
        return {};
    }

    const auto loaded = SoundFileLoader::load (file);

    if (loaded.isLoaded())
    {
        // setScrubberPosition divides by this rate to turn samples into seconds, so it has to
        // follow the file.
        sampleRate = (float) loaded.sampleRate;
        setDisplaySamples (loaded.samples, (int) loaded.sampleRate, loaded.samples.getNumChannels());
    }
    else
    {
        // The earlier material would pass for this file's.
        fileLoaded = false;
        thumbnail.clear();
    }

    repaint();
    return loaded.note;
}

void Soundfiler::setDisplaySamples (const juce::AudioBuffer<float>& buffer, int rate, int numChannels)
{
    fileLoaded = true;
    thumbnail.clear();
    selectionWidth = 0.0f;

    // Without a positive rate and channel count the thumbnail stays cleared, the total length is 0
    // and paint shows the placeholder.
    if (rate > 0 && numChannels > 0)
    {
        thumbnail.reset (numChannels, rate, buffer.getNumSamples());
        thumbnail.addBlock (0, buffer, 0, buffer.getNumSamples());
    }

    const auto total = getTotalLength();
    scrollBar.setRangeLimits (0.0, total);
    // The full range comes first because setZoom keeps the centre of the current one. With 10 s of
    // sound and a zoom of 0.5, the centre is 5 and the view becomes 2.5 to 7.5 s.
    showVisibleRange ({ 0.0, total });
    setZoom (zoom);
}

void Soundfiler::showVisibleRange (juce::Range<double> range)
{
    visibleRange = range;
    // The scroll bar holds the range within its limits and reports a change later through
    // scrollBarMoved, which calls back into this method. A range equal to the one it already has
    // sends nothing, which ends the exchange.
    scrollBar.setCurrentRange (visibleRange, juce::sendNotificationAsync);
    repaint();
}

void Soundfiler::setZoom (double newZoom)
{
    // A negative zoom hides both buttons and shows the full length, as 0 does.
    zoomInButton.setVisible (newZoom >= 0.0);
    zoomOutButton.setVisible (newZoom >= 0.0);

    if (const auto total = getTotalLength(); total > 0.0)
    {
        const auto amount = newZoom < 0.0 ? 0.0 : juce::jlimit (0.0, 0.99, newZoom);
        // The cap of 0.99 leaves a hundredth of the sound in view, 0.1 s out of 10 s. The floor of
        // 1 ms keeps very short sounds from getting an empty range, which paint would refuse to
        // draw.
        const auto half = juce::jmax (total * (1.0 - amount), 0.001) / 2.0;
        const auto centre = visibleRange.getStart() + visibleRange.getLength() / 2.0;
        visibleRange = { centre - half, centre + half };
        scrollBar.setCurrentRange (visibleRange, juce::sendNotificationAsync);
    }

    zoom = newZoom;
    repaint();
}

void Soundfiler::setRange (juce::Range<double> seconds)
{
    showVisibleRange (seconds);
}

void Soundfiler::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    // Moving the range keeps its length, so scrolling does not change the zoom.
    if (bar == &scrollBar)
        showVisibleRange (visibleRange.movedToStartAt (newRangeStart));
}

void Soundfiler::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &zoomInButton)
        setZoom (juce::jmin (1.0, zoom + 0.1));
    else if (source == &zoomOutButton)
        setZoom (juce::jmax (0.0, zoom - 0.1));

    // Also serves the thumbnail, which sends change messages when its contents change.
    repaint();
}

void Soundfiler::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto total = getTotalLength();
    if (total <= 0.5)
        return;

    const auto length = visibleRange.getLength();
    // Only the horizontal wheel movement counts. With 4 s in view, a deltaX of 0.5 moves the view
    // 0.2 s towards the start.
    auto start = visibleRange.getStart() - wheel.deltaX * length / 10.0;
    // When the view is longer than the sound, total - length is negative and the inner jmax makes
    // 0 the last valid start.
    start = start < 0.0 ? 0.0 : juce::jmin (start, juce::jmax (0.0, total - length));
    showVisibleRange (visibleRange.movedToStartAt (start));
}

void Soundfiler::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    const auto width = juce::jmax (1, getWidth());
    selectionWidth = 0.0f;
    // Maps the pixel to seconds: x = 100 in a width of 400, with 2 to 6 s in view, gives 3 s. A
    // press sends its message with a length of 0, so a plain click announces a position.
    selectionStart = juce::jmax (0.0, visibleRange.getStart() + (event.position.x / width) * visibleRange.getLength());
    selectionLength = 0.0;
    mouseDownX = event.position.x;
    repaint();
    sendChangeMessage();
}

void Soundfiler::mouseDrag (const juce::MouseEvent& event)
{
    const auto total = getTotalLength();
    const auto inside = event.position.x >= 0 && event.position.x < (float) getWidth()
                        && event.position.y >= 0 && event.position.y < (float) getHeight();

    // Without material or width there is nothing to select.
    if (! selectionEnabled || ! event.mods.isLeftButtonDown() || ! inside || total <= 0.0 || getWidth() <= 0)
        return;

    const auto distance = (float) juce::roundToInt (event.position.x - mouseDownX);
    const auto ratio = (float) (visibleRange.getLength() / total);
    const auto width = (float) getWidth();

    // Stored relative to the full length so that the selection keeps its place in time when the
    // zoom changes. With 5 of 10 s in view at 400 pixels, an 80-pixel drag stores 40 and selects 1
    // s; paint multiplies by total / length and gets 80 pixels back.
    selectionWidth = std::abs (distance) * ratio;

    // In a drag to the left, distance + mouseDownX is the pointer's own x, so the start follows
    // the pointer. In a drag to the right it stays where the button went down.
    if (distance < 0.0f)
        selectionStart = juce::jmax (0.0, visibleRange.getStart() + ((distance + mouseDownX) / width) * visibleRange.getLength());

    selectionLength = std::abs ((float) total * (distance / width) * ratio);
    repaint();
}

void Soundfiler::mouseUp (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void Soundfiler::setScrubberPosition (double samplePosition)
{
    if (! showScrubber)
        return;

    scrubber.setVisible (true);
    double time = 0.0;
    const auto length = visibleRange.getLength();

    // A position of 0 leaves time at 0 and the line where it was; the view then returns to the
    // start below.
    if (! juce::approximatelyEqual (samplePosition, 0.0) && sampleRate > 0.0f && length > 0.0)
    {
        time = samplePosition / sampleRate;
        const auto x = (float) (getWidth() * (time - visibleRange.getStart()) / length);
        const juce::Parallelogram<float> line (juce::Rectangle<float> (x, 10.0f, 1.5f, (float) (getHeight() - scrollBar.getHeight()) - 10.0f));
        if (scrubber.getRectangle() != line)
            scrubber.setRectangle (line);
    }

    if (time < 0.5)
        showVisibleRange (visibleRange.movedToStartAt (0.0));

    // While zoomed in, the view is centred on the scrubber: at 6 s with 4 s in view it starts at 4
    // s. This is skipped when the view already reaches past the end.
    if (visibleRange.getEnd() <= getTotalLength() && zoom > 0.0)
        showVisibleRange (visibleRange.movedToStartAt (juce::jmax (0.0, time - length / 2.0)));
}

void Soundfiler::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (colour);

    const auto total = getTotalLength();
    const auto length = visibleRange.getLength();

    // The length test also protects the divisions by length further down.
    if (total <= 0.0 || ! fileLoaded || length <= 0.0)
    {
        g.setColour (juce::Colour (0xfff5f5f5));
        g.setFont (14.0f);
        g.drawFittedText ("(No audio file loaded)", getLocalBounds(), juce::Justification::centred, 2, 0.0f);
        return;
    }

    const juce::Rectangle<int> area (2, 12, juce::jmax (0, getWidth() - 4), juce::jmax (0, juce::jmax (0, getHeight() - 24) - 4));

    // Mono display lays channels 0 and 1 over each other in the same area, where drawChannels
    // stacks them.
    if (monoDisplay)
    {
        thumbnail.drawChannel (g, area, visibleRange.getStart(), visibleRange.getEnd(), 0, 1.0f);
        thumbnail.drawChannel (g, area, visibleRange.getStart(), visibleRange.getEnd(), 1, 1.0f);
    }
    else
    {
        thumbnail.drawChannels (g, area, visibleRange.getStart(), visibleRange.getEnd(), 1.0f);
    }

    if (showScrubber)
    {
        g.setColour (colour.contrasting (0.5f).withAlpha ((juce::uint8) 178));
        const auto x = (float) (getWidth() * (selectionStart - visibleRange.getStart()) / length);
        // A stored width of exactly 2 is drawn as 2 pixels at any zoom; other widths are scaled to
        // the current view.
        const auto w = selectionWidth == 2.0f ? 2.0f : (float) (selectionWidth * total / length);
        g.fillRect (x, 10.0f, w, (float) getHeight() - 26.0f);
    }
}

void Soundfiler::resized()
{
    zoomInButton.setBounds (getWidth() - 43, getHeight() - 40, 20, 20);
    zoomOutButton.setBounds (getWidth() - 20, getHeight() - 40, 20, 20);
    // A view less than 20 pixels high gives its whole height to the strip, and the jmax calls keep
    // the bar's size from going negative.
    const auto strip = juce::jmin (20, getHeight());
    scrollBar.setBounds (2, getHeight() - strip + 2, juce::jmax (0, getWidth() - 4), juce::jmax (0, strip - 4));
}
