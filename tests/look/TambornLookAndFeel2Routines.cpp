/*
 * Builds the list of drawing routines that the size and golden tests run through. Each entry pairs
 * a draw lambda with its two golden sizes, a clip flag and a predicate for the sizes at which
 * nothing may appear. Where a routine needs a component, one is made for the call, given its size
 * and state, and handed straight to the look-and-feel method, so the component's own painting is
 * not involved. The look-and-feel comes from the caller and carries over from one draw to the
 * next.
 */
#include "TambornLookAndFeel2Routines.h"

namespace LookTest
{
    namespace
    {
        // The usual drawsNothing predicate: an element without area has nothing to show.
        bool isEmpty (int w, int h) { return w <= 0 || h <= 0; }

        // The slider's values and the pixel positions are passed separately and have to agree. In
        // the range -1 to 1, the value -0.5 lies at (-0.5 + 1) / 2 = 0.25 of the length, and -0.8
        // and 0.8 lie at 0.1 and 0.9.
        void drawLinear (TambornLookAndFeel2& lookAndFeel, juce::Graphics& g, juce::Slider::SliderStyle style, int w, int h)
        {
            juce::Slider slider (style, juce::Slider::NoTextBox);
            slider.setSize (w, h);
            slider.setRange (-1.0, 1.0);
            slider.setValue (-0.5);
            slider.setMinAndMaxValues (-0.8, 0.8, juce::dontSendNotification);

            // Positions run along the height for these three styles and along the width for the
            // rest, the bar included. Another vertical style has to be added here.
            const auto isVertical = style == juce::Slider::LinearVertical || style == juce::Slider::TwoValueVertical
                                 || style == juce::Slider::ThreeValueVertical;
            const auto length = (float) (isVertical ? h : w);
            lookAndFeel.drawLinearSlider (g, 0, 0, w, h, 0.25f * length, 0.1f * length, 0.9f * length, style, slider);
        }

        // The position is passed as proportion, and the slider's own value is left alone. The
        // angles span 1.6 pi, so 0.6 gives 1.2 pi + 0.6 * 1.6 pi = 2.16 pi, a little clockwise of
        // the top.
        void drawRotary (TambornLookAndFeel2& lookAndFeel, juce::Graphics& g, int w, int h, float proportion)
        {
            juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
            slider.setSize (w, h);
            slider.setColour (juce::Slider::trackColourId, juce::Colours::orange);
            lookAndFeel.drawRotarySlider (g, 0, 0, w, h, proportion, juce::MathConstants<float>::pi * 1.2f,
                                          juce::MathConstants<float>::pi * 2.8f, slider);
        }

