/*
 * Builds script and address text in which outside values can't break out of their place. Messages
 * to the page are written as JSON, then quoted as a script literal, and the page's script parses
 * them back and dispatches them as events. Addresses are percent-encoded byte by byte.
 */
#include "WebBridgeScript.h"

namespace
{
    // Works on UTF-8 bytes, so "é" becomes "%C3%A9" and a space "%20".
    juce::String percentEncode (const juce::String& text, bool keepSlashes)
    {
        static const char* const hexDigits = "0123456789ABCDEF";
        juce::String encoded;

        for (const auto* byte = text.toRawUTF8(); *byte != 0; ++byte)
        {
            // Unsigned, so that bytes above 127 don't give a negative index into hexDigits.
            const auto c = static_cast<unsigned char> (*byte);

            if (juce::CharacterFunctions::isLetterOrDigit (static_cast<char> (c)) || c == '-' || c == '.'
                || c == '_' || c == '~' || (keepSlashes && c == '/'))
                encoded += static_cast<char> (c);
            else
                encoded << '%' << hexDigits[c >> 4] << hexDigits[c & 15];
        }

        return encoded;
    }
}

juce::String WebBridgeScript::pageScript()
{
    // Messages that arrive before the page's load event are dropped, not kept. Listeners parse the
    // event's detail again, so a message's data has to be JSON text itself.
    return R"(var tambornHasLoadedWebView = false;
class Tamborn {
    constructor() {}
    static setChannel(name, value) {
        return updateTambornChannel({ name: name, value: value });
    }
    static addListener(name, callback) {
        window.addEventListener(name, function (received) { callback(JSON.parse(received.detail)); });
    }
}
window.addEventListener("load", function () {
    console.log("page loaded");
    tambornHasLoadedWebView = true;
});
function sendDataToWebUI(data) {
    if (! tambornHasLoadedWebView)
        return;
    const message = JSON.parse(data);
    event = new CustomEvent(message.name, { detail: message.data });
    window.dispatchEvent(event);
}
)";
}

juce::String WebBridgeScript::quoted (const juce::String& text)
{
    juce::String literal ("\"");

    for (auto character : text)
    {
        switch (character)
        {
            case '"':  literal << "\\\""; break;
            case '\\': literal << "\\\\"; break;
            case '\n': literal << "\\n"; break;
            case '\r': literal << "\\r"; break;
            case '\t': literal << "\\t"; break;
            default:
                // Line and paragraph separators end a line in older script parsers.
                if (character < 0x20 || character == 0x2028 || character == 0x2029)
                    literal << "\\u" << juce::String::toHexString (static_cast<int> (character)).paddedLeft ('0', 4);
                else
                    literal << juce::String::charToString (character);
        }
    }

    return literal + "\"";
}

juce::String WebBridgeScript::sendDataCall (const juce::var& webSendMessage)
{
    // The text is escaped twice over: {"a":1} becomes "{\"a\":1}", which the script reads as a
    // string and JSON.parse turns back into the object.
    return "sendDataToWebUI(" + quoted (juce::JSON::toString (webSendMessage, false, 15)) + ");";
}

juce::String WebBridgeScript::pageAddress (const juce::String& serverBase, const juce::String& file,
                                           const juce::String& channel)
{
    const auto page = file.isEmpty() ? juce::String ("index.html") : file;
    // A slash separates folders in the file but is plain text in the channel: "/ui/a b.html" with
    // channel "x/y" gives "ui/a%20b.html?params=x%2Fy" after the base. Leading slashes go because
    // the base already ends in one.
    return serverBase + percentEncode (page.trimCharactersAtStart ("/"), true) + "?params=" + percentEncode (channel, false);
}
