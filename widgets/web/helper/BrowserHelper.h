#pragma once

#include <gtk/gtk.h>
#include <gtk/gtkx.h>
#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>

/** The browser view of one web-view widget, in a process of its own.

    Shows a WebKit view inside a GtkPlug and follows commands that arrive one JSON object
    a line on its input; reports back the same way. Commands: navigate, addInitScript,
    evaluate, bind, reply. Reports: ready (with the plug's X window id), call, loaded,
    refused, error. Only pages of the allowed origin are ever shown, and only they reach
    the bound functions. Ends when its input closes. */
class BrowserHelper
{
public:
    BrowserHelper (int inputDescriptor, int outputDescriptor, std::string allowedOrigin);
    ~BrowserHelper();

    /** Runs GTK's main loop until the input closes. */
    void run();

private:
    void readInput();
    void handleCommand (const nlohmann::json& command);
    void bind (const std::string& name);
    void reply (long long callId, const nlohmann::json& result);
    void send (const nlohmann::json& message);

    bool isAllowedAddress (const char* address) const;
    bool decidePolicy (WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
    void receiveCall (JSCValue* message, WebKitScriptMessageReply* reply);

    static gboolean inputReady (GIOChannel*, GIOCondition, gpointer helper);
    static gboolean onDecidePolicy (WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer helper);
    static gboolean onCall (WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*, gpointer helper);
    static void onLoadChanged (WebKitWebView*, WebKitLoadEvent, gpointer helper);

    struct PendingCall
    {
        JSCValue* message;
        WebKitScriptMessageReply* reply;
    };

    int outputDescriptor;
    std::string allowedOrigin;
    GIOChannel* input = nullptr;
    guint inputWatch = 0;
    std::string inputLine;
    GtkWidget* plug = nullptr;
    WebKitUserContentManager* contentManager = nullptr;
    WebKitWebView* view = nullptr;
    std::set<std::string> boundNames;
    std::map<long long, PendingCall> pendingCalls;
    long long nextCallId = 1;
};
