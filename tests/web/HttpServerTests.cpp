/*
 * Tests the page server with real HTTP requests over loopback: what it serves, what it refuses,
 * and how its thread starts and ends. PageFolder lays out a page folder with a "secret" file one
 * level above it, and the helpers build prefixed paths, send requests and watch the thread.
 * Refusals are checked by status and by the absence of telltale words in the body. The later tests
 * make their own servers, to look at start-up, shutdown and leftover resources.
 */
#include "TambornHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace
{
    /** A page folder inside a scratch folder that also holds a file the server must never give out. */
    struct PageFolder
    {
        // Gives scratch/page/index.html, scratch/page/sub/page.txt and scratch/secret.txt. For the
        // nested file, create() comes first because it also makes the missing "sub" folder.
        PageFolder()
        {
            root.getChildFile ("index.html").replaceWithText ("<p>index</p>");
            root.getChildFile ("sub/page.txt").create();
            root.getChildFile ("sub/page.txt").replaceWithText ("page text");
            scratch.getChildFile ("secret.txt").replaceWithText ("secret");
        }

        ~PageFolder() { scratch.deleteRecursively(); }

        // Declared before root, whose initialiser uses it. createTempFile only picks an unused
        // name; creating "page" is what brings this folder into being.
        juce::File scratch = juce::File::createTempFile ("web");
        juce::File root = [this] { scratch.getChildFile ("page").createDirectory(); return scratch.getChildFile ("page"); }();
    };

    // Uses a new client for each request. With an empty host, httplib fills in the Host header
    // from the address and port it connects to. The result is false when no response came, so
    // callers check it before reading the status.
    httplib::Result get (const TambornHttpServer& server, const std::string& path,
                         const std::string& host = {})
    {
        httplib::Client client ("127.0.0.1", server.getPort());
        client.set_connection_timeout (2);

        if (host.empty())
            return client.Get (path.c_str());

        return client.Get (path.c_str(), httplib::Headers { { "Host", host } });
    }

    // The prefix already ends in a slash, so relativePath goes without a leading one; an empty
    // relativePath asks for the folder itself.
    std::string prefixed (const TambornHttpServer& server, const std::string& relativePath)
    {
        return server.getPathPrefix().toStdString() + relativePath;
    }

    // Looks every 5 ms and reads the state once more at the end, so a thread that finishes during
    // the last sleep still counts as ended.
    bool waitForThreadEnd (const juce::Thread& thread, int milliseconds)
    {
        for (auto waited = 0; waited < milliseconds && thread.isThreadRunning(); waited += 5)
            juce::Thread::sleep (5);

        return ! thread.isThreadRunning();
    }

    // For /proc/self/fd the iterator's own descriptor is among the entries. It is there in each
    // measurement, so comparing two results cancels it out.
    int countEntries (const char* folder)
    {
        auto count = 0;

        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator (folder))
            ++count;

        return count;
    }
}

class HttpServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<TambornHttpServer> ("HttpServer");
        server->start (folder.root.getFullPathName());
        ASSERT_GT (server->getPort(), 0);
    }

    // Declared before the server, so the server is destroyed first and the files outlive it.
    PageFolder folder;
    std::unique_ptr<TambornHttpServer> server;
};

