/*
 * Loads form lines with a level meter into a real editor and checks what the meter shows for a
 * given level. The level reaches the meter as the value property of its tree node; the meter
 * answers by resizing its overlay, a child that covers the part beyond the level. The tests read
 * either the overlay's bounds or the pixels of a snapshot. The last two tests let the orchestra
 * produce the level instead, so they render blocks and then run the message loop before the node
 * shows a new value.
 */
#include "EditorFixture.h"
#include "MessageLoop.h"

#include <TambornMeter.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    // Stores each colour as the hexadecimal ARGB text that juce::Colour gives, red as "ffff0000",
    // in one array property. The tests call it between loading and opening, so the meter is built
    // with these colours.
    void setMeterColours (juce::ValueTree node, std::initializer_list<juce::Colour> colours)
    {
        juce::Array<juce::var> texts;
        for (auto colour : colours)
            texts.add (colour.toString());
        WidgetTree::setProperty (node, PropertyIds::meterColour, texts);
    }
}

class Meter : public EditorFixture
{
protected:
    // The widget line must carry channel("level"), because the meter is looked up under that
    // component name. The reference belongs to the open editor and ends with closeEditor.
    TambornMeter& openMeter (const juce::String& line)
    {
        load ("form size(200, 200), colour(0, 0, 0)\n" + line);
        auto* meter = dynamic_cast<TambornMeter*> (openEditor().findComponentByName ("level"));
        EXPECT_NE (meter, nullptr);
        return *meter;
    }
};

TEST_F (Meter, TheCoverHidesThePartBeyondTheLevel)
{
    // The expected covers take the part beyond the level from the full length and then subtract
    // the outline twice. Vertical at 0.5 gives 100 * 0.5 - 2 = 48, at -0.5 it gives 150 - 2 = 148.
    // Horizontal at 0.5 starts at 80 * 0.5 + 1 = 41 and is 40 - 2 = 38 wide. A result below 0
    // becomes 0.
    struct Case { const char* orientation; float level; juce::Rectangle<int> cover; };
    // A 20 x 100 vertical and a 80 x 16 horizontal meter, outline thickness 1. The level is
    // not clamped: below 0 the cover reaches past the inner area, above 1 it has no size.
    const Case cases[] {
        { "vertical", 0.5f, { 1, 1, 18, 48 } },
        { "vertical", 0.0f, { 1, 1, 18, 98 } },
        { "vertical", 1.0f, { 1, 1, 18, 0 } },
        { "vertical", -0.5f, { 1, 1, 18, 148 } },
        { "vertical", 1.5f, { 1, 1, 18, 0 } },
        { "horizontal", 0.5f, { 41, 1, 38, 14 } },
        { "horizontal", 0.0f, { 1, 1, 78, 14 } },
        { "horizontal", 1.0f, { 81, 1, 0, 14 } },
    };

    for (const auto& [orientation, level, cover] : cases)
    {
        const bool vertical = juce::String (orientation) == "vertical";
        auto& meter = openMeter (juce::String (vertical ? "vmeter bounds(10, 10, 20, 100)" : "hmeter bounds(10, 10, 80, 16)")
                                 + ", channel(\"level\"), outlineThickness(1)");
        // No message loop runs between this change and the check, so the overlay has to move
        // within the property change itself.
        WidgetTree::setNumber (widget ("level"), PropertyIds::value, level);
        EXPECT_EQ (meter.overlay.getBounds(), cover) << orientation << " " << level;
        closeEditor();
    }
}

TEST_F (Meter, DrawsTheFrameTheGradientAndTheCover)
{
    load ("form size(200, 200), colour(0, 0, 0)\n"
          "vmeter bounds(10, 10, 20, 100), channel(\"level\"), outlineThickness(1), corners(0), "
          "outlineColour(255, 255, 255), overlayColour(0, 0, 255)");
    // A single colour fills the whole bar, which makes the exact comparison below possible.
    setMeterColours (widget ("level"), { juce::Colour (255, 0, 0) });
    openEditor();
    WidgetTree::setNumber (widget ("level"), PropertyIds::value, 0.5f);

    const auto image = snapshot();
    // The meter takes x 10 to 29 and y 10 to 109, and at level 0.5 its cover takes y 11 to 58. So
    // (10, 60) lies on the one pixel frame, (20, 30) on the cover and (20, 90) on the bare bar.
    EXPECT_EQ (image.getPixelAt (10, 60), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (20, 30), juce::Colour (0, 0, 255));
    EXPECT_EQ (image.getPixelAt (20, 90), juce::Colour (255, 0, 0));
}

TEST_F (Meter, InnerColoursSitAtTheirIndexOverTheNumberOfColours)
{
    // A value of 1 leaves the cover without size, and no outline or corners cut into the bar, so
    // the gradient can be read from its very first pixel.
    load ("form size(200, 200), colour(0, 0, 0)\n"
          "hmeter bounds(0, 0, 90, 16), channel(\"level\"), value(1), outlineThickness(0), corners(0)");
    setMeterColours (widget ("level"), { juce::Colour (255, 0, 0), juce::Colour (0, 255, 0), juce::Colour (0, 0, 255) });
    openEditor();

    // Three colours: green a third of the way across, half way already towards blue.
    const auto image = snapshot();
    // Green has index 1 of 3 colours, so it peaks at 90 / 3 = 30. Spread evenly from end to end it
    // would peak at 45 instead, and the next check would fail.
    EXPECT_GE (image.getPixelAt (30, 8).getGreen(), 250);
    EXPECT_LT (image.getPixelAt (45, 8).getGreen(), 200);
    EXPECT_GT (image.getPixelAt (45, 8).getBlue(), 50);
    EXPECT_GE (image.getPixelAt (0, 8).getRed(), 250);
}

