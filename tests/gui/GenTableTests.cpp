/*
 * Checks the table widget at two levels. Tests on GenTableWidget load a document, open the editor
 * and compare the widget's views with the engine's tables; tests on GenTableView build a bare
 * GenTable, configure it and hand it samples. In the widget tests a change goes in as a property
 * of the widget's node, and the views held by tableManager are then asked for their range,
 * scrubber or handles. Visible ranges are in seconds, so sample positions appear divided by 44100.
 * Pictures are judged by single pixels.
 */
#include "GenTableFixture.h"

namespace
{
    juce::Array<float> engineValues (TambornPluginProcessor& processor, int tableNumber)
    {
        return processor.getTableSamples (tableNumber).samples;
    }

    TableSamples samplesOf (std::initializer_list<float> values)
    {
        TableSamples samples;
        samples.samples.addArray (values);
        return samples;
    }
}

using GenTableWidget = GenTableFixture;

TEST_F (GenTableWidget, ViewHoldsTheEnginesValuesAndDrawsTheCurve)
{
    auto& widget = open ("gentable bounds(0, 0, 400, 300), tableNumber(1), ampRange(0, 1, -1, 0.01), tableColour(0, 255, 0), tableGridColour(0, 0, 0, 0)",
                         "giTable ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0");

    ASSERT_EQ (widget.tableManager.getNumberOfTables(), 1);
    // getTable takes a table number, while getTableAt and getTableButton take a position in the
    // list of views.
    auto& view = *widget.tableManager.getTable (1);
    EXPECT_FALSE (view.isWaveformView());
    EXPECT_EQ (view.getGenNumber(), -7);
    EXPECT_EQ (view.copySamples().samples, engineValues (*processor, 1));
    EXPECT_EQ (view.getNumberOfValues(), 1024);

    const auto image = snapshot();
    saveSnapshotIfAsked (image, "gentable");
    // The triangle's peak is filled down to the bottom; its ends leave the top corners empty.
    EXPECT_EQ (image.getPixelAt (200, 250), juce::Colour (0xff00ff00));
    EXPECT_EQ (image.getPixelAt (200, 10), juce::Colour (0xff00ff00));
    // At x 20 of 400 the curve is at sample 51, with a value of about 0.1, so its fill starts far
    // below y 20. The falling side gives the same value at x 380.
    EXPECT_NE (image.getPixelAt (20, 20), juce::Colour (0xff00ff00));
    EXPECT_NE (image.getPixelAt (380, 20), juce::Colour (0xff00ff00));
}

TEST_F (GenTableWidget, APropertyChangeWithoutAnEndPositionKeepsTheWholeTableInView)
{
    auto& table = open ("gentable bounds(0, 0, 400, 300), tableNumber(1), channel(\"shape\"), tableColour(0, 255, 0)",
                        "giTable ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0");
    auto& view = *table.tableManager.getTable (1);

    // The document sets no end position. A change to an unrelated property must not read the
    // absent end as 0, which would leave nothing in view.
    widget ("shape").setProperty ("active", 1, nullptr);
    EXPECT_DOUBLE_EQ (view.getVisibleRange().getStart(), 0.0);
    EXPECT_DOUBLE_EQ (view.getVisibleRange().getEnd(), 1024.0 / 44100.0);
    EXPECT_EQ (snapshot().getPixelAt (200, 250), juce::Colour (0xff00ff00)) << "the curve is still drawn";

    // An end position set later still applies.
    widget ("shape").setProperty ("endPos", 512, nullptr);
    EXPECT_DOUBLE_EQ (view.getVisibleRange().getEnd(), 512.0 / 44100.0);
}

TEST_F (GenTableWidget, TablesOfMoreThan48000ValuesBecomeWaveforms)
{
    auto& widget = open ("gentable bounds(0, 0, 400, 300), tableNumber(2, 3), active(1)",
                         "giCurve ftgen 2, 0, 48000, -7, 0, 48000, 1\ngiLong ftgen 3, 0, 48001, -7, 0, 48001, 1");

    ASSERT_EQ (widget.tableManager.getNumberOfTables(), 2);
    // 48000 values is the longest table still shown as a curve; one value more makes it a
    // waveform.
    EXPECT_FALSE (widget.tableManager.getTable (2)->isWaveformView());
    EXPECT_EQ (widget.tableManager.getTable (2)->getNumberOfValues(), 48000);
    // The single segment of table 2 has two end points and so two handles. A waveform view gets
    // none, although the widget is active.
    EXPECT_EQ (widget.tableManager.getTable (2)->handleViewer.getNumHandles(), 2);
    EXPECT_EQ (widget.tableManager.getTable (3)->handleViewer.getNumHandles(), 0);
    EXPECT_TRUE (widget.tableManager.getTable (3)->isWaveformView());
    EXPECT_FALSE (snapshot().isNull());
}

