/*
 * Checks opcodes that let an orchestra set, read and create widgets, and the way their effects
 * travel between the audio side and the widget tree. Each test loads a small document, prepares
 * the processor and renders blocks, on the test's own thread or on a second one. Orchestra writes
 * are checked in the tree after the message loop has run; orchestra reads are copied into channels
 * with chnset so that the test can compare them.
 */
#include "MessageLoop.h"
#include "StateTestProcessor.h"

#include <thread>

namespace
{
    class WidgetOpcodes : public ProcessorWithDocument
    {
    protected:
        // The lock is taken anew for each block, so the message thread can get in between two
        // blocks of a long run.
        void render (int blocks = 1)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;

            for (int i = 0; i < blocks; ++i)
            {
                // As a host does: the callback lock is held around each block.
                const juce::ScopedLock sl (processor->getCallbackLock());
                processor->processBlock (buffer, midi);
            }
        }

        // The join makes the call synchronous: channels can be read as soon as it returns. The
        // calling thread runs no message loop meanwhile, so the blocks see only what was handed
        // over before the call.
        void renderOnAnotherThread (int blocks)
        {
            std::thread renderer ([this, blocks] { render (blocks); });
            renderer.join();
        }

        void prepare()
        {
            processor->prepareToPlay (44100.0, blockSize);
        }

        static constexpr int blockSize = 256;
    };

    const juce::String sliderAndLabel = "form caption(\"Widgets\") size(400, 300) guiMode(\"queue\")\n"
                                        "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 1)\n"
                                        "label bounds(100, 10, 100, 20), channel(\"tag\"), text(\"Tag\")";
}

TEST_F (WidgetOpcodes, OrchestraChangesReachTheWidgetTreeAfterTheRefresh)
{
    // The first colour has three components and the second a fourth for alpha, so both forms are
    // covered.
    load (sliderAndLabel,
          "tambornSet \"gain\", \"colour\", 255, 0, 0\n"
          "tambornSet \"gain\", \"trackerColour\", 0, 0, 255, 128\n"
          "tambornSet \"gain\", \"bounds\", 5, 6, 70, 80\n"
          "tambornSet \"tag\", \"text\", \"hello\"\n"
          "tambornSet \"tag\", \"fontColour\", 1, 2, 3\n"
          "tambornSetValue \"gain\", 0.75\n"
          "a1 oscili 0.5, 440\nouts a1, a1");
    prepare();
    render (4);
    // The tree is changed from the message loop, so the expectations below hold only after it has
    // run.
    runMessageLoopFor (120);

    const auto gain = widget ("gain");
    const auto tag = widget ("tag");
    // Colours are kept as alpha, red, green, blue in hex. Without a fourth component alpha is ff;
    // with 128 it is 80, which gives 800000ff for half-transparent blue.
    EXPECT_EQ (WidgetTree::getString (gain, PropertyIds::colour), "ffff0000");
    EXPECT_EQ (WidgetTree::getString (gain, PropertyIds::trackerColour), "800000ff");
    EXPECT_EQ (WidgetTree::getBounds (gain), juce::Rectangle<int> (5, 6, 70, 80));
    EXPECT_EQ (WidgetTree::getString (tag, PropertyIds::text), "hello");
    EXPECT_EQ (juce::Colour::fromString (WidgetTree::getString (tag, PropertyIds::fontColour)), juce::Colour (1, 2, 3));
    // 0.75 has an exact binary form, so the float in the tree and the double in the channel can
    // both be compared without a tolerance.
    EXPECT_EQ (WidgetTree::getNumber (gain, PropertyIds::value), 0.75f);
    EXPECT_EQ (channelValue (*processor, "gain"), 0.75);
}

TEST_F (WidgetOpcodes, GetValueFollowsAnAutomatedHostParameter)
{
    load (sliderAndLabel, "kseen tambornGetValue \"gain\"\nchnset kseen, \"seen\"\na1 oscili 0.5, 440\nouts a1, a1");
    prepare();
    auto* record = processor->findHostParameter ("gain");
    ASSERT_NE (record, nullptr);

    // The range is 0 to 2, so 0.25 must read as 0.5 and 0.9 as about 1.8. No message loop runs
    // between setting and rendering: the new value has to reach the opcode without it.
    for (const auto normalised : { 0.25f, 0.9f })
    {
        record->setValue (normalised);
        renderOnAnotherThread (1);
        EXPECT_NEAR (channelValue (*processor, "seen"), 2.0 * normalised, 1.0e-6);
    }
}

