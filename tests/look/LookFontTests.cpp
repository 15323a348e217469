#include "LookTestSupport.h"
#include "../SamePixels.h"

#include <FlatButtonLookAndFeel.h>
#include <LookFont.h>
#include <TambornLookAndFeel2.h>

namespace
{
    juce::Font serif() { return juce::Font ("DejaVu Serif", 14.0f, juce::Font::plain); }
    juce::Font sans() { return juce::Font ("DejaVu Sans", 11.0f, juce::Font::italic); }

    /** One look-and-feel drawing two widgets: a composite one whose font sits on its outer
        component, with a slider and a button inside, and a plain button with a font of its own. */
    template <typename Look>
    struct TwoWidgets
    {
        TwoWidgets()
        {
            lookAndFeel.customFont = serif();

            for (auto* component : { &composite, static_cast<juce::Component*> (&single), static_cast<juce::Component*> (&bare) })
            {
                component->setLookAndFeel (&lookAndFeel);
                component->setSize (80, 30);
            }

            composite.addChildComponent (innerSlider);
            composite.addChildComponent (innerButton);
            innerButton.setSize (80, 30);
            LookFont::attach (composite, sans());
            LookFont::attach (single, sans());
        }

        ~TwoWidgets()
        {
            for (auto* component : { &composite, static_cast<juce::Component*> (&single), static_cast<juce::Component*> (&bare) })
                component->setLookAndFeel (nullptr);
        }

        Look lookAndFeel;
        juce::Component composite;
        juce::Slider innerSlider;
        juce::TextButton innerButton { "Inner" }, single { "Single" }, bare { "Bare" };
    };

    template <typename Look>
    class LookFonts : public ::testing::Test
    {
    };

    using Looks = ::testing::Types<TambornLookAndFeel2, FlatButtonLookAndFeel>;
    TYPED_TEST_SUITE (LookFonts, Looks);
}

TYPED_TEST (LookFonts, EachWidgetKeepsTheFontItsDrawingResizesWhileTheyShareOneLook)
{
    TwoWidgets<TypeParam> widgets;
    auto& look = widgets.lookAndFeel;

    // A value popup makes the composite widget's font bold, for its button as well, and for no one else.
    EXPECT_TRUE (look.getSliderPopupFont (widgets.innerSlider).isBold());
    const auto inner = look.getTextButtonFont (widgets.innerButton, 20);
    EXPECT_TRUE (inner.isBold());
    EXPECT_TRUE (inner.isItalic());
    EXPECT_EQ (inner.getTypefaceName(), "DejaVu Sans");

    const auto single = look.getTextButtonFont (widgets.single, 10);
    EXPECT_FALSE (single.isBold());
    EXPECT_FLOAT_EQ (single.getHeight(), 6.0f);
    EXPECT_FLOAT_EQ (look.getTextButtonFont (widgets.innerButton, 20).getHeight(), 12.0f);

    // A component that keeps no font is drawn in the look's own, and only that one is resized.
    const auto bare = look.getTextButtonFont (widgets.bare, 20);
    EXPECT_EQ (bare.getTypefaceName(), "DejaVu Serif");
    EXPECT_FALSE (bare.isBold());
    EXPECT_FLOAT_EQ (look.customFont.getHeight(), 12.0f);
}

TYPED_TEST (LookFonts, AChildDrawnByAnotherLookDoesNotTakeTheWidgetsFont)
{
    TwoWidgets<TypeParam> widgets;
    TypeParam otherLook;
    otherLook.customFont = serif();
    widgets.innerSlider.setLookAndFeel (&otherLook);

    EXPECT_TRUE (otherLook.getSliderPopupFont (widgets.innerSlider).isBold());
    EXPECT_TRUE (otherLook.customFont.isBold());
    EXPECT_FALSE (widgets.lookAndFeel.getTextButtonFont (widgets.innerButton, 20).isBold());

    widgets.innerSlider.setLookAndFeel (nullptr);
}

TYPED_TEST (LookFonts, ASharedLookDrawsAWidgetAsItsOwnLookWithThatFontWould)
{
    TwoWidgets<TypeParam> widgets;
    TypeParam sansLook, serifLook;
    sansLook.customFont = sans();
    serifLook.customFont = serif();
    juce::TextButton withSans ("Single"), withSerif ("Single");

    for (auto* button : { &widgets.single, &withSans, &withSerif })
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);

    withSans.setLookAndFeel (&sansLook);
    withSerif.setLookAndFeel (&serifLook);


    // The same getter first on each, so that every font has been resized alike.
    for (auto height : { 40, 12 })
    {
        const auto drawn = [height] (auto& look, juce::TextButton& button)
        {
            button.setSize (80, 30);
            look.getTextButtonFont (button, height);
            return LookTest::renderComponent (button, juce::Colours::black);
        };

        const auto shared = drawn (widgets.lookAndFeel, widgets.single);
        EXPECT_TRUE (samePixels (shared, drawn (sansLook, withSans))) << height;
        EXPECT_FALSE (samePixels (shared, drawn (serifLook, withSerif))) << height;
    }

    withSans.setLookAndFeel (nullptr);
    withSerif.setLookAndFeel (nullptr);
}