TEST_F (GenTableWidget, MissingTablesAndTableZeroGetNoView)
{
    auto& widget = open ("gentable bounds(0, 0, 400, 300), tableNumber(0, 7, 1)",
                         "giTable ftgen 1, 0, 16, -7, 0, 16, 1");

    ASSERT_EQ (widget.tableManager.getNumberOfTables(), 1);
    // Tables without a view leave no gap, so position 0 holds table 1. The number 0 belongs to the
    // view of a sound file.
    EXPECT_EQ (widget.tableManager.getTableAt (0)->tableNumber, 1);
}

TEST_F (GenTableWidget, UpdateReloadsATableRedefinedLarger)
{
    auto& table = open ("gentable bounds(0, 0, 400, 300), tableNumber(1), channel(\"shape\")",
                         "giTable ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0");

    // The statement is only queued here; the engine replaces the table while the blocks below are
    // rendered. The update property must come after that, or the view would read the old 1024
    // values again.
    processor->csound->InputMessage ("f 1 0 2048 -7 1 2048 0");
    renderBlocks (2);

    auto node = widget ("shape");
    node.setProperty ("update", 2, nullptr);
    EXPECT_EQ (table.tableManager.getTable (1)->getNumberOfValues(), 1024) << "only 1 reloads";

    node.setProperty ("update", 1, nullptr);
    // The view is fetched again after the reload, so the checks do not lean on a reference taken
    // before it.
    auto& view = *table.tableManager.getTable (1);
    EXPECT_EQ (view.getNumberOfValues(), 2048);
    EXPECT_EQ (view.copySamples().samples, engineValues (*processor, 1));
    EXPECT_DOUBLE_EQ (view.getVisibleRange().getEnd(), 2048.0 / 44100.0);
    node.setProperty ("update", 0, nullptr);
    EXPECT_FALSE (snapshot().isNull());
}

TEST (GenTableView, ScrubberColourIsLightenedTableColour)
{
    GenTable view;
    view.configureTable (44100, juce::Colour (0xff00ff00), -7, juce::Array<juce::var> { -1, 1, -1, 0.01 });
    // Each colour channel moves two sevenths of the way to 255: 0 becomes 72 (0x48), 128 becomes
    // 164 (0xa4) and 255 stays. The second check shows that setColour works the scrubber's colour
    // out anew.
    EXPECT_EQ (view.getScrubberColour(), juce::Colour (0xff48ff48));

    view.setColour (juce::Colour (0xff808080));
    EXPECT_EQ (view.getScrubberColour(), juce::Colour (0xffa4a4a4));
}

TEST (GenTableView, EmptyAmplitudeRangeTakesTheValuesOwnRange)
{
    const juce::Array<juce::var> emptyRange { 0, 0, -1, 0 };
    struct Case { TableSamples values; juce::Range<float> expected; };
    const Case cases[] {
        { samplesOf ({ 0.25f, -0.5f, 2.0f }), { -0.5f, 2.0f } },
        { samplesOf ({ 0.5f, 0.5f, 0.5f }), { -0.5f, 1.5f } },  // flat: widened around the value
    };

    for (const auto& c : cases)
    {
        GenTable view;
        view.configureTable (44100, juce::Colours::lime, -2, emptyRange);
        view.setTableSamples (c.values, true);
        // The first case spans its smallest and largest value, -0.5 to 2. Three values of 0.5 have
        // no height to scale by, so the range grows by 1 each way, to -0.5 to 1.5.
        EXPECT_EQ (view.getAmplitudeRange(), c.expected);
    }
}

TEST (GenTableView, DegenerateTablesDrawWithoutNaNs)
{
    struct Case { int sampleRate; TableSamples values; };
    // The cases are no values at all, a sample rate of 0, which has no length in seconds, and
    // tables of one and two values, where a division by the count less one or two would fail.
    const Case cases[] {
        { 44100, {} },
        { 0, samplesOf ({ 1.0f, 2.0f }) },
        { 44100, samplesOf ({ 0.5f }) },
        { 44100, samplesOf ({ 0.0f, 1.0f }) },
    };

    for (const auto& c : cases)
    {
        GenTable view;
        view.configureTable (c.sampleRate, juce::Colours::lime, -7, juce::Array<juce::var> { 0, 0, -1, 0 });
        view.setTableSamples (c.values, true);
        // Zoomed before it has bounds, so the range is worked out while the view's width is still
        // 0.
        view.setZoom (0.5);
        view.setBounds (0, 0, 100, 50);

        const auto range = view.getVisibleRange();
        EXPECT_TRUE (std::isfinite (range.getStart()) && std::isfinite (range.getEnd()));
        EXPECT_FALSE (view.createComponentSnapshot (view.getLocalBounds()).isNull());
    }

    // An empty range has no scale, so the value goes to the middle of the height, 100 / 2 = 50.
    // With a height of 0, any pixel would divide by zero, and the range's lower end is given
    // instead.
    EXPECT_EQ (GenTable::valueToPixel (100.0f, { 1.0f, 1.0f }, 1.0f), 50.0f);
    EXPECT_EQ (GenTable::pixelToValue (0.0f, { -1.0f, 1.0f }, 10.0f), -1.0f);
}

