/*
 * Ties a waveform view to a widget node and to the engine. The constructor applies the node's
 * file, tables, zoom, range and scrubber once, and property callbacks then bring later changes to
 * the view. In the other direction, a change message from the view carries the selection to the
 * engine's channels and back into the node. The node holds positions in samples while the view
 * works in seconds, so conversions go through soundfiler.sampleRate. The members currentFile and
 * zoom remember what was last applied, which keeps unrelated property changes from reloading the
 * file or resetting the zoom.
 */
#include "TambornSoundfiler.h"

#include <DocumentFiles.h>
#include <EditorServices.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    // The text is read as hexadecimal ARGB, so "ff00ff00" gives an opaque green.
    juce::Colour readColour (juce::ValueTree node, const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (node, property));
    }
}

// The initialisers read widgetNode rather than widgetData because widgetData is declared last and
// does not exist yet when the earlier members are built.
TambornSoundfiler::TambornSoundfiler (juce::ValueTree widgetNode, EditorServices& editor, int hostSampleRate)
    : TambornWidgetBase (&editor),
      soundfiler (hostSampleRate, readColour (widgetNode, PropertyIds::colour), readColour (widgetNode, PropertyIds::tableBackgroundColour)),
      currentFile (WidgetTree::getString (widgetNode, PropertyIds::file)),
      zoom (WidgetTree::getNumber (widgetNode, PropertyIds::zoom)),
      sampleRate (hostSampleRate),
      widgetData (widgetNode)
{
    addAndMakeVisible (soundfiler);
    setName (WidgetTree::getString (widgetData, PropertyIds::name));
    widgetData.addListener (this);
    applyCommonProperties (*this, widgetData);

    soundfiler.setZoom (zoom);

    // Without a list of at least one channel the selection has nowhere to go, so selecting is
    // switched off.
    if (const auto* channels = WidgetTree::getProperty (widgetData, PropertyIds::channel).getArray(); channels == nullptr || channels->isEmpty())
        soundfiler.selectionEnabled = false;

    juce::Logger::writeToLog ("TambornSoundfiler::TambornSoundfiler:\n\tCurrent file is:" + currentFile);
    if (currentFile.isNotEmpty())
        loadFile (currentFile);

    // Added after the file load: a ChangeBroadcaster without listeners drops its messages, so one
    // sent while loading cannot overwrite the node's regionStart and regionLength.
    soundfiler.addChangeListener (this);

    if (WidgetTree::getString (widgetData, PropertyIds::displayType) == "mono")
        soundfiler.monoDisplay = true;

    // Tables come after the file, so if the node gives both, the table samples are the last
    // material handed to the view. The range follows because it needs the view's sample rate.
    loadTables();
    applyStartAndEnd();

    if (static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::scrollbars)) == 0)
        soundfiler.scrollBar.setVisible (false);

    soundfiler.showScrubber = juce::approximatelyEqual (WidgetTree::getNumber (widgetData, PropertyIds::showScrubber), 1.0f);
    soundfiler.scrubber.setVisible (soundfiler.showScrubber);
}

TambornSoundfiler::~TambornSoundfiler()
{
    // Both the view and the node keep a plain pointer to this widget, so it is taken off their
    // lists before its members go.
    soundfiler.removeChangeListener (this);
    widgetData.removeListener (this);
}

void TambornSoundfiler::resized()
{
    soundfiler.setBounds (getLocalBounds());
}

juce::File TambornSoundfiler::resolve (const juce::String& name) const
{
    return fileBesideDocument (*owner, name);
}

// An empty note from loadSoundFile means there is nothing to report. Any other note is logged with
// the widget's name and the full path, through the engine if there is one and otherwise through
// the processor's own console.
void TambornSoundfiler::loadFile (const juce::String& name)
{
    const auto file = resolve (name);
    if (const auto note = soundfiler.loadSoundFile (file); note.isNotEmpty())
    {
        const auto message = "soundfiler \"" + getName() + "\": " + file.getFullPathName() + ": " + note;
        auto& processor = owner->getProcessor();

        // Into the engine's messages, so the console shows it with the rest.
        if (processor.csound != nullptr)
            processor.csound->Message ("%s\n", message.toRawUTF8());
        else
            processor.writeToConsole (message + "\n");
    }
}

// Hands each listed table to the view as a one-channel buffer. A tableNumber that is not an array
// loads nothing, negative entries are skipped, and the tableSamples member ends up holding the
// last table fetched.
void TambornSoundfiler::loadTables()
{
    const auto* tables = WidgetTree::getProperty (widgetData, PropertyIds::tableNumber).getArray();
    if (tables == nullptr)
        return;

    auto& processor = owner->getProcessor();

    for (const auto& table : *tables)
    {
        const auto number = static_cast<int> (table);
        if (number < 0)
            continue;

        // Tables are asked for only after a successful compile; otherwise an empty set of samples
        // stands in.
        tableSamples = processor.compileResult == 0 ? processor.getTableSamples (number) : TableSamples();

        juce::AudioBuffer<float> buffer;
        {
            // Held over both the sizing and the copy, so that the two see the same number of
            // samples.
            const juce::ScopedLock lock (tableSamples.lock);
            buffer.setSize (1, tableSamples.samples.size());
            buffer.copyFrom (0, 0, tableSamples.samples.getRawDataPointer(), tableSamples.samples.size());
        }
        soundfiler.setDisplaySamples (buffer, sampleRate, 1);
    }
}

