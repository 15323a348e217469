#include "CsoundPluginProcessor.h"
#include "ChannelStorage.h"

#include <csdl.h>
#include <cwindow.h>

#include <cstring>
#include <vector>

namespace
{

    juce::String captionOf (const WINDAT* window)
    {
        return juce::String::fromUTF8 (window->caption, static_cast<int> (strnlen (window->caption, CAPSIZE)));
    }

    /** The orchestra variable named in a display caption such as "instr 1, signal aOut:". */
    juce::String variableNameFromCaption (const juce::String& caption)
    {
        const auto text = caption.substring (caption.indexOf ("signal ") + 7);

        if (text.contains (","))
            return text.upToFirstOccurrenceOf (",", false, false);

        if (text.indexOf (":") > 0)
            return text.upToFirstOccurrenceOf (":", false, false);

        return {};
    }

    bool captionFitsDisplayType (const juce::String& caption, const juce::String& displayType)
    {
        if (displayType.isEmpty() || displayType == "lissajous")
            return true;

        if (displayType == "waveform")
            return ! caption.contains ("fft");

        return caption.contains ("fft");
    }
}

void CsoundPluginProcessor::makeGraphCallback (CSOUND* engine, WINDAT* window, const char*)
{
    auto* processor = static_cast<CsoundPluginProcessor*> (csoundGetHostData (engine));

    if (processor == nullptr || window == nullptr)
        return;

    const auto caption = captionOf (window);

    if (caption.contains ("ftable"))
        return;

    const juce::ScopedLock sl (processor->graphDisplayBuffers.getLock());

    for (auto* buffer : processor->graphDisplayBuffers)
        if (buffer->caption == caption)
            return;

    auto* buffer = new GraphDisplayBuffer();
    buffer->yScale = static_cast<float> (window->oabsmax);
    buffer->windowId = static_cast<int> (window->windid);
    buffer->min = static_cast<int> (window->min);
    buffer->max = static_cast<int> (window->max);
    buffer->size = static_cast<int> (window->npts);
    buffer->caption = caption;
    buffer->variableName = variableNameFromCaption (caption);
    processor->graphDisplayBuffers.add (buffer);

    if (buffer->variableName.isNotEmpty())
        processor->signalFlags.set (buffer->variableName, false);
}

void CsoundPluginProcessor::drawGraphCallback (CSOUND* engine, WINDAT* window)
{
    auto* processor = static_cast<CsoundPluginProcessor*> (csoundGetHostData (engine));

    if (processor == nullptr || window == nullptr)
        return;

    auto* buffer = processor->getGraphDisplayBuffer (captionOf (window), {});

    if (buffer == nullptr)
        return;

    {
        const juce::ScopedLock sl (buffer->points.lock);
        auto& points = buffer->points.samples;
        points.resize (juce::jmax (0, static_cast<int> (window->npts)));

        for (int i = 0; i < points.size(); ++i)
            points.setUnchecked (i, static_cast<float> (window->fdata[i]));
    }

    if (buffer->variableName.isNotEmpty())
    {
        const juce::ScopedLock sl (processor->graphDisplayBuffers.getLock());
        processor->signalFlags.set (buffer->variableName, true);
    }
}

void CsoundPluginProcessor::killGraphCallback (CSOUND*, WINDAT*)
{
}

int CsoundPluginProcessor::exitGraphCallback (CSOUND*)
{
    return 0;
}

GraphDisplayBuffer* CsoundPluginProcessor::getGraphDisplayBuffer (const juce::String& name, const juce::String& displayType)
{
    const juce::ScopedLock sl (graphDisplayBuffers.getLock());

    for (auto* buffer : graphDisplayBuffers)
        if (buffer->caption.isNotEmpty() && buffer->caption.contains (name)
            && captionFitsDisplayType (buffer->caption, displayType))
            return buffer;

    return nullptr;
}

bool CsoundPluginProcessor::getAndClearSignalFlag (const juce::String& variableName)
{
    if (variableName.isEmpty())
        return false;

    const juce::ScopedLock sl (graphDisplayBuffers.getLock());
    const bool flag = signalFlags.getWithDefault (variableName, false);
    signalFlags.set (variableName, false);
    return flag;
}

TableSamples CsoundPluginProcessor::getTableSamples (int tableNumber)
{
    TableSamples result;

    // Length and copy under one hold of the callback lock: the table cannot change size between them.
    const juce::ScopedLock sl (getCallbackLock());

    if (compileResult != 0 || csound == nullptr)
        return result;

    auto* engine = csound->GetCsound();
    const auto length = csoundTableLength (engine, tableNumber);

    if (length < 0)
        return result;

    std::vector<MYFLT> values (static_cast<size_t> (length));

    if (length > 0)
        csoundTableCopyOut (engine, tableNumber, values.data());

    result.samples.ensureStorageAllocated (length);

    for (auto value : values)
        result.samples.add (static_cast<float> (value));

    return result;
}

void CsoundPluginProcessor::addSequencerGrid (int rows, int columns, const juce::String& channel)
{
    SequencerGrid* grid = nullptr;

    for (auto* existing : sequencerGrids)
        if (existing->channel == channel)
            grid = existing;

    // A widget built again (the editor reopened) gets its channel's grid back, with the
    // cells it held where the size still fits.
    if (grid == nullptr)
    {
        grid = sequencerGrids.add (new SequencerGrid());
        grid->channel = channel;
    }

    while (grid->columns.size() > juce::jmax (0, columns))
        grid->columns.removeLast();

    while (grid->columns.size() < columns)
        grid->columns.add (new juce::StringArray());

    for (auto* column : grid->columns)
    {
        if (column->size() > rows)
            column->removeRange (juce::jmax (0, rows), column->size());

        while (column->size() < rows)
            column->add (" ");
    }

    numSequencerGrids = sequencerGrids.size();
}

void CsoundPluginProcessor::setSequencerGridCell (int column, int row, const juce::String& channel, const juce::String& text)
{
    for (auto* grid : sequencerGrids)
        if (grid->channel == channel && juce::isPositiveAndBelow (column, grid->columns.size()))
            grid->columns[column]->set (row, text);
}

juce::String CsoundPluginProcessor::readStringChannel (const juce::String& channelName)
{
    if (csound == nullptr)
        return {};

    return StringChannelStorage::textOf (StringChannelStorage (csound->GetCsound(), channelName).readBytes());
}