TEST_F (GenTableWidget, ScrubberAndRangeFollowTheirProperties)
{
    auto& table = open ("gentable bounds(0, 0, 400, 300), tableNumber(1), channel(\"shape\")",
                        "giTable ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0");
    auto& view = *table.tableManager.getTable (1);
    EXPECT_FALSE (view.isScrubberShown());

    auto node = widget ("shape");
    // The two items are a sample index and a table number. Sample 512 of 1024 is half way, which
    // is x 200 in a view 400 wide.
    node.setProperty ("scrubberPosition", juce::Array<juce::var> { 512, 1 }, nullptr);
    EXPECT_TRUE (view.isScrubberShown());
    EXPECT_NEAR (view.getScrubberBounds().getX(), 200.0f, 1.0f);

    node.setProperty ("startPos", 256, nullptr);
    node.setProperty ("endPos", 768, nullptr);
    EXPECT_DOUBLE_EQ (view.getVisibleRange().getStart(), 256.0 / 44100.0);
    EXPECT_DOUBLE_EQ (view.getVisibleRange().getEnd(), 768.0 / 44100.0);
    // With samples 256 to 768 in view, sample 512 is (512 - 256) / 512 = 0.5 of the width, so x
    // stays at 200 although the scale has doubled.
    EXPECT_NEAR (view.getScrubberBounds().getX(), 200.0f, 1.0f) << "the middle stays in the middle";
}

TEST_F (GenTableWidget, ASoundFileGoesUnderTheTablesWithoutGrid)
{
    // Written empty first to get a path inside the scratch folder. The writer lives in the braces
    // below because a WAV file is complete only when its writer is destroyed, and the widget must
    // not open it before that.
    const auto wave = scratch.write ("tone.wav", "");
    {
        juce::AudioBuffer<float> tone (1, 4410);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, std::sin (static_cast<float> (i) * 0.06f));
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::FileOutputStream (wave), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }

    auto& table = open ("gentable bounds(0, 0, 400, 300), tableNumber(1), tableGridColour(255, 0, 0), file(\"" + wave.getFullPathName() + "\")",
                        "giTable ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0");

    // The file takes position 0 and table 1 follows it, so code that goes by position must allow
    // for a file in front.
    ASSERT_EQ (table.tableManager.getNumberOfTables(), 2);
    auto& file = *table.tableManager.getTableAt (0);
    EXPECT_EQ (file.tableNumber, 0);
    EXPECT_TRUE (file.isWaveformView());
    // 4410 samples at 44100 Hz last 0.1 seconds.
    EXPECT_NEAR (file.getVisibleRange().getEnd(), 0.1, 1.0e-6);

    // No red grid line anywhere along the top row.
    const auto image = snapshot();
    for (int x = 0; x < 400; x += 7)
        EXPECT_NE (image.getPixelAt (x, 0), juce::Colour (0xffff0000)) << x;
}

TEST_F (GenTableWidget, AnAmpRangeWithStepEqualToItsMaximumTurnsAGen2TableIntoToggles)
{
    auto& table = open ("gentable bounds(0, 0, 400, 300), tableNumber(3), active(1), channel(\"steps\"), tableColour(0, 255, 0)",
                        "giSteps ftgen 3, 0, 8, -2, 1, 0, 1, 1, 0, 0, 1, 0");
    auto& view = *table.tableManager.getTable (3);
    EXPECT_FALSE (view.handleViewer.toggleMode);
    const auto curve = snapshot();

    // The items are minimum, maximum, table number and step. With a step of 1 and a maximum of 1 a
    // value can only be 0 or 1, so the handles of table 3 become switches.
    widget ("steps").setProperty ("ampRange", juce::Array<juce::var> { 0, 1, 3, 1 }, nullptr);
    ASSERT_TRUE (view.handleViewer.toggleMode);
    // There is one handle more than there are values, so the loop below runs over the 8 values and
    // not over the handles.
    ASSERT_EQ (view.handleViewer.getNumHandles(), 9);
    const bool expectedOn[] { true, false, true, true, false, false, true, false };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (view.handleViewer.getHandle (i)->on, expectedOn[i]) << i;

    // Toggle 0 is on and toggle 1 off: their middles differ, and the picture is no longer the curve.
    const auto toggles = snapshot();
    saveSnapshotIfAsked (toggles, "toggles");
    // Eight toggles share 400 pixels, 50 each, so x 25 and x 75 are the middles of the first two.
    EXPECT_NE (toggles.getPixelAt (25, 150), toggles.getPixelAt (75, 150));
    EXPECT_NE (toggles.getPixelAt (75, 150), curve.getPixelAt (75, 150));

    // The toggles must give back the numbers the table was made from, so switching to this mode
    // does not alter the table.
    const auto fields = view.buildPFields();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (fields[i], expectedOn[i] ? 1.0 : 0.0) << i;
}

