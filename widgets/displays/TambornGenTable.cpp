/*
 * Shows function tables of the Csound engine as views in a TableManager and sends the user's edits
 * back. buildTables runs once, from the constructor, and appends a view for each table it can
 * read; reloadTables refreshes or swaps those views when the node's update property turns 1.
 * Range, zoom, colours and scrubber are compared with cached values, so only real changes reach
 * the manager. In the other direction, changeListenerCallback checks that the engine's table still
 * matches the view before it passes an edit on.
 */
#include "TambornGenTable.h"

#include <DocumentFiles.h>
#include <EditorServices.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <csdl.h>

namespace id = PropertyIds;

namespace
{
    // Later code reads the result through getArray without a null check, so a single number must
    // become a list of one.
    juce::var asList (const juce::var& value)
    {
        if (value.isArray())
            return value;

        return juce::Array<juce::var> { value };
    }

    juce::Colour colourAt (const juce::var& colourTexts, int index)
    {
        // Only a filled list picks a colour; anything else gives lime. Past the end the last entry
        // repeats: with 3 colours, index 5 gets the third.
        if (! colourTexts.isArray() || colourTexts.size() == 0)
            return juce::Colours::lime;

        return juce::Colour::fromString (colourTexts[juce::jmin (index, colourTexts.size() - 1)].toString());
    }
}

