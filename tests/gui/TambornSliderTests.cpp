/*
 * Tests the slider widgets through an open editor: their pictures, thumb drags, captions, value
 * bubble and what the host hears of them. A test loads a form, finds the widget by its channel
 * name and then moves the inner juce::Slider, the thumb or the tree node, checking that the other
 * sides agree. Picture files have to lie in the scratch folder before the editor opens. Where a
 * change passes on to the host or back from it, the message loop runs before the check. The
 * bubble's last test uses a real window and the display server's pointer.
 */
#include "EditorFixture.h"
#include "HostEvents.h"
#include "ServerPointer.h"

#include <TambornPluginParameter.h>
#include <TambornSlider.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    // Must equal the count in the filmstrip form line below. Frame 30 gives red 240, which still
    // fits in eight bits.
    constexpr int frameCount = 31;

    /** A filmstrip whose frame n is filled with red level 8 n. */
    void writeFilmStrip (const juce::File& file)
    {
        // The frames lie one below the other, 4 pixels high each, 124 in all.
        juce::Image strip (juce::Image::RGB, 8, 4 * frameCount, true);
        juce::Graphics g (strip);
        for (int frame = 0; frame < frameCount; ++frame)
        {
            g.setColour (juce::Colour (static_cast<juce::uint8> (frame * 8), 0, 0));
            g.fillRect (0, frame * 4, 8, 4);
        }

        // The stream is flushed when it goes out of scope, so the file is complete on return. PNG
        // loses nothing, which lets the tests compare red levels exactly.
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (strip, out);
    }

    // The tests using this picture care about its size alone, as that sets the length of the
    // thumb's track.
    void writePicture (const juce::File& file, int width, int height)
    {
        juce::Image picture (juce::Image::ARGB, width, height, true);
        picture.clear (picture.getBounds(), juce::Colours::green);
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    // Renders the widget with its children at scale 1, so one image pixel is one component pixel
    // whatever the display's scale.
    int redAtCentre (juce::Component& component)
    {
        const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
        return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2).getRed();
    }
}

class SliderWidget : public EditorFixture
{
protected:
    // Needs an open editor; the reference ends when that editor closes.
    TambornSlider& slider (const juce::String& name)
    {
        auto* found = dynamic_cast<TambornSlider*> (editor().findComponentByName (name));
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }
};

TEST_F (SliderWidget, AFilmStripShowsTheFrameOfTheValue)
{
    writeFilmStrip (scratch.folder.getChildFile ("strip.png"));
    load ("form size(400, 300)\n"
          "vslider bounds(10, 10, 40, 124), channel(\"level\"), range(0, 1, 0), filmstrip(\"strip.png\", 31)");
    openEditor();
    auto& widget = slider ("level");
    ASSERT_TRUE (widget.usingFilmStrip);

    // The value picks among frames 0 to 30: 0.5 * 30 = 15, whose red level is 15 * 8 = 120.
    const struct { double value; int frame; } cases[] { { 0.0, 0 }, { 0.5, 15 }, { 1.0, 30 } };
    for (const auto& testCase : cases)
    {
        // No listener is told, so the frame has to come from the slider's present value when it is
        // asked for or painted.
        widget.slider.setValue (testCase.value, juce::dontSendNotification);
        EXPECT_EQ (widget.currentFrame(), testCase.frame) << testCase.value;
        EXPECT_EQ (redAtCentre (widget), testCase.frame * 8) << testCase.value;
    }
}

TEST_F (SliderWidget, AFilmStripWithoutFramesDrawsThePictureAsOneFrame)
{
    writeFilmStrip (scratch.folder.getChildFile ("strip.png"));

    for (const auto* frames : { "0", "-3" })
    {
        load (juce::String ("form size(400, 300)\n"
                            "vslider bounds(10, 10, 40, 124), channel(\"level\"), range(0, 1, 1), filmstrip(\"strip.png\", ")
              + frames + ")");
        openEditor();
        auto& widget = slider ("level");

        // A count of 0 or less is taken as one frame, as high as the whole picture: 4 * 31 = 124.
        // The value stands at its maximum, yet the frame stays 0.
        EXPECT_EQ (widget.frameHeight, 4 * frameCount) << frames;
        EXPECT_EQ (widget.currentFrame(), 0) << frames;
        // The whole strip squeezed into the box: its middle is frame 15.
        EXPECT_EQ (redAtCentre (widget), 15 * 8) << frames;
        closeEditor();
    }
}

