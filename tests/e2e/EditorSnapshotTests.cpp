// tamborn-host's editor snapshot: the plug-in's editor in a real window on the display,
// read back from the X server.
#include "HostProcess.h"

#include <juce_graphics/juce_graphics.h>

#include <stdlib.h>

namespace
{
    /** A document whose form is 400 by 300 in a light grey. */
    const char* const formDocument =
        "<Tamborn>\nform caption(\"Snapshot\") size(400, 300), colour(200, 200, 200)\n"
        "rslider bounds(10, 10, 60, 60), channel(\"amp\"), range(0, 1, 0.5)\n"
        "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
        "ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\na1 oscili 0.5, 440\nouts a1, a1\nendin\n"
        "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";

    class EditorSnapshot : public testing::Test
    {
    protected:
        // A server of the test's own: on the suite's shared one, another test's window may
        // cover the editor's while it is read back.
        void SetUp() override
        {
            if (::getenv ("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs a display (the suite runs under xvfb-run)";
            ASSERT_TRUE (server.display.isNotEmpty()) << "Xvfb did not start";
            display.emplace (server.display);
        }

        juce::File installBundle (const juce::String& name)
        {
            const auto bundle = E2e::installBundleAs (scratch.folder, name);
            scratch.folder.getChildFile (name + ".csd").replaceWithText (formDocument);
            return bundle;
        }

        /** The share of pixels that are not pure black: the window behind the editor is black,
            so a capture that misses the plug-in's own window comes out black. */
        static double nonBlackShare (const juce::Image& image)
        {
            int count = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y).getARGB() != 0xff000000)
                        ++count;
            return count / double (image.getWidth() * image.getHeight());
        }

        E2e::ScratchFolder scratch { "tamborn_snapshot" };
        E2e::PrivateXServer server;
        std::optional<E2e::ScopedDisplay> display;
    };
}

TEST_F (EditorSnapshot, EachInstanceWritesAPngOfItsEditorBesideTheRender)
{
    const auto first = installBundle ("Tamborn");
    const auto second = installBundle ("Other");
    const auto png = scratch.folder.getChildFile ("editor.png");

    const auto output = E2e::outputOfSuccessfulRun ({ "--plugin", first.getFullPathName(), "--plugin",
                                                      second.getFullPathName(), "--seconds", "0.5",
                                                      "--editor-snapshot", png.getFullPathName() });
    EXPECT_TRUE (output.contains ("level instance=1 pass=first channel=1 peak=0.5 ")) << output;

    for (const auto& [instance, file] : { std::pair { 0, png }, std::pair { 1, scratch.folder.getChildFile ("editor-1.png") } })
    {
        SCOPED_TRACE (file.getFileName());
        EXPECT_TRUE (output.contains ("snapshot instance=" + juce::String (instance) + " file=" + file.getFullPathName()))
            << output;

        const auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 400);
        EXPECT_EQ (image.getHeight(), 300);
        EXPECT_GT (nonBlackShare (image), 0.5);
    }
}

TEST_F (EditorSnapshot, WithoutADisplayTheHostFailsAndWritesNothing)
{
    const auto bundle = installBundle ("Tamborn");
    const auto png = scratch.folder.getChildFile ("editor.png");

    const auto run = [&]
    {
        const auto noDisplay = E2e::ScopedDisplay::none();
        return E2e::runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.1",
                               "--editor-snapshot", png.getFullPathName() });
    }();

    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (run.output.contains ("error: no display")) << run.output;
    EXPECT_FALSE (png.exists());
}

// Without a document there is no form: the editor shows where the document was looked for,
// large enough to read, and the run fails after writing the picture it was asked for.
TEST_F (EditorSnapshot, AnEditorWithoutItsDocumentShowsWhereItLooked)
{
    const auto bundle = E2e::installBundleAs (scratch.folder, "Tamborn");
    const auto png = scratch.folder.getChildFile ("editor.png");

    for (const auto round : { 1, 2 })
    {
        SCOPED_TRACE (round);
        png.deleteFile();
        const auto run = E2e::runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.1",
                                         "--editor-snapshot", png.getFullPathName() });
        EXPECT_EQ (run.exitCode, 3) << run.output;

        const auto image = juce::ImageFileFormat::loadFrom (png);
        ASSERT_TRUE (image.isValid()) << run.output;
        EXPECT_GE (image.getWidth(), 400);
        EXPECT_GE (image.getHeight(), 80);
        EXPECT_GT (nonBlackShare (image), 0.9);

        // The message's lines: the first, then one for each of the three places, in rows of
        // light text apart from each other, none cut at the editor's edge.
        int textRows = 0;
        auto inRow = false;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            auto light = false;
            for (int x = 0; x < image.getWidth() && ! light; ++x)
                light = image.getPixelAt (x, y).getBrightness() > 0.6f;

            textRows += light && ! inRow ? 1 : 0;
            inRow = light;
            if (y == 0 || y == image.getHeight() - 1)
            {
                EXPECT_FALSE (light) << "text at the edge, row " << y;
            }
        }
        EXPECT_GE (textRows, 4);
    }
}
