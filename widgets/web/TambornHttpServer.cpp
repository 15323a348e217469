/*
 * Sets up an HTTP server on a random port and under a random path, and runs its accept loop on
 * this object's thread. start() makes the secrets, installs the handlers and binds before the
 * thread begins, so no request is taken without the checks. Each request first passes
 * checkRequest(), which either answers with an error or lets the library go on to the mounted
 * folder or the "/stop" route. Closing the listening socket is what ends the loop, both from
 * stop() and from that route.
 */
#include "TambornHttpServer.h"

#include "RandomText.h"

#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    // A browser keeps idle connections open; the accept loop's end waits for them.
    constexpr time_t keepAliveSeconds = 1;

    // Compares whole steps between slashes, so "a/../b" is caught and "a..b/c" is not. When no
    // slash is left, find gives npos, which min turns into the size; start then lies beyond it and
    // the loop ends.
    bool containsParentStep (const std::string& relativePath)
    {
        size_t start = 0;

        while (start <= relativePath.size())
        {
            const auto end = std::min (relativePath.find ('/', start), relativePath.size());

            if (relativePath.compare (start, end - start, "..") == 0)
                return true;

            start = end + 1;
        }

        return false;
    }

    /** The path with every symbolic link and "." resolved, or empty when it does not exist. */
    std::string realPathOf (const std::string& path)
    {
        std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (path.c_str(), nullptr), &std::free);
        return resolved != nullptr ? std::string (resolved.get()) : std::string();
    }

    // Goes through all characters instead of stopping at the first difference, so the time taken
    // doesn't tell how much of a guessed token was right. Only a wrong length returns early.
    bool equalsInConstantTime (const std::string& a, const std::string& b)
    {
        if (a.size() != b.size())
            return false;

        unsigned char difference = 0;

        for (size_t i = 0; i < a.size(); ++i)
            difference |= static_cast<unsigned char> (a[i] ^ b[i]);

        return difference == 0;
    }
}

void TambornHttpServer::Server::closeListeningSocket()
{
    // Exchanged atomically: of a "/stop" request and the owner, only one closes it.
    const auto socket = svr_sock_.exchange (INVALID_SOCKET);

    if (socket != INVALID_SOCKET)
    {
        ::shutdown (socket, SHUT_RDWR);
        ::close (socket);
    }
}

TambornHttpServer::TambornHttpServer (const juce::String& threadName)
    : juce::Thread (threadName)
{
}

TambornHttpServer::~TambornHttpServer()
{
    stop();
}

void TambornHttpServer::start (const juce::String& documentRootPath)
{
    // A server binds once; a second start would leave the first socket open.
    if (pathPrefix.isNotEmpty())
    {
        jassertfalse;
        return;
    }

    documentRoot = documentRootPath;
    realDocumentRoot = realPathOf (documentRoot.toStdString());
    // 16 bytes give 32 hex digits. A prefix that isn't empty also marks the server as started.
    pathPrefix = "/" + randomHexText (16) + "/";
    stopToken = randomHexText (16);

    httpServer.set_logger ([] (const httplib::Request&, const httplib::Response&) {});
    httpServer.set_keep_alive_timeout (keepAliveSeconds);
    httpServer.set_pre_routing_handler ([this] (const auto& request, auto& response)
                                        { return checkRequest (request, response); });
    httpServer.Get ("/stop", [this] (const auto& request, auto& response)
                    { stopHandler (request, response); });

    port = -1;

    // When the folder can't be mounted or no port can be bound, port is -1; the thread still
    // starts, but run() returns at once.
    if (httpServer.set_mount_point (pathPrefix.toStdString(), documentRoot.toStdString()))
        port = httpServer.bind_to_any_port ("127.0.0.1");

    startThread();
}

void TambornHttpServer::stop()
{
    // The accept loop doesn't look at the thread's exit flag, so the socket has to be closed
    // first; otherwise the wait without a limit would not end.
    httpServer.closeListeningSocket();
    stopThread (-1);
}

void TambornHttpServer::run()
{
    if (port >= 0)
        httpServer.listen_after_bind();
}

juce::String TambornHttpServer::getOrigin() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

bool TambornHttpServer::isAllowedHost (const std::string& host) const
{
    // The port is part of the comparison and case is not: with port 8123, "LOCALHOST:8123" is
    // accepted and a bare "localhost" is refused.
    const auto given = juce::String (host).toLowerCase();
    const auto portSuffix = ":" + juce::String (port);
    return given == "127.0.0.1" + portSuffix || given == "localhost" + portSuffix;
}

httplib::Server::HandlerResponse TambornHttpServer::checkRequest (const httplib::Request& request,
                                                                  httplib::Response& response) const
{
    using Result = httplib::Server::HandlerResponse;

    if (! request.has_header ("Host") || ! isAllowedHost (request.get_header_value ("Host")))
    {
        response.status = 403;
        return Result::Handled;
    }

    // This route lies outside the random prefix, so it is let through before the prefix check;
    // stopHandler() checks its token instead.
    if (request.path == "/stop")
        return Result::Unhandled;

    const auto prefix = pathPrefix.toStdString();

    if (request.path.compare (0, prefix.size(), prefix) != 0)
    {
        response.status = 404;
        return Result::Handled;
    }

    // The path arrives decoded, so "%2e%2e" and "%2f" are caught here as well.
    const auto relativePath = request.path.substr (prefix.size());

    // realpath would stop at a null character, so the location checked would not be that of the
    // whole path requested.
    if (containsParentStep (relativePath) || relativePath.find ('\0') != std::string::npos)
    {
        response.status = 400;
        return Result::Handled;
    }

    // A link may lead out of the folder: what is served is where the path really ends.
    if (! liesInsideFolder (relativePath))
    {
        response.status = 404;
        return Result::Handled;
    }

    return Result::Unhandled;
}

bool TambornHttpServer::liesInsideFolder (const std::string& relativePath) const
{
    if (realDocumentRoot.empty())
        return false;

    // A path that names a folder is answered with its index page, so that file is the one whose
    // real location counts.
    auto requested = realDocumentRoot + "/" + relativePath;
    if (relativePath.empty() || relativePath.back() == '/')
        requested += "index.html";

    const auto real = realPathOf (requested);
    // The slash at the end keeps a neighbour with a longer name out: "/data/page-old" begins with
    // "/data/page" but not with "/data/page/". A path that doesn't exist resolves to empty text
    // and fails both comparisons.
    const auto folder = realDocumentRoot.back() == '/' ? realDocumentRoot : realDocumentRoot + "/";
    return real == realDocumentRoot || real.compare (0, folder.size(), folder) == 0;
}

void TambornHttpServer::stopHandler (const httplib::Request& request, httplib::Response& response)
{
    if (! equalsInConstantTime (request.get_param_value ("token"), stopToken.toStdString()))
    {
        response.status = 403;
        return;
    }

    // Only the socket is closed here. Waiting for the thread would block, as the accept loop's end
    // waits in turn for this request.
    httpServer.closeListeningSocket();
}
