/*
 * Opens a table widget in an editor and edits its tables by handle, menu or click, then compares
 * what the view shows with what the Csound engine holds. An edit takes two steps to arrive: the
 * message loop delivers the view's change, and a rendered block lets the engine perform the new f
 * statement. The tests therefore run the loop first and render afterwards before they read the
 * engine's samples. The exception is the thread test, where AudioThreadRenderer does the rendering
 * itself while handles move on the test's thread.
 */
#include "GenTableFixture.h"
#include "HostEvents.h"

#include <csdl.h>

#include <atomic>
#include <thread>

namespace
{
    // Table 1 has 1024 points that rise from 0 to 1 over the first 512 and fall back to 0 over the
    // next 512. The negative GEN number keeps Csound from rescaling the values, so levels can be
    // compared as written.
    const juce::String triangle = "giTable ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0";
    const juce::String editableLine = "gentable bounds(0, 0, 400, 300), tableNumber(1), active(1)";

    // Both positions are relative to the component. The last argument marks the event as dragged
    // only when the position differs from the press, so a drag by a zero offset would count as a
    // plain press.
    juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> downPosition, juce::Point<float> position)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, downPosition, now, 1, position != downPosition };
    }

    /** Presses the handle at its centre and drags it by offset, as the mouse would. */
    void dragHandle (HandleComponent& handle, juce::Point<float> offset)
    {
        // The centre is taken once, before the press, so that all three events are measured from
        // the same point even if the handle moves or changes size meanwhile.
        const juce::Point<float> centre { handle.getWidth() / 2.0f, handle.getHeight() / 2.0f };
        handle.mouseDown (mouseEvent (handle, centre, centre));
        handle.mouseDrag (mouseEvent (handle, centre, centre + offset));
        handle.mouseUp (mouseEvent (handle, centre, centre + offset));
    }

    // Counts the table numbers from 1 to 19999 that exist; csoundTableLength gives -1 for a number
    // without a table. The callback lock keeps a block from creating or freeing tables during the
    // count.
    int countEngineTables (TambornPluginProcessor& processor)
    {
        const juce::ScopedLock lock (processor.getCallbackLock());
        auto* engine = processor.csound->GetCsound();
        int count = 0;
        for (int number = 1; number < 20000; ++number)
            count += csoundTableLength (engine, number) >= 0 ? 1 : 0;
        return count;
    }

    // Writes a number with at most six significant digits and no trailing zeros, so 512.0 becomes
    // "512" and a third becomes "0.333333". The expected statement items are compared as text in
    // this form.
    juce::String numberText (double value)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%g", value);
        return text;
    }
}

class TableEdits : public GenTableFixture
{
protected:
    // Table 1 must exist in the widget, since the pointer is dereferenced unchecked.
    GenTable& view (TambornGenTable& widget) { return *widget.tableManager.getTable (1); }
};

TEST_F (TableEdits, BreakPointsBecomeHandlesAndEndHandlesRefuseDelete)
{
    auto& layer = view (open (editableLine, triangle)).handleViewer;

    ASSERT_EQ (layer.getNumHandles(), 3);
    EXPECT_TRUE (layer.isVisible());
    // The break points lie at 0, 512 and 1024 of 1024 points, which gives 0, 0.5 and 1 across the
    // table.
    const double expectedX[] { 0.0, 0.5, 1.0 };
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ (layer.getHandle (i)->normalisedX, expectedX[i]);

    // Both ends of the curve must stay, so the delete item leaves all three handles in place.
    layer.getHandle (0)->menuItemChosen (HandleComponent::menuDelete);
    layer.getHandle (2)->menuItemChosen (HandleComponent::menuDelete);
    EXPECT_EQ (layer.getNumHandles(), 3);

    // A JUCE popup menu reports 0 when it is closed without a choice.
    layer.getHandle (1)->menuItemChosen (0);
    EXPECT_EQ (layer.getNumHandles(), 3) << "a dismissed menu removes nothing";
    layer.getHandle (1)->menuItemChosen (HandleComponent::menuDelete);
    EXPECT_EQ (layer.getNumHandles(), 2);
}

