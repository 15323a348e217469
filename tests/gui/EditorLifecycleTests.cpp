/*
 * Follows editors through opening, running and closing, alone, beside a second instance and
 * against a rendering thread. Most tests run audio blocks and the message loop in turn on the
 * test's own thread, so the order of events is known; the thread test renders from a second thread
 * instead. What depends on timers is awaited in loops with a time limit, so a missing event ends
 * in a failed expectation and not in a hang. Tests that need a real window or pointer are skipped
 * when there is no display.
 */
#include "EditorFixture.h"
#include "ServerPointer.h"

#include <TambornLookAndFeel2.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace
{
    /** Renders blocks every few milliseconds while the message loop runs. */
    void pumpWhileRendering (EditorInstance& instance, int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
        while (juce::Time::getMillisecondCounter() < end)
        {
            // A block holds 512 samples, about 11.6 ms at 44100 Hz, and one is rendered per 5 ms
            // or so of message loop. The pace is not real time; what counts is that the gaps stay
            // far below the half second after which bypass is reported.
            instance.renderBlocks (1);
            runMessageLoopFor (5);
        }
    }

    /** Resident memory of this process in kilobytes. */
    long residentKilobytes()
    {
        // The file is read word by word, and the number follows directly after the "VmRSS:" label.
        // If it cannot be opened the loop does not run and the result is 0, so a difference
        // between two readings is 0 as well.
        std::ifstream status ("/proc/self/status");
        std::string word;
        while (status >> word)
            if (word == "VmRSS:")
            {
                long kilobytes = 0;
                status >> kilobytes;
                return kilobytes;
            }
        return 0;
    }

   #if defined (__has_feature)
    #if __has_feature (address_sanitizer)
     // The two conditions are nested because a preprocessor without __has_feature could not parse
     // the inner one if both stood on one line.
     #define TAMBORN_FREED_MEMORY_HELD_BACK 1
    #endif
   #endif

    /** AddressSanitizer keeps freed blocks in quarantine, so resident memory grows without a
        leak; its leak check does the counting there. */
   #ifdef TAMBORN_FREED_MEMORY_HELD_BACK
    constexpr bool residentMemoryTellsLeaks = false;
   #else
    constexpr bool residentMemoryTellsLeaks = true;
   #endif

    // "inner" has to follow "panel", since a parent must be made before its child. As "panel" is a
    // popup, opening this form also creates a window on the desktop, which must go away with the
    // editor.
    const juce::String formWithWidgets = "form caption(\"Cycles\") size(400, 300), colour(40, 80, 120)\n"
                                         "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5)\n"
                                         "groupbox bounds(100, 10, 200, 100), channel(\"panel\"), popup(1)\n"
                                         "rslider bounds(5, 5, 40, 40), channel(\"inner\"), parent(\"panel\")";
}

class EditorLifecycle : public EditorFixture
{
protected:
    // Only these two rows are swapped. The button in the tooltip test comes from whatever creator
    // its row already holds.
    ScopedWidgetCreator sliders { "rslider", TestWidget::creator() };
    ScopedWidgetCreator groups { "groupbox", TestWidget::creator() };
};

TEST_F (EditorLifecycle, BypassIsReportedAboutHalfASecondAfterTheLastBlock)
{
    load ("form size(400, 300)");
    openEditor();

    pumpWhileRendering (*this, 400);
    EXPECT_EQ (channel ("IS_BYPASSED"), 0.0);

    const auto lastBlock = juce::Time::getMillisecondCounter();
    // Only the message loop runs here, with no more blocks, until the editor reports the bypass.
    // After 2000 ms the loop gives up and the expectations below fail.
    while (channel ("IS_BYPASSED") == 0.0 && juce::Time::getMillisecondCounter() - lastBlock < 2000)
        runMessageLoopFor (10);

    const auto elapsed = static_cast<int> (juce::Time::getMillisecondCounter() - lastBlock);
    EXPECT_EQ (channel ("IS_BYPASSED"), 1.0);
    // The lower bound catches a report that comes too early during a short pause; the upper one
    // leaves room for timer steps and a slow machine.
    EXPECT_GT (elapsed, 500);
    EXPECT_LT (elapsed, 1000);

    pumpWhileRendering (*this, 250);
    EXPECT_EQ (channel ("IS_BYPASSED"), 0.0);
}

