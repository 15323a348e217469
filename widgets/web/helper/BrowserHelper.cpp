/*
 * Shows a web view in an embeddable window and connects it to the program at the other end of its
 * input and output. Commands are read as lines of JSON inside the GTK main loop and applied to the
 * view; events and page calls are written back the same way. A page call is kept in pendingCalls
 * under an id until a "reply" command with that id settles its promise. Navigation and calls are
 * both checked against the allowed origin. The end of the input ends the main loop.
 */
#include "BrowserHelper.h"

#include <cerrno>
#include <unistd.h>

namespace
{
    // Every bound function posts through this one handler, which answers with a promise.
    constexpr const char* handlerName = "tamborn";

    std::string originOf (const char* address)
    {
        auto* origin = webkit_security_origin_new_for_uri (address);
        auto* text = webkit_security_origin_to_string (origin);
        std::string result = text != nullptr ? text : "";
        g_free (text);
        webkit_security_origin_unref (origin);
        return result;
    }

    // The name is written as a JSON string, so quotes or backslashes in it can't end the literal.
    // For "save", calling window["save"](1, 2) posts the name "save" with the arguments [1, 2].
    std::string shimFor (const std::string& name)
    {
        const auto quotedName = nlohmann::json (name).dump();
        return "window[" + quotedName + "] = function (...args) { return window.webkit.messageHandlers."
               + handlerName + ".postMessage ({ name: " + quotedName + ", arguments: args }); };";
    }

    void addDocumentStartScript (WebKitUserContentManager* manager, const std::string& source)
    {
        // Injected into the top frame only, so pages in inner frames don't get these functions.
        // The manager keeps its own reference to the script, which is why ours is released below.
        auto* script = webkit_user_script_new (source.c_str(),
                                               WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                               nullptr, nullptr);
        webkit_user_content_manager_add_script (manager, script);
        webkit_user_script_unref (script);
    }
}

BrowserHelper::BrowserHelper (int inputDescriptor, int outputDescriptorToUse, std::string allowedOriginToUse)
    : outputDescriptor (outputDescriptorToUse),
      allowedOrigin (allowedOriginToUse.empty() ? std::string() : originOf (allowedOriginToUse.c_str()))
{
    contentManager = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply (contentManager, handlerName, nullptr);
    g_signal_connect (contentManager, (std::string ("script-message-with-reply-received::") + handlerName).c_str(),
                      G_CALLBACK (onCall), this);

    view = WEBKIT_WEB_VIEW (webkit_web_view_new_with_user_content_manager (contentManager));
    // Takes a reference of our own, so the view outlives its removal from the plug and can be
    // released in the destructor.
    g_object_ref_sink (view);

#if TAMBORN_WEB_DEVELOPER_TOOLS
    webkit_settings_set_enable_developer_extras (webkit_web_view_get_settings (view), TRUE);
#endif

    g_signal_connect (view, "decide-policy", G_CALLBACK (onDecidePolicy), this);
    g_signal_connect (view, "load-changed", G_CALLBACK (onLoadChanged), this);

    plug = gtk_plug_new (0);
    gtk_container_add (GTK_CONTAINER (plug), GTK_WIDGET (view));
    gtk_widget_show_all (plug);
    // The X window exists only once the plug is realized, and the "ready" message below carries
    // its id.
    gtk_widget_realize (plug);

    input = g_io_channel_unix_new (inputDescriptor);
    // Without an encoding the channel passes bytes through unchanged, so a character cut by the
    // end of a read is no error; the parser gets whole lines.
    g_io_channel_set_encoding (input, nullptr, nullptr);
    // readInput() reads until nothing is left, so a blocking descriptor would hold up the whole
    // main loop there.
    g_io_channel_set_flags (input, G_IO_FLAG_NONBLOCK, nullptr);
    inputWatch = g_io_add_watch (input, static_cast<GIOCondition> (G_IO_IN | G_IO_HUP | G_IO_ERR), inputReady, this);

    send ({ { "type", "ready" }, { "window", static_cast<unsigned long> (gtk_plug_get_id (GTK_PLUG (plug))) } });
}