        void drawButton (TambornLookAndFeel2& lookAndFeel, juce::Graphics& g, int w, int h, bool isDown)
        {
            juce::TextButton button ("Play");
            button.setSize (w, h);
            button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF4060A0));
            // Background first, since the text goes on top of it. Both calls get the same pressed
            // state.
            lookAndFeel.drawButtonBackground (g, button, {}, false, isDown);
            lookAndFeel.drawButtonText (g, button, false, isDown);
        }

        void drawToggle (TambornLookAndFeel2& lookAndFeel, juce::Graphics& g, int w, int h, bool isOn, bool isRectangle,
                         const juce::String& text)
        {
            juce::ToggleButton button (text);
            button.setSize (w, h);
            button.setToggleState (isOn, juce::dontSendNotification);
            button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::limegreen);
            button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
            // This property, not a colour or the component type, picks between the two toggle
            // shapes.
            button.getProperties().set ("shape", isRectangle);
            lookAndFeel.drawToggleButton (g, button, false, false);
        }

        // Gives one item a tick, a shortcut and a sub-menu, so a single draw exercises all three.
        // The target has to outlive the draw call, as the options only refer to it.
        void drawMenuItem (TambornLookAndFeel2& lookAndFeel, juce::Graphics& g, int w, int h, bool isHighlighted)
        {
            juce::Component target;
            target.setColour (juce::PopupMenu::textColourId, juce::Colours::white);
            juce::PopupMenu::Item item ("Reverb");
            item.itemID = 1;
            item.isTicked = true;
            item.shortcutKeyDescription = "R";
            juce::PopupMenu subMenu;
            subMenu.addItem (2, "Hall");
            // An empty sub-menu would count as none, so it is filled before the item gets its own
            // copy.
            item.subMenu = std::make_unique<juce::PopupMenu> (subMenu);
            lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, 0, w, h }, isHighlighted, item,
                                                      juce::PopupMenu::Options().withTargetComponent (&target));
        }
    }

    const std::vector<Routine>& tambornRoutines()
    {
        // Built on first use and kept for the whole run, so pointers to its entries stay valid;
        // the golden sheet stores such pointers. The order matters: it fixes the sheet's layout,
        // and a menu item drawn with a target leaves colours in the shared look-and-feel for later
        // entries. The rotary limit uses integer halves: 5 x 5 gives 2 - 2 = 0 and must draw
        // nothing, 6 x 6 gives 1.
        static const std::vector<Routine> routines {
            { "rotary", { 28, 28 }, { 64, 64 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawRotary (lookAndFeel, g, w, h, 0.6f); },
              // radius = min (w / 2, h / 2) - 2
              [] (int w, int h) { return juce::jmin (w / 2, h / 2) - 2 <= 0; } },
            { "linear horizontal", { 80, 24 }, { 160, 40 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawLinear (lookAndFeel, g, juce::Slider::LinearHorizontal, w, h); },
              isEmpty },
            { "linear vertical", { 24, 80 }, { 40, 160 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawLinear (lookAndFeel, g, juce::Slider::LinearVertical, w, h); },
              isEmpty },
            { "two-value horizontal", { 80, 24 }, { 160, 40 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawLinear (lookAndFeel, g, juce::Slider::TwoValueHorizontal, w, h); },
              isEmpty },
            { "two-value vertical", { 24, 80 }, { 40, 160 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawLinear (lookAndFeel, g, juce::Slider::TwoValueVertical, w, h); },
              isEmpty },
            { "three-value vertical", { 24, 80 }, { 40, 160 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawLinear (lookAndFeel, g, juce::Slider::ThreeValueVertical, w, h); },
              isEmpty },
            { "bar", { 80, 20 }, { 160, 30 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawLinear (lookAndFeel, g, juce::Slider::LinearBar, w, h); },
              isEmpty },
            { "button", { 60, 24 }, { 120, 40 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawButton (lookAndFeel, g, w, h, false); },
              isEmpty },
            { "button pressed", { 60, 24 }, { 120, 40 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawButton (lookAndFeel, g, w, h, true); },
              isEmpty },
            { "led toggle", { 16, 16 }, { 90, 30 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawToggle (lookAndFeel, g, w, h, true, false, "On"); },
              isEmpty },
            { "rectangle toggle", { 16, 16 }, { 90, 30 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawToggle (lookAndFeel, g, w, h, false, true, "Off"); },
              isEmpty },
            { "toggle picture", { 20, 14 }, { 60, 40 }, false,
              [] (auto&, auto& g, int w, int h)
              {
                  // For a size without area the picture is an invalid image, and drawing that
                  // leaves g untouched.
                  g.drawImageAt (TambornLookAndFeel2::drawToggleImage ((float) w, (float) h, true, juce::Colours::red, true, 4.0f), 0, 0);
              },
              isEmpty },
            { "pointer thumb", { 14, 14 }, { 40, 40 }, false,
              [] (auto&, auto& g, int w, int h)
              {
                  // The pointer's size is 0.8 of the shorter side, and the predicate below
                  // compares it with the same 0.8 that is passed after the colour: 1 x 1 gives 0.8
                  // and no pointer, 3 x 3 gives 2.4.
                  TambornLookAndFeel2::drawPointerThumb (g, 0.0f, 0.2f * (float) h, (float) juce::jmin (w, h) * 0.8f,
                                                         juce::Colours::skyblue, 0.8f, 4);
              },
              [] (int w, int h) { return (float) juce::jmin (w, h) * 0.8f <= 0.8f; } },
            { "sphere thumb", { 12, 16 }, { 30, 40 }, false,
              [] (auto&, auto& g, int w, int h) { TambornLookAndFeel2::drawSphereThumb (g, 0.0f, 0.0f, (float) w, (float) h, juce::Colours::skyblue); },
              isEmpty },
            { "tick", { 10, 10 }, { 10, 10 }, false,
              [] (auto&, auto& g, int w, int h)
              {
                  // createTickImage takes no size, so without this test the tick would appear even
                  // at 0 x 0.
                  if (! isEmpty (w, h))
                      g.drawImageAt (TambornLookAndFeel2::createTickImage (juce::Colours::white), 0, 0);
              },
              isEmpty },
            { "combo box", { 30, 20 }, { 120, 28 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h)
              {
                  juce::ComboBox box;
                  box.setSize (w, h);
                  lookAndFeel.drawComboBox (g, w, h, false, 0, 0, w, h, box);
              },
              isEmpty },
            { "menu item", { 100, 18 }, { 200, 28 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawMenuItem (lookAndFeel, g, w, h, false); },
              isEmpty },
            { "menu item highlighted", { 100, 18 }, { 200, 28 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h) { drawMenuItem (lookAndFeel, g, w, h, true); },
              isEmpty },
            { "menu separator", { 100, 8 }, { 200, 12 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h)
              {
                  // The first flag makes the row a separator, so text, shortcut, icon and colour
                  // can stay empty.
                  lookAndFeel.drawPopupMenuItem (g, { 0, 0, w, h }, true, true, false, false, false, {}, {}, nullptr, nullptr);
              },
              isEmpty },
            { "menu background", { 40, 30 }, { 100, 60 }, true,
              [] (auto& lookAndFeel, auto& g, int w, int h) { lookAndFeel.drawPopupMenuBackground (g, w, h); },
              isEmpty },
            { "label", { 60, 18 }, { 120, 30 }, true,
              [] (auto& lookAndFeel, auto& g, int w, int h)
              {
                  juce::Label label ({}, "Gain");
                  label.setSize (w, h);
                  label.setColour (juce::Label::textColourId, juce::Colours::white);
                  lookAndFeel.drawLabel (g, label);
              },
              isEmpty },
            { "tooltip", { 60, 20 }, { 140, 40 }, true,
              [] (auto& lookAndFeel, auto& g, int w, int h) { lookAndFeel.drawTooltip (g, "Cutoff", w, h); },
              isEmpty },
            { "scroll bar", { 18, 80 }, { 200, 18 }, true,
              [] (auto& lookAndFeel, auto& g, int w, int h)
              {
                  // The bar is vertical when it is taller than wide, and the same test goes to the
                  // draw call so that the two agree. The thumb starts at a quarter and is a third
                  // long, in whole pixels: 80 gives 20 and 26, 200 gives 50 and 66.
                  juce::ScrollBar bar (h > w);
                  bar.setSize (w, h);
                  const auto length = juce::jmax (w, h);
                  lookAndFeel.drawScrollbar (g, bar, 0, 0, w, h, h > w, length / 4, length / 3, false, false);
              },
              isEmpty },
            { "title bar", { 120, 20 }, { 240, 30 }, true,
              [] (auto& lookAndFeel, auto& g, int w, int h)
              {
                  // The final false keeps the window off the desktop, so no display is needed. The
                  // title may use the full width, from 0 to w.
                  juce::DocumentWindow window ("Tamborn", juce::Colour (0xFF405060), 0, false);
                  lookAndFeel.drawDocumentWindowTitleBar (window, g, w, h, 0, w, nullptr, false);
              },
              isEmpty },
            { "group outline", { 80, 50 }, { 200, 100 }, false,
              [] (auto& lookAndFeel, auto& g, int w, int h)
              {
                  juce::GroupComponent group;
                  group.setSize (w, h);
                  // The thickness is set as a component property, so it has to be there before the
                  // draw. As the predicate looks at width alone, a 30 x 0 group is checked for
                  // finite geometry but not for a blank image.
                  group.getProperties().set ("outlinethickness", 2);
                  lookAndFeel.drawGroupComponentOutline (g, w, h, "Filter", juce::Justification::centredTop, group);
              },
              // The caption needs only width.
              [] (int w, int) { return w <= 0; } },
        };

        return routines;
    }
}