TEST (GenTableView, TwoValuesFillBlocksWithTheGradient)
{
    GenTable view;
    view.configureTable (44100, juce::Colours::lime, -2, juce::Array<juce::var> { 0, 1, -1, 0.01 });
    view.setGridColour (juce::Colours::transparentBlack);
    // Red at both ends makes the gradient one flat colour that can be compared exactly. The table
    // colour is lime, so a fill that ignored the gradient would fail.
    view.setGradient ({ juce::Colours::red, 0.0f, 0.0f, juce::Colours::red, 100.0f, 50.0f, false });
    view.setTableSamples (samplesOf ({ 1.0f, 0.5f }), true);
    view.setBounds (0, 0, 100, 50);

    const auto image = view.createComponentSnapshot (view.getLocalBounds());
    // Two values share 100 pixels, 50 each. The value 1 fills its block up to the top, while 0.5
    // fills only from y 25 down, so y 40 is red there and y 5 is not.
    EXPECT_EQ (image.getPixelAt (25, 5), juce::Colour (juce::Colours::red)) << "first value fills its half";
    EXPECT_EQ (image.getPixelAt (75, 40), juce::Colour (juce::Colours::red));
    EXPECT_NE (image.getPixelAt (75, 5), juce::Colour (juce::Colours::red)) << "above the second value";
}

TEST (GenTableView, TheScrollBarFillsTheBottomStripAndNeverOutgrowsTheView)
{
    // The strip is 20 pixels high and the bar keeps 2 free on each side: y 80 + 2, height 20 - 4 =
    // 16, width 400 - 4 = 396. Room for buttons comes off the width, 396 - 90 = 306. A view 12
    // high leaves 12 - 4 = 8, and sizes that would turn negative become 0.
    const struct { int height; int buttonRoom; juce::Rectangle<int> expected; } cases[] {
        { 100, 0, { 2, 82, 396, 16 } },
        { 100, 90, { 2, 82, 306, 16 } },
        { 12, 0, { 2, 2, 396, 8 } },    // lower than the strip: the bar takes the view's height
        { 3, 500, { 2, 2, 0, 0 } },
    };

    for (const auto& each : cases)
    {
        GenTable view;
        view.configureTable (44100, juce::Colours::lime, -7, juce::Array<juce::var> { 0, 1, -1, 0.01 });
        view.setTableSamples (samplesOf ({ 0.0f, 0.5f, 1.0f, 0.5f }), true);
        view.buttonRoom = each.buttonRoom;
        view.setBounds (0, 0, 400, each.height);
        view.showScrollbar (true);
        view.setZoom (0.5);
        EXPECT_EQ (view.scrollbar.getBounds(), each.expected) << each.height << " " << each.buttonRoom;

        if (each.height == 100)
            saveSnapshotIfAsked (view.createComponentSnapshot (view.getLocalBounds()), "scrollbar" + juce::String (each.buttonRoom));
    }
}

TEST (GenTableView, AZoomedValueViewWithAScrollBarFollowsItsScrubber)
{
    // 1024 values at 44100 Hz; zoom 0.5 shows samples 256 to 768.
    const struct { bool scrollbar; double zoom; double fraction; double start, end; } cases[] {
        { true, 0.5, 0.75, 512.0, 1024.0 },   // centred on sample 768
        { true, 0.5, 0.02, 0.0, 512.0 },      // below a twenty-fifth: back to the start
        { false, 0.5, 0.75, 256.0, 768.0 },
        { true, 0.0, 0.75, 0.0, 1024.0 },
    };

    for (const auto& each : cases)
    {
        GenTable view;
        view.configureTable (44100, juce::Colours::lime, -7, juce::Array<juce::var> { -1, 1, -1, 0.01 });
        view.setTableSamples (rampOf (1024), true);
        view.setBounds (0, 0, 400, 100);
        view.showScrollbar (each.scrollbar);
        view.setZoom (each.zoom);

        // The position is a fraction of the whole table, not of the part in view: 0.75 of 1024 is
        // sample 768, and the 512 samples around it run from 512 to 1024. Without a scroll bar the
        // range stays where the zoom put it.
        view.setScrubberPosition (each.fraction);
        const auto range = view.getVisibleRange();
        EXPECT_NEAR (range.getStart() * 44100.0, each.start, 1.0e-6) << each.scrollbar << " " << each.zoom << " " << each.fraction;
        EXPECT_NEAR (range.getEnd() * 44100.0, each.end, 1.0e-6) << each.scrollbar << " " << each.zoom << " " << each.fraction;
        EXPECT_TRUE (view.changeMessage.isEmpty()) << "a value view scrolls alone";
    }
}

