/*
 * Checks the script bridge between native code and a page: first the building of page addresses as
 * plain text, then messages in both directions through a real browser. The page's setChannel calls
 * reach the bound updateTambornChannel, which files each value by name in updates. Native messages
 * go the other way through evaluate, and the page's listeners send what they got back with
 * setChannel, so updates shows what the page received.
 */
#include "BrowserProcess.h"
#include "BrowserTestSupport.h"
#include "WebBridgeScript.h"

#include <gtest/gtest.h>

namespace
{
    // The Ptr holds the new object while its properties are set; the returned var then keeps its
    // own reference.
    juce::var makeWebSendMessage (const juce::String& name, const juce::var& data)
    {
        juce::DynamicObject::Ptr message (new juce::DynamicObject());
        message->setProperty ("name", name);
        message->setProperty ("data", data);
        return juce::var (message.get());
    }

    // Sends before its own load event, which the page script must drop.
    const char* pageText = R"(<!DOCTYPE html>
<html><head><script>
Tamborn.addListener ("early", function (data) { Tamborn.setChannel ("early", data); });
sendDataToWebUI (JSON.stringify ({ name: "early", data: 1 }));
Tamborn.setChannel ("x", 0.1).then (function (reply) { Tamborn.setChannel ("reply", reply); });
</script></head><body></body></html>)";

    // Pasted unescaped into a template string, the backquote and bracket would end the call and
    // run the update that follows, leaving an "injected" entry in updates.
    const juce::String nastyText = juce::String::fromUTF8 ("a`);updateTambornChannel({name:'injected',value:1});//${b}\\\"\\n\xe2\x80\xa8\xe2\x80\xa9\r\n\xc3\xa9'");
}

TEST (WebBridgeScript, PageAddressesEncodeTheFileAndTheChannel)
{
    const juce::String base ("http://127.0.0.1:5000/prefix/");

    struct Case { const char* file; const char* channel; const char* expected; };
    // An empty file means index.html, and a leading slash is dropped so the base's slash isn't
    // doubled. Slashes stay in the file part but become %2F in the channel: "x/y%" gives x%2Fy%25.
    // A space becomes %20, and other characters are encoded by their UTF-8 bytes.
    const Case cases[] = {
        { "", "", "http://127.0.0.1:5000/prefix/index.html?params=" },
        { "page.html", "gain", "http://127.0.0.1:5000/prefix/page.html?params=gain" },
        { "sub dir/a#b?.html", "a&b=c#d e", "http://127.0.0.1:5000/prefix/sub%20dir/a%23b%3F.html?params=a%26b%3Dc%23d%20e" },
        { "/lead.html", "x/y%", "http://127.0.0.1:5000/prefix/lead.html?params=x%2Fy%25" },
        { "\xc3\xa9.html", "\xc3\xa9", "http://127.0.0.1:5000/prefix/%C3%A9.html?params=%C3%A9" },
    };

    for (const auto& testCase : cases)
        EXPECT_EQ (WebBridgeScript::pageAddress (base, juce::String::fromUTF8 (testCase.file), juce::String::fromUTF8 (testCase.channel)),
                   testCase.expected) << testCase.file;
}

class WebBridgeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GT (page.server.getPort(), 0);

        browser = std::make_unique<BrowserProcess> (browserHelperProgram(), page.server.getOrigin());
        browser->onPageLoaded = [this] (const juce::String&) { ++pagesLoaded; };
        // The script and the binding must be in place before navigate, since the page uses both
        // while it is being parsed.
        browser->addInitScript (WebBridgeScript::pageScript());
        browser->bind ("updateTambornChannel", [this] (const juce::String& arguments)
        {
            const auto update = juce::JSON::parse (arguments)[0];
            updates.set (update["name"].toString(), update["value"]);
            return juce::var ("Tamborn has received update info from webUI");
        });
        browser->navigate (WebBridgeScript::pageAddress (page.base(), {}, "x"));
        // "reply" is sent only after the answer for "x" came back, so once it is here both entries
        // are present.
        ASSERT_TRUE (waitFor ([this] { return pagesLoaded == 1 && updates.contains ("reply"); }));
    }

    ServedPage page { pageText };
    int pagesLoaded = 0;
    juce::NamedValueSet updates;
    // Last member, so it is destroyed first, while the server and the fields its callbacks write
    // to still exist.
    std::unique_ptr<BrowserProcess> browser;
};

TEST_F (WebBridgeTest, SetChannelReachesTheNativeFunctionAndItsReplyThePage)
{
    // Compared exactly: the number must survive the trip through JSON without losing a digit.
    EXPECT_EQ (static_cast<double> (updates["x"]), 0.1);
    EXPECT_EQ (updates["reply"].toString(), "Tamborn has received update info from webUI");
}

TEST_F (WebBridgeTest, MessagesBeforeTheLoadEventAreDroppedAndLaterOnesArrive)
{
    EXPECT_FALSE (updates.contains ("early"));

    // The same listener now answers, which shows that the first message was missing because of its
    // timing and not because of a broken listener.
    browser->evaluate (WebBridgeScript::sendDataCall (makeWebSendMessage ("early", 0.5)));
    ASSERT_TRUE (waitFor ([this] { return updates.contains ("early"); }));
    EXPECT_EQ (static_cast<double> (updates["early"]), 0.5);
}

TEST_F (WebBridgeTest, NamesAndDataArriveUnchangedAndNeverRunAsScript)
{
    browser->evaluate ("Tamborn.addListener (" + WebBridgeScript::quoted (nastyText) + ", function (data) {"
                       " Tamborn.setChannel ('nasty', data); });"
                       "Tamborn.addListener ('table', function (data) { Tamborn.setChannel ('table', data); });"
                       "Tamborn.addListener ('text', function (data) { Tamborn.setChannel ('text', data); });");
    // The name is used both to register and to send, so the listener fires only if both ways of
    // quoting give the same text.
    browser->evaluate (WebBridgeScript::sendDataCall (makeWebSendMessage (nastyText, 0.25)));
    // The data is a string holding JSON, yet it has to arrive as a real array; likewise the quoted
    // text in the next message arrives as plain text.
    browser->evaluate (WebBridgeScript::sendDataCall (makeWebSendMessage ("table", "[0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875]")));
    browser->evaluate (WebBridgeScript::sendDataCall (makeWebSendMessage ("text", juce::JSON::toString (nastyText))));

    ASSERT_TRUE (waitFor ([this] { return updates.contains ("nasty") && updates.contains ("table") && updates.contains ("text"); }));
    EXPECT_EQ (static_cast<double> (updates["nasty"]), 0.25);
    EXPECT_EQ (updates["text"].toString(), nastyText);
    EXPECT_FALSE (updates.contains ("injected"));

    const auto* table = updates["table"].getArray();
    ASSERT_NE (table, nullptr);
    ASSERT_EQ (table->size(), 8);

    for (auto i = 0; i < 8; ++i)
        EXPECT_EQ (static_cast<double> ((*table)[i]), i * 0.125);
}
