/*
 * Runs the web view with a real browser process and checks both directions of its bridge, from
 * page to channels and from orchestra to page, and what is left when a part fails. The set-up
 * writes a page that sets channels as it loads and ends with "ready", which a test awaits before
 * it relies on the page. Messages from the orchestra leave with rendered blocks and the page's
 * answers arrive later, hence the waiting. Failures are judged by the notice, the console
 * messages, the child processes and the pixels of a blue form.
 */
#include "BrowserTestSupport.h"
#include "EditorFixture.h"

#include <TambornWebView.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace
{
    // Sets x at once, asks for a name the widget does not declare, echoes "lvl" into "echo",
    // tells in "query" whether its address named the widget's first channel (1) or not (2)
    // and says "ready" once loaded, when messages can arrive.
    const char* pageText = R"(<!DOCTYPE html>
<html><head><script>
Tamborn.setChannel ('x', 0.1);
Tamborn.setChannel ('undeclared', 7);
Tamborn.setChannel ('query', location.search == '?params=wv' ? 1 : 2);
Tamborn.addListener ('lvl', function (level) { Tamborn.setChannel ('echo', level); });
window.addEventListener ('load', function () { Tamborn.setChannel ('ready', 1); });
</script></head><body>page</body></html>)";

    // The first channel names the widget, and the page may set the ones listed. "undeclared" is
    // left out, so that the page's call for it can be seen to fail.
    const char* guiSection = "form size(300, 200), colour(0, 0, 255)\n"
                             "webview bounds(10, 10, 200, 150), channel(\"wv\", \"x\", \"echo\", \"ready\", \"query\"), file(\"page.html\")";
}

#if defined (__has_feature)
 #if __has_feature (address_sanitizer)
  // The tests are nested because a compiler that lacks __has_feature could not parse its use in
  // the same condition.
  #define TAMBORN_SANITIZED_BUILD 1
 #endif
#endif

#ifdef TAMBORN_SANITIZED_BUILD
constexpr bool sanitizersNeedDescriptors = true;
#else
constexpr bool sanitizersNeedDescriptors = false;
#endif

/** While it lives, the process can open no file: every descriptor below the limit is taken.
    The limit stays above the open ones, which polling them needs. */
struct NoFreeFileDescriptors
{
    // Fills all gaps below the limit. With 0, 1, 2 and 5 open the limit becomes 6, dup hands out 3
    // and 4, and the next call fails.
    NoFreeFileDescriptors()
    {
        ::getrlimit (RLIMIT_NOFILE, &saved);
        auto highest = 2;
        // The folder has one entry per open descriptor, named by its number.
        for (const auto& entry : juce::File ("/proc/self/fd").findChildFiles (juce::File::findFilesAndDirectories, false))
            highest = juce::jmax (highest, entry.getFileName().getIntValue());

        auto limited = saved;
        // Only the soft limit is lowered, so the destructor can raise it again without special
        // rights.
        limited.rlim_cur = static_cast<rlim_t> (highest + 1);
        ::setrlimit (RLIMIT_NOFILE, &limited);

        // dup takes the lowest free number and returns a negative value once none is left, which
        // ends the loop.
        for (auto fd = ::dup (0); fd >= 0; fd = ::dup (0))
            fillers.push_back (fd);
    }

    ~NoFreeFileDescriptors()
    {
        for (const auto fd : fillers)
            ::close (fd);
        ::setrlimit (RLIMIT_NOFILE, &saved);
    }

    rlimit saved {};
    std::vector<int> fillers;
};

class WebView : public EditorFixture
{
protected:
    void SetUp() override
    {
        // WebKit's own processes come back to this one when the helper ends.
        ASSERT_EQ (::prctl (PR_SET_CHILD_SUBREAPER, 1), 0);
        scratch.write ("page.html", pageText);
        // The orchestra sends 0.5 under the name "lvl" while blocks are rendered; the page hands
        // it back in "echo".
        load (guiSection, "tambornWebSend \"wv\", \"lvl\", 0.5\na1 oscili 0.5, 440\nouts a1, a1");
    }

    TambornWebView& openWebView()
    {
        auto* view = dynamic_cast<TambornWebView*> (openEditor().findComponentByName ("wv"));
        EXPECT_NE (view, nullptr);
        return *view;
    }

    // Compares exactly, so the expected value must be one that survives the page's trip through
    // single precision, such as 1.
    bool waitForChannel (const char* name, double expected)
    {
        return waitFor ([&] { return channel (name) == expected; });
    }
};