TEST_F (GenTableWidget, ZoomedValueViewsFollowTheScrubberProperty)
{
    // Table -1 moves the first view's scrubber only; a table number moves every view's.
    const struct { int table; bool secondFollows; } cases[] { { 1, true }, { -1, false } };

    for (const auto& each : cases)
    {
        auto& table = open ("gentable bounds(0, 0, 400, 300), tableNumber(1, 2), zoom(0.5), channel(\"shape\")",
                             "giFirst ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0\ngiSecond ftgen 2, 0, 1024, -7, 1, 1024, 0");
        auto& first = *table.tableManager.getTable (1);
        auto& second = *table.tableManager.getTable (2);
        ASSERT_TRUE (first.isScrollbarShown());
        const auto zoomed = second.getVisibleRange();
        EXPECT_NEAR (zoomed.getStart() * 44100.0, 256.0, 1.0e-6);

        widget ("shape").setProperty ("scrubberPosition", juce::Array<juce::var> { 768, each.table }, nullptr);
        runMessageLoopFor (20);
        // Half the table is 512 samples, so centring on sample 768 puts the start at 512. A view
        // that does not follow keeps its start at 256, and following must scroll without changing
        // the length.
        EXPECT_NEAR (first.getVisibleRange().getStart() * 44100.0, 512.0, 1.0e-6) << each.table;
        EXPECT_NEAR (first.getScrubberBounds().getCentreX(), 200.0f, 1.5f) << each.table;
        EXPECT_NEAR (second.getVisibleRange().getStart() * 44100.0, each.secondFollows ? 512.0 : 256.0, 1.0e-6) << each.table;
        EXPECT_NEAR (second.getVisibleRange().getLength(), zoomed.getLength(), 1.0e-9) << each.table;
        closeEditor();
    }
}

TEST (GenTableView, TheScrubberIsAThinLineOnWaveformsAndAValueWideBarOnValueViews)
{
    // A 400 x 100 view on black that shows its whole table, with the scrubber at the middle.
    auto viewAtTheMiddle = [] (int genNumber, bool scrollbar)
    {
        auto view = std::make_unique<GenTable>();
        view->configureTable (44100, juce::Colours::blue, genNumber, juce::Array<juce::var> { -1, 1, -1, 0.01 });
        view->setBackgroundColour (juce::Colours::black);
        view->setGridColour (juce::Colours::transparentBlack);
        view->setBounds (0, 0, 400, 100);
        view->showScrollbar (scrollbar);
        // GEN 1 stands for a waveform here and takes audio, 88200 samples or 2 seconds. The other
        // numbers take table values, four of them, so one value is 100 pixels wide.
        if (genNumber == 1)
        {
            juce::AudioBuffer<float> silence (1, 88200);
            silence.clear();
            view->setDisplaySamples (silence);
        }
        else
            view->setTableSamples (rampOf (4), true);
        view->setScrubberPosition (0.5);
        return view;
    };

    // The waveform's line is 1.5 wide and centred on x 200, so it starts at 200 - 0.75 = 199.25,
    // and it stops 20 above the bottom with or without a bar. On value views the scrubber starts
    // at x 200 instead of being centred, and only a shown scroll bar shortens it.
    const struct { int genNumber; bool scrollbar; juce::Rectangle<float> expected; } cases[] {
        { 1, false, { 199.25f, 0.0f, 1.5f, 80.0f } },
        { 1, true, { 199.25f, 0.0f, 1.5f, 80.0f } },
        { -7, false, { 200.0f, 0.0f, 2.0f, 100.0f } },
        { -7, true, { 200.0f, 0.0f, 2.0f, 85.0f } },     // above the scroll bar
        { -2, false, { 200.0f, 0.0f, 100.0f, 100.0f } }, // one of four values
    };

    for (const auto& each : cases)
        EXPECT_EQ (viewAtTheMiddle (each.genNumber, each.scrollbar)->getScrubberBounds(), each.expected) << each.genNumber << " " << each.scrollbar;

    // The waveform's line covers three quarters of columns 199 and 200 down to 20 pixels above the bottom.
    const auto view = viewAtTheMiddle (1, false);
    // Over the black the manager would paint: a view has no background of its own.
    juce::Image image (juce::Image::ARGB, 400, 100, true);
    {
        // The Graphics goes out of scope at the closing brace, before any pixel of the image is
        // read.
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.drawImageAt (view->createComponentSnapshot (view->getLocalBounds()), 0, 0);
    }
    saveSnapshotIfAsked (image, "scrubber");

    const auto line = view->getScrubberColour();
    // Accepts a blend of the line's colour with black: some blue, but less blue and less red than
    // the full line. Neither bare background nor a fully covered pixel passes.
    auto partlyLine = [&] (int x, int y)
    {
        const auto pixel = image.getPixelAt (x, y);
        return pixel.getBlue() > 0 && pixel.getBlue() < line.getBlue() && pixel.getRed() < line.getRed();
    };

    // Row 10 is near the top and row 79 is the last one the 80 pixel line covers; row 81 below
    // must be black again.
    for (const auto y : { 10, 79 })
    {
        EXPECT_EQ (image.getPixelAt (198, y), juce::Colour (juce::Colours::black)) << y;
        EXPECT_TRUE (partlyLine (199, y)) << y << " " << image.getPixelAt (199, y).toString();
        EXPECT_TRUE (partlyLine (200, y)) << y << " " << image.getPixelAt (200, y).toString();
        EXPECT_EQ (image.getPixelAt (201, y), juce::Colour (juce::Colours::black)) << y;
    }
    EXPECT_EQ (image.getPixelAt (199, 81), juce::Colour (juce::Colours::black));
    EXPECT_EQ (image.getPixelAt (200, 81), juce::Colour (juce::Colours::black));
}

