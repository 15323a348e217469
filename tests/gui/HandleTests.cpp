/*
 * Checks the handles laid over a table graph against the statement arguments they are built from.
 * A View configures, sizes and fills a GenTable, then passes it the arguments, and the tests work
 * on its handle layer from there. buildPFields turns the handles back into numbers, so a change to
 * a handle can be read as statement values. Pixel positions refer to the default layout of 400 x
 * 175.
 */
#include <GenTable.h>

#include <gtest/gtest.h>

namespace
{
    TableSamples zeros (int count)
    {
        TableSamples samples;
        samples.samples.insertMultiple (0, 0.0f, count);
        return samples;
    }

    /** A value view of size values laid out at width x height, with the statement's arguments. */
    struct View
    {
        // ampRange starts with the minimum and maximum and ends with the quantise step. The
        // arguments begin with an empty entry, so each index equals its p-field number.
        View (int genNumber, int size, const juce::StringArray& arguments, juce::var ampRange = juce::Array<juce::var> { -1, 1, -1, 0.01 },
              int width = 400, int height = 175)
        {
            table.configureTable (44100, juce::Colours::lime, genNumber, ampRange);
            table.setBounds (0, 0, width, height);
            table.setTableSamples (zeros (size), true);
            table.setTableArguments (arguments);
        }

        HandleViewer& layer() { return table.handleViewer; }

        GenTable table;
    };
}

TEST (TableHandles, YSnapsToTheQuantiseStepRelativeToTheMaximum)
{
    View view (-7, 1024, { "", "1", "0", "1024", "-7", "0", "512", "1", "512", "0" });
    ASSERT_EQ (view.layer().getHeight(), 175);

    // The step is 175 * 0.01 / 1 = 1.75 pixels, taken from the maximum and not from the whole span
    // of -1 to 1. So 0.8 is 0.46 steps and drops to 0, 0.9 is 0.51 steps and rises to 1.75, and
    // 100 is 57.14 steps, giving 57 * 1.75 = 99.75.
    struct Case { float y, expected; };
    for (const auto& c : { Case { 0.8f, 0.0f }, Case { 0.9f, 1.75f }, Case { 100.0f, 99.75f }, Case { 175.0f, 175.0f } })
        EXPECT_NEAR (view.layer().quantiseY (c.y), c.expected, 1.0e-4) << c.y;

    View unquantised (-7, 1024, { "", "1", "0", "1024", "-7", "0", "1024", "0" }, juce::Array<juce::var> { -1, 0, -1, 0.01 });
    EXPECT_EQ (unquantised.layer().quantiseY (33.3f), 33.3f) << "a zero maximum means no quantising";
}

TEST (TableHandles, Gen2StatementGetsOneHandlePerValueAndTheGuardPoint)
{
    View view (-2, 8, { "", "3", "0", "8", "-2", "0.5", "0.25", "0.75", "0", "1", "0", "0.5", "0" },
               juce::Array<juce::var> { 0, 1, -1, 0.01 });

    // A wrong count must end the test here, because handle 8 is dereferenced next.
    ASSERT_EQ (view.layer().getNumHandles(), 9);
    EXPECT_DOUBLE_EQ (view.layer().getHandle (8)->normalisedX, 1.0);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE (view.layer().getHandle (i)->isFixed()) << i;

    const auto fields = view.table.buildPFields();
    const double expected[] { 0.5, 0.25, 0.75, 0.0, 1.0, 0.0, 0.5, 0.0 };
    ASSERT_EQ (fields.size(), 9);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (fields[i], expected[i], 1.0e-6) << i;
}

TEST (TableHandles, Gen5HandlesNeverGoBelowTheSmallestValue)
{
    View view (-5, 1024, { "", "1", "0", "1024", "-5", "1", "1024", "0.5" }, juce::Array<juce::var> { 0, 1, -1, 0.01 });
    ASSERT_EQ (view.layer().getNumHandles(), 2);

    // normalisedY grows downwards: 1.0 is the bottom, which stands for the range's minimum of 0.
    // The value still comes out as 0.001.
    view.layer().getHandle (1)->normalisedY = 1.0;
    const auto fields = view.table.buildPFields();
    ASSERT_EQ (fields.size(), 4);
    EXPECT_EQ (fields[0], 0.0);
    EXPECT_EQ (fields[2], 1024.0);
    // The comparison is exact, so the expected value is a float widened to double; 0.001 written
    // as a double would differ.
    EXPECT_EQ (fields[3], static_cast<double> (0.001f));
}

TEST (TableHandles, PositiveGenNumbersAndViewOnlyTablesGetNoHandles)
{
    View positive (7, 1024, { "", "1", "0", "1024", "7", "0", "1024", "1" });
    EXPECT_EQ (positive.layer().getNumHandles(), 0);

    View viewOnly (-7, 1024, { "", "1", "0", "1024", "-7", "0", "1024", "1" });
    viewOnly.table.setEditable (false);
    // The constructor passed its arguments while the table was still editable, so they are set
    // again after the switch and the handles counted then.
    viewOnly.table.setTableArguments ({ "" });
    EXPECT_EQ (viewOnly.layer().getNumHandles(), 0);
}

TEST (TableHandles, ClicksAddHandlesInXOrderExceptOnGen2Tables)
{
    View view (-7, 1024, { "", "1", "0", "1024", "-7", "0", "1024", "1" });
    // 100 of 400 pixels is 0.25, between the end handles at 0 and 1, so the new handle takes index
    // 1.
    view.layer().addOrMoveHandle ({ 100.0f, 50.0f });
    ASSERT_EQ (view.layer().getNumHandles(), 3);
    EXPECT_NEAR (view.layer().getHandle (1)->normalisedX, 0.25, 1.0e-6);

    View gen2 (-2, 8, { "", "3", "0", "8", "-2", "0" });
    const auto before = gen2.layer().getNumHandles();
    gen2.layer().addOrMoveHandle ({ 123.0f, 50.0f });
    EXPECT_EQ (gen2.layer().getNumHandles(), before);
}