TambornGenTable::TambornGenTable (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      node (widgetNode)
{
    cachedZoom = WidgetTree::getNumber (node, id::zoom);
    if (const auto scrubberPosition = WidgetTree::getProperty (node, id::scrubberPosition); scrubberPosition.isArray() && scrubberPosition.size() > 0)
        cachedScrubberPosition = scrubberPosition[0];
    node.addListener (this);
    applyCommonProperties (*this, node);
    addAndMakeVisible (tableManager);
    cachedAmpRange = WidgetTree::getProperty (node, id::ampRange);
    buildTables();
}

TambornGenTable::~TambornGenTable()
{
    node.removeListener (this);
}

TableSamples TambornGenTable::fetchTable (int tableNumber)
{
    auto& processor = owner->getProcessor();
    if (processor.compileResult != 0)
        return {};

    return processor.getTableSamples (tableNumber);
}

void TambornGenTable::showLongTable (const TableSamples& values, int tableNumber)
{
    juce::AudioBuffer<float> buffer (1, values.size());
    {
        // The lock is held for the copy alone; the manager then works from this buffer after the
        // lock is released.
        const juce::ScopedLock lock (values.lock);
        buffer.copyFrom (0, 0, values.samples.begin(), values.samples.size());
    }
    tableManager.setDisplaySamples (buffer, tableNumber);
}

int TambornGenTable::engineSampleRate()
{
    auto& processor = owner->getProcessor();
    return processor.csound != nullptr ? static_cast<int> (processor.csound->GetSr()) : 0;
}

void TambornGenTable::say (const juce::String& text)
{
    auto& processor = owner->getProcessor();
    // The text goes in as an argument to a fixed format, so a percent sign in a file name is
    // printed and not read as a conversion.
    if (processor.csound != nullptr)
        processor.csound->Message ("%s", text.toRawUTF8());
    else
        processor.writeToConsole (text);
}

int TambornGenTable::shownGenNumber (int valueCount, const juce::StringArray& arguments)
{
    // Past longestCurve a table of any routine is shown as GEN 1, as a waveform. Otherwise entry 4
    // of the arguments is the number, sign included, so callers that need only the routine take
    // the absolute value. A shorter list gives 0.
    if (valueCount > longestCurve)
        return 1;

    return arguments.size() > 4 ? arguments[4].getIntValue() : 0;
}

void TambornGenTable::fillView (GenTable& view, const TableSamples& values, const juce::StringArray& arguments, bool resetRange)
{
    if (std::abs (view.getGenNumber()) != 1)
    {
        // The values go in before the arguments, because applyArguments reads the view's value
        // count to decide whether it can be edited.
        tableManager.setTableSamples (values, view.tableNumber, resetRange);
        applyArguments (view, arguments);
    }
    else
    {
        showLongTable (values, view.tableNumber);
    }
}

void TambornGenTable::buildTables()
{
    const auto sampleRate = engineSampleRate();

    const auto file = WidgetTree::getString (node, id::file);
    if (file.isNotEmpty())
    {
        cachedTableColour = WidgetTree::getProperty (node, id::tableColour);
        tableManager.appendTable (sampleRate, colourAt (cachedTableColour, 0), 1, cachedAmpRange, 0, this)
            .showScrollbar (cachedZoom > 0.0);

        const auto sound = fileBesideDocument (*owner, file);
        if (sound.existsAsFile())
        {
            if (const auto note = tableManager.getTable (0)->loadFile (sound); note.isNotEmpty())
                say ("TAMBORN: the table widget's file " + sound.getFullPathName().quoted() + ": " + note + "\n");
        }
        else
            say ("TAMBORN: the table widget's file " + sound.getFullPathName().quoted() + " does not exist\n");
    }

    cachedTableNumbers = asList (WidgetTree::getProperty (node, id::tableNumber));
    cachedTableColour = WidgetTree::getProperty (node, id::tableColour);

    for (int i = 0; i < cachedTableNumbers.size(); ++i)
    {
        const auto tableNumber = static_cast<int> (cachedTableNumbers[i]);
        // A skipped entry still uses up its colour: with tables 1, 0 and 3, table 3 takes the
        // third one.
        if (tableNumber <= 0)
            continue;

        const auto values = fetchTable (tableNumber);
        if (values.size() == 0)
        {
            // After a failed compile every fetch comes back empty, so a missing table is reported
            // only when the compile succeeded.
            if (owner->getProcessor().compileResult == 0)
                say ("TAMBORN: the table widget's table " + juce::String (tableNumber) + " does not exist\n");
            continue;
        }

        const auto arguments = owner->readTableStatementArgs (tableNumber);
        auto& view = tableManager.appendTable (sampleRate, colourAt (cachedTableColour, i), shownGenNumber (values.size(), arguments),
                                               cachedAmpRange, tableNumber, this);
        view.setLineThickness (WidgetTree::getNumber (node, id::outlineThickness));
        view.showScrollbar (cachedZoom > 0.0);

        fillView (view, values, arguments, true);
        if (cachedZoom != 0.0)
            tableManager.setZoom (cachedZoom);
    }

    auto layout = WidgetTree::getProperty (node, id::tableConfig);
    if (file.isNotEmpty())
    {
        juce::Array<juce::var> withFile { 0 };
        if (layout.isArray())
            withFile.addArray (*layout.getArray());
        layout = withFile;
    }
    tableManager.setTableConfig (layout);
    applyLookProperties();
    applyGradient();

    // A sound file underneath switches every grid off until the properties change.
    if (file.isNotEmpty())
        tableManager.setGridColour (juce::Colours::transparentBlack);
    setHandlesVisible (static_cast<int> (WidgetTree::getNumber (node, id::active)) == 1);

    // Comes after the views are filled, because fillView above asks for their range to be reset.
    applyRange();
}

void TambornGenTable::applyGradient()
{
    juce::Array<juce::Colour> gradientColours;
    if (cachedTableColour.isArray())
        for (const auto& text : *cachedTableColour.getArray())
            gradientColours.add (juce::Colour::fromString (text.toString()));
    tableManager.setGradient (gradientColours);
}

void TambornGenTable::applyRange()
{
    const auto start = WidgetTree::getNumber (node, id::startPos);
    const auto end = WidgetTree::getNumber (node, id::endPos);
    // Many unrelated property changes lead here. An unchanged pair stops at this point, so the
    // range the user has scrolled or zoomed to is kept.
    if (start == cachedStart && end == cachedEnd)
        return;

    // The pair is noted even when it sets no range. The start must be above -1 and the end above
    // 0: 0 and -1 change nothing, 0 and 512 show samples 0 to 512.
    cachedStart = start;
    cachedEnd = end;

    // Without an end position ("endPos" -1) the views keep the range they show.
    if (start > -1.0f && end > 0.0f)
        tableManager.setRange (start, end);
}

void TambornGenTable::applyLookProperties()
{
    tableManager.setGridColour (juce::Colour::fromString (WidgetTree::getString (node, id::tableGridColour)));
    tableManager.setBackgroundColour (juce::Colour::fromString (WidgetTree::getString (node, id::tableBackgroundColour)));
    tableManager.setFill (WidgetTree::getNumber (node, id::fill) != 0.0f);
    tableManager.repaint();
}

void TambornGenTable::reloadTables()
{
    for (const auto& entry : *cachedTableNumbers.getArray())
    {
        const auto tableNumber = static_cast<int> (entry);
        auto* view = tableManager.getTable (tableNumber);
        // getTable falls back to the first view for an unknown number, hence the second test. A
        // table that had no view when the widget was built gets none here.
        if (view == nullptr || view->tableNumber != tableNumber)
            continue;

        const auto values = fetchTable (tableNumber);
        const auto arguments = owner->readTableStatementArgs (tableNumber);

        // An emptied table shows nothing and keeps no handles.
        if (values.size() == 0)
        {
            if (view->isWaveformView())
                showLongTable (values, tableNumber);
            else
                fillView (*view, values, arguments, true);
            continue;
        }

        // A view that no longer fits its table (another GEN routine, or too long for a curve)
        // gives way to one that does, so that no edit rewrites the table with the old routine or size.
        if (const auto genNumber = shownGenNumber (values.size(), arguments); genNumber != view->getGenNumber())
        {
            // This call deletes the old view, so the pointer must be replaced at once. Number,
            // colour, layout and stacking carry over; line thickness, scroll bar, samples, zoom
            // and handles have to be set again below.
            view = &tableManager.replaceTable (*view, engineSampleRate(), genNumber, cachedAmpRange, this);
            view->setLineThickness (WidgetTree::getNumber (node, id::outlineThickness));
            view->showScrollbar (cachedZoom > 0.0);
            fillView (*view, values, arguments, true);
            view->setZoom (juce::jmax (0.0, cachedZoom));
            applyLookProperties();
            applyGradient();
            if (WidgetTree::getString (node, id::file).isNotEmpty())
                view->setGridColour (juce::Colours::transparentBlack);
            view->handleViewer.setVisible (WidgetTree::getNumber (node, id::active) != 0.0f);
            continue;
        }

        // A table of unchanged size keeps the range on screen; a new size resets it, since the old
        // range may lie past the end. The old count is read here, before fillView replaces the
        // values.
        fillView (*view, values, arguments, view->getNumberOfValues() != values.size());
    }
}

void TambornGenTable::resized()
{
    tableManager.setBounds (getLocalBounds());
}

void TambornGenTable::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    const auto update = static_cast<int> (WidgetTree::getNumber (node, id::update));

    if (property == id::update && update == 1)
    {
        reloadTables();
        return;
    }

    // While update is not 0, other changes are passed over. Those to cached properties are caught
    // up later: the change back to 0 runs on through the code below, which compares the node with
    // the caches.
    if (update != 0)
        return;

    applyLookProperties();
    setHandlesVisible (WidgetTree::getNumber (node, id::active) != 0.0f);

    const auto ampRange = WidgetTree::getProperty (node, id::ampRange);
    if (ampRange != cachedAmpRange)
    {
        cachedAmpRange = ampRange;
        tableManager.setAmpRange (ampRange);
        if (ampRange.isArray() && ampRange.size() > 2)
            if (auto* view = tableManager.getTable (static_cast<int> (ampRange[2])))
                view->setTableArguments ({ "" });
    }

    const auto scrubberPosition = WidgetTree::getProperty (node, id::scrubberPosition);
    if (scrubberPosition.isArray() && scrubberPosition.size() >= 2
        && static_cast<double> (scrubberPosition[0]) != cachedScrubberPosition)
    {
        cachedScrubberPosition = scrubberPosition[0];
        tableManager.setScrubberPosition (cachedScrubberPosition, static_cast<int> (scrubberPosition[1]));
    }

    applyRange();

    const auto zoom = static_cast<double> (WidgetTree::getNumber (node, id::zoom));
    // Comparing with the cache keeps a zoom set by the round buttons when some unrelated property
    // changes.
    if (zoom != cachedZoom)
    {
        cachedZoom = zoom;
        tableManager.setZoom (zoom);
        tableManager.showScrollbars (zoom > 0.0);
        tableManager.showZoomButtons (zoom > 0.0);
    }

    const auto colours = WidgetTree::getProperty (node, id::tableColour);
    if (colours != cachedTableColour)
    {
        cachedTableColour = colours;
        tableManager.setColours (colours);
    }

    onCommonPropertyChanged (*this, node, property);
}