// Turns startPos and endPos from samples into a range in seconds. A start of -1 or less, an end of
// 0 or less, or no sample rate leaves the view's range as it is.
void TambornSoundfiler::applyStartAndEnd()
{
    const auto startPosition = WidgetTree::getNumber (widgetData, PropertyIds::startPos);
    const auto endPosition = WidgetTree::getNumber (widgetData, PropertyIds::endPos);
    const auto rate = static_cast<int> (soundfiler.sampleRate);

    if (startPosition <= -1.0f || endPosition <= 0.0f || rate <= 0)
        return;

    const auto end = (double) endPosition / rate;
    // A start beyond the end is pulled back to it: at 44100 Hz, 88200 and 44100 give 1 s for both,
    // not a reversed range.
    const auto start = juce::jmin ((double) startPosition / rate, end);
    soundfiler.setRange ({ start, end });
}

void TambornSoundfiler::readColours()
{
    soundfiler.colour = readColour (widgetData, PropertyIds::colour);
    soundfiler.backgroundColour = readColour (widgetData, PropertyIds::tableBackgroundColour);
}

// Only some steps depend on which property changed. The file and zoom are compared with the values
// last applied, so a difference is picked up on a change of any property.
void TambornSoundfiler::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    const auto fileName = WidgetTree::getString (widgetData, PropertyIds::file);

    if (property == PropertyIds::update)
    {
        // With a tableNumber of -1 the update is for the file, which is read again even under the
        // same name. Setting currentFile first keeps the comparison below from loading it twice.
        if (static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::tableNumber)) != -1)
        {
            loadTables();
        }
        else
        {
            currentFile = fileName;
            loadFile (currentFile);
        }
    }

    if (fileName != currentFile)
    {
        if (resolve (fileName).existsAsFile())
        {
            currentFile = fileName;
            loadFile (currentFile);
        }
        else
        {
            // Clearing currentFile makes a missing name differ again at the next property change,
            // so the file is loaded then if it has appeared.
            soundfiler.fileLoaded = false;
            currentFile = {};
        }
    }

    // Read after any reload above, so that the conversions use the rate the view has now.
    const auto rate = soundfiler.sampleRate;

    if (property == PropertyIds::regionStart && rate > 0.0f)
        soundfiler.selectionStart = static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::regionStart)) / rate;

    if (property == PropertyIds::regionLength)
    {
        // For 10 s of material at 44100 Hz in a view 600 pixels wide, a regionLength of 44100
        // gives 44100 / 441000 * 600 = 60 pixels.
        const auto total = (float) soundfiler.getTotalLength();

        // The width as it would be with the whole material in view; the view scales it by
        // the zoom when it draws. No material or rate: no width to compute.
        if (total > 0.0f && rate > 0.0f)
            soundfiler.selectionWidth = (float) static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::regionLength))
                                        / (total * rate) * (float) soundfiler.getWidth();
    }

    if (const auto newZoom = WidgetTree::getNumber (widgetData, PropertyIds::zoom); ! juce::approximatelyEqual (newZoom, zoom))
    {
        zoom = newZoom;
        soundfiler.setZoom (zoom);
    }

    if (property == PropertyIds::startPos || property == PropertyIds::endPos)
        applyStartAndEnd();

    // Moving the scrubber may scroll the view, so only a new position moves it.
    if (property == PropertyIds::scrubberPosition)
        soundfiler.setScrubberPosition (WidgetTree::getNumber (widgetData, PropertyIds::scrubberPosition));

    readColours();
    onCommonPropertyChanged (*this, widgetData, property);
    soundfiler.repaint();
    repaint();
}

// Converts the selection from seconds to whole samples, dropping the fraction: 0.5 s at 44100 Hz
// becomes 22050. The start goes to the first channel and the length to the second, if there is
// one; the node is written even without an engine.
void TambornSoundfiler::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto rate = (double) soundfiler.sampleRate;
    const auto start = (float) static_cast<int> (soundfiler.selectionStart * rate);
    const auto length = (float) static_cast<int> (soundfiler.selectionLength * rate);
    auto& processor = owner->getProcessor();

    if (processor.csound != nullptr)
        processor.csound->SetChannel (channelArray[0].toRawUTF8(), start);

    // This widget listens to the same node, so a changed number can come back through
    // valueTreePropertyChanged, which sets the view's selection from the truncated samples.
    WidgetTree::setNumber (widgetData, PropertyIds::regionStart, start);
    WidgetTree::setNumber (widgetData, PropertyIds::regionLength, length);

    if (channelArray.size() >= 2 && processor.csound != nullptr)
        processor.csound->SetChannel (channelArray[1].toRawUTF8(), length);
}