TEST_F (HttpServerTest, ServesTheFolderBelowItsPrefixOnALoopbackPortTheSystemPicked)
{
    EXPECT_NE (server->getPort(), 8089);
    EXPECT_EQ (server->getOrigin(), "http://127.0.0.1:" + juce::String (server->getPort()));

    const auto page = get (*server, prefixed (*server, "index.html"));
    ASSERT_TRUE (page);
    EXPECT_EQ (page->status, 200);
    EXPECT_EQ (page->body, "<p>index</p>");
    EXPECT_EQ (page->get_header_value ("Content-Type"), "text/html");

    // The bare prefix has to give the same page as index.html.
    const auto folderIndex = get (*server, prefixed (*server, ""));
    ASSERT_TRUE (folderIndex);
    EXPECT_EQ (folderIndex->body, "<p>index</p>");

    // The host name is matched without regard to case, and localhost is accepted as well as the
    // numeric address, provided the port is right.
    const auto nested = get (*server, prefixed (*server, "sub/page.txt"),
                             "LocalHost:" + std::to_string (server->getPort()));
    ASSERT_TRUE (nested);
    EXPECT_EQ (nested->status, 200);
    EXPECT_EQ (nested->body, "page text");

    httplib::Client client ("127.0.0.1", server->getPort());
    const auto head = client.Head (prefixed (*server, "sub/page.txt").c_str());
    ASSERT_TRUE (head);
    EXPECT_EQ (head->status, 200);
    // HEAD must announce the length GET would send, 9 for "page text", yet carry no body.
    EXPECT_EQ (head->get_header_value ("Content-Length"), "9");
    EXPECT_TRUE (head->body.empty());

    const auto missing = get (*server, prefixed (*server, "absent.html"));
    ASSERT_TRUE (missing);
    EXPECT_EQ (missing->status, 404);
    EXPECT_TRUE (server->isThreadRunning());
}

TEST_F (HttpServerTest, RefusesOtherHostsPathsOutsideThePrefixAndEveryWayOutOfTheFolder)
{
    const auto port = std::to_string (server->getPort());
    // The neighbouring port, such as 40001 for 40000. Port 65535 has no successor, so 1 stands in.
    const auto otherPort = std::to_string (server->getPort() == 65535 ? 1 : server->getPort() + 1);

    struct Case { std::string path, host; int status; };
    // Three groups. A Host that isn't this server's name and port gives 403 even for a valid path,
    // also when only the port is absent. A path outside the prefix gives 404, including the prefix
    // without its final slash. Below the prefix, a path that climbs with "..", plain or
    // percent-encoded, or holds an encoded zero byte gives 400, even where the target file exists.
    const Case cases[] = {
        { prefixed (*server, "index.html"), "attacker.example:" + port, 403 },
        { prefixed (*server, "index.html"), "attacker.example", 403 },
        { prefixed (*server, "index.html"), "127.0.0.1:" + otherPort, 403 },
        { prefixed (*server, "index.html"), "127.0.0.1", 403 },
        { "/index.html", {}, 404 },
        { "/", {}, 404 },
        { "/0123456789abcdef0123456789abcdef/index.html", {}, 404 },
        { server->getPathPrefix().dropLastCharacters (1).toStdString(), {}, 404 },
        { prefixed (*server, "../secret.txt"), {}, 400 },
        { prefixed (*server, "sub/../../secret.txt"), {}, 400 },
        { prefixed (*server, "%2e%2e/secret.txt"), {}, 400 },
        { prefixed (*server, "%2E%2E%2Fsecret.txt"), {}, 400 },
        { prefixed (*server, "sub/..%2f..%2fsecret.txt"), {}, 400 },
        { prefixed (*server, "index.html%00.txt"), {}, 400 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.path + " Host: " + testCase.host);
        const auto result = get (*server, testCase.path, testCase.host);
        ASSERT_TRUE (result);
        EXPECT_EQ (result->status, testCase.status);
        EXPECT_EQ (result->body.find ("secret"), std::string::npos);
        // Rules out the page's text and also an error text that repeats the requested path, since
        // many of these paths contain "index".
        EXPECT_EQ (result->body.find ("index"), std::string::npos);
    }

    EXPECT_TRUE (server->isThreadRunning());
}

