#pragma once

#include <juce_events/juce_events.h>

#include <httplib.h>

/** Serves one web view's page folder to its browser view over HTTP on the loopback interface.

    The folder is reachable only under a random path prefix (getPathPrefix), only for files
    whose real location (symbolic links resolved) lies inside it, and only for
    requests whose Host is 127.0.0.1:PORT or localhost:PORT, so neither other local processes
    nor pages of other sites (through DNS rebinding) can read the document's folder. The
    route "/stop" closes the listening socket only when it carries the server's token.
    The accept loop runs on this thread; requests run on the library's worker threads. */
class TambornHttpServer : public juce::Thread,
                          public juce::DeletedAtShutdown
{
public:
    explicit TambornHttpServer (const juce::String& threadName);
    /** Closes the listening socket and waits for the thread, however far start got. */
    ~TambornHttpServer() override;

    /** Binds a port the system picks on 127.0.0.1 and starts the thread; once only, on the
        message thread. Afterwards getPort() is the bound port, or -1 when binding failed. */
    void start (const juce::String& documentRootPath);

    /** Closes the listening socket (also before the accept loop has begun) and waits
        without a time limit for the thread to end. */
    void stop();

    void run() override;

    int getPort() const noexcept                  { return port; }
    /** "/" followed by random letters and "/": the folder's files live below it. */
    const juce::String& getPathPrefix() const noexcept  { return pathPrefix; }
    /** "http://127.0.0.1:PORT", the origin of the pages this server serves. */
    juce::String getOrigin() const;
    /** The value of the "token" query parameter that "/stop" needs. */
    const juce::String& getStopToken() const noexcept   { return stopToken; }

private:
    /** The library's stop() acts only once its accept loop runs; this closes the socket
        whenever it is open, so a stop right after start still ends the thread. */
    class Server : public httplib::Server
    {
    public:
        void closeListeningSocket();
    };

    httplib::Server::HandlerResponse checkRequest (const httplib::Request&, httplib::Response&) const;
    void stopHandler (const httplib::Request&, httplib::Response&);
    bool isAllowedHost (const std::string& host) const;
    /** True when the path below the prefix exists and its real location, links resolved,
        is the folder or lies inside it. */
    bool liesInsideFolder (const std::string& relativePath) const;

    Server httpServer;
    int port = -1;
    juce::String documentRoot;
    /** documentRoot with its links resolved; empty when it does not exist. */
    std::string realDocumentRoot;
    juce::String pathPrefix;
    juce::String stopToken;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornHttpServer)
};
