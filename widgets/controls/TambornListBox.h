/*
 * Declares a list component that is its own JUCE list model and also listens to a value tree. The
 * list asks it for the number of rows and has it paint each one, and clicks come back through the
 * model callbacks. Changes to the tree arrive separately, through the listener callback.
 */
#pragma once

#include <FileListWidget.h>
#include <TambornWidgetBase.h>

/** The "listbox" widget: rows from a file, the text items, a folder or a preset file. A
    choice (one or two clicks) sends the row's number, the row's text or file, or loads the
    row's preset. */
class TambornListBox : public juce::Component,
                       public juce::ListBoxModel,
                       public juce::ValueTree::Listener,
                       public TambornWidgetBase,
                       public FileListWidget
{
public:
    TambornListBox (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornListBox() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& event) override;
    /* Empty, so a mere change of selection, by keyboard or by code, sends nothing from here. */
    void selectedRowsChanged (int) override {}
    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& changedNode, const juce::Identifier& property) override;

    void fillItems (juce::ValueTree node) override;
    void showCurrentPreset (const juce::String& presetName) override;
    void selectRow (int row);

    juce::ValueTree widgetData;
    juce::ListBox listBox;
    juce::StringArray itemTexts;
    juce::Array<juce::File> folderFiles;
    juce::StringArray presetNames;
    juce::String currentValueText;
    juce::String currentDir;
    bool isStringList = false;
    bool isPresetList = false;
    juce::Font rowFont { 14.0f };
    juce::Justification justification { juce::Justification::centred };

private:
    juce::File documentFolder() const;
    juce::File presetFile() const;
    void readColours();
    void showStringValue();
    void writeChannelDirectly (float value);

    juce::String colourText;
    juce::String highlightColourText;
    juce::String fontColourText;
    /* JUCE reports a double click as a single click first, so a list that waits for two clicks
       must let the first one pass. */
    int clicksToChoose = 1;
    /* Declared after listBox and so destroyed before it: a list that uses this look must let go of
       it in the destructor. */
    juce::LookAndFeel_V4 ownLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornListBox)
};