TEST_F (HttpServerTest, LinksAreFollowedOnlyWhileTheyStayInsideTheFolder)
{
    const auto outside = folder.scratch.getChildFile ("outside");
    outside.getChildFile ("passwd").create();
    outside.getChildFile ("passwd").replaceWithText ("secret passwords");
    // Gives the "etc/" case something to find: if the link were followed, the folder's index would
    // be served and the word "secret" would appear.
    outside.getChildFile ("index.html").replaceWithText ("secret index");

    const auto link = [this] (const juce::File& target, const char* name)
    {
        std::filesystem::create_symlink (target.getFullPathName().toStdString(),
                                         folder.root.getChildFile (name).getFullPathName().toStdString());
    };
    link (outside, "etc");
    link (folder.scratch.getChildFile ("secret.txt"), "leak.txt");
    link (folder.root.getChildFile ("sub"), "alias");
    link (folder.root.getChildFile ("sub/page.txt"), "alias.txt");

    struct Case { const char* path; int status; const char* body; };
    // Links leading out of the folder are answered like absent files, with 404, while links to a
    // folder or file inside it serve the target. The body is compared only for status 200.
    const Case cases[] = {
        { "etc/passwd", 404, "" },
        { "etc/", 404, "" },
        { "leak.txt", 404, "" },
        { "alias/page.txt", 200, "page text" },
        { "alias.txt", 200, "page text" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.path);
        const auto result = get (*server, prefixed (*server, testCase.path));
        ASSERT_TRUE (result);
        EXPECT_EQ (result->status, testCase.status);
        EXPECT_EQ (result->body.find ("secret"), std::string::npos);
        if (testCase.status == 200)
        {
            EXPECT_EQ (result->body, testCase.body);
        }
    }

    EXPECT_TRUE (server->isThreadRunning());
}

// Here the served folder is itself a link. If files were resolved to scratch/page while the root
// stayed scratch/linked, each of them would seem to lie outside, so both sides of that comparison
// must be resolved.
TEST (HttpServer, AFolderReachedThroughALinkServesItsOwnFiles)
{
    PageFolder folder;
    const auto linked = folder.scratch.getChildFile ("linked");
    std::filesystem::create_symlink (folder.root.getFullPathName().toStdString(), linked.getFullPathName().toStdString());

    TambornHttpServer server ("HttpServer");
    server.start (linked.getFullPathName());
    ASSERT_GT (server.getPort(), 0);

    const auto page = get (server, prefixed (server, "sub/page.txt"));
    ASSERT_TRUE (page);
    EXPECT_EQ (page->status, 200);
    EXPECT_EQ (page->body, "page text");
    server.stop();
}

TEST_F (HttpServerTest, StopActsOnlyWithTheServersToken)
{
    // No token, an empty one and a wrong one are all refused with 403.
    for (const auto* path : { "/stop", "/stop?token=", "/stop?token=0123456789abcdef0123456789abcdef" })
    {
        SCOPED_TRACE (path);
        const auto refused = get (*server, path);
        ASSERT_TRUE (refused);
        EXPECT_EQ (refused->status, 403);
    }

    // The right token does nothing below the prefix, because the stop address lives at the root.
    // With a foreign Host it is refused even there.
    const auto withTokenElsewhere = get (*server, prefixed (*server, "stop?token=" + server->getStopToken().toStdString()));
    ASSERT_TRUE (withTokenElsewhere);
    EXPECT_EQ (withTokenElsewhere->status, 404);

    const auto withWrongHost = get (*server, "/stop?token=" + server->getStopToken().toStdString(), "attacker.example");
    ASSERT_TRUE (withWrongHost);
    EXPECT_EQ (withWrongHost->status, 403);

    // A stop acts after its reply, so a refused request that had triggered one anyway gets 50 ms
    // to show before the thread is checked.
    juce::Thread::sleep (50);
    ASSERT_TRUE (server->isThreadRunning());
    ASSERT_TRUE (get (*server, prefixed (*server, "index.html")));

    const auto stopped = get (*server, "/stop?token=" + server->getStopToken().toStdString());
    ASSERT_TRUE (stopped);
    EXPECT_EQ (stopped->status, 200);

    EXPECT_TRUE (waitForThreadEnd (*server, 5000));
    // Without a listener there is no response at all, so the result itself is false.
    EXPECT_FALSE (get (*server, prefixed (*server, "index.html")));

    // The thread has already ended by itself, so the destructor has nothing to wait for and must
    // return quickly.
    const auto before = std::chrono::steady_clock::now();
    server.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - before, std::chrono::milliseconds (500));
}