TEST_F (SliderWidget, AThumbDraggedPastEitherEndClampsWithinOneGesture)
{
    writePicture (scratch.folder.getChildFile ("thumb.png"), 20, 10);
    load ("form size(400, 300)\n"
          "vslider bounds(10, 10, 40, 210), channel(\"level\"), range(0, 1, 0.5, 1, 0.01), imgFile(\"Slider\", \"thumb.png\")");
    openEditor();
    auto& widget = slider ("level");
    auto& thumb = widget.thumb;
    ASSERT_TRUE (widget.thumbImage.isValid());
    // The thumb is centred across, (40 - 20) / 2 = 10. Along the slider it has 210 - 10 = 200
    // pixels to travel, so the start value 0.5 puts it at 100.
    EXPECT_EQ (thumb.getBounds(), juce::Rectangle<int> (10, 100, 20, 10));

    auto* record = processor->findHostParameter ("level");
    ASSERT_NE (record, nullptr);
    // Logging begins after the editor has opened, so the list holds the gesture's events and none
    // from the set-up.
    HostLog log (*record->hostParameter);

    thumb.mouseDown (mouseEvent (thumb, { 5.0f, 5.0f }));
    // Far above the slider: the thumb stops at 0, which is the maximum on a vertical slider.
    thumb.mouseDrag (mouseEvent (thumb, { 5.0f, -500.0f }));
    runMessageLoopFor (30);
    EXPECT_EQ (thumb.getY(), 0);
    EXPECT_NEAR (widget.slider.getValue(), 1.0, 1.0e-6);

    // The button was not released in between, so this drag to the other end belongs to the same
    // gesture.
    thumb.mouseDrag (mouseEvent (thumb, { 5.0f, 900.0f }));
    runMessageLoopFor (30);
    EXPECT_EQ (thumb.getY(), 200);
    EXPECT_NEAR (widget.slider.getValue(), 0.0, 1.0e-6);
    thumb.mouseUp (mouseEvent (thumb, { 5.0f, 900.0f }));

    // A gesture needs at least a begin, one value and an end. Looking for "begin" again from index
    // 1 shows that the turn at the upper end did not start a second one.
    ASSERT_GE (log.events.size(), 3) << log.events.joinIntoString (", ");
    EXPECT_EQ (log.events.indexOf ("begin"), 0);
    EXPECT_EQ (log.events.indexOf ("end"), log.events.size() - 1);
    EXPECT_EQ (log.events.indexOf ("begin", false, 1), -1);
    EXPECT_EQ (log.events[log.events.size() - 2], "value 0.000");
    EXPECT_NEAR (record->hostParameter->getValue(), 0.0f, 1.0e-6f);
}

TEST_F (SliderWidget, FollowsItsNodeWithoutTellingTheHost)
{
    load ("form size(400, 300)\nhslider bounds(10, 10, 200, 30), channel(\"pan\"), range(0, 10, 2)");
    openEditor();
    auto& widget = slider ("pan");
    auto* record = processor->findHostParameter ("pan");
    ASSERT_NE (record, nullptr);
    HostLog log (*record->hostParameter);

    // The change comes from the tree, so the slider must take it over without passing it on: the
    // log has to stay empty to the end.
    WidgetTree::setNumber (widget.widgetData, PropertyIds::value, 7.0f);
    runMessageLoopFor (30);
    EXPECT_FLOAT_EQ (static_cast<float> (widget.slider.getValue()), 7.0f);

    // A new size lays the slider out again; it keeps the node's value, not the first one.
    WidgetTree::setNumber (widget.widgetData, PropertyIds::width, 150.0f);
    EXPECT_EQ (widget.getWidth(), 150);
    EXPECT_FLOAT_EQ (static_cast<float> (widget.slider.getValue()), 7.0f);
    EXPECT_TRUE (log.events.isEmpty()) << log.events.joinIntoString (", ");
}

