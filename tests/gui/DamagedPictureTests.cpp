// Damaged picture files beside a document, met the way a user meets them: the editor opens
// on them, audio runs and the GUI refreshes, and the editor is opened a second time.
#include "../SamePixels.h"
#include "EditorFixture.h"
#include "MessageLoop.h"
#include "PictureFiles.h"

namespace
{
    const juce::Colour pictureColour (255, 0, 255);
    const juce::String form = "form size(300, 200), colour(0, 0, 0)\n";

    struct DamagedFile
    {
        juce::String name;
        juce::MemoryBlock bytes;
    };

    /** A PNG cut short, a PNG with a bad checksum, a JPEG and a GIF cut short. */
    std::vector<DamagedFile> damagedFiles()
    {
        const auto png = PictureFiles::solidPng (pictureColour, 32, 32);
        const auto gif = PictureFiles::patternGif (32, 32);
        return { { "cut.png", PictureFiles::cutAt (png, png.getSize() / 2) },
                 { "checksum.png", PictureFiles::withBadChecksum (png) },
                 { "cut.jpg", PictureFiles::cutShortJpeg (pictureColour) },
                 { "cut.gif", PictureFiles::cutAt (gif, gif.getSize() / 2) } };
    }
}

class DamagedPictures : public EditorFixture
{
protected:
    /** The console lines since the last call that say a picture does not decode. */
    juce::StringArray newReports()
    {
        juce::StringArray lines;
        lines.addLines (processor->drainConsoleMessages());
        lines.removeEmptyStrings();
        juce::StringArray reports;
        for (const auto& line : lines)
            if (line.contains ("does not decode"))
                reports.add (line);
        return reports;
    }

    /** Opens the editor twice on the damaged picture; each time it must look as with a
        missing file, and the console must get one line that names name. */
    void expectDrawnAsMissing (const juce::String& lineWithPicture, const juce::String& damagedName,
                               const juce::String& named, const juce::String& what)
    {
        load (form + lineWithPicture.replace ("PICTURE", "absent.png"));
        const auto missing = openAndSnapshot();
        closeEditor();

        load (form + lineWithPicture.replace ("PICTURE", damagedName));

        for (int round = 1; round <= 2; ++round)
        {
            SCOPED_TRACE (what + ", opening " + juce::String (round));
            newReports();
            const auto shown = openAndSnapshot();

            EXPECT_TRUE (samePixels (shown, missing));
            const auto reports = newReports();
            ASSERT_EQ (reports.size(), 1) << reports.joinIntoString ("\n");
            EXPECT_TRUE (reports[0].contains (named)) << reports[0];
            closeEditor();
        }
    }
};

TEST_F (DamagedPictures, AnImageDrawsItsShapeForEachDamagedFile)
{
    const auto line = juce::String ("image bounds(10, 10, 100, 80), channel(\"pic\"), colour(0, 255, 0), "
                                    "outlineThickness(0), file(\"PICTURE\")");

    // The same pictures whole are shown: the damage alone makes the difference.
    PictureFiles::writeData (scratch.folder.getChildFile ("whole.png"), PictureFiles::solidPng (pictureColour, 32, 32));
    load (form + line.replace ("PICTURE", "whole.png"));
    EXPECT_EQ (openAndSnapshot().getPixelAt (60, 50), pictureColour);
    closeEditor();

    for (const auto& damaged : damagedFiles())
    {
        const auto file = PictureFiles::writeData (scratch.folder.getChildFile (damaged.name), damaged.bytes);
        expectDrawnAsMissing (line, damaged.name, file.getFullPathName(), damaged.name);
    }
}

TEST_F (DamagedPictures, Base64TextOfADamagedPngDrawsTheShape)
{
    const auto png = PictureFiles::withBadChecksum (PictureFiles::solidPng (pictureColour, 32, 32));
    const auto line = "image bounds(10, 10, 100, 80), channel(\"pic\"), colour(0, 255, 0), outlineThickness(0), "
                      "file(\"" + PictureFiles::toBase64 (png) + "\")";

    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE (round);
        if (round == 1)
            load (form + line);

        const auto shown = openAndSnapshot();
        EXPECT_EQ (shown.getPixelAt (60, 50), juce::Colour (0, 255, 0));
        const auto reports = newReports();
        ASSERT_EQ (reports.size(), 1) << reports.joinIntoString ("\n");
        EXPECT_TRUE (reports[0].contains ("Base64")) << reports[0];
        closeEditor();
    }
}

TEST_F (DamagedPictures, GroupBoxesButtonsAndSlidersDrawAsIfThePictureWereMissing)
{
    const auto png = PictureFiles::solidPng (pictureColour, 32, 32);
    const auto damaged = PictureFiles::writeData (scratch.folder.getChildFile ("damaged.png"), PictureFiles::withBadChecksum (png));
    const auto whole = PictureFiles::writeData (scratch.folder.getChildFile ("whole.png"), png);

    const struct { const char* what; juce::String line; juce::Point<int> probe; } cases[] {
        { "group box", "groupbox bounds(10, 10, 200, 100), channel(\"box\"), text(\"Box\"), colour(0, 0, 255), "
                       "imgFile(\"PICTURE\")", { 110, 80 } },
        { "button skin", "button bounds(10, 10, 80, 30), channel(\"go\"), text(\"Go\"), "
                         "imgFile(\"on\", \"PICTURE\"), imgFile(\"off\", \"PICTURE\")", { 50, 25 } },
        { "check box skin", "checkbox bounds(10, 10, 30, 30), channel(\"tick\"), "
                            "imgFile(\"on\", \"PICTURE\"), imgFile(\"off\", \"PICTURE\")", { 25, 25 } },
        { "filmstrip", "rslider bounds(10, 10, 80, 80), channel(\"knob\"), range(0, 1, 0.5), filmstrip(\"PICTURE\", 4)",
          { 50, 30 } },
        { "knob pictures", "rslider bounds(10, 10, 80, 80), channel(\"knob\"), range(0, 1, 0.5), "
                           "imgFile(\"Slider\", \"PICTURE\"), imgFile(\"Background\", \"PICTURE\")", { 50, 50 } },
        { "slider thumb", "vslider bounds(10, 10, 40, 150), channel(\"level\"), range(0, 1, 0.5), "
                          "imgFile(\"Slider\", \"PICTURE\")", { 30, 85 } },
    };

    for (const auto& testCase : cases)
    {
        // The picture whole shows where the probe looks.
        load (form + testCase.line.replace ("PICTURE", whole.getFileName()));
        EXPECT_EQ (openAndSnapshot().getPixelAt (testCase.probe.x, testCase.probe.y), pictureColour) << testCase.what;
        closeEditor();

        expectDrawnAsMissing (testCase.line, damaged.getFileName(), damaged.getFullPathName(), testCase.what);
    }
}