TEST (HttpServer, TwoServersServeTheirOwnFoldersOnTheirOwnPortsAndPrefixes)
{
    PageFolder first, second;
    second.root.getChildFile ("index.html").replaceWithText ("second");
    TambornHttpServer firstServer ("HttpServer"), secondServer ("HttpServer");
    firstServer.start (first.root.getFullPathName());
    secondServer.start (second.root.getFullPathName());

    EXPECT_NE (firstServer.getPort(), secondServer.getPort());
    EXPECT_NE (firstServer.getPathPrefix(), secondServer.getPathPrefix());
    EXPECT_NE (firstServer.getStopToken(), secondServer.getStopToken());
    EXPECT_EQ (get (firstServer, prefixed (firstServer, "index.html"))->body, "<p>index</p>");
    EXPECT_EQ (get (secondServer, prefixed (secondServer, "index.html"))->body, "second");
    // The first server's prefix is unknown to the second, though both have an index.html.
    EXPECT_EQ (get (secondServer, prefixed (firstServer, "index.html"))->status, 404);
}

TEST (HttpServer, AMissingFolderGivesPortMinusOneAndAThreadThatEndsAtOnce)
{
    TambornHttpServer server ("HttpServer");
    // createTempFile makes no folder, so the path is absent. The port is read straight after
    // start, which must therefore have settled on -1 before it returns.
    server.start (juce::File::createTempFile ("absent").getFullPathName());
    EXPECT_EQ (server.getPort(), -1);
    EXPECT_TRUE (waitForThreadEnd (server, 2000));
}

TEST (HttpServer, DeletingRightAfterStartEndsTheThreadAtOnce)
{
    PageFolder folder;

    // Whether the destructor overtakes the new thread depends on timing, so the attempt is
    // repeated 20 times, each with its own limit of two seconds.
    for (auto i = 0; i < 20; ++i)
    {
        auto server = std::make_unique<TambornHttpServer> ("HttpServer");
        server->start (folder.root.getFullPathName());
        ASSERT_GT (server->getPort(), 0);

        const auto before = std::chrono::steady_clock::now();
        server.reset();
        ASSERT_LT (std::chrono::steady_clock::now() - before, std::chrono::seconds (2));
    }
}

TEST (HttpServer, StartAndStopCyclesLeaveNoThreadAndNoDescriptorBehind)
{
    PageFolder folder;
    // Leaves the stopping to the server's destructor at the end of the call.
    const auto cycle = [&folder] (bool withRequest)
    {
        TambornHttpServer server ("HttpServer");
        server.start (folder.root.getFullPathName());

        if (withRequest)
        {
            EXPECT_EQ (get (server, prefixed (server, "index.html"))->status, 200);
        }
    };

    // A first full cycle, request included, gets one-time set-up out of the way, so that threads
    // or descriptors opened once and kept are part of the baseline and not taken for leaks.
    cycle (true);
    const auto threads = countEntries ("/proc/self/task");
    const auto descriptors = countEntries ("/proc/self/fd");

    // Of the 200 cycles, the 20 where i is a multiple of 10 also send a request, so both used and
    // unused servers are covered. A leak of even one descriptor per cycle would add 200.
    for (auto i = 0; i < 200; ++i)
        cycle (i % 10 == 0);

    // The framework's threads are detached: one that has finished may still be on its way out.
    for (auto waited = 0; waited < 2000 && countEntries ("/proc/self/task") > threads; waited += 10)
        juce::Thread::sleep (10);

    EXPECT_EQ (countEntries ("/proc/self/task"), threads);
    EXPECT_EQ (countEntries ("/proc/self/fd"), descriptors);
}