BrowserHelper::~BrowserHelper()
{
    // Calls still waiting are rejected, so their promises don't stay open, and the two references
    // receiveCall() took for each are given back.
    for (auto& [callId, call] : pendingCalls)
    {
        webkit_script_message_reply_return_error_message (call.reply, "the plug-in has gone");
        webkit_script_message_reply_unref (call.reply);
        g_object_unref (call.message);
    }

    g_source_remove (inputWatch);
    g_io_channel_unref (input);
    gtk_widget_destroy (plug);
    g_object_unref (view);
    g_object_unref (contentManager);
}

void BrowserHelper::run()
{
    gtk_main();
}

gboolean BrowserHelper::inputReady (GIOChannel*, GIOCondition, gpointer helper)
{
    static_cast<BrowserHelper*> (helper)->readInput();
    return G_SOURCE_CONTINUE;
}

// Reads all that is there, as one wake-up may bring many commands or part of one. An unfinished
// line stays in inputLine for the next call, and one cut off by the end of the input is never run.
void BrowserHelper::readInput()
{
    for (;;)
    {
        gchar buffer[4096];
        gsize got = 0;
        const auto status = g_io_channel_read_chars (input, buffer, sizeof (buffer), &got, nullptr);

        for (gsize i = 0; i < got; ++i)
        {
            if (buffer[i] != '\n')
            {
                inputLine += buffer[i];
                continue;
            }

            // Covers the parsing as well as missing or wrongly typed fields in handleCommand(), so
            // one bad line is skipped and the next ones still run.
            try
            {
                handleCommand (nlohmann::json::parse (inputLine));
            }
            catch (const nlohmann::json::exception& error)
            {
                g_printerr ("Tamborn: the browser helper ignored a command: %s\n", error.what());
            }

            inputLine.clear();
        }

        if (status == G_IO_STATUS_AGAIN)
            return;

        // The end of the input or a read error means the other side has gone; run() then returns.
        if (status != G_IO_STATUS_NORMAL)
        {
            gtk_main_quit();
            return;
        }
    }
}

void BrowserHelper::handleCommand (const nlohmann::json& command)
{
    const auto type = command.at ("type").get<std::string>();

    if (type == "navigate")
        webkit_web_view_load_uri (view, command.at ("url").get<std::string>().c_str());
    else if (type == "addInitScript")
        addDocumentStartScript (contentManager, command.at ("script").get<std::string>());
    else if (type == "evaluate")
        webkit_web_view_evaluate_javascript (view, command.at ("script").get<std::string>().c_str(), -1,
                                             nullptr, nullptr, nullptr, nullptr, nullptr);
    else if (type == "bind")
        bind (command.at ("name").get<std::string>());
    else if (type == "reply")
        reply (command.at ("id").get<long long>(), command.at ("result"));
    else
        g_printerr ("Tamborn: the browser helper ignored the command \"%s\"\n", type.c_str());
}