TEST_F (WidgetOpcodes, CreatedWidgetJoinsTheTreeOnceWithItsTypesDefaults)
{
    // Both lines name the channel knob but give different bounds. The tree may grow by one child
    // only, and it must keep the first line's 1, 2, 30, 40.
    load (sliderAndLabel,
          "tambornCreate \"rslider\", \"bounds(1, 2, 30, 40) channel(\\\"knob\\\") value(0.5)\"\n"
          "tambornCreate \"rslider\", \"bounds(9, 9, 9, 9) channel(\\\"knob\\\")\"\n"
          "kleft tambornGet \"knob\", \"left\"\nchnset kleft, \"knobLeft\"\n"
          "a1 oscili 0.5, 440\nouts a1, a1");
    const auto widgetsBefore = processor->widgetTree.getNumChildren();
    prepare();
    render();
    runMessageLoopFor (120);

    ASSERT_EQ (processor->widgetTree.getNumChildren(), widgetsBefore + 1);
    const auto knob = widget ("knob");
    ASSERT_TRUE (knob.isValid());
    // Indices count from zero, so the old child count is the index of a widget appended at the
    // end.
    EXPECT_EQ (processor->widgetTree.indexOf (knob), widgetsBefore);

    // A detached node filled from the same text gives the expected values, so the test needs no
    // copy of the defaults.
    juce::ValueTree reference ("reference");
    WidgetTree::fillFromLine (reference, "rslider bounds(1, 2, 30, 40) channel(\"knob\") value(0.5)", widgetsBefore + 1);
    EXPECT_EQ (WidgetTree::getString (knob, PropertyIds::type), "rslider");
    EXPECT_EQ (WidgetTree::getBounds (knob), juce::Rectangle<int> (1, 2, 30, 40));

    // The created line sets none of these properties, so equal values mean the type's defaults
    // were filled in.
    for (const auto& property : { PropertyIds::max, PropertyIds::colour, PropertyIds::trackerColour, PropertyIds::increment })
        EXPECT_EQ (knob.getProperty (property), reference.getProperty (property)) << property.toString();

    // Once in the tree, the audio thread reads it from the published copy.
    renderOnAnotherThread (1);
    EXPECT_EQ (channelValue (*processor, "knobLeft"), 1.0);
}

TEST_F (WidgetOpcodes, PropertyReadsOnTheAudioThreadFollowTheTreeWhileItChanges)
{
    // A number, a string and an array are read, so each of these kinds of read runs while the tree
    // is being changed.
    load (sliderAndLabel,
          "kleft tambornGet \"gain\", \"left\"\nchnset kleft, \"left\"\n"
          "Stext tambornGet \"tag\", \"text\"\nchnset Stext, \"text\"\n"
          "krange[] tambornGet \"gain\", \"range\"\nchnset krange[2], \"value\"\n"
          "a1 oscili 0.5, 440\nouts a1, a1");
    prepare();
    runMessageLoopFor (60);

    // The message thread moves parameters and widgets while another thread renders.
    std::atomic<bool> done { false };
    std::thread renderer ([this, &done]
    {
        render (300);
        // Set after the last block, this flag ends the loop below, so the changes go on for as
        // long as rendering does.
        done = true;
    });

    auto* record = processor->findHostParameter ("gain");
    ASSERT_NE (record, nullptr);
    auto gain = widget ("gain");
    auto tag = widget ("tag");

    // The parameter cycles through 0 to 0.9 and left through 0 to 49. The 77 written afterwards is
    // outside that cycle, so it can't be mistaken for a leftover.
    for (int step = 0; ! done; ++step)
    {
        record->setValue (static_cast<float> (step % 10) / 10.0f);
        WidgetTree::setNumber (gain, PropertyIds::left, static_cast<float> (step % 50));
        WidgetTree::setString (tag, PropertyIds::text, "step " + juce::String (step));
        runMessageLoopFor (2);
    }

    // Joining first leaves no other block running, so the single block below is the one that reads
    // the final values.
    renderer.join();

    WidgetTree::setNumber (gain, PropertyIds::left, 77.0f);
    WidgetTree::setString (tag, PropertyIds::text, "final");
    // The message loop has to run between the writes and the block, or the audio thread could
    // still read the older state.
    runMessageLoopFor (60);
    renderOnAnotherThread (1);

    EXPECT_EQ (channelValue (*processor, "left"), 77.0);
    EXPECT_EQ (processor->readStringChannel ("text"), "final");
}
