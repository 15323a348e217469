#pragma once

#include "TambornPopupWindow.h"

#include <Dialogs.h>
#include <PopupMenuLookAndFeel.h>
#include <TambornWidgetBase.h>
#include <WidgetLookAndFeels.h>

/** The "presetbutton" widget: a menu of preset actions (save, save as, preset folder, new
    name, remove) and of the preset files in the user and factory folders. After each action
    it writes a state code to "PRESET_STATE" and the preset file's path to its channel. */
class TambornPresetButton : public juce::TextButton,
                            public juce::ValueTree::Listener,
                            public juce::Button::Listener,
                            public TambornWidgetBase
{
public:
    /** Menu ids of the actions; preset files take presetIdBase + their index. */
    enum MenuId
    {
        saveId = 1,
        saveAsId = 2,
        presetFolderId = 3,
        saveNewId = 3000,
        removeId = 3001,
        presetIdBase = 10000
    };

    /** A folder of presets: where, which files, and whether they go into a sub-menu. */
    struct PresetFolder
    {
        juce::File folder;
        juce::String pattern { "snaps" };
        bool asSubMenu = false;
        bool isDefined() const { return folder != juce::File(); }
    };

    TambornPresetButton (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornPresetButton() override;

    void valueTreePropertyChanged (juce::ValueTree& changedNode, const juce::Identifier& property) override;
    void buttonClicked (juce::Button*) override;

    void buildPresetMenu (juce::PopupMenu& menu);
    void handleMenuResult (int menuId);
    void showPresetNameWindow();
    void setColours (juce::ValueTree widgetNode);

    /** Stores the preset of a name typed for a new file in the user folder. A name with a
        path separator or "..", or one whose file would lie outside the user folder, is
        refused with a message on the console. */
    void saveNewPreset (const juce::String& name);

    juce::StringArray presetPaths;
    juce::File currentPresetFile;
    PresetFolder userFolder;
    PresetFolder factoryFolder;
    std::unique_ptr<TambornPopupWindow> nameWindow;
    PopupMenuLookAndFeel menuLook;

private:
    PresetFolder readFolder (const juce::Identifier& property) const;
    void addFolderItems (juce::PopupMenu& menu, const PresetFolder& presets, int& nextId);
    void writeState (int action);
    void writePathToChannel (const juce::File& file);
    void reportToConsole (const juce::String& message);
    /** Loads the preset named after the file's stem; afterwards the value and the channel
        both name the file. Loads started inside it are not started again by the value. */
    void loadPresetFile (const juce::File& file);
    /** The value and the channel name the file, without loading it. */
    void showPresetFile (const juce::File& file);
    /** True for a file of the factory folder, and for one outside the user folder: those
        came with the document and are never removed. */
    bool isFactoryPreset (const juce::File& file) const;
    /** True when the preset file holds the named preset after a store. */
    bool storeInto (const juce::File& file, const juce::String& presetName);
    void saveAs();

    juce::String tooltipText;
    bool showNameAsText = false;
    int readOnly = 0;
    juce::String pictureText;
    SharedWidgetLookAndFeels lookAndFeels;
    std::unique_ptr<Dialogs::Session> chooser;
    juce::ValueTree node;
    bool loadingPreset = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornPresetButton)
};
