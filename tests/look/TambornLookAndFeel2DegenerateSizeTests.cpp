#include "TambornLookAndFeel2TestSupport.h"

namespace
{
    constexpr int margin = 10;

    /** One drawing routine of the look-and-feel, given an element of w x h at the origin. */
    struct Routine
    {
        const char* name;
        /** Routines that fill their whole component are clipped to it, as a component's paint is. */
        bool clipToElement;
        std::function<void (TambornLookAndFeel2&, juce::Graphics&, int w, int h)> draw;
        /** True for the sizes at which the element must draw nothing. */
        std::function<bool (int w, int h)> drawsNothing;
    };

    bool isEmpty (int w, int h) { return w <= 0 || h <= 0; }

    void drawLinear (TambornLookAndFeel2& lookAndFeel, juce::Graphics& g, juce::Slider::SliderStyle style, int w, int h)
    {
        juce::Slider slider (style, juce::Slider::NoTextBox);
        slider.setSize (w, h);
        slider.setRange (-1.0, 1.0);
        slider.setValue (-0.5);
        const auto length = (float) juce::jmax (w, h);
        lookAndFeel.drawLinearSlider (g, 0, 0, w, h, 0.25f * length, 0.1f * length, 0.9f * length, style, slider);
    }

    const Routine routines[] {
        { "rotary", false,
          [] (auto& lookAndFeel, auto& g, int w, int h)
          {
              juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
              slider.setSize (w, h);
              lookAndFeel.drawRotarySlider (g, 0, 0, w, h, 0.5f, 3.8f, 8.8f, slider);
          },
          // radius = min (w / 2, h / 2) - 2
          [] (int w, int h) { return juce::jmin (w / 2, h / 2) - 2 <= 0; } },
        { "linear horizontal", false,
          [] (auto& lookAndFeel, auto& g, int w, int h) { drawLinear (lookAndFeel, g, juce::Slider::LinearHorizontal, w, h); },
          isEmpty },
        { "linear vertical", false,
          [] (auto& lookAndFeel, auto& g, int w, int h) { drawLinear (lookAndFeel, g, juce::Slider::LinearVertical, w, h); },
          isEmpty },
        { "two-value horizontal", false,
          [] (auto& lookAndFeel, auto& g, int w, int h) { drawLinear (lookAndFeel, g, juce::Slider::TwoValueHorizontal, w, h); },
          isEmpty },
        { "three-value vertical", false,
          [] (auto& lookAndFeel, auto& g, int w, int h) { drawLinear (lookAndFeel, g, juce::Slider::ThreeValueVertical, w, h); },
          isEmpty },
        { "bar", false,
          [] (auto& lookAndFeel, auto& g, int w, int h) { drawLinear (lookAndFeel, g, juce::Slider::LinearBar, w, h); },
          isEmpty },
        { "button background", false,
          [] (auto& lookAndFeel, auto& g, int w, int h)
          {
              juce::TextButton button ("Go");
              button.setSize (w, h);
              lookAndFeel.drawButtonBackground (g, button, {}, true, false);
          },
          isEmpty },
        { "button text", false,
          [] (auto& lookAndFeel, auto& g, int w, int h)
          {
              juce::TextButton button ("Go");
              button.setSize (w, h);
              lookAndFeel.drawButtonText (g, button, false, true);
          },
          isEmpty },
        { "toggle", false,
          [] (auto& lookAndFeel, auto& g, int w, int h)
          {
              juce::ToggleButton button;
              button.setSize (w, h);
              lookAndFeel.drawToggleButton (g, button, false, false);
          },
          isEmpty },
        { "rectangle toggle picture", false,
          [] (auto&, auto& g, int w, int h)
          {
              g.drawImageAt (TambornLookAndFeel2::drawToggleImage ((float) w, (float) h, false, juce::Colours::red, true, 4.0f), 0, 0);
          },
          isEmpty },
        { "pointer thumb", false,
          [] (auto&, auto& g, int w, int h)
          {
              TambornLookAndFeel2::drawPointerThumb (g, 0.0f, 0.0f, (float) juce::jmin (w, h), juce::Colours::red, 0.8f, 2);
          },
          [] (int w, int h) { return (float) juce::jmin (w, h) <= 0.8f; } },
        { "sphere thumb", false,
          [] (auto&, auto& g, int w, int h) { TambornLookAndFeel2::drawSphereThumb (g, 0.0f, 0.0f, (float) w, (float) h, juce::Colours::red); },
          isEmpty },
        { "combo box", false,
          [] (auto& lookAndFeel, auto& g, int w, int h)
          {
              juce::ComboBox box;
              box.setSize (w, h);
              lookAndFeel.drawComboBox (g, w, h, false, 0, 0, w, h, box);
          },
          isEmpty },
        { "menu item", false,
          [] (auto& lookAndFeel, auto& g, int w, int h)
          {
              const juce::Colour text (0xFF000000);
              lookAndFeel.drawPopupMenuItem (g, { 0, 0, w, h }, false, true, true, true, true, "Item", "Ctrl+I", nullptr, &text);
          },
          isEmpty },
        { "menu separator", false,
          [] (auto& lookAndFeel, auto& g, int w, int h)
          {
              lookAndFeel.drawPopupMenuItem (g, { 0, 0, w, h }, true, true, false, false, false, {}, {}, nullptr, nullptr);
          },
          isEmpty },
        { "menu background", true,
          [] (auto& lookAndFeel, auto& g, int w, int h) { lookAndFeel.drawPopupMenuBackground (g, w, h); },
          isEmpty },
        { "label", true,
          [] (auto& lookAndFeel, auto& g, int w, int h)
          {
              juce::Label label ({}, "Label");
              label.setSize (w, h);
              lookAndFeel.drawLabel (g, label);
          },
          isEmpty },
        { "tooltip", true,
          [] (auto& lookAndFeel, auto& g, int w, int h) { lookAndFeel.drawTooltip (g, "Tip", w, h); },
          isEmpty },
        { "scroll bar", true,
          [] (auto& lookAndFeel, auto& g, int w, int h)
          {
              juce::ScrollBar bar (true);
              bar.setSize (w, h);
              lookAndFeel.drawScrollbar (g, bar, 0, 0, w, h, true, 0, h, false, false);
          },
          isEmpty },
        { "title bar", true,
          [] (auto& lookAndFeel, auto& g, int w, int h)
          {
              juce::DocumentWindow window ("Window", juce::Colours::grey, 0, false);
              const juce::Image emptyIcon;
              lookAndFeel.drawDocumentWindowTitleBar (window, g, w, h, 0, w, &emptyIcon, false);
          },
          isEmpty },
        { "group outline", false,
          [] (auto& lookAndFeel, auto& g, int w, int h)
          {
              juce::GroupComponent group;
              group.setSize (w, h);
              lookAndFeel.drawGroupComponentOutline (g, w, h, {}, juce::Justification::left, group);
          },
          isEmpty },
    };

