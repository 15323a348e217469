// The README's table of widget type words says what a line of each word alone gets: a host
// parameter or not, and for the words that make no widget, a console line saying so.
#include "ProcessorTestDocuments.h"

#include <TambornPluginProcessor.h>

#include <gtest/gtest.h>

namespace
{
    struct TableRow
    {
        juce::String word;
        bool hostParameter = false;
        bool makesNoWidget = false;
    };

    /** The rows of the README's widget table, read from its cells. */
    std::vector<TableRow> widgetTableRows()
    {
        const auto readme = juce::File (TAMBORN_README).loadFileAsString();
        const auto table = readme.fromFirstOccurrenceOf ("<!-- widget table: made by tamborn-widget-table -->", false, false)
                               .upToFirstOccurrenceOf ("<!-- end of widget table -->", false, false);
        std::vector<TableRow> rows;

        for (const auto& line : juce::StringArray::fromLines (table))
        {
            if (! line.startsWith ("| `"))
                continue;

            auto cells = juce::StringArray::fromTokens (line, "|", {});
            cells.trim();
            rows.push_back ({ cells[1].fromFirstOccurrenceOf ("`", false, false).upToFirstOccurrenceOf ("`", false, false),
                              cells[6] == "yes", cells[7].startsWith ("makes no widget") });
        }

        return rows;
    }
}

TEST (Readme, WidgetTableSaysWhatALineOfEachWordGets)
{
    const auto rows = widgetTableRows();
    ASSERT_GT (rows.size(), 40u);
    ScratchFolder scratch;

    for (const auto& row : rows)
    {
        // The form line makes a form of its own; every other word goes on a line after one.
        if (row.word == "form")
            continue;

        SCOPED_TRACE (row.word.toStdString());
        const auto file = scratch.write ("Synth.csd", makeDocument ("form caption(\"Table\") size(400, 300)\n" + row.word));
        TambornPluginProcessor processor (file, TambornPluginProcessor::busLayoutFromCsd (file));
        const auto console = processor.drainConsoleMessages();

        EXPECT_EQ (processor.parameters.size() > 0, row.hostParameter) << console;

        const auto saysNoWidget = console.contains ("TAMBORN: line 3 of the GUI section starts with \"" + row.word
                                                    + "\", a widget type that makes no widget; the line is ignored\n");
        EXPECT_EQ (saysNoWidget, row.makesNoWidget) << console;
        EXPECT_EQ (processor.widgetTree.getNumChildren(), row.makesNoWidget ? 1 : 2) << console;

        // Once per load: a second load says it once more, not twice.
        processor.createCsound (file, false);
        const auto again = processor.drainConsoleMessages();
        EXPECT_EQ (again.contains ("makes no widget"), row.makesNoWidget) << again;
        EXPECT_EQ (again.indexOf ("makes no widget"), again.lastIndexOf ("makes no widget")) << again;
    }
}