TEST_F (EditorLifecycle, BypassEndsWithTheNextBlockAlsoAfterTheEditorClosed)
{
    // The orchestra keeps what it saw in the first period of each block.
    load ("form size(400, 300)", "chnset chnget:k (\"IS_BYPASSED\"), \"seen\"\na1 oscili 0.5, 440\nouts a1, a1");

    // Returns whether the bypass was reported, so that the caller can stop the test if it never
    // was: without a reported bypass, the checks on how it ends would prove nothing.
    const auto pauseUntilBypassed = [this]
    {
        const auto start = juce::Time::getMillisecondCounter();
        while (channel ("IS_BYPASSED") == 0.0 && juce::Time::getMillisecondCounter() - start < 2000)
            runMessageLoopFor (10);
        return channel ("IS_BYPASSED") == 1.0;
    };

    // All three rounds use the same processor, so each one also checks that the round before left
    // no state behind, whether its editor was closed early or not.
    for (const auto closeDuringPause : { true, false, true })
    {
        SCOPED_TRACE (closeDuringPause ? "closed during the pause" : "left open");
        openEditor();
        pumpWhileRendering (*this, 250);
        ASSERT_TRUE (pauseUntilBypassed());

        if (closeDuringPause)
            closeEditor();

        // No message loop runs between this block and the checks, so the block itself must clear
        // the channel and not an editor timer. "seen" at 0 shows that the channel was already
        // cleared when the orchestra read it.
        renderBlocks (1);
        EXPECT_EQ (channel ("IS_BYPASSED"), 0.0);
        EXPECT_EQ (channel ("seen"), 0.0);

        // Further blocks must not bring the bypass back, with or without an editor.
        pumpWhileRendering (*this, 250);
        EXPECT_EQ (channel ("IS_BYPASSED"), 0.0);
        // In the rounds that closed the editor earlier this resets an empty pointer, which does
        // nothing.
        closeEditor();
    }
}

TEST_F (EditorLifecycle, OpenGLFormsKeepDrawingWhenNoContextComesUp)
{
    load ("form size(200, 100), colour(200, 30, 30), openGL(1)");
    auto& editor = openEditor();

    // Off the desktop no context can be made: the editor is buffered and drawn in software.
    EXPECT_TRUE (editor.isOpenGLAttached());
    EXPECT_NE (editor.getCachedComponentImage(), nullptr);
    EXPECT_EQ (snapshot().getPixelAt (100, 50), juce::Colour (200, 30, 30));

    // The property is changed on the live node, and the checks follow without running the message
    // loop, so the editor has to react within the setNumber() call.
    auto formNode = WidgetTree::findWidget (processor->widgetTree, "form", false);
    WidgetTree::setNumber (formNode, PropertyIds::openGL, 0.0f);
    EXPECT_FALSE (editor.isOpenGLAttached());
    EXPECT_EQ (editor.getCachedComponentImage(), nullptr);
    // The same pixel has the same colour as before the switch, so drawing does not depend on the
    // attachment.
    EXPECT_EQ (snapshot().getPixelAt (100, 50), juce::Colour (200, 30, 30));

    WidgetTree::setNumber (formNode, PropertyIds::openGL, 1.0f);
    EXPECT_TRUE (editor.isOpenGLAttached());
}

TEST_F (EditorLifecycle, AnOpenGLFormInAWindowOnTheDisplay)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    load ("form size(200, 100), colour(30, 200, 30), openGL(1)");
    auto& editor = openEditor();
    editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor.setVisible (true);
    // Gives the window time to appear and the context time to attach.
    runMessageLoopFor (300);

    EXPECT_TRUE (editor.openGLContext.isAttached());

    // Mesa's software renderer gives the context a GL thread of its own.
    std::atomic<bool> ranOnGLThread { false };
    // The false means the call does not wait for the GL thread, so the flag is polled for up to
    // 200 times 10 ms. It is atomic because the other thread writes it.
    editor.openGLContext.executeOnGLThread ([&ranOnGLThread] (juce::OpenGLContext&) { ranOnGLThread = true; }, false);
    for (int i = 0; i < 200 && ! ranOnGLThread; ++i)
        runMessageLoopFor (10);
    EXPECT_TRUE (ranOnGLThread);

    EXPECT_EQ (snapshot().getPixelAt (100, 50), juce::Colour (30, 200, 30));
    editor.removeFromDesktop();
}

TEST_F (EditorLifecycle, FormLatencyFollowsTheNodeWhileTheEditorIsOpen)
{
    load ("form size(400, 300)");
    openEditor();
    auto formNode = WidgetTree::findWidget (processor->widgetTree, "form", false);
    // Positive settings are reported unchanged and -1 is reported as 0. A setting of 0 gives 32;
    // it comes right after the row that reports 0, so the 32 cannot be left over from an earlier
    // row.
    const std::pair<float, int> cases[] { { 32.0f, 32 }, { 64.0f, 64 }, { -1.0f, 0 }, { 0.0f, 32 } };

    for (const auto& [setting, reported] : cases)
    {
        WidgetTree::setNumber (formNode, PropertyIds::latency, setting);
        EXPECT_EQ (processor->getLatencySamples(), reported) << setting;
    }
}