TEST_F (WebView, ThePageSetsItsOwnChannelsInSinglePrecisionAndNoOthers)
{
    auto& view = openWebView();
    // A positive port shows that the server was bound before the page is waited for.
    ASSERT_GT (WidgetTree::getNumber (widget ("wv"), PropertyIds::serverPort), 0.0f);
    ASSERT_TRUE (waitForChannel ("ready", 1.0)) << view.getNotice();

    // 0.1 has no exact binary form: the float widened to double differs from the double 0.1, so
    // this tells the two precisions apart.
    EXPECT_EQ (channel ("x"), static_cast<double> (0.1f));
    // The page asked for this channel before it said "ready", and the 7 still must not appear.
    EXPECT_EQ (channel ("undeclared"), 0.0);
}

TEST_F (WebView, ThePageAddressCarriesTheWidgetsFirstChannel)
{
    for (int round = 0; round < 2; ++round)
    {
        openWebView();
        renderBlocks (1);
        ASSERT_TRUE (waitForChannel ("ready", 1.0)) << round;
        EXPECT_EQ (channel ("query"), 1.0) << round;

        closeEditor();
        // Both channels go back to 0, or the second round would pass on what the first page left
        // behind.
        setChannel ("query", 0.0);
        setChannel ("ready", 0.0);
        renderBlocks (1);
    }
}

TEST_F (WebView, APortThatCannotBeBoundLeavesTheNoticeAndAWorkingEditor)
{
    if (sanitizersNeedDescriptors)
        GTEST_SKIP() << "the sanitizers' own checks open descriptors";

    for (int round = 0; round < 2; ++round)
    {
        TambornWebView* view = nullptr;
        {
            // The descriptors are taken only while the editor opens, so the server gets no socket
            // but everything after this block works normally.
            const NoFreeFileDescriptors noSocketForTheServer;
            view = &openWebView();
        }

        // A port of -1 marks the failed server, and no browser is started for it.
        EXPECT_EQ (WidgetTree::getNumber (widget ("wv"), PropertyIds::serverPort), -1.0f);
        EXPECT_EQ (view->getBrowser(), nullptr);

        renderBlocks (2);
        runMessageLoopFor (20);
        const auto image = snapshot();
        // The web view covers x 10 to 209 and y 10 to 159, so this point lies inside it and the
        // next one outside, on the bare form.
        EXPECT_NE (image.getPixelAt (100, 80), juce::Colour (0, 0, 255)) << "the notice covers the widget";
        EXPECT_EQ (image.getPixelAt (250, 180), juce::Colour (0, 0, 255));
        // Draining empties the messages, so the second round has to report the failure anew.
        EXPECT_TRUE (processor->drainConsoleMessages().contains ("could not bind a port")) << round;
        closeEditor();
    }
}

TEST_F (WebView, TheOrchestrasMessagesReachThePageListenersWhichEchoThem)
{
    openWebView();
    ASSERT_TRUE (waitForChannel ("ready", 1.0));
    // This test has rendered no block yet, so the orchestra has sent nothing to echo.
    EXPECT_EQ (channel ("echo"), 0.0);

    // Each block's sends post to the message thread; the page answers through the bridge.
    EXPECT_TRUE (waitFor ([this] { renderBlocks (1); return channel ("echo") == 0.5; }));
}

TEST_F (WebView, AKilledBrowserLeavesANoticeAndAWorkingEditor)
{
    auto& view = openWebView();
    ASSERT_TRUE (waitForChannel ("ready", 1.0));

    ::kill (view.getBrowser()->getProcessId(), SIGKILL);
    // The death of the process is noticed some time after the signal, so the notice has to be
    // awaited.
    ASSERT_TRUE (waitFor ([&] { return view.getNotice().isNotEmpty(); }));

    renderBlocks (4);
    runMessageLoopFor (50);
    // A change to the node after the browser's death must still be handled without harm.
    WidgetTree::setNumber (widget ("wv"), PropertyIds::alpha, 1.0f);
    const auto image = snapshot();
    EXPECT_NE (image.getPixelAt (100, 80), juce::Colour (0, 0, 255)) << "the notice covers the widget";
    EXPECT_EQ (image.getPixelAt (250, 180), juce::Colour (0, 0, 255));
}

TEST_F (WebView, ClosingTheEditorLeavesNoBrowserProcess)
{
    auto& view = openWebView();
    ASSERT_TRUE (waitForChannel ("ready", 1.0));
    // Noted before closing, since the view goes away with the editor.
    const auto helper = view.getBrowser()->getProcessId();
    // Shows that the search does find the processes, which gives the empty list below its meaning.
    EXPECT_FALSE (childProcesses().empty());

    closeEditor();
    EXPECT_FALSE (processExists (helper));
    // The helper is gone as soon as the editor has closed, but WebKit's own processes pass to this
    // one and may take a while to end.
    EXPECT_TRUE (waitFor ([] { return childProcesses().empty(); }, 5000));
}

