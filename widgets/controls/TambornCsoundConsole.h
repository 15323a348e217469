#pragma once

#include <TambornWidgetBase.h>

/** The "csoundoutput" widget: the engine's console text, read every 100 ms. It keeps the
    last megabyte or so, dropping the oldest lines. */
class TambornCsoundConsole : public juce::TextEditor,
                             public juce::Timer,
                             public juce::ValueTree::Listener,
                             public TambornWidgetBase
{
public:
    static constexpr int maximumTextLength = 1 << 20;

    TambornCsoundConsole (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornCsoundConsole() override;

    void timerCallback() override;
    void valueTreePropertyChanged (juce::ValueTree& changedNode, const juce::Identifier& property) override;

    void setMonospaced (juce::ValueTree node);
    /** Adds text at the caret, then trims the oldest lines past the bound. */
    void appendConsoleText (const juce::String& newText);

    juce::ValueTree widgetData;
    juce::Font monospacedFont { juce::Font::getDefaultMonospacedFontName(), juce::Font().getHeight(), juce::Font::plain };
    juce::Font normalFont;
    bool isMonospaced = false;

private:
    void applyColours();

    juce::uint64 consolePosition = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornCsoundConsole)
};