TEST_F (GenTableWidget, AZoomedTableShowsItsScrollBarFromTheFirstLayout)
{
    // Table 2 is drawn as a curve, table 3 as a waveform; both are 48000 / 44100 s long or just over.
    const struct { int table; const char* zoom; bool shown; double shownShare; } cases[] {
        { 2, "zoom(0.5)", true, 0.5 },
        { 3, "zoom(0.5)", true, 0.5 },
        { 2, "zoom(-1)", false, 1.0 },
        { 3, "zoom(-1)", false, 1.0 },
    };

    for (const auto& each : cases)
    {
        auto& table = open ("gentable bounds(0, 0, 400, 300), tableNumber(" + juce::String (each.table) + "), " + each.zoom,
                            "giCurve ftgen 2, 0, 48000, -7, 0, 48000, 1\ngiLong ftgen 3, 0, 48001, -7, 0, 48001, 1");
        auto& view = *table.tableManager.getTable (each.table);
        const auto label = juce::String (each.table) + " " + each.zoom;
        EXPECT_EQ (view.isWaveformView(), each.table == 3) << label;
        EXPECT_EQ (view.isScrollbarShown(), each.shown) << label;
        // Being shown is not enough: the bar must also have a real area inside the view as soon as
        // the editor is open, with no later resize to put it right. At zoom -1 the whole
        // expression has to be false.
        EXPECT_EQ (view.getLocalBounds().contains (view.scrollbar.getBounds()) && ! view.scrollbar.getBounds().isEmpty(), each.shown) << label;

        // The thumbnail rounds a waveform's length up to whole pairs of samples.
        const auto whole = (each.table == 3 ? 48002.0 : 48000.0) / 44100.0;
        EXPECT_NEAR (view.getVisibleRange().getLength(), whole * each.shownShare, 1.0e-9) << label;
        closeEditor();
    }
}

TEST (GenTableView, ZoomKeepsAShortestVisibleLengthPerKindOfView)
{
    // Value views: 1024 values at 44100 Hz. Waveforms: 2 s, and 2206 samples (0.05 s).
    const struct { int genNumber; int samples; double zoom; bool emptyRange; double start, length; } cases[] {
        { -7, 1024, 0.5, false, 256.0 / 44100.0, 512.0 / 44100.0 },
        { -7, 1024, 1.0, false, 512.0 / 44100.0 - 0.000005, 0.00001 },  // the shortest value view
        { -7, 1024, 0.5, true, 768.0 / 44100.0, 512.0 / 44100.0 },       // an empty range first spans the table from its start
        { 1, 88200, 1.0, false, 0.99, 0.02 },                              // at most 0.99 deep
        { 1, 2206, 0.99, false, 1103.0 / 44100.0 - 0.0005, 0.001 },        // at least a millisecond
    };

    for (const auto& each : cases)
    {
        GenTable view;
        view.configureTable (44100, juce::Colours::lime, each.genNumber, juce::Array<juce::var> { -1, 1, -1, 0.01 });
        view.setBounds (0, 0, 400, 100);
        if (each.genNumber == 1)
        {
            juce::AudioBuffer<float> silence (1, each.samples);
            silence.clear();
            view.setDisplaySamples (silence);
        }
        else
        {
            view.setTableSamples (rampOf (each.samples), true);
        }

        // Start and end are equal, so the zoom first takes the table's length from that start, 512
        // to 1536. Half of that around its middle, 1024, begins at 768.
        if (each.emptyRange)
            view.setRangeInSamples (512.0, 512.0);

        // A zoom z leaves 1 - z of the length, around the middle. For 2 seconds at zoom 1, held at
        // 0.99, that is 0.02 seconds from 0.99. For 2206 samples, 0.01 of 0.05 seconds would be
        // 0.0005, so the length is raised to 0.001.
        view.setZoom (each.zoom);
        const auto label = juce::String (each.genNumber) + " " + juce::String (each.samples) + " " + juce::String (each.zoom);
        EXPECT_NEAR (view.getVisibleRange().getStart(), each.start, 1.0e-9) << label;
        EXPECT_NEAR (view.getVisibleRange().getLength(), each.length, 1.0e-9) << label;
    }
}

