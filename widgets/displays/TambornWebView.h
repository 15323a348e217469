#pragma once

#include <BrowserProcess.h>
#include <TambornHttpServer.h>
#include <TambornWidgetBase.h>

#include <juce_gui_extra/juce_gui_extra.h>

/** The "webview" widget: a page from the document's folder, served on the loopback interface
    by a server of its own and shown by the browser helper, whose window is embedded here.

    The page calls updateTambornChannel to set one of the widget's own channels or their host
    parameters; the orchestra's web-send messages reach the page's listeners through the
    node's "jsonData". When the browser cannot run, a short notice is drawn instead. */
class TambornWebView : public juce::Component,
                       public juce::ValueTree::Listener,
                       public TambornWidgetBase
{
public:
    TambornWebView (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornWebView() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The page's updateTambornChannel: argumentsJson is the JSON text of the call's
        argument list, whose first item holds "name" and "value". */
    juce::var receiveChannelUpdate (const juce::String& argumentsJson);

    /** The browser helper installed beside the module holding this code. */
    static juce::File helperProgram();

    /** The text drawn in place of the page; empty while the page shows or is coming. */
    const juce::String& getNotice() const noexcept  { return notice; }
    BrowserProcess* getBrowser() const noexcept     { return webView.get(); }

private:
    bool acceptsChannel (const juce::String& name) const;
    void showFailure (const juce::String& text);
    void writeConsoleLine (const juce::String& text);

    std::unique_ptr<juce::XEmbedComponent> nativeWindow;
    std::unique_ptr<BrowserProcess> webView;
    juce::ValueTree widgetData;
    std::unique_ptr<TambornHttpServer> server;
    juce::String notice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornWebView)
};