void BrowserHelper::bind (const std::string& name)
{
    // A name bound twice would otherwise add its start script again for every later page.
    if (! boundNames.insert (name).second)
        return;

    // Pages loaded from now on get it before their own scripts; the current page at once.
    const auto shim = shimFor (name);
    addDocumentStartScript (contentManager, shim);
    webkit_web_view_evaluate_javascript (view, shim.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void BrowserHelper::reply (long long callId, const nlohmann::json& result)
{
    // An id that is unknown or already answered is ignored; the entry is erased below, so a
    // promise is settled once.
    const auto found = pendingCalls.find (callId);

    if (found == pendingCalls.end())
        return;

    // The value must belong to the script context the call came from, which is why the call's
    // message was kept along with its reply.
    auto* value = jsc_value_new_from_json (jsc_value_get_context (found->second.message), result.dump().c_str());
    webkit_script_message_reply_return_value (found->second.reply, value);
    g_object_unref (value);
    webkit_script_message_reply_unref (found->second.reply);
    g_object_unref (found->second.message);
    pendingCalls.erase (found);
}

void BrowserHelper::send (const nlohmann::json& message)
{
    // Text that isn't valid UTF-8 gets replacement characters instead of making dump throw.
    // Without indentation the message stays on one line, as the reader expects.
    const auto line = message.dump (-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    size_t written = 0;

    // A write may take just part of the line, so the rest is sent until all of it is out; a
    // message cut short would run into the next one.
    while (written < line.size())
    {
        const auto result = ::write (outputDescriptor, line.data() + written, line.size() - written);

        if (result < 0 && errno == EINTR)
            continue;

        // The plug-in has gone: its input will close as well, which ends the loop.
        if (result <= 0)
            return;

        written += static_cast<size_t> (result);
    }
}

bool BrowserHelper::isAllowedAddress (const char* address) const
{
    if (address == nullptr)
        return false;

    // Frames without an address of their own take their parent's origin.
    const std::string text (address);

    if (text == "about:blank" || text == "about:srcdoc")
        return true;

    return ! allowedOrigin.empty() && originOf (address) == allowedOrigin;
}

gboolean BrowserHelper::onDecidePolicy (WebKitWebView*, WebKitPolicyDecision* decision,
                                        WebKitPolicyDecisionType type, gpointer helper)
{
    return static_cast<BrowserHelper*> (helper)->decidePolicy (decision, type);
}

// Returning false leaves the decision to WebKit, which goes on with the load; true means it was
// settled here.
bool BrowserHelper::decidePolicy (WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
{
    // A response decision is not a navigation decision, so the cast below would not hold for it.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return false;

    auto* action = webkit_navigation_policy_decision_get_navigation_action (WEBKIT_NAVIGATION_POLICY_DECISION (decision));
    const auto* address = webkit_uri_request_get_uri (webkit_navigation_action_get_request (action));

    // Requests for a new window have another type, so they are refused even for an allowed
    // address.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && isAllowedAddress (address))
        return false;

    webkit_policy_decision_ignore (decision);
    send ({ { "type", "refused" }, { "url", address != nullptr ? address : "" } });
    return true;
}

gboolean BrowserHelper::onCall (WebKitUserContentManager*, JSCValue* message,
                                WebKitScriptMessageReply* reply, gpointer helper)
{
    static_cast<BrowserHelper*> (helper)->receiveCall (message, reply);
    // TRUE tells WebKit that the reply is taken care of, though it may be given long after this
    // returns.
    return TRUE;
}

void BrowserHelper::receiveCall (JSCValue* message, WebKitScriptMessageReply* reply)
{
    auto* nameValue = jsc_value_object_get_property (message, "name");
    auto* nameText = jsc_value_to_string (nameValue);
    const std::string name = nameText != nullptr ? nameText : "";
    g_free (nameText);
    g_object_unref (nameValue);

    // The address is checked at each call, not just when the page was opened, and the name must
    // have been bound; otherwise the promise is rejected at once and nothing is sent.
    if (! isAllowedAddress (webkit_web_view_get_uri (view)) || boundNames.count (name) == 0)
    {
        webkit_script_message_reply_return_error_message (reply, "refused");
        return;
    }

    auto* arguments = jsc_value_object_get_property (message, "arguments");
    auto* argumentsText = jsc_value_to_json (arguments, 0);
    const auto callId = nextCallId++;
    // Both objects are needed after this handler returns, so each gets a reference, which reply()
    // or the destructor releases. The entry is stored before the call is sent, so its answer finds
    // it.
    pendingCalls[callId] = { JSC_VALUE (g_object_ref (message)), webkit_script_message_reply_ref (reply) };
    // The arguments travel as JSON text inside a string, so the other side can hand them to the
    // bound function without parsing them.
    send ({ { "type", "call" }, { "id", callId }, { "name", name },
            { "arguments", argumentsText != nullptr ? argumentsText : "[]" } });
    g_free (argumentsText);
    g_object_unref (arguments);
}

void BrowserHelper::onLoadChanged (WebKitWebView* view, WebKitLoadEvent event, gpointer helper)
{
    // WebKit also gives this event after a failed load, so "loaded" says that loading is over, not
    // that it succeeded.
    if (event == WEBKIT_LOAD_FINISHED)
    {
        const auto* address = webkit_web_view_get_uri (view);
        static_cast<BrowserHelper*> (helper)->send ({ { "type", "loaded" }, { "url", address != nullptr ? address : "" } });
    }
}