TEST_F (GenTableWidget, AZoomedLongTableFollowsTheScrubberProperty)
{
    // The table's own number and -1 (the first view) both reach the waveform view.
    for (const auto target : { 3, -1 })
    {
        auto& table = open ("gentable bounds(0, 0, 400, 300), tableNumber(3), zoom(0.5), channel(\"long\")",
                            "giLong ftgen 3, 0, 48001, -7, 0, 48001, 1");
        auto& view = *table.tableManager.getTable (3);
        ASSERT_TRUE (view.isWaveformView());
        // The count of values stays exact at 48001, although the waveform's length in seconds is
        // rounded up to a pair of samples.
        EXPECT_EQ (view.getNumberOfValues(), 48001);
        const auto length = view.getVisibleRange().getLength();

        // Three quarters into the table the half-table view is centred on the scrubber.
        widget ("long").setProperty ("scrubberPosition", juce::Array<juce::var> { 36000, target }, nullptr);
        runMessageLoopFor (20);
        EXPECT_TRUE (view.isScrubberShown()) << target;
        // Twice the visible length is the whole waveform. The scrubber stands at 36000 / 48001 of
        // it, and the view starts half a visible length before that.
        EXPECT_NEAR (view.getVisibleRange().getStart(), 2.0 * length * 36000.0 / 48001.0 - length / 2.0, 1.0e-9) << target;
        EXPECT_NEAR (view.getScrubberBounds().getCentreX(), 200.0f, 0.01f) << target;
        closeEditor();
    }
}

TEST_F (GenTableWidget, OverlaidTablesAndASoundFileUnderneathAllShowOverOneBackground)
{
    const auto wave = scratch.write ("under.wav", "");
    {
        juce::AudioBuffer<float> loud (1, 4410);
        // Samples that jump between 0.95 and -0.95 make the waveform almost full height along its
        // whole length, so it is sure to reach the rows searched below.
        for (int i = 0; i < loud.getNumSamples(); ++i)
            loud.setSample (0, i, i % 2 == 0 ? 0.95f : -0.95f);
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::FileOutputStream (wave), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (loud, 0, loud.getNumSamples());
    }

    // Table 1 fills the lower left quarter, table 4 the lower right; the file lies under both.
    const juce::String tables = "giLeft ftgen 1, 0, 1024, -7, 0.5, 512, 0.5, 0, 0, 512, 0\n"
                                "giRight ftgen 4, 0, 1024, -7, 0, 512, 0, 0, 0.5, 512, 0.5";
    const juce::String line = "gentable bounds(0, 0, 400, 300), tableNumber(1, 4), ampRange(0, 1, -1, 0.01), "
                              "tableColour(255, 0, 0), tableColour:1(0, 0, 255), tableGridColour(0, 0, 0, 0), "
                              "tableBackgroundColour(0, 0, 0), outlineThickness(0)";

    auto& overlaid = open (line, tables);
    renderBlocks (2);
    auto image = snapshot();
    saveSnapshotIfAsked (image, "overlaid");
    // A value of 0.5 in a range of 0 to 1 fills about the lower half of the 300 pixels, so y 200
    // is inside both fills. Table 4 is 0 in its left half, so red at x 100 means its view is
    // see-through there.
    EXPECT_EQ (image.getPixelAt (100, 200), juce::Colour (0xffff0000)) << "table 1 shows under table 4";
    EXPECT_EQ (image.getPixelAt (300, 200), juce::Colour (0xff0000ff));

    // Bringing table 4 to the front dims table 1 over the background.
    auto& button = *overlaid.tableManager.getTableButton (1);
    const auto now = juce::Time::getCurrentTime();
    // Calls the button's handler directly with a made-up single click. Position 1 is the second
    // button, the one for table 4.
    button.mouseDown ({ juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                        &button, &button, now, {}, now, 1, false });
    runMessageLoopFor (20);
    image = snapshot();
    // Red at half strength over the black background is 255 / 2, about 128; the tolerance of 2
    // leaves room for rounding.
    EXPECT_NEAR (image.getPixelAt (100, 200).getRed(), 128, 2) << "table 1 at half strength";
    EXPECT_EQ (image.getPixelAt (300, 200), juce::Colour (0xff0000ff));
    closeEditor();

    // The file's waveform, drawn in the first colour, is seen above the tables' fills.
    auto& withFile = open (line + ", file(\"under.wav\")", tables);
    ASSERT_EQ (withFile.tableManager.getNumberOfTables(), 3);
    ASSERT_GT (withFile.tableManager.getTableAt (0)->getNumberOfValues(), 0);
    image = snapshot();
    saveSnapshotIfAsked (image, "overlaid-file");
    int waveformPixels = 0;
    // Rows 50 to 139 lie above the fills, which begin near y 150, and the grid is transparent, so
    // a pixel here that is not black comes from the file's waveform.
    for (int y = 50; y < 140; ++y)
        for (int x = 10; x < 390; x += 3)
            waveformPixels += image.getPixelAt (x, y) != juce::Colour (0xff000000) ? 1 : 0;
    EXPECT_GT (waveformPixels, 100);
}

