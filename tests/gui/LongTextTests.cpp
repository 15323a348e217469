// Text widgets given a line of some megabytes, in the widget line and in a file beside the
// document: the editor is built, painted, refreshed and opened again.
#include "../BoundedChild.h"
#include "EditorFixture.h"
#include "MessageLoop.h"

class LongText : public EditorFixture
{
protected:
    void refresh()
    {
        renderBlocks (4);
        runMessageLoopFor (20);
    }

    /** The snapshot's share of pixels that differ from the form's background at (0, 0). */
    static float drawnShare (const juce::Image& picture)
    {
        const auto background = picture.getPixelAt (0, 0);
        int drawn = 0;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                drawn += picture.getPixelAt (x, y) != background ? 1 : 0;

        return static_cast<float> (drawn) / static_cast<float> (picture.getWidth() * picture.getHeight());
    }
};

TEST_F (LongText, TextWidgetsLayOutALineOfFourMegabytesCutToTheirBound)
{
    const auto line = juce::String::repeatedString ("0123456789abcdef", 1 << 18);
    ASSERT_EQ (line.length(), 4 << 20);

    // Csound grows its copy of a document's line by line in small steps, which the address
    // sanitizer's allocator makes quadratic: there, a document's own line is 64 KB, still
    // sixteen times the bound; files keep the 4 MB.
    const auto documentLine = BoundedChild::reservesShadowMemory ? line.substring (0, 1 << 16) : line;

    const juce::String widgets[] {
        "texteditor bounds(10, 10, 380, 100), channel(\"t\"), text(\"" + documentLine + "\")",
        "texteditor bounds(10, 10, 380, 100), channel(\"t\"), wrap(1), text(\"" + documentLine + "\")",
        "texteditor bounds(10, 10, 380, 100), channel(\"t\"), file(\"long.txt\")",
        "textbox bounds(10, 10, 380, 100), channel(\"t\"), file(\"long.txt\")",
        "label bounds(10, 10, 380, 100), channel(\"t\"), text(\"" + documentLine + "\")",
    };

    for (const auto& widget : widgets)
    {
        SCOPED_TRACE (widget.substring (0, 60));
        scratch.write ("long.txt", line);
        load ("form size(400, 300)\n" + widget);
        refresh();

        for (int round = 1; round <= 2; ++round)
        {
            openEditor();
            refresh();
            const auto picture = snapshot();
            EXPECT_GT (drawnShare (picture), 0.01f) << round;
            closeEditor();
        }
    }
}
