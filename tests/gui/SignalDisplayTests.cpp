#include "EditorFixture.h"

#include <TambornSignalDisplay.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    juce::String displayDocument (const juce::String& widgetLine, const juce::String& opcodeLine)
    {
        return "<Tamborn>\nform size(460, 140)\n" + widgetLine + "\n</Tamborn>\n"
               "<CsoundSynthesizer>\n<CsOptions>\n-n -m0 --displays\n</CsOptions>\n<CsInstruments>\n"
               "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
               "instr 1\naOut oscili 0.9, 440\n" + opcodeLine + "\nouts aOut, aOut\nendin\n"
               "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
    }
}

class SignalDisplayWidget : public EditorFixture
{
protected:
    TambornSignalDisplay& openDisplay (const juce::String& widgetLine, const juce::String& opcodeLine)
    {
        loadDocument (displayDocument (widgetLine, opcodeLine));
        TambornSignalDisplay* found = nullptr;
        for (auto* component : openEditor().widgetComponents)
            if (auto* display = dynamic_cast<TambornSignalDisplay*> (component))
                found = display;
        EXPECT_NE (found, nullptr);
        display = found;
        return *found;
    }

    juce::Image tick()
    {
        renderBlocks (12);
        display->timerCallback();
        return display->createComponentSnapshot (display->getLocalBounds());
    }

    TambornSignalDisplay* display = nullptr;
};

TEST_F (SignalDisplayWidget, SpectroscopeDrawsWithinThreeTicks)
{
    auto& view = openDisplay ("signaldisplay bounds(0, 0, 400, 120), signalVariable(\"aOut\"), displayType(\"spectroscope\"), backgroundColour(10, 10, 10)",
                              "dispfft aOut, 0.1, 1024");
    const auto background = juce::Colour::fromString (WidgetTree::getString (view.node, PropertyIds::backgroundColour));

    int traced = 0;
    for (int ticks = 0; ticks < 3 && traced == 0; ++ticks)
    {
        const auto image = tick();
        // Below the frequency strip and left of the zoom buttons.
        for (int y = 20; y < image.getHeight() - 30; ++y)
            for (int x = 0; x < 350; ++x)
                traced += image.getPixelAt (x, y) != background ? 1 : 0;
    }

    EXPECT_GT (traced, 0);
    EXPECT_EQ (view.createComponentSnapshot (view.getLocalBounds()).getPixelAt (100, 80), background)
        << "a repaint without new points shows only the background";
}

TEST_F (SignalDisplayWidget, WaveformCrossesZeroWhereTheSignalDoes)
{
    openDisplay ("signaldisplay bounds(0, 0, 441, 120), signalVariable(\"aOut\"), displayType(\"waveform\"), zoom(-1), "
                              "colour(255, 255, 255), backgroundColour(0, 0, 0)",
                              "display aOut, 0.01");

    juce::Image image;
    for (int ticks = 0; ticks < 3; ++ticks)
        image = tick();

    const auto points = editor().copySignalPoints ("aOut", "waveform");
    const juce::ScopedLock lock (points.lock);
    const auto& samples = points.samples;
    ASSERT_EQ (samples.size(), 441);

    // A 440 Hz sine at 44.1 kHz crosses zero every 50.1 samples, one sample per pixel here.
    juce::Array<float> crossings;
    for (int i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f))
            crossings.add ((float) (i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));

    ASSERT_GE (crossings.size(), 8);
    for (int i = 1; i < crossings.size(); ++i)
        EXPECT_NEAR (crossings[i] - crossings[i - 1], 44100.0f / 880.0f, 0.5f);

    // The trace passes the middle row within a pixel of each crossing.
    const auto middle = (image.getHeight() / 2);
    for (auto crossing : crossings)
    {
        bool lit = false;
        for (int x = juce::roundToInt (crossing) - 1; x <= juce::roundToInt (crossing) + 1; ++x)
            for (int y = middle - 1; y <= middle + 1; ++y)
                lit = lit || image.getPixelAt (x, y).getBrightness() > 0.3f;
        EXPECT_TRUE (lit) << "crossing at " << crossing;
    }

    // And is dark half a period away from a crossing, on the middle row.
    const auto between = juce::roundToInt (crossings[2] + 25.0f);
    EXPECT_LT (image.getPixelAt (between, middle).getBrightness(), 0.3f);
}

TEST_F (SignalDisplayWidget, ZoomStaysThroughResizesAndStepsWithinItsLimits)
{
    auto& view = openDisplay ("signaldisplay bounds(0, 0, 300, 120), signalVariable(\"aOut\"), zoom(3)", "dispfft aOut, 0.1, 1024");
    EXPECT_EQ (view.getZoom(), 3);

    for (int width : { 310, 320, 300, 280, 300 })
        view.setSize (width, 120);

    EXPECT_EQ (view.getZoom(), 3);
    EXPECT_EQ (view.frequencyStrip.getWidth(), 4 * 300);
    EXPECT_GT (view.frequencyStrip.labelCount, 0);

    view.zoomIn (30);
    EXPECT_EQ (view.getZoom(), 20);
    for (int i = 0; i < 25; ++i)
        view.zoomOut();
    EXPECT_EQ (view.getZoom(), 0);
    EXPECT_LT (view.scrollBar.getX(), 0) << "the scroll bar leaves the widget at zoom 0";
}

TEST (FrequencyStrip, LabelsAndTheirCountFromTheWidth)
{
    struct Case { int frequency; const char* text; };
    for (const auto& c : { Case { 441, "441Hz" }, Case { 2205, "2.2kHz" }, Case { 11025, "11.0kHz" }, Case { 0, "0Hz" } })
        EXPECT_EQ (FrequencyRangeDisplayComponent::labelFor (c.frequency), c.text);

    FrequencyRangeDisplayComponent strip (juce::Colours::white, juce::Colours::black);
    for (int i = 0; i < 5; ++i)
        strip.setSize (260 + i, 18);
    EXPECT_EQ (strip.labelCount, 6) << "narrow strips keep their labels through every resize";

    strip.setSize (20, 18);
    EXPECT_EQ (strip.labelCount, 1);
    strip.setSize (400, 18);
    EXPECT_EQ (strip.labelCount, 10);
}