TEST_F (SliderWidget, TheCaptionFollowsTheTextBeneathTheKnobInTheTextColour)
{
    load ("form size(400, 300)\n"
          "rslider bounds(10, 10, 80, 80), channel(\"cut\"), text(\"Cutoff\"), textColour(0, 255, 0)\n"
          "rslider bounds(100, 10, 80, 80), channel(\"res\"), textColour(255, 0, 0)");
    openEditor();

    // An ASSERT inside the lambda leaves only the lambda, and the test goes on after it.
    const auto expectCaption = [] (TambornSlider& widget, const juce::String& text, juce::Colour colour)
    {
        ASSERT_NE (widget.captionLabel, nullptr);
        EXPECT_TRUE (widget.captionLabel->isVisible());
        EXPECT_EQ (widget.captionLabel->getText(), text);
        EXPECT_EQ (widget.captionLabel->findColour (juce::Label::textColourId), colour);
        // Index 0 is the rearmost child, so the knob is painted over the caption.
        EXPECT_EQ (widget.getIndexOfChildComponent (widget.captionLabel.get()), 0) << "beneath the knob";
    };

    auto& cut = slider ("cut");
    expectCaption (cut, "Cutoff", juce::Colour (0, 255, 0));

    // A text that comes later shows with the colour the node named before it.
    auto& res = slider ("res");
    // This slider was loaded without a text, so the caption has to be set up by the change itself.
    WidgetTree::setString (res.widgetData, PropertyIds::text, "Resonance");
    expectCaption (res, "Resonance", juce::Colour (255, 0, 0));
    WidgetTree::setString (res.widgetData, PropertyIds::textColour, "ff0000ff");
    expectCaption (res, "Resonance", juce::Colour (0, 0, 255));

    // An empty text hides the label but does not destroy it.
    WidgetTree::setString (cut.widgetData, PropertyIds::text, "");
    ASSERT_NE (cut.captionLabel, nullptr);
    EXPECT_FALSE (cut.captionLabel->isVisible());
    EXPECT_EQ (cut.captionLabel->getText(), "");
}

TEST_F (SliderWidget, TheBubbleShowsOnlyWhenItHasSomethingToSay)
{
    // A text box already shows the plain value, so the bubble is left out unless a prefix or
    // postfix adds something. Without a text box it shows the channel and the value, and
    // popupText("0") turns it off in any case.
    const struct { const char* extra; bool shown; const char* text; } cases[] {
        { ", valueTextBox(1)", false, "" },
        { ", valueTextBox(0)", true, "gain: 0.25" },
        { ", valueTextBox(1), popupPrefix(\"Gain \"), popupPostfix(\" dB\")", true, "Gain 0.25 dB" },
        { ", valueTextBox(0), popupText(\"0\")", false, "" },
    };

    for (const auto& testCase : cases)
    {
        load (juce::String ("form size(400, 300)\nrslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.25, 1, 0.01)")
              + testCase.extra);
        openEditor();
        auto& widget = slider ("gain");
        // Fixes the number of decimals, so that the texts can be compared literally.
        widget.decimalPlaces = 2;

        EXPECT_EQ (widget.showPopup, testCase.shown) << testCase.extra;
        if (testCase.shown)
        {
            widget.showValuePopup (100);
            EXPECT_EQ (widget.popupText, testCase.text) << testCase.extra;
        }
        closeEditor();
    }
}

TEST_F (SliderWidget, AThumbDragSnapsDownToWholeSteps)
{
    writePicture (scratch.folder.getChildFile ("thumb.png"), 10, 20);
    load ("form size(400, 300)\n"
          "hslider bounds(10, 10, 210, 30), channel(\"step\"), range(0, 1, 0, 1, 0.25), imgFile(\"Slider\", \"thumb.png\")");
    openEditor();
    auto& widget = slider ("step");
    auto& thumb = widget.thumb;
    ASSERT_EQ (thumb.getX(), 0);

    // The track is 200 pixels: a step of 50. 130 pixels snap down to 100, a value of 0.5.
    thumb.mouseDown (mouseEvent (thumb, { 0.0f, 5.0f }));
    // The thumb was gripped at its left edge, so the pointer's 130 is also the distance dragged.
    // That is 2.6 steps; rounding to the nearest would give 150 and a value of 0.75.
    thumb.mouseDrag (mouseEvent (thumb, { 130.0f, 5.0f }));
    thumb.mouseUp (mouseEvent (thumb, { 130.0f, 5.0f }));
    runMessageLoopFor (30);

    EXPECT_EQ (thumb.getX(), 100);
    EXPECT_NEAR (widget.slider.getValue(), 0.5, 1.0e-6);
    EXPECT_NEAR (channel ("step"), 0.5, 1.0e-6);
}

