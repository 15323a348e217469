/*
 * Drives a real browser helper process against a page served from a scratch folder, and checks
 * what comes back. The fixture's callbacks append to its lists, and the page answers through the
 * bound "report" function, so a test acts, runs the message loop with waitFor until the expected
 * entry is there, and then compares. Each browser is local to its test and so ends before the
 * fixture fields its callbacks write to.
 */
#include "BrowserProcess.h"
#include "BrowserTestSupport.h"
#include "XEmbedProbe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

namespace
{
    // Runs while the page is parsed: "order" tells whether the init script came first, then "ask"
    // gets a reply from the native side and sends it back as "echo", so the text crosses the
    // bridge in both directions.
    const char* pageText = R"(<!DOCTYPE html>
<html><head><script>
report ({ step: "order", initFirst: window.initScriptRan === true });
report ({ step: "ask" }).then (function (result) { report ({ step: "echo", value: result }); });
</script></head><body>page</body></html>)";
}

class BrowserProcessTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_GT (server.getPort(), 0); }

    /** Starts the helper with the page's origin allowed and the "report" function bound. */
    std::unique_ptr<BrowserProcess> startBrowser()
    {
        auto browser = std::make_unique<BrowserProcess> (browserHelperProgram(), server.getOrigin());
        browser->onReady = [this] (unsigned long id) { windowId = id; };
        browser->onPageLoaded = [this] (const juce::String& url) { loaded.add (url); };
        browser->onNavigationRefused = [this] (const juce::String& url) { refused.add (url); };
        browser->onFailure = [this] (const juce::String& text) { failures.add (text); };
        browser->bind ("report", [this] (const juce::String& arguments)
        {
            // The arguments come as the text of a JSON array, so parsed[0] is the object the page
            // passed. Only the "ask" step is answered with replyText; the other steps get "noted".
            const auto parsed = juce::JSON::parse (arguments);
            reports.add (parsed[0]);
            return parsed[0]["step"] == "ask" ? juce::var (replyText) : juce::var ("noted");
        });
        return browser;
    }

    // Gives the first report with that step, or a void var while there is none, which is what the
    // waiting conditions test for.
    juce::var findReport (const juce::String& step) const
    {
        for (const auto& report : reports)
            if (report["step"] == step)
                return report;

        return {};
    }

    // Holds characters with a meaning in script strings and templates, plus multi-byte UTF-8, so a
    // reply pasted into script without escaping would arrive changed or not at all.
    const juce::String replyText = juce::String::fromUTF8 ("a `backquote`, ${x}, a \\ backslash, \"quotes\", \xe2\x80\xa8 and \xc3\xa9");

    // Has to stay ahead of the next three members: two are references into it, and pageAddress
    // needs the server already started for its port and prefix.
    ServedPage page { pageText };
    TambornHttpServer& server = page.server;
    const juce::File& folder = page.folder;
    const juce::String pageAddress = page.base() + "index.html";
    unsigned long windowId = 0;
    juce::StringArray loaded, refused, failures;
    juce::Array<juce::var> reports;
};

TEST_F (BrowserProcessTest, ReportsTheWindowOfAnXEmbedPlug)
{
    auto browser = startBrowser();
    ASSERT_TRUE (waitFor ([this] { return windowId != 0; }));
    EXPECT_EQ (browser->getWindowId(), windowId);

    EXPECT_EQ (readXEmbedInfoItems (windowId), 2);
    // A far-off window id has to give -1, which shows that the 2 above belongs to the helper's
    // window.
    EXPECT_EQ (readXEmbedInfoItems (windowId + 100000), -1);
    EXPECT_TRUE (failures.isEmpty());
}

TEST_F (BrowserProcessTest, APageOfTheServerCallsABoundFunctionAfterTheInitScriptAndGetsTheReply)
{
    auto browser = startBrowser();
    // Registered before navigate, since the page's first script already looks for its effect.
    browser->addInitScript ("window.initScriptRan = true;");
    browser->navigate (pageAddress);

    ASSERT_TRUE (waitFor ([this] { return ! findReport ("echo").isVoid(); }));
    EXPECT_EQ (loaded, juce::StringArray (pageAddress));
    EXPECT_TRUE (static_cast<bool> (findReport ("order")["initFirst"]));
    EXPECT_EQ (findReport ("echo")["value"].toString(), replyText);

    // JSON::toString turns the text into a quoted literal that can stand in script. The product 42
    // shows that the expression was run and not just passed along.
    browser->evaluate ("report ({ step: 'evaluated', value: 6 * 7, text: " + juce::JSON::toString (replyText) + " })");
    ASSERT_TRUE (waitFor ([this] { return ! findReport ("evaluated").isVoid(); }));
    EXPECT_EQ (static_cast<int> (findReport ("evaluated")["value"]), 42);
    EXPECT_EQ (findReport ("evaluated")["text"].toString(), replyText);
    EXPECT_TRUE (failures.isEmpty());
}