TEST_F (TableEdits, HandlesStayHiddenUnlessActive)
{
    // The line leaves out active() and has a channel, by which the widget's node is found further
    // down.
    auto& genTable = open ("gentable bounds(0, 0, 400, 300), tableNumber(1), channel(\"shape\")", triangle);
    EXPECT_FALSE (view (genTable).handleViewer.isVisible());

    // The node change is expected to show the handles during this call, as no message loop runs
    // before the check.
    widget ("shape").setProperty ("active", 1, nullptr);
    EXPECT_TRUE (view (genTable).handleViewer.isVisible());
}

// Follows one edit through each place it must reach: the view's fields, the stored statement, an
// instrument that uses the table, and the engine's samples.
TEST_F (TableEdits, DraggingTheMiddleHandleRedefinesTheEnginesTable)
{
    auto& table = view (open (editableLine, triangle));
    auto& middle = *table.handleViewer.getHandle (1);

    // The middle handle starts at level 1. Moving it 75 pixels down must lower the level clearly,
    // but not as far as 0 in a widget 300 pixels high.
    dragHandle (middle, { 0.0f, 75.0f });
    runMessageLoopFor (50);
    renderBlocks (1);

    // Odd indices hold the levels, so fields[1], fields[3] and fields[5] are the start, middle and
    // end of the curve, with the segment lengths of 512 between them.
    const auto fields = table.buildPFields();
    ASSERT_EQ (fields.size(), 6);
    const auto middleValue = fields[3];
    EXPECT_LT (middleValue, 0.9);
    EXPECT_GT (middleValue, 0.0);

    // The engine keeps the statement it performed: the edited line.
    const auto arguments = editor().readTableStatementArgs (1);
    // Item 0 is empty, so that each index equals its p-field number: 1 is the table, 2 the time, 3
    // the size, 4 the GEN and 5 onwards the values. Trailing items beyond these are accepted by
    // the size check.
    const juce::StringArray expected { "", "1", "0", "1024", "-7", numberText (fields[1]), "512", numberText (middleValue), "512", numberText (fields[5]) };
    ASSERT_GE (arguments.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (arguments[i], expected[i]) << "item " << i;

    // Instrument 2 is started at once for a hundredth of a second, and the block after it performs
    // the event. Channel "middle" must then carry the edited level, which shows that the orchestra
    // sees it too.
    processor->csound->InputMessage ("i 2 0 0.01");
    renderBlocks (1);
    EXPECT_NEAR (channel ("middle"), middleValue, 1.0e-6);
    const auto shown = table.copySamples().samples;
    const auto engine = processor->getTableSamples (1).samples;
    // Equal sizes are required before the loop, because both arrays are read with the same index.
    // The samples must match exactly, without a tolerance.
    ASSERT_EQ (shown.size(), engine.size());
    for (int i = 0; i < shown.size(); ++i)
        ASSERT_EQ (shown[i], engine[i]) << "value " << i;
}

// Each edit redefines table 1, so the number of tables in the engine must be the same before and
// after.
TEST_F (TableEdits, AHundredDragsLeaveNoTablesBehind)
{
    auto& table = view (open (editableLine, triangle));
    // Counted after the widget has opened, so that tables which exist by then are part of the
    // baseline.
    const auto tablesBefore = countEngineTables (*processor);
    // This reference is used for all hundred drags, so an edit must keep the handle object alive
    // and not rebuild the layer.
    auto& middle = *table.handleViewer.getHandle (1);

    for (int i = 0; i < 100; ++i)
    {
        // Alternating 30 pixels down and up keeps the handle near its place, while each drag still
        // changes the curve.
        dragHandle (middle, { 0.0f, (i % 2 == 0 ? 30.0f : -30.0f) });
        runMessageLoopFor (2);
    }
    // No block was rendered during the drags, so the remaining changes are delivered here and the
    // waiting edits are performed in the two blocks that follow.
    runMessageLoopFor (50);
    renderBlocks (2);

    EXPECT_EQ (countEngineTables (*processor), tablesBefore);
}

TEST_F (TableEdits, LongGen2TablesAreEditableOnlyWhileAnEditFitsOneEvent)
{
    // Table number, time, size and GEN take four of the PMAX fields of an event, leaving PMAX - 4
    // for values. That is largest + 1, the handle count expected of table 1 below.
    const auto largest = PMAX - 5;
    // Table 1 is the longest that fits, table 2 is one value longer, and table 3 is far beyond the
    // limit. GEN -2 stores the listed values as they are, and points without a listed value are 0.
    const auto tables = "giFits ftgen 1, 0, " + juce::String (largest) + ", -2, 0, 1\n"
                        "giLong ftgen 2, 0, " + juce::String (largest + 1) + ", -2, 0, 1\n"
                        "giCurve ftgen 3, 0, 48000, -2, 0, 1";
    auto& widget = open ("gentable bounds(0, 0, 400, 300), tableNumber(1, 2, 3), active(1)", tables);
    // The messages are drained once and kept, since the checks below search the same text for
    // several tables.
    const auto console = processor->drainConsoleMessages();

    auto& fits = *widget.tableManager.getTable (1);
    EXPECT_TRUE (fits.isEditable());
    EXPECT_EQ (fits.handleViewer.getNumHandles(), largest + 1);

    // A table over the limit is still drawn as values and not as a waveform; it only loses its
    // handles, and the console names it.
    for (const auto number : { 2, 3 })
    {
        auto& tooLong = *widget.tableManager.getTable (number);
        EXPECT_FALSE (tooLong.isWaveformView()) << number;
        EXPECT_FALSE (tooLong.isEditable()) << number;
        EXPECT_EQ (tooLong.handleViewer.getNumHandles(), 0) << number;
        EXPECT_TRUE (console.contains ("table " + juce::String (number) + " has more values than one f statement holds")) << console;
    }
    EXPECT_FALSE (console.contains ("table 1 has")) << console;

    // An edit of the longest editable table reaches the engine.
    fits.handleViewer.getHandle (0)->announceEdit();
    // The loop delivers the announced edit and the block lets the engine perform its full-length
    // statement. Rendering first would leave the edit unperformed when the samples are read.
    runMessageLoopFor (50);
    renderBlocks (1);
    EXPECT_EQ (fits.copySamples().samples, processor->getTableSamples (1).samples);
}

TEST_F (TableEdits, AClickWhosePressAndReleaseArriveTogetherReachesTheEngine)
{
    // The clicks go through a real window, which cannot be opened without a display.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    // A click where no handle is adds one to a GEN -7 table; one in a GEN -2 column moves its
    // value. Either way the pointer is over a handle by the time the change is broadcast.
    struct Click { juce::Point<int> position; int index; };
    // The index follows from x across a view 400 pixels wide. With 1024 points, 100 / 400 gives
    // point 256 and 300 / 400 gives 768. With 8 points each column is 50 pixels wide, so x = 125
    // falls in column 2 and x = 325 in column 6.
    const struct { const char* table; Click clicks[2]; } cases[] {
        { "giTable ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0", { { { 100, 200 }, 256 }, { { 300, 60 }, 768 } } },
        { "giTable ftgen 1, 0, 8, -2, 0, 0, 0, 0, 0, 0, 0, 0", { { { 125, 80 }, 2 }, { { 325, 40 }, 6 } } },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.table);
        open (editableLine, each.table);

        // The first round clicks before anything was rendered, the second in a reopened editor.
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE (round);
            // The second round opens a new editor on the same processor, so it starts from the
            // table as the first round's click left it.
            auto& editor = round == 0 ? this->editor() : openEditor();
            // Gives the editor a native window. The 200 ms below let it appear before a click is
            // posted to it.
            editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
            editor.setVisible (true);
            runMessageLoopFor (200);

            auto& shown = view (*findGenTable (editor));
            // Copied anew in each round, because the first click has already changed the table by
            // the second.
            const auto before = processor->getTableSamples (1).samples;
            const auto& click = each.clicks[round];
            postClick (shown, click.position);
            runMessageLoopFor (50);
            renderBlocks (2);

            const auto engine = processor->getTableSamples (1).samples;
            ASSERT_EQ (engine.size(), before.size());
            // The size check above keeps this index within both arrays. Only the clicked point is
            // required to differ, while the next line compares the whole table with the view.
            EXPECT_NE (engine[click.index], before[click.index]) << "the click's value is in the engine's table";
            EXPECT_EQ (engine, shown.copySamples().samples);

            closeEditor();
            runMessageLoopFor (20);
        }
    }
}