TEST_F (GenTableWidget, ARelativeFileLiesBesideTheDocumentAndWhatIsMissingIsSaidOnce)
{
    {
        // The 2205 samples are what the checks below recognise the file by: a view with that many
        // values has found and read it.
        juce::AudioBuffer<float> tone (1, 2205);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, std::sin (static_cast<float> (i) * 0.06f));
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::FileOutputStream (scratch.write ("sounds/tone.wav", "")), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }

    // The host's working folder is somewhere else.
    ScratchFolder elsewhere;
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // A path looked up from the working folder would now miss the file, so finding it shows that
    // the document's folder is used.
    elsewhere.folder.setAsCurrentWorkingDirectory();
    auto& found = open ("gentable bounds(0, 0, 400, 300), tableNumber(1), file(\"sounds/tone.wav\")", "giTable ftgen 1, 0, 16, -7, 0, 16, 1");
    ASSERT_EQ (found.tableManager.getNumberOfTables(), 2);
    EXPECT_EQ (found.tableManager.getTableAt (0)->getNumberOfValues(), 2205);
    closeEditor();

    // A document that imports files compiles from a run file in a private folder; its own
    // files still lie beside it.
    scratch.write ("more.txt", "label bounds(0, 0, 10, 10), channel(\"extra\"), text(\"x\")");
    loadDocument (tableDocument ("gentable bounds(0, 0, 400, 300), tableNumber(1), file(\"sounds/tone.wav\")",
                                 "giTable ftgen 1, 0, 16, -7, 0, 16, 1")
                      .replace ("form size(400, 300)", "form size(400, 300), import(\"more.txt\")"));
    ASSERT_NE (processor->csdFile, document) << "the import makes a run file";
    // The second round opens a new editor on the same processor, which must find the file again
    // without the document being loaded anew.
    for (int round = 0; round < 2; ++round)
    {
        auto* imported = findGenTable (openEditor());
        ASSERT_NE (imported, nullptr);
        renderBlocks (2);
        runMessageLoopFor (20);
        ASSERT_EQ (imported->tableManager.getNumberOfTables(), 2) << round;
        EXPECT_EQ (imported->tableManager.getTableAt (0)->getNumberOfValues(), 2205) << round;
        closeEditor();
    }

    // Clears what the earlier documents wrote, so the counts below cover the last one only.
    processor->drainConsoleMessages();
    open ("gentable bounds(0, 0, 400, 300), tableNumber(7, 1), file(\"sounds/none.wav\")", "giTable ftgen 1, 0, 16, -7, 0, 16, 1");
    // Put back before the scratch folder "elsewhere" goes out of scope, so the process is not left
    // working in a folder made for one test.
    previous.setAsCurrentWorkingDirectory();
    renderBlocks (2);
    const auto console = processor->drainConsoleMessages();
    const auto linesAbout = [&console] (const juce::String& text)
    {
        int count = 0;
        for (const auto& consoleLine : juce::StringArray::fromLines (console))
            count += consoleLine.contains (text) ? 1 : 0;
        return count;
    };
    EXPECT_EQ (linesAbout ("table 7 does not exist"), 1) << console;
    EXPECT_EQ (linesAbout ("none.wav"), 1) << console;
    // The blank after the 1 keeps the search from matching a longer table number that begins with
    // 1.
    EXPECT_EQ (linesAbout ("table 1 "), 0) << console;
}
