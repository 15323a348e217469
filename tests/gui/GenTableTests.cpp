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
    auto& view = *widget.tableManager.getTable (1);
    EXPECT_FALSE (view.isWaveformView());
    EXPECT_EQ (view.getGenNumber(), -7);
    EXPECT_EQ (view.copySamples().samples, engineValues (*processor, 1));
    EXPECT_EQ (view.getNumberOfValues(), 1024);

    const auto image = snapshot();
    if (auto path = juce::SystemStats::getEnvironmentVariable ("TAMBORN_SNAPSHOT_DIR", {}); path.isNotEmpty())
    {
        juce::FileOutputStream stream (juce::File (path).getChildFile ("gentable.png"));
        stream.setPosition (0);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }
    // The triangle's peak is filled down to the bottom; its ends leave the top corners empty.
    EXPECT_EQ (image.getPixelAt (200, 250), juce::Colour (0xff00ff00));
    EXPECT_EQ (image.getPixelAt (200, 10), juce::Colour (0xff00ff00));
    EXPECT_NE (image.getPixelAt (20, 20), juce::Colour (0xff00ff00));
    EXPECT_NE (image.getPixelAt (380, 20), juce::Colour (0xff00ff00));
}

TEST_F (GenTableWidget, TablesOfMoreThan48000ValuesBecomeWaveforms)
{
    auto& widget = open ("gentable bounds(0, 0, 400, 300), tableNumber(2, 3), active(1)",
                         "giCurve ftgen 2, 0, 48000, -7, 0, 48000, 1\ngiLong ftgen 3, 0, 48001, -7, 0, 48001, 1");

    ASSERT_EQ (widget.tableManager.getNumberOfTables(), 2);
    EXPECT_FALSE (widget.tableManager.getTable (2)->isWaveformView());
    EXPECT_EQ (widget.tableManager.getTable (2)->getNumberOfValues(), 48000);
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
    EXPECT_EQ (widget.tableManager.getTableAt (0)->tableNumber, 1);
}

TEST_F (GenTableWidget, UpdateReloadsATableRedefinedLarger)
{
    auto& table = open ("gentable bounds(0, 0, 400, 300), tableNumber(1), channel(\"shape\")",
                         "giTable ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0");

    processor->csound->InputMessage ("f 1 0 2048 -7 1 2048 0");
    renderBlocks (2);

    auto node = widget ("shape");
    node.setProperty ("update", 2, nullptr);
    EXPECT_EQ (table.tableManager.getTable (1)->getNumberOfValues(), 1024) << "only 1 reloads";

    node.setProperty ("update", 1, nullptr);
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
        EXPECT_EQ (view.getAmplitudeRange(), c.expected);
    }
}

TEST (GenTableView, DegenerateTablesDrawWithoutNaNs)
{
    struct Case { int sampleRate; TableSamples values; };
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
        view.setZoom (0.5);
        view.setBounds (0, 0, 100, 50);

        const auto range = view.getVisibleRange();
        EXPECT_TRUE (std::isfinite (range.getStart()) && std::isfinite (range.getEnd()));
        EXPECT_FALSE (view.createComponentSnapshot (view.getLocalBounds()).isNull());
    }

    EXPECT_EQ (GenTable::valueToPixel (100.0f, { 1.0f, 1.0f }, 1.0f), 50.0f);
    EXPECT_EQ (GenTable::pixelToValue (0.0f, { -1.0f, 1.0f }, 10.0f), -1.0f);
}