namespace
{
    // Counts its paints and otherwise behaves as the base class, so repainting that changes no
    // pixel is noticed too.
    class PaintCountingSlider : public TambornSlider
    {
    public:
        using TambornSlider::TambornSlider;

        void paint (juce::Graphics& g) override
        {
            ++paints;
            TambornSlider::paint (g);
        }

        int paints = 0;
    };

    // Set on a bubble, it counts how often that bubble is drawn and still draws it as usual.
    struct BubblePaintCounter : public juce::LookAndFeel_V4
    {
        void drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                         const juce::Rectangle<float>& body) override
        {
            ++paints;
            juce::LookAndFeel_V4::drawBubble (g, bubble, tip, body);
        }

        int paints = 0;
    };
}

TEST_F (SliderWidget, TheBubbleOfAMoveStaysHiddenWhileThePointerRests)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    // Has to exist before the editor opens, because the widgets are built then, and counting ones
    // are needed.
    ScopedWidgetCreator sliders { "rslider", [] (juce::ValueTree node, TambornPluginEditor& owner) -> std::unique_ptr<juce::Component>
        {
            auto widget = std::make_unique<PaintCountingSlider> (node, owner);
            widget->slider.addListener (&owner);
            return widget;
        } };
    load ("form size(400, 200)\n"
          "rslider bounds(20, 60, 80, 80), channel(\"knob\"), valueTextBox(0)\n"
          "hslider bounds(150, 80, 200, 30), channel(\"fader\"), valueTextBox(0)");
    auto& editor = openEditor();
    // The editor becomes a window of its own, so that the display server's pointer events reach
    // it.
    editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor.setVisible (true);
    runMessageLoopFor (300);

    for (const auto* name : { "knob", "fader" })
    {
        SCOPED_TRACE (name);
        auto& widget = dynamic_cast<PaintCountingSlider&> (slider (name));
        const auto rest = widget.slider.getScreenBounds().getCentre();

        // A real move shows the bubble; it hides 100 ms later and fades for 250 ms.
        moveServerPointer (rest.x - 4, rest.y);
        runMessageLoopFor (50);
        moveServerPointer (rest.x, rest.y);
        runMessageLoopFor (200);
        ASSERT_NE (widget.popupBubble, nullptr);
        // Longer than the 100 ms delay and the 250 ms fade together, so the bubble is gone before
        // the counting starts.
        runMessageLoopFor (800);

        BubblePaintCounter bubblePaints;
        // Attached only now, which keeps the paints of the first showing out of the count.
        widget.popupBubble->setLookAndFeel (&bubblePaints);
        widget.paints = 0;
        runMessageLoopFor (2000);

        EXPECT_EQ (bubblePaints.paints, 0);
        // A stray repaint or two is allowed in the two seconds; a bubble that keeps coming back
        // would cause many more.
        EXPECT_LE (widget.paints, 2);
        EXPECT_FALSE (widget.popupBubble->isVisible());

        moveServerPointer (rest.x + 3, rest.y);
        runMessageLoopFor (200);
        EXPECT_GT (bubblePaints.paints, 0) << "the next move shows it again";

        // The counter is local to this round, so the bubble must let go of it before the round
        // ends.
        widget.popupBubble->setLookAndFeel (nullptr);
    }

    // The window going away and coming back under the resting pointer moves nothing.
    auto& knob = slider ("knob");
    const auto onKnob = knob.slider.getScreenBounds().getCentre();
    BubblePaintCounter bubblePaints;
    knob.popupBubble->setLookAndFeel (&bubblePaints);
    for (int round = 0; round < 2; ++round)
    {
        editor.setVisible (false);
        runMessageLoopFor (100);
        // Placed while the window is hidden. In the first round this brings the pointer over from
        // the fader; in the second it is there already, so the window reappears under a resting
        // pointer.
        moveServerPointer (onKnob.x, onKnob.y);
        runMessageLoopFor (100);
        editor.setVisible (true);
        runMessageLoopFor (600);
        EXPECT_EQ (bubblePaints.paints, 0) << "round " << round;
    }
    knob.popupBubble->setLookAndFeel (nullptr);

    editor.removeFromDesktop();
}