TEST_F (EditorLifecycle, DropsReportTheFirstFileAndTheDropPoint)
{
    load ("form size(400, 300)");
    // Index 7 draws the editor at double size. The drop at (10, 20) must still be reported as 10
    // and 20 and not as 20 and 40: the channels hold unscaled form coordinates.
    processor->zoomIndex = 7;
    auto& editor = openEditor();

    editor.form.filesDropped ({ "/tmp/one.wav", "/tmp/two.wav", "/tmp/three.wav" }, 10, 20);
    EXPECT_EQ (stringChannel ("LAST_FILE_DROPPED"), "/tmp/one.wav");
    EXPECT_EQ (channel ("MOUSE_X"), 10.0);
    EXPECT_EQ (channel ("MOUSE_Y"), 20.0);

    editor.form.textDropped ("some words", 30, 40);
    EXPECT_EQ (stringChannel ("LAST_TEXT_DROPPED"), "some words");
    EXPECT_EQ (channel ("MOUSE_X"), 30.0);
}

TEST_F (EditorLifecycle, TwoHundredOpenAndCloseCyclesLeaveNothingBehind)
{
    load (formWithWidgets);
    // Counted before the first editor opens, so a popup window left on the desktop would show up
    // in the comparison at the end.
    const auto desktopComponents = juce::Desktop::getInstance().getNumComponents();

    const auto cycle = [this]
    {
        openEditor();
        // Lets messages posted while opening be delivered before the editor is deleted.
        runMessageLoopFor (1);
        closeEditor();
    };

    // Warm-up rounds, so that memory allocated once by the first openings is not counted as
    // growth.
    for (int i = 0; i < 20; ++i)
        cycle();

    const auto memoryBefore = residentKilobytes();
    const auto parameters = processor->parameters.size();
    const auto children = processor->widgetTree.getNumChildren();

    for (int i = 0; i < 200; ++i)
        cycle();

    if (residentMemoryTellsLeaks)
    {
        // 4096 kB over 200 cycles allows about 20 kB per cycle, room for allocator noise but not
        // for an editor leaked each time.
        EXPECT_LT (residentKilobytes() - memoryBefore, 4096);
    }
    // Opening must reuse the processor's parameters and widget nodes. If an editor added even one
    // per opening, the count would be 200 higher here.
    EXPECT_EQ (processor->parameters.size(), parameters);
    EXPECT_EQ (processor->widgetTree.getNumChildren(), children);
    EXPECT_EQ (processor->xyAutomators.size(), 0);
    EXPECT_EQ (processor->graphDisplayBuffers.size(), 0);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents);
    EXPECT_EQ (channel ("IS_EDITOR_OPEN"), 0.0);
    EXPECT_FALSE (processor->editorIsOpen);
}