void TambornGenTable::setHandlesVisible (bool shouldShow)
{
    for (int i = 0; i < tableManager.getNumberOfTables(); ++i)
        tableManager.getTableAt (i)->handleViewer.setVisible (shouldShow);
}

// A table of 1000 values under GEN 2 or -2 gives 1005. Other routines give 0 and so pass
// fitsOneEvent at any size.
int TambornGenTable::editFieldCount (int genNumber, int tableSize)
{
    // GEN 2 sends one value per table value; GEN 5 and 7 a pair per break point.
    return std::abs (genNumber) == 2 ? tableSize + 5 : 0;
}

bool TambornGenTable::fitsOneEvent (int genNumber, int tableSize)
{
    return editFieldCount (genNumber, tableSize) <= PMAX;
}

void TambornGenTable::applyArguments (GenTable& view, const juce::StringArray& arguments)
{
    if (view.getGenNumber() < 0 && ! fitsOneEvent (view.getGenNumber(), view.getNumberOfValues()))
    {
        // Only a view that is still editable reports, so the message comes once for a view and not
        // again at each reload.
        if (view.isEditable())
            if (auto& processor = owner->getProcessor(); processor.csound != nullptr)
                processor.csound->Message (juce::String ("TAMBORN: table " + juce::String (view.tableNumber) + " has more values than "
                                                         "one f statement holds; it is shown but cannot be edited\n").toRawUTF8());
        view.setEditable (false);
    }

    view.setTableArguments (arguments);
}

