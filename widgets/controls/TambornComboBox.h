#pragma once

#include <FileListWidget.h>
#include <TambornLookAndFeel2.h>
#include <TambornWidgetBase.h>

/** The "combobox" widget. Its items are the zoom steps, the lines of a file, the names in a
    preset file, the files of a folder or the node's text items (with "subM:" groups as
    sub-menus). A numeric box is driven by the editor as its listener; a string box sends the
    chosen text itself, and a preset box loads the chosen preset. */
class TambornComboBox : public juce::ComboBox,
                        public juce::ValueTree::Listener,
                        public TambornWidgetBase,
                        public juce::ComboBox::Listener,
                        public FileListWidget
{
public:
    TambornComboBox (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornComboBox() override;

    /** True when the box handles its own choices: preset boxes and string boxes. */
    static bool listensToItself (juce::ValueTree node);

    void valueTreePropertyChanged (juce::ValueTree& changedNode, const juce::Identifier& property) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void fillItems (juce::ValueTree node) override;
    void showCurrentPreset (const juce::String& presetName) override;

    juce::String getTooltip() override { return tooltipText; }
    void lookAndFeelChanged() override;
    /** The box draws with a look-and-feel of its own, which a new parent does not change: the
        framework's new label for each change above it is left out (each costs the display
        server round trips once the editor shows). */
    void parentHierarchyChanged() override {}

    /** Loads the preset of the selected item again: choosing the selected item is no change
        to the framework, so that item carries this as its action. */
    void applyPresetItem();

    juce::ValueTree widgetData;
    juce::StringArray itemTexts;
    juce::Array<juce::File> folderFiles;
    juce::StringArray presetNames;
    juce::String presetFile;
    juce::String currentValueText;
    juce::String currentDir;
    juce::File listedFolder;
    bool isStringCombo = false;
    bool isPresetCombo = false;

private:
    bool isPresetChoice() const;
    juce::File documentFolder() const;
    void applyColours();
    /** Runs a batch of look and colour changes with one rebuild of the box's label after it,
        where the framework would make a new label for each change. */
    template <typename Changes>
    void withOneLabelRebuild (Changes&& changes);
    void fillZoomSteps();
    void fillFileLines();
    void fillPresetNames();
    void fillFolderFiles();
    void fillTextItems();
    void selectActivePreset (juce::String name);
    void showStringValue();
    void initialiseStringBox();

    TambornLookAndFeel2 lookAndFeel;
    juce::String tooltipText;
    /** Set while the box writes its own node, whose changes would otherwise rebuild it again. */
    bool writingNode = false;
    bool labelRebuildsDeferred = false;
    bool labelRebuildPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornComboBox)
};
