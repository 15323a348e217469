/*
 * Carries data out of the Csound engine for display, and keeps the text grids of sequencer
 * widgets. When the engine opens a graph window, a buffer is found or made for its caption and the
 * buffer's id is written into the window; later draws use that id to find the buffer and copy
 * their points in. Readers pick a buffer by variable name and display type. Points are guarded by
 * a lock in each buffer, while table reads hold the processor's callback lock, which a set-up also
 * takes to exchange engines.
 */
#include "CsoundPluginProcessor.h"
#include "ChannelStorage.h"

#include <csdl.h>
#include <cwindow.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace
{

    // Captions are compared and copied over as many as CAPSIZE bytes, so the raw copy must be at
    // least that large.
    static_assert (CAPSIZE <= std::tuple_size<decltype (GraphDisplayBuffer::rawCaption)>::value);

    /** The orchestra variable named in a display caption such as "instr 1, signal aOut:". */
    juce::String variableNameFromCaption (const juce::String& caption)
    {
        // Skips the seven characters of "signal ", so "instr 1, signal aOut:" leaves "aOut:" and
        // the colon cut below gives "aOut".
        const auto text = caption.substring (caption.indexOf ("signal ") + 7);

        // The comma is tried before the colon: in "aOut, fft:" a cut at the colon would keep ",
        // fft" in the name.
        if (text.contains (","))
            return text.upToFirstOccurrenceOf (",", false, false);

        if (text.indexOf (":") > 0)
            return text.upToFirstOccurrenceOf (":", false, false);

        return {};
    }

    bool captionFitsDisplayType (const juce::String& caption, const juce::String& displayType)
    {
        // These two accept a window of either kind; below, "waveform" refuses captions with "fft"
        // and other types require it.
        if (displayType.isEmpty() || displayType == "lissajous")
            return true;

        if (displayType == "waveform")
            return ! caption.contains ("fft");

        return caption.contains ("fft");
    }
}

// The engine makes its windows while instruments initialise, which may be on the audio thread:
// a window seen before is found again without allocating.
void CsoundPluginProcessor::makeGraphCallback (CSOUND* engine, WINDAT* window, const char*)
{
    auto* processor = static_cast<CsoundPluginProcessor*> (csoundGetHostData (engine));

    if (processor == nullptr || window == nullptr)
        return;

    // The length is bounded because a caption that fills its array has no terminating zero.
    const auto captionLength = strnlen (window->caption, CAPSIZE);

    // Windows of function tables get no buffer, and their windid is left as it was. The view
    // searches the caption in place, without building a string.
    if (std::string_view (window->caption, captionLength).find ("ftable") != std::string_view::npos)
        return;

    auto& table = processor->graphDisplayBuffers;

    for (int i = 0; i < table.size(); ++i)
    {
        auto* buffer = table[i];
        if (std::strncmp (buffer->rawCaption.data(), window->caption, CAPSIZE) == 0)
        {
            // A recompile may give the same caption another number of points.
            if (buffer->size != static_cast<int> (window->npts))
            {
                // Resizing may move the samples, so a reader must not be copying them meanwhile.
                const juce::ScopedLock sl (buffer->points.lock);
                buffer->size = juce::jmax (0, static_cast<int> (window->npts));
                buffer->points.samples.resize (buffer->size);
            }

            // The id is the only link from the engine's window to the buffer; drawGraphCallback
            // looks it up.
            window->windid = static_cast<uintptr_t> (buffer->windowId);
            return;
        }
    }

    auto buffer = std::make_unique<GraphDisplayBuffer>();
    buffer->yScale = static_cast<float> (window->oabsmax);
    buffer->min = static_cast<int> (window->min);
    buffer->max = static_cast<int> (window->max);
    buffer->size = static_cast<int> (window->npts);
    std::memcpy (buffer->rawCaption.data(), window->caption, captionLength);
    buffer->caption = juce::String::fromUTF8 (window->caption, static_cast<int> (captionLength));
    buffer->variableName = variableNameFromCaption (buffer->caption);
    // Filled with zeros at full size, so a reader before the first draw gets a flat line and
    // drawing never has to grow the array.
    buffer->points.samples.insertMultiple (0, 0.0f, juce::jmax (0, buffer->size));

    if (auto* added = table.add (std::move (buffer)))
        window->windid = static_cast<uintptr_t> (added->windowId);
}

void CsoundPluginProcessor::drawGraphCallback (CSOUND* engine, WINDAT* window)
{
    auto* processor = static_cast<CsoundPluginProcessor*> (csoundGetHostData (engine));

    if (processor == nullptr || window == nullptr || window->fdata == nullptr)
        return;

    auto* buffer = processor->graphDisplayBuffers.findById (window->windid);

    if (buffer == nullptr)
        return;

    {
        // A reader copying the points makes the engine skip this draw rather than wait.
        const juce::ScopedTryLock sl (buffer->points.lock);

        if (! sl.isLocked())
            return;

        auto& points = buffer->points.samples;
        // The smaller count bounds both arrays: with 512 points held and 1024 sent, the first 512
        // are copied.
        const auto count = juce::jmin (points.size(), static_cast<int> (window->npts));

        for (int i = 0; i < count; ++i)
            points.setUnchecked (i, static_cast<float> (window->fdata[i]));
    }

    // Counted only after the points are written and the lock released; a skipped draw returns
    // earlier and leaves the count unchanged.
    buffer->updates.fetch_add (1, std::memory_order_release);
}

// Buffers stay in the table when a window goes, so a later window with the same caption finds its
// buffer again.
void CsoundPluginProcessor::killGraphCallback (CSOUND*, WINDAT*)
{
}

int CsoundPluginProcessor::exitGraphCallback (CSOUND*)
{
    return 0;
}

// Name and type must both fit, since one variable can have a waveform and an fft window. The table
// keeps ownership of the result, which is null when nothing fits.
GraphDisplayBuffer* CsoundPluginProcessor::getGraphDisplayBuffer (const juce::String& variableName, const juce::String& displayType)
{
    // Without a name, the first window that fits the type.
    for (int i = 0; i < graphDisplayBuffers.size(); ++i)
        if (auto* buffer = graphDisplayBuffers[i]; (variableName.isEmpty() || buffer->variableName == variableName)
                                                   && captionFitsDisplayType (buffer->caption, displayType))
            return buffer;

    return nullptr;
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

    // A table that does not exist has a negative length and gives the same empty result as a
    // failed compile.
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

    // The lower bound of 0 ends the loop for a negative count: an empty grid's size of 0 would
    // always exceed -1.
    while (grid->columns.size() > juce::jmax (0, columns))
        grid->columns.removeLast();

    while (grid->columns.size() < columns)
        grid->columns.add (new juce::StringArray());

    for (auto* column : grid->columns)
    {
        // Rows are cut from the end, so going from 8 to 4 keeps cells 0 to 3. The count passed may
        // exceed what is left, as removeRange stops at the end.
        if (column->size() > rows)
            column->removeRange (juce::jmax (0, rows), column->size());

        // New cells hold a single space, not an empty string.
        while (column->size() < rows)
            column->add (" ");
    }

    numSequencerGrids = sequencerGrids.size();
}

// An unknown channel or a column outside the grid changes nothing; grids are made only by
// addSequencerGrid.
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
