#pragma once

#include <juce_core/juce_core.h>

/** The texts that join a web view's page and the plug-in: the script every page gets
    before its own, the call that hands a web-send message to the page, and the page's
    address. Outside text is always escaped, never spliced into script or address. */
struct WebBridgeScript
{
    /** Declares `Tamborn.setChannel`, `Tamborn.addListener`, `sendDataToWebUI` and the flag
        `tambornHasLoadedWebView`; the page calls the native `updateTambornChannel`. */
    static juce::String pageScript();

    /** "sendDataToWebUI(...);" with the message's JSON text as one escaped string literal. */
    static juce::String sendDataCall (const juce::var& webSendMessage);

    /** serverBase (origin and path prefix, ending in "/") + the percent-encoded file path
        ("index.html" when empty) + "?params=" + the percent-encoded channel. */
    static juce::String pageAddress (const juce::String& serverBase, const juce::String& file,
                                     const juce::String& channel);

    /** A double-quoted script literal that reads back as exactly the given text. */
    static juce::String quoted (const juce::String& text);
};
