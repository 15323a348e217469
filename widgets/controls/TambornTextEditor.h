#pragma once

#include <TambornWidgetBase.h>

/** The "texteditor" widget: a field whose text is sent to the widget's string channel. A
    single-line field sends on Return and recalls sent texts with the cursor keys; a
    multi-line field sends on Ctrl+Return. */
class TambornTextEditor : public juce::Component,
                          public juce::ValueTree::Listener,
                          public TambornWidgetBase,
                          public juce::TextEditor::Listener,
                          public juce::KeyListener
{
public:
    /** The inner field: its menu adds "Send text", and a double click can switch it
        between read-only and editable. */
    class CustomTextEditor : public juce::TextEditor
    {
    public:
        explicit CustomTextEditor (TambornTextEditor& ownerWidget);

        void addPopupMenuItems (juce::PopupMenu& menu, const juce::MouseEvent* event) override;
        void performPopupMenuAction (int menuItemId) override;
        void mouseDoubleClick (const juce::MouseEvent& event) override;

        TambornTextEditor& widget;
        bool doubleClickTogglesEdit = false;
    };

    TambornTextEditor (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornTextEditor() override;

    void sendText();

    void valueTreePropertyChanged (juce::ValueTree& changedNode, const juce::Identifier& property) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    juce::ValueTree widgetData;
    CustomTextEditor textEditor { *this };
    bool isMultiLine = false;
    juce::StringArray sentTexts;
    int historyIndex = 0;
    juce::Font textFont;

private:
    void applyColours();
    void showText();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornTextEditor)
};