/** Renders blocks on a thread of its own, as a host's audio thread does, and keeps the
    longest block time of the current phase. */
class AudioThreadRenderer
{
public:
    // Rendering starts with construction, so the processor must be ready by then and must outlive
    // this object.
    explicit AudioThreadRenderer (TambornPluginProcessor& processorToRender)
        : processor (processorToRender), thread ([this] { run(); }) {}

    // The loop ends after its current block, and the join waits for that. Destroying a std::thread
    // that is still joinable would terminate the program.
    ~AudioThreadRenderer()
    {
        running = false;
        thread.join();
    }

    /** The longest block of the phase that ends now, in milliseconds. */
    double takeLongestBlock() { return longestMicroseconds.exchange (0) / 1000.0; }
    int blocksRendered() const { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, EditorInstance::blockSize);
        juce::MidiBuffer midi;

        while (running)
        {
            // The clock starts before the lock is taken, so time spent waiting for another thread
            // that holds the callback lock counts towards the block. That wait is what an edit
            // could add.
            const auto start = juce::Time::getHighResolutionTicks();
            {
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }
            const auto elapsed = static_cast<juce::int64> (juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e6);

            auto longest = longestMicroseconds.load();
            // Raises the stored maximum without a lock. A failed exchange reloads longest, and the
            // loop ends once the new value is stored or a larger one is found. With 900 stored, a
            // block of 1200 replaces it and one of 800 changes nothing.
            while (elapsed > longest && ! longestMicroseconds.compare_exchange_weak (longest, elapsed)) {}
            ++blocks;
            // Sleeps outside the lock's scope, which gives other threads a chance to take the lock
            // between blocks.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    TambornPluginProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<juce::int64> longestMicroseconds { 0 };
    std::atomic<int> blocks { 0 };
    // Declared last because members are initialised in this order: the thread runs at once and
    // reads the atomics above, which must exist by then.
    std::thread thread;
};

// A suite name of its own, so that the threaded test can be selected or left out by a filter.
class EditorThreadsTableDrag : public TableEdits {};

TEST_F (EditorThreadsTableDrag, RenderingGoesOnWhileHandlesMove)
{
    auto& table = view (open (editableLine, triangle));
    auto& middle = *table.handleViewer.getHandle (1);

    // A glitch is a block that misses its period: 512 samples at 44100 Hz last 11.6 ms. The
    // margin is that period, so that a loaded machine's scheduling alone does not fail the test.
    constexpr double marginMilliseconds = 1000.0 * EditorInstance::blockSize / 44100.0;

    // Declared after the references to the view, so it is destroyed first and its thread has ended
    // before the fixture is torn down.
    AudioThreadRenderer renderer (*processor);
    runMessageLoopFor (300);
    // Taking the value also resets it to 0, so the drag phase starts with a fresh maximum.
    const auto withoutDrag = renderer.takeLongestBlock();

    const auto blocksBefore = renderer.blocksRendered();
    for (int i = 0; i < 100; ++i)
    {
        dragHandle (middle, { 0.0f, (i % 2 == 0 ? 30.0f : -30.0f) });
        // A hundred rounds of 3 ms make this phase about as long as the 300 ms measured without
        // drags.
        runMessageLoopFor (3);
    }
    const auto withDrag = renderer.takeLongestBlock();

    // Guards the timing check: a renderer that stood still would report no long blocks. With
    // pauses of 2 ms, 300 ms leave room for far more than 20 blocks.
    EXPECT_GT (renderer.blocksRendered() - blocksBefore, 20);
    EXPECT_LE (withDrag, withoutDrag + marginMilliseconds) << "without drag " << withoutDrag << " ms";
}

TEST_F (TableEdits, TheExamplesEnvelopeIsEditedIntoTheOrchestrasTable)
{
    const juce::File example (TAMBORN_EXAMPLE_DOCUMENT);
    loadDocument (example.loadFileAsString());
    auto* widget = findGenTable (openEditor());
    ASSERT_NE (widget, nullptr);

    auto& envelope = *widget->tableManager.getTable (100);
    // Confirms that the view belongs to table 100 before its handles and samples are used.
    ASSERT_EQ (envelope.tableNumber, 100);
    ASSERT_EQ (envelope.handleViewer.getNumHandles(), 4);
    const auto peakBefore = processor->getTableSamples (100).samples[64];

    dragHandle (*envelope.handleViewer.getHandle (1), { 0.0f, 90.0f });
    runMessageLoopFor (50);
    renderBlocks (1);

    const auto engine = processor->getTableSamples (100).samples;
    // Point 64 must fall by more than 0.2, so a mere redraw of the view or a rounding difference
    // cannot pass.
    EXPECT_LT (engine[64], peakBefore - 0.2f);
    EXPECT_EQ (envelope.copySamples().samples, engine);
    saveSnapshotIfAsked (snapshot(), "example");
}
