/*
 * Loads forms of different sizes and checks that the editor is at most 8192 wide and high and that
 * a larger size is reported once. The console is read only after renderAndRefresh has rendered
 * blocks and run the message loop.
 */
#include "EditorFixture.h"
#include "MessageLoop.h"

class FormSize : public EditorFixture
{
protected:
    void renderAndRefresh()
    {
        renderBlocks (8);
        runMessageLoopFor (100);
    }

    int linesSaying (const juce::String& part)
    {
        const auto text = processor->consoleTail.getText();
        int count = 0;
        // Each search starts one character after the last find and ends when indexOf gives -1.
        for (auto at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
            ++count;
        return count;
    }
};

TEST_F (FormSize, AHugeFormIsMadeAtMost8192WideAndTallWithOneConsoleLine)
{
    // Sizes are kept as text and pasted into the form line, so 1e40, far beyond an int, can be
    // tried. Negative sizes end as 0 because a JUCE component has no negative width or height.
    const struct { const char* size; int width, height; bool reported; } cases[] {
        { "40000, 40000", 8192, 8192, true },
        { "2000000000, 300", 8192, 300, true },
        { "300, 1e40", 300, 8192, true },
        { "8192, 8192", 8192, 8192, false },
        { "400, 300", 400, 300, false },
        // Zero and negative sizes are left as they were.
        { "0, 0", 0, 0, false },
        { "-5, -100", 0, 0, false },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.size);
        load ("form caption(\"Big\") size(" + juce::String (testCase.size) + ")\n"
              "label bounds(10, 10, 100, 20), channel(\"l\"), text(\"Label\")");
        renderAndRefresh();

        // Opened after the first refresh, then again: the same size each time, reported once.
        for (int round = 1; round <= 2; ++round)
        {
            auto& editor = openEditor();
            renderAndRefresh();
            EXPECT_EQ (editor.getWidth(), testCase.width) << round;
            EXPECT_EQ (editor.getHeight(), testCase.height) << round;
            EXPECT_EQ (linesSaying ("is larger than 8192 by 8192"), testCase.reported ? 1 : 0) << round;
            closeEditor();
        }
    }
}
