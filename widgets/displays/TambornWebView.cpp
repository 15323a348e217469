/*
 * Serves a folder of pages from a local server and embeds the window of a helper process that
 * shows them. The order of construction matters: the server's origin is needed to create the
 * browser, and the script and binding are in place before the first page is requested. The window
 * itself arrives later, through onReady. Data reaches the page when the node's jsonData changes,
 * and comes back through receiveChannelUpdate, which sets a host parameter or a control channel.
 * Browser failures and a failed port end in showFailure, which replaces the page with a notice.
 */
#include "TambornWebView.h"

#include <EditorServices.h>
#include <TambornPluginParameter.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WebBridgeScript.h>
#include <WidgetTree.h>

namespace
{
    const juce::StringArray& reservedChannels()
    {
       // The list macro applies this to each of its name and text pairs and only the text is kept.
       // The array is static, so it is built once, at the first call.
       #define TAMBORN_LIST_CHANNEL(name, text) text,
        static const juce::StringArray names { TAMBORN_RESERVED_CHANNELS (TAMBORN_LIST_CHANNEL) };
       #undef TAMBORN_LIST_CHANNEL
        return names;
    }
}

TambornWebView::TambornWebView (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      widgetData (widgetNode)
{
    setName (WidgetTree::getString (widgetData, PropertyIds::name));

    // The mount point is taken relative to the folder of the csd file; getChildFile returns an
    // absolute path unchanged.
    const auto mountFolder = juce::File (WidgetTree::getString (widgetData, PropertyIds::csdfile))
                                 .getParentDirectory()
                                 .getChildFile (WidgetTree::getString (widgetData, PropertyIds::mountPoint));

    if (mountFolder.getFullPathName().isNotEmpty() && mountFolder.isDirectory())
    {
        server = std::make_unique<TambornHttpServer> ("HttpServer");
        if (! server->isThreadRunning())
            server->start (mountFolder.getFullPathName());

        WidgetTree::setNumber (widgetData, PropertyIds::serverPort, static_cast<float> (server->getPort()));

        // A negative port means that the server is not listening. No browser is created then, so
        // webView stays null and its users have to check for that.
        if (server->getPort() < 0)
        {
            showFailure ("Tamborn: the web view's page server could not bind a port");
        }
        else
        {
            webView = std::make_unique<BrowserProcess> (helperProgram(), server->getOrigin());
            webView->onReady = [this] (unsigned long windowId)
            {
                nativeWindow = std::make_unique<juce::XEmbedComponent> (windowId, true);
                addAndMakeVisible (*nativeWindow);
                // Called by hand because the widget may already have its final size when the
                // window arrives, and no further resize would place it.
                resized();
            };
            webView->onFailure = [this] (const juce::String& text) { showFailure (text); };

            webView->addInitScript (WebBridgeScript::pageScript());
            // Bound before navigating, so that the first page's own scripts find the function.
            webView->bind ("updateTambornChannel", [this] (const juce::String& arguments) { return receiveChannelUpdate (arguments); });

            auto file = WidgetTree::getString (widgetData, PropertyIds::file);
            if (file.isEmpty())
                file = "index.html";

            // The base's channel is filled in only by applyCommonProperties, below.
            const auto pageChannel = WidgetTree::stringOf (WidgetTree::getProperty (widgetData, PropertyIds::channel));
            webView->navigate (WebBridgeScript::pageAddress (server->getOrigin() + server->getPathPrefix(), file, pageChannel));
        }
    }
    else
    {
        writeConsoleLine ("Tamborn: Could not find mount point for webview");
    }

    setName (WidgetTree::getString (widgetData, PropertyIds::name));
    // Added only now, so the serverPort written above does not call back into this half-built
    // widget.
    widgetData.addListener (this);
    applyCommonProperties (*this, widgetData);
}

TambornWebView::~TambornWebView()
{
    if (server != nullptr)
    {
        server->stop();
        server.reset();
    }

    // Removed before the node is let go, because assigning to a ValueTree that still has listeners
    // calls them.
    widgetData.removeListener (this);
    widgetData = {};
    // The browser's callbacks capture this widget and use nativeWindow and notice, so the browser
    // is destroyed while both still exist.
    webView.reset();
    nativeWindow.reset();
}

juce::File TambornWebView::helperProgram()
{
    // Inside a loaded plug-in this is the module's .so, which the helper sits beside.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("tamborn-web-helper");
}

void TambornWebView::paint (juce::Graphics& g)
{
    if (notice.isEmpty())
        return;

    g.fillAll (juce::Colours::black.withAlpha (0.6f));
    g.setColour (juce::Colours::white);
    g.setFont (14.0f);
    g.drawFittedText (notice, getLocalBounds().reduced (6), juce::Justification::centred, 4);
}

void TambornWebView::resized()
{
    if (nativeWindow != nullptr)
        nativeWindow->setBounds (0, 0, getWidth(), getHeight());
}

void TambornWebView::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // New data goes to the page as a script call and skips the common property handling. Without a
    // browser it is dropped, not kept for later.
    if (property == PropertyIds::jsonData)
    {
        if (webView != nullptr)
            webView->evaluate (WebBridgeScript::sendDataCall (WidgetTree::getProperty (widgetData, PropertyIds::jsonData)));

        return;
    }

    onCommonPropertyChanged (*this, widgetData, property);
}

// A reserved channel name is refused even if the widget lists it among its own channels.
bool TambornWebView::acceptsChannel (const juce::String& name) const
{
    return channelArray.contains (name) && ! reservedChannels().contains (name);
}

// Takes text such as [{"name":"gain","value":0.5}] and uses only the first item. The reply is the
// same whether the update was applied or ignored, so the page cannot tell the two apart.
juce::var TambornWebView::receiveChannelUpdate (const juce::String& argumentsJson)
{
    const juce::var reply ("Tamborn has received update info from webUI");
    juce::var arguments;

    if (juce::JSON::parse (argumentsJson, arguments).failed() || ! arguments.isArray() || arguments.size() == 0)
        return reply;

    const auto& update = arguments[0];
    // An item that is not an object gives both defaults. A missing value counts as 0, so
    // {"name":"gain"} sets gain to 0.
    const auto name = update.getProperty ("name", "NULL").toString();
    const auto newValue = static_cast<float> (static_cast<double> (update.getProperty ("value", 0.0)));

    // The page may set only what its widget declares; every other name is ignored.
    if (! acceptsChannel (name))
        return reply;

    // The page sends values in the parameter's own range, while setValue gets them scaled to 0 to
    // 1: on an even range of 0 to 200, 50 becomes 0.25. A plain channel receives the number
    // unscaled.
    if (auto* record = owner->findHostParameterForComponent (name))
        record->setValue (record->hostParameter->convertTo0to1 (newValue));
    else
        owner->writeControlChannel (name, newValue);

    return reply;
}

// The user sees the short notice and the console gets the detailed text. The embedded window, if
// it has arrived, is hidden because it would cover what paint draws.
void TambornWebView::showFailure (const juce::String& text)
{
    notice = "The web page cannot be shown here.";

    if (nativeWindow != nullptr)
        nativeWindow->setVisible (false);

    writeConsoleLine (text);
    repaint();
}

void TambornWebView::writeConsoleLine (const juce::String& text)
{
    if (owner == nullptr)
        return;

    // Without an engine the line is dropped. Passing the text as an argument of "%s" keeps a
    // percent sign in it from being read as a format.
    if (auto* csound = owner->getProcessor().csound.get())
        csound->Message ("%s\n", text.toRawUTF8());
}
