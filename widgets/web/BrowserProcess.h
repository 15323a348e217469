#pragma once

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>
#include <map>

/** The plug-in's side of a browser view: starts the browser helper program, and talks to
    it over its standard input and output, one JSON object a line, on a thread of its own.

    Operations may be called from the start; they reach the helper in order. Everything the
    helper reports arrives on the message thread. The helper runs GTK and WebKit, so none of
    that ever runs in the plug-in's process; it ends when this object is destroyed. */
class BrowserProcess : private juce::Thread,
                       private juce::AsyncUpdater
{
public:
    /** A native function for the page: gets the call's arguments as the JSON text of a
        list, and returns the value the page's promise resolves with. Message thread. */
    using BoundFunction = std::function<juce::var (const juce::String& argumentsJson)>;

    /** Starts the helper program; the view will show only pages of allowedOrigin. */
    BrowserProcess (const juce::File& helperProgram, const juce::String& allowedOrigin);
    /** Closes the helper's input and waits briefly for it to end; then ends it by force. */
    ~BrowserProcess() override;

    void navigate (const juce::String& url);
    /** Runs at the start of every page loaded afterwards, before the page's own scripts. */
    void addInitScript (const juce::String& script);
    /** Runs in the current page; its result is not waited for. */
    void evaluate (const juce::String& script);
    /** Makes window[name] a function in pages loaded afterwards and in the current one. */
    void bind (const juce::String& name, BoundFunction function);

    bool isRunning() const noexcept             { return running; }
    /** The GtkPlug's X window id to embed; 0 until the helper is ready. */
    unsigned long getWindowId() const noexcept  { return windowId; }
    int getProcessId() const noexcept           { return processId; }

    std::function<void (unsigned long windowId)> onReady;
    std::function<void (const juce::String& url)> onPageLoaded;
    std::function<void (const juce::String& url)> onNavigationRefused;
    /** Once, when the helper could not start or has ended while this object lives. */
    std::function<void (const juce::String& errorText)> onFailure;

private:
    void run() override;
    void handleAsyncUpdate() override;

    void spawn (const juce::File& helperProgram, const juce::String& allowedOrigin);
    void send (juce::DynamicObject::Ptr message);
    void wake();
    void receiveLines (const char* data, size_t size);
    void handleMessage (const juce::var& message);
    void reportFailure (const juce::String& text);
    juce::String describeEnd (int status) const;
    void reap (int waitMilliseconds);

    int processId = -1;
    int channel = -1;
    int wakeDescriptor = -1;
    std::atomic<bool> running { false };
    unsigned long windowId = 0;

    juce::CriticalSection lock;
    std::string outgoing;
    std::deque<juce::String> incoming;
    juce::String failureText;
    std::string partialLine;

    std::map<juce::String, BoundFunction> boundFunctions;
    juce::String helperError;
    bool failureReported = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (BrowserProcess)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserProcess)
};