TEST_F (Meter, WithoutMeterColoursOnlyTheFrameAndTheCoverShow)
{
    load ("form size(200, 200), colour(0, 0, 0)\n"
          "hmeter bounds(0, 0, 90, 16), channel(\"level\"), value(0.5), outlineThickness(2), corners(0), "
          "outlineColour(0, 255, 0), overlayColour(0, 0, 255)");
    // With an empty list there is no gradient, and the outline colour fills the area inside the
    // frame too: (20, 8) is far from the two pixel outline and still green. The cover starts at 45
    // + 2 = 47, so (70, 8) lies on it.
    WidgetTree::setProperty (widget ("level"), PropertyIds::meterColour, juce::Array<juce::var>());
    openEditor();

    const auto image = snapshot();
    EXPECT_EQ (image.getPixelAt (20, 8), juce::Colour (0, 255, 0));
    EXPECT_EQ (image.getPixelAt (70, 8), juce::Colour (0, 0, 255));
}

TEST_F (Meter, TheExampleDocumentsMeterFollowsTheOutputLevel)
{
    const juce::File example (TAMBORN_EXAMPLE_DOCUMENT);
    loadDocument (example.loadFileAsString());
    auto& editor = openEditor();
    auto* meter = dynamic_cast<TambornMeter*> (editor.findComponentByName ("level"));
    ASSERT_NE (meter, nullptr);
    EXPECT_EQ (meter->getParentComponent(), editor.findComponentByName ("levelPanel"));
    // The width before any sound is the reference: a rising level makes the cover of this
    // horizontal meter narrower.
    const auto silentCover = meter->overlay.getWidth();

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.9f), 0);
    for (int block = 0; block < 40; ++block)
    {
        {
            // The callback lock is held for the block alone and released before the message loop
            // runs.
            const juce::ScopedLock lock (processor->getCallbackLock());
            processor->processBlock (buffer, midi);
        }
        // The note goes in with the first block only; without clearing, each block would start it
        // again.
        midi.clear();
        runMessageLoopFor (5);
    }

    EXPECT_GT (WidgetTree::getNumber (widget ("level"), PropertyIds::value), 0.05f);
    EXPECT_LT (meter->overlay.getWidth(), silentCover);
}

TEST_F (Meter, WithoutAnOverlayColourTheFormCoversThePartBeyondTheLevel)
{
    const juce::Colour form (20, 40, 60), bar (juce::Colours::lime), blue (0, 0, 255);
    // Without an overlay colour the cover takes the form's colour, a given one is used as it is,
    // and a fully transparent one lets the bar show through beyond the level.
    struct Case { const char* line; juce::Colour beyond; };
    // The orchestra drives the level; the meters draw their one default colour, lime.
    const Case cases[] {
        { "hmeter bounds(10, 10, 100, 16)", form },
        { "vmeter bounds(10, 10, 16, 100)", form },
        { "hmeter bounds(10, 10, 100, 16), overlayColour(0, 0, 255)", blue },
        { "hmeter bounds(10, 10, 100, 16), overlayColour(0, 0, 0, 0)", bar },
    };

    for (const auto& [line, beyond] : cases)
    {
        load ("form size(200, 200), colour(20, 40, 60)\n" + juce::String (line) + ", channel(\"level\"), corners(0)",
              "kLevel chnget \"wanted\"\ntambornSetValue \"level\", kLevel, metro(200)");
        const bool vertical = juce::String (line).startsWith ("vmeter");

        // The second round opens a new editor on the same loaded document, with the level still at
        // 0.75, so the cover's colour has to be found again.
        for (int round = 0; round < 2; ++round)
        {
            openEditor();
            for (const auto level : { 0.25f, 0.75f })
            {
                setChannel ("wanted", level);
                // Both levels are exact in single precision, so the comparison can end the loop;
                // 100 blocks are the limit if the level never arrives.
                for (int block = 0; block < 100 && WidgetTree::getNumber (widget ("level"), PropertyIds::value) != level; ++block)
                {
                    renderBlocks (1);
                    runMessageLoopFor (10);
                }
                ASSERT_NEAR (WidgetTree::getNumber (widget ("level"), PropertyIds::value), level, 1.0e-6) << line;

                // Five pixels either side of the level's edge, along the meter's axis.
                const auto edge = 10 + static_cast<int> (vertical ? (1.0f - level) * 100.0f : level * 100.0f);
                const auto image = snapshot();
                // The meters are 16 pixels thick and start at 10, so 18 is the middle across the
                // axis.
                const auto at = [&image, vertical] (int along) { return vertical ? image.getPixelAt (18, along) : image.getPixelAt (along, 18); };
                const auto trace = juce::String (line) + ", level " + juce::String (level) + ", round " + juce::String (round);
                EXPECT_EQ (at (vertical ? edge + 5 : edge - 5), bar) << trace;
                EXPECT_EQ (at (vertical ? edge - 5 : edge + 5), beyond) << trace;
            }
            closeEditor();
        }
    }
}