    const juce::Point<int> sizes[] {
        { 0, 0 }, { 0, 30 }, { 30, 0 }, { 1, 1 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 8, 40 }, { 40, 6 }, { 10, 40 }, { 9, 9 },
    };
}

TEST (TambornLookAndFeel2DegenerateSizes, EveryRoutineKeepsItsGeometryFiniteAndDrawsNothingWhereItHasNoRoom)
{
    TambornLookAndFeel2 lookAndFeel;

    for (const auto& routine : routines)
    {
        for (const auto size : sizes)
        {
            const auto w = size.x;
            const auto h = size.y;

            const auto checked = LookTest::renderChecked (w + 2 * margin, h + 2 * margin, [&] (juce::Graphics& g)
            {
                g.setOrigin ({ margin, margin });

                if (routine.clipToElement)
                    g.reduceClipRegion (0, 0, w, h);

                routine.draw (lookAndFeel, g, w, h);
            });

            EXPECT_TRUE (checked.geometryIsFinite) << routine.name << " at " << w << " x " << h;

            if (routine.drawsNothing (w, h))
            {
                EXPECT_EQ (LookTest::countOpaquePixels (checked.image, checked.image.getBounds()), 0)
                    << routine.name << " at " << w << " x " << h;
            }
        }
    }
}

TEST (TambornLookAndFeel2DegenerateSizes, StaticPicturesOfNoOrNegativeSizeAreEmpty)
{
    for (const auto size : { juce::Point<float> (0.0f, 10.0f), juce::Point<float> (10.0f, -3.0f), juce::Point<float> (0.5f, 0.5f) })
        for (const auto isRectangle : { false, true })
            EXPECT_FALSE (TambornLookAndFeel2::drawToggleImage (size.x, size.y, true, juce::Colours::red, isRectangle, 2.0f).isValid())
                << size.toString();

    const auto checked = LookTest::renderChecked (20, 20, [] (juce::Graphics& g)
    {
        TambornLookAndFeel2::drawPointerThumb (g, 10.0f, 10.0f, -4.0f, juce::Colours::red, 0.8f, 1);
        TambornLookAndFeel2::drawSphereThumb (g, 10.0f, 10.0f, -4.0f, 6.0f, juce::Colours::red);
        TambornLookAndFeel2::drawSvgImage (g, "/", -1.0f, 10.0f, {});
    });
    EXPECT_TRUE (checked.geometryIsFinite);
    EXPECT_EQ (LookTest::countOpaquePixels (checked.image, checked.image.getBounds()), 0);
}

TEST (TambornLookAndFeel2DegenerateSizes, TheFiniteCheckSeesANaN)
{
    const auto checked = LookTest::renderChecked (10, 10, [] (juce::Graphics& g)
    {
        g.fillRect (juce::Rectangle<float> (std::numeric_limits<float>::quiet_NaN(), 0.0f, 4.0f, 4.0f));
    });
    EXPECT_FALSE (checked.geometryIsFinite);
}
