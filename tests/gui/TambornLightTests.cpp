/*
 * Checks that a lamp's value sets the opacity of its colour over a black disc, both for changes
 * while the editor is open and for the value found when it opens. Since form and disc are black
 * and the lamp is green, the green level of the middle pixel reads as the opacity.
 */
#include "EditorFixture.h"

#include <TambornLight.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

class Light : public EditorFixture
{
protected:
    TambornLight& openLight (const juce::String& value = "0")
    {
        closeEditor();
        load ("form size(100, 100), colour(0, 0, 0)\n"
              "light bounds(10, 10, 30, 30), channel(\"lamp\"), colour(0, 255, 0), value(" + value + ")");
        return reopen();
    }

    // Replaces the editor without loading again, so the new one starts from the values the nodes
    // hold now. References from the earlier editor are no longer valid.
    TambornLight& reopen()
    {
        closeEditor();
        auto* light = dynamic_cast<TambornLight*> (openEditor().findComponentByName ("lamp"));
        EXPECT_NE (light, nullptr);
        return *light;
    }
};

TEST_F (Light, ItsOpacityFollowsTheValueOverBlack)
{
    auto& light = openLight();
    // A lamp whose value is 0 is dark from the start.
    EXPECT_EQ (snapshot().getPixelAt (25, 25), juce::Colour (0, 0, 0));

    // Opacity is the value limited to 0 to 1, times 255 and rounded: 0.5 gives 127.5 and so 128,
    // 0.25 gives 63.75 and so 64, while 2 and -1 end at 255 and 0.
    const std::pair<float, int> cases[] { { 0.5f, 128 }, { 2.0f, 255 }, { -1.0f, 0 }, { 0.25f, 64 }, { 1.0f, 255 }, { 0.0f, 0 } };
    for (const auto& [level, alpha] : cases)
    {
        WidgetTree::setNumber (widget ("lamp"), PropertyIds::value, level);
        EXPECT_EQ (light.colour.getAlpha(), alpha) << level;
        // Green over the black disc: the pixel's green level is the lamp's opacity.
        EXPECT_NEAR (snapshot().getPixelAt (25, 25).getGreen(), alpha, 1) << level;
    }
}

TEST_F (Light, OpensWithTheValueItHas)
{
    for (const auto& [value, green] : { std::pair<const char*, int> { "0", 0 }, { "1", 255 }, { "0.5", 128 } })
    {
        openLight (value);
        // Lets the engine run before the look, so a value that it overwrote after opening would be
        // noticed.
        renderBlocks (4);
        runMessageLoopFor (20);
        EXPECT_NEAR (snapshot().getPixelAt (25, 25).getGreen(), green, 1) << value;
    }

    // A later value is the one the next editor shows.
    WidgetTree::setNumber (widget ("lamp"), PropertyIds::value, 1.0f);
    reopen();
    EXPECT_EQ (snapshot().getPixelAt (25, 25), juce::Colour (0, 255, 0));
    WidgetTree::setNumber (widget ("lamp"), PropertyIds::value, 0.0f);
    reopen();
    EXPECT_EQ (snapshot().getPixelAt (25, 25), juce::Colour (0, 0, 0));
}

TEST_F (Light, KeepsItsFirstColourAndItsBlackRim)
{
    auto& light = openLight();
    // Fully lit first, so the colour can be compared without any transparency.
    WidgetTree::setNumber (widget ("lamp"), PropertyIds::value, 1.0f);
    WidgetTree::setColour ("255, 0, 0", widget ("lamp"), "colour");

    EXPECT_EQ (light.colour, juce::Colour (0, 255, 0));
    const auto image = snapshot();
    EXPECT_EQ (image.getPixelAt (25, 25), juce::Colour (0, 255, 0));
    // The outermost ring of the lamp is the black disc beneath the colour.
    EXPECT_LT (image.getPixelAt (25, 10).getGreen(), 128);
    // Inside the bounds but outside the round lamp, where the form shows.
    EXPECT_EQ (image.getPixelAt (11, 11), juce::Colour (0, 0, 0));
}