TEST_F (WebView, AMissingPageFolderIsReportedAndStartsNothing)
{
    // Replaces the form of the set-up with one whose page folder does not exist.
    load ("form size(300, 200)\nwebview bounds(10, 10, 200, 150), channel(\"wv\"), mountPoint(\"absent\")");
    auto& view = openWebView();

    EXPECT_EQ (view.getBrowser(), nullptr);
    EXPECT_TRUE (childProcesses().empty());
    renderBlocks (1);
    EXPECT_TRUE (processor->drainConsoleMessages().contains ("Tamborn: Could not find mount point for webview"));
}

TEST_F (WebView, APageCallSetsAHostParameterOfItsChannelAndIgnoresEverythingElse)
{
    load ("form size(300, 200)\n"
          "rslider bounds(220, 10, 60, 60), channel(\"cutoff\"), range(0, 1000, 100)\n"
          "webview bounds(10, 10, 200, 150), channel(\"wv\", \"cutoff\", \"level\", \"HOST_BPM\"), file(\"page.html\")");
    auto& view = openWebView();
    const auto* cutoff = processor->findHostParameter ("cutoff");
    ASSERT_NE (cutoff, nullptr);

    // The argument is the JSON text of the call's argument list, with one object naming channel
    // and value. In the range 0 to 1000, 250 is 0.25 for the host, while the channel keeps 250.
    EXPECT_EQ (view.receiveChannelUpdate (R"([{ "name": "cutoff", "value": 250 }])"),
               juce::var ("Tamborn has received update info from webUI"));
    EXPECT_FLOAT_EQ (cutoff->hostParameter->getValue(), 0.25f);
    EXPECT_FLOAT_EQ (static_cast<float> (channel ("cutoff")), 250.0f);

    // HOST_BPM is listed by the widget and refused all the same. 120 differs from the 1 offered
    // below, so an accepted call would show.
    setChannel ("HOST_BPM", 120.0);
    // Each leaves the parameter at 250 and the channels as they are, with the same reply.
    const char* refused[] = {
        "not json",
        R"({ "name": "level", "value": 1 })",
        "[]",
        "[3]",
        R"([{ "value": 1 }])",
        R"([{ "name": "other", "value": 1 }])",
        R"([{ "name": "HOST_BPM", "value": 1 }])",
    };

    for (const auto* arguments : refused)
    {
        SCOPED_TRACE (arguments);
        EXPECT_EQ (view.receiveChannelUpdate (arguments), juce::var ("Tamborn has received update info from webUI"));
        EXPECT_FLOAT_EQ (cutoff->hostParameter->getValue(), 0.25f);
        EXPECT_EQ (channel ("level"), 0.0);
        EXPECT_EQ (channel ("other"), 0.0);
        EXPECT_EQ (channel ("HOST_BPM"), 120.0);
    }

    // The refused calls leave the bridge working. This channel has no host parameter, and its
    // value arrives unchanged.
    EXPECT_EQ (view.receiveChannelUpdate (R"([{ "name": "level", "value": 0.75 }])"), juce::var ("Tamborn has received update info from webUI"));
    EXPECT_EQ (channel ("level"), 0.75);
}

TEST_F (WebView, TheExamplesSliderWritesItsGainChannel)
{
    const juce::File examples { TAMBORN_EXAMPLES_FOLDER };
    // The example's page folder has to lie in the scratch folder, beside the document loaded from
    // there.
    ASSERT_TRUE (examples.getChildFile ("Tamborn-Web").copyDirectoryTo (scratch.folder.getChildFile ("Tamborn-Web")));
    loadDocument (examples.getChildFile ("Tamborn-Web.csd").loadFileAsString());
    auto* view = dynamic_cast<TambornWebView*> (openEditor().findComponentByName ("panel"));
    ASSERT_NE (view, nullptr);
    renderBlocks (1);
    ASSERT_NEAR (channel ("gain"), 0.6, 1.0e-9);

    // Until the page has loaded, the slider may not exist yet: moving it again is harmless.
    EXPECT_TRUE (waitFor ([&]
    {
        // Setting the value from a script fires no input event, so the event is sent by hand to
        // make the page react as if the slider had been moved.
        view->getBrowser()->evaluate ("gain.value = 0.25; gain.dispatchEvent (new Event ('input'));");
        runMessageLoopFor (20);
        return channel ("gain") == 0.25;
    })) << view->getNotice();
}