void TambornGenTable::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* view = dynamic_cast<GenTable*> (source);
    // A broadcast that carries no edit ends here, as does one from a view that applyArguments has
    // locked.
    if (view == nullptr || ! view->takeEdit() || ! view->isEditable())
        return;

    // An edit never changes a table's size or routine: a table the orchestra remade since the
    // view was filled is shown again as it now is, and the edit is dropped.
    const auto arguments = owner->readTableStatementArgs (view->tableNumber);
    // Entry 3 of the arguments is the table's size; a missing one reads as 0 and matches no filled
    // view. If a view holds 1024 values and the table now has 512, the edit is dropped.
    const auto engineSize = arguments.size() > 3 ? arguments[3].getIntValue() : 0;
    if (view->getNumberOfValues() == 0 || engineSize != view->getNumberOfValues()
        || shownGenNumber (engineSize, arguments) != view->getGenNumber())
    {
        say ("TAMBORN: table " + juce::String (view->tableNumber) + " was remade by the orchestra; the edit is not sent\n");
        // The view that sent this change is still inside its broadcast, and reloadTables may
        // delete it through replaceTable, so the reload waits for the message loop. The widget
        // itself may be gone by then, which the SafePointer catches.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<TambornGenTable> (this)]
        {
            if (safe != nullptr)
                safe->reloadTables();
        });
        return;
    }

    FunctionTableEdit edit;
    edit.tableNumber = view->tableNumber;
    edit.tableSize = view->getNumberOfValues();
    edit.genNumber = view->getGenNumber();
    edit.arguments = view->buildPFields();

    // The guard-point handle of a GEN 2 table is not part of its statement.
    if (std::abs (edit.genNumber) == 2)
        edit.arguments.removeRange (edit.tableSize, edit.arguments.size());

    // The samples that come back replace what the user drew, so the view shows the table as the
    // engine holds it. If none come back, the view stays as edited.
    if (auto samples = owner->updateFunctionTable (edit))
        view->setTableSamples (*samples, false);
}