TEST_F (BrowserProcessTest, RefusesEveryOtherOriginAndKeepsItsPage)
{
    auto browser = startBrowser();
    browser->navigate (pageAddress);
    ASSERT_TRUE (waitFor ([this] { return loaded.size() == 1; }));

    const auto port = juce::String (server.getPort());
    // Each address departs from the allowed origin in one respect: host name, port, or scheme.
    // With port 40000 the second one uses 40001; port 65535 has no successor, so 1 is taken
    // instead.
    const juce::StringArray elsewhere { "http://localhost:" + port + server.getPathPrefix() + "index.html",
                                        "http://127.0.0.1:" + juce::String (server.getPort() == 65535 ? 1 : server.getPort() + 1) + "/",
                                        "https://127.0.0.1:" + port + "/",
                                        "file://" + folder.getChildFile ("index.html").getFullPathName() };

    for (const auto& address : elsewhere)
        browser->navigate (address);

    browser->evaluate ("location.href = 'http://attacker.example/'");
    // Four addresses from navigate and one from the page's own script make five refusals. Their
    // order is left open, so the addresses are looked up one by one below.
    ASSERT_TRUE (waitFor ([this, &elsewhere] { return refused.size() == elsewhere.size() + 1; }));

    for (const auto& address : elsewhere)
        EXPECT_TRUE (refused.contains (address)) << address;

    reports.clear();
    browser->evaluate ("report ({ step: 'still here', address: location.href })");
    ASSERT_TRUE (waitFor ([this] { return ! findReport ("still here").isVoid(); }));
    EXPECT_EQ (findReport ("still here")["address"].toString(), pageAddress);
    EXPECT_EQ (loaded.size(), 1);
}

TEST_F (BrowserProcessTest, AKilledHelperIsReportedOnceAndLeavesTheClientUsable)
{
    auto browser = startBrowser();
    browser->navigate (pageAddress);
    ASSERT_TRUE (waitFor ([this] { return loaded.size() == 1; }));

    ::kill (browser->getProcessId(), SIGKILL);
    ASSERT_TRUE (waitFor ([this] { return ! failures.isEmpty(); }));
    EXPECT_FALSE (browser->isRunning());
    EXPECT_EQ (failures, juce::StringArray ("Tamborn: the web view's browser has ended (signal 9)"));

    browser->navigate (pageAddress);
    browser->evaluate ("report ({ step: 'after' })");
    // This wait is meant to run out: the dead helper must not answer, and the 300 ms also give a
    // second failure text the time to show up before the count is checked.
    EXPECT_FALSE (waitFor ([this] { return ! findReport ("after").isVoid(); }, 300));
    EXPECT_EQ (failures.size(), 1);
}

TEST_F (BrowserProcessTest, DestroyingTheClientLeavesNoProcessBehind)
{
    // WebKit's own processes come back to this one when their parent ends.
    ASSERT_EQ (::prctl (PR_SET_CHILD_SUBREAPER, 1), 0);

    auto browser = startBrowser();
    browser->navigate (pageAddress);
    ASSERT_TRUE (waitFor ([this] { return loaded.size() == 1; }));
    const auto helper = browser->getProcessId();
    EXPECT_FALSE (childProcesses().empty());

    browser.reset();
    // A finished process still answers kill until its parent has waited for it, so this holds only
    // if the destructor has also reaped the helper. The browser's other processes get up to five
    // seconds, and childProcesses reaps them as it looks.
    EXPECT_FALSE (processExists (helper));
    EXPECT_TRUE (waitFor ([] { return childProcesses().empty(); }, 5000));
    EXPECT_TRUE (failures.isEmpty());
}

TEST_F (BrowserProcessTest, AHelperThatCannotStartGivesOneErrorText)
{
    struct Case { juce::File program; const char* display; juce::String expected; };
    const Case cases[] = {
        { folder.getChildFile ("absent-helper"), nullptr,
          "Tamborn: the web view's browser could not start (" + folder.getChildFile ("absent-helper").getFullPathName()
              + ": No such file or directory)" },
        { browserHelperProgram(), "", "Tamborn: the web view needs an X11 display, and none could be opened" },
    };

    const juce::String display (std::getenv ("DISPLAY"));

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.expected);
        failures.clear();

        // A null display leaves the environment alone. Otherwise the variable is changed just for
        // the constructor and put back right after it, so later tests get the real display.
        if (testCase.display != nullptr)
            ::setenv ("DISPLAY", testCase.display, 1);

        BrowserProcess browser (testCase.program, server.getOrigin());
        ::setenv ("DISPLAY", display.toRawUTF8(), 1);
        // Set after construction, so the start failure must be delivered later and not from inside
        // the constructor.
        browser.onFailure = [this] (const juce::String& text) { failures.add (text); };
        browser.navigate (pageAddress);
        browser.evaluate ("1");

        ASSERT_TRUE (waitFor ([this] { return ! failures.isEmpty(); }));
        // Keeps the message loop running for 200 ms, so that a second error caused by navigate or
        // evaluate would be caught by the comparison.
        waitFor ([] { return false; }, 200);
        EXPECT_EQ (failures, juce::StringArray (testCase.expected));
        EXPECT_FALSE (browser.isRunning());
        EXPECT_EQ (browser.getWindowId(), 0u);
    }
}
