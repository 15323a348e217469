#pragma once

#include <TambornWidgetBase.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's main panel: paints the form's colour, follows the form node's latency and
    openGL while the editor is open, and reports files and text dropped on it. */
class TambornForm : public juce::Component,
                    public juce::FileDragAndDropTarget,
                    public juce::TextDragAndDropTarget,
                    public juce::ValueTree::Listener,
                    public TambornWidgetBase
{
public:
    explicit TambornForm (EditorServices& editor);
    ~TambornForm() override;

    void paint (juce::Graphics& g) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    bool isInterestedInTextDrag (const juce::String& text) override;
    void textDropped (const juce::String& text, int x, int y) override;

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;

    /** Makes node the form's node and listens to it; its present latency and openGL are
        the processor's and the editor's business, and count as already applied. */
    void setWidgetTree (juce::ValueTree node);

    juce::Colour backgroundColour;
    EditorServices& editor;
    int lastLatency = 32;
    int lastOpenGL = 0;
    juce::ValueTree widgetTree;

private:
    void writeDropPosition (int x, int y);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornForm)
};