TEST_F (EditorLifecycle, TheSecondInstanceStaysUsableWhenTheFirstIsDestroyed)
{
    // Held by pointer so that it can be destroyed while the second instance lives on.
    auto first = std::make_unique<EditorInstance>();
    first->load ("form size(300, 200), colour(255, 0, 0)\ngroupbox bounds(10, 10, 100, 50), channel(\"panel\"), popup(1)");
    first->openEditor();

    EditorInstance second;
    second.load ("form size(200, 100), colour(0, 0, 255)\ngroupbox bounds(10, 10, 100, 50), channel(\"panel\"), popup(1)");
    auto& editor = second.openEditor();
    auto& window = *editor.popupWindows[0];
    first->editor().tooltips.hold();
    editor.tooltips.hold();
    // Checked first because two null pointers would also pass the comparison below.
    EXPECT_NE (editor.tooltips.getTooltipWindow(), nullptr);
    EXPECT_EQ (first->editor().tooltips.getTooltipWindow(), editor.tooltips.getTooltipWindow()) << "one tooltip window for the process";

    // This instance has no TearDown(). Its editor still goes before its processor, because members
    // are destroyed in reverse order and editorComponent is declared after processor.
    first.reset();
    runMessageLoopFor (20);

    // What both instances share, the default look and feel among it, must survive the first one.
    // The window and the channel are then used again to show that the second still works.
    EXPECT_NE (dynamic_cast<TambornLookAndFeel2*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ (&window.getLookAndFeel(), &editor.getLookAndFeel());
    EXPECT_EQ (second.snapshot().getPixelAt (150, 80), juce::Colour (0, 0, 255));

    window.setVisible (true);
    runMessageLoopFor (20);
    window.closeButtonPressed();
    EXPECT_EQ (WidgetTree::getNumber (second.widget ("panel"), PropertyIds::visible), 0.0f);

    editor.writeControlChannel ("still", 1.0f);
    EXPECT_EQ (second.channel ("still"), 1.0);
}

//==============================================================================
class EditorThreads : public EditorLifecycle
{
};

TEST_F (EditorThreads, ClosingWhileTheAudioThreadRendersAndTheOrchestraUpdatesWidgets)
{
    // The orchestra changes a colour, the bounds of a child inside the popup and a channel value.
    // These updates start on the thread that renders, so they can arrive at any moment of opening
    // or closing.
    load (formWithWidgets + " guiRefresh(1)",
          "kcount init 0\nkcount += 1\nktick metro 500\n"
          "tambornSet ktick, \"gain\", \"colour\", kcount % 255, 0, 0\n"
          "tambornSet ktick, \"inner\", \"bounds\", kcount % 20, 5, 40, 40\n"
          "chnset (kcount % 100) / 100, \"gain\"\n"
          "a1 oscili 0.5, 440\nouts a1, a1");

    std::atomic<bool> running { true };
    std::thread audio ([this, &running]
    {
        while (running)
        {
            // renderBlocks() takes the processor's callback lock for each block, and the sleep
            // after it leaves the main thread time to take its turn.
            renderBlocks (1);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    // With about 2 ms between blocks, several fall into both the 15 ms with an editor and the 5 ms
    // without. Avoid ASSERT macros before the join: returning with the thread still joinable would
    // terminate the process.
    for (int round = 0; round < 20; ++round)
    {
        openEditor();
        runMessageLoopFor (15);
        closeEditor();
        runMessageLoopFor (5);
    }

    running = false;
    audio.join();
    EXPECT_EQ (channel ("IS_EDITOR_OPEN"), 0.0);
}

TEST_F (EditorLifecycle, TheTooltipWindowComesWithThePointerAndGoesWithIt)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    // Looks through all desktop components of the process, so it finds a visible tip whoever owns
    // the window.
    const auto tipShows = []
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* tip = dynamic_cast<juce::TooltipWindow*> (desktop.getComponent (i)); tip != nullptr && tip->isVisible())
                return true;
        return false;
    };

    load ("form size(400, 300)\nbutton bounds(20, 20, 100, 40), channel(\"go\"), text(\"Go\"), popupText(\"Starts it\")");
    auto& editor = openEditor();
    editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor.setVisible (true);
    // Tips show only for the process in front.
    editor.toFront (true);
    moveServerPointer (900, 900);
    runMessageLoopFor (300);
    EXPECT_FALSE (editor.tooltips.isHoldingTooltipWindow()) << "nothing to show while the pointer is elsewhere";

    auto* button = editor.findComponentByName ("go");
    ASSERT_NE (button, nullptr);
    const auto centre = button->getScreenBounds().getCentre();
    // The button covers x 20 to 120 and y 20 to 60 of the form, so the centre at (200, 150) is
    // over the editor but not over the button.
    const auto empty = editor.getScreenBounds().getCentre();
    // Half a second longer than the rest after which the tooltip window is let go.
    const auto restLonger = HoverTooltips::restBeforeReleaseMs + 500;

    // The second round shows that the window can be taken again after it was let go.
    for (int round = 0; round < 2; ++round)
    {
        moveServerPointer (empty.x, empty.y);
        for (int waited = 0; waited < 1000 && ! editor.tooltips.isHoldingTooltipWindow(); waited += 20)
            runMessageLoopFor (20);
        EXPECT_TRUE (editor.tooltips.isHoldingTooltipWindow()) << "round " << round;
        runMessageLoopFor (restLonger);
        for (int waited = 0; waited < 3000 && editor.tooltips.isHoldingTooltipWindow(); waited += 50)
            runMessageLoopFor (50);
        EXPECT_FALSE (editor.tooltips.isHoldingTooltipWindow()) << "let go while the pointer rests where no tip is, round " << round;

        moveServerPointer (centre.x, centre.y);
        for (int waited = 0; waited < 3000 && ! tipShows(); waited += 50)
            runMessageLoopFor (50);
        EXPECT_TRUE (tipShows()) << "the button's tip shows while the pointer rests on it, round " << round;
        // The same rest that released the window over the empty spot must not release it while a
        // tip is showing.
        runMessageLoopFor (restLonger);
        EXPECT_TRUE (tipShows()) << "and stays while it rests there, round " << round;
    }

    moveServerPointer (900, 900);
    runMessageLoopFor (300);
    EXPECT_FALSE (tipShows());
    EXPECT_FALSE (editor.tooltips.isHoldingTooltipWindow());
    editor.removeFromDesktop();
}
