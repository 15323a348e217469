#pragma once

#include "Dialogs.h"

#include <TambornWidgetBase.h>
#include <WidgetLookAndFeels.h>

/** A push button that, by its mode, chooses a file, a file to save to or a folder and
    sends the path to its string channel, or stores, names and removes presets. Choosers
    and alerts are asynchronous; the button owns them, so no answer arrives after it is gone. */
class TambornFileButton : public juce::TextButton,
                          public juce::ValueTree::Listener,
                          public juce::Button::Listener,
                          public TambornWidgetBase
{
public:
    TambornFileButton (juce::ValueTree node, EditorServices& ownerEditor);
    ~TambornFileButton() override;

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;
    void buttonClicked (juce::Button* button) override;

    /** Sends the node's file, as a full path when it names a file beside the document. */
    void sendFileToChannel (juce::ValueTree node);
    /** False for a name among the protected first items of a preset list, or for any name
        while a preset list holds fewer items than it protects. */
    bool isPresetRemovable (const juce::String& name);

    /** The preset file of fileType for the document: synth.csd gives synth.snaps beside it,
        else the same name under the user's application-data folder when that exists. */
    static juce::File presetFileFor (const juce::String& fileType, const juce::File& document);
    static juce::String toForwardSlashes (const juce::String& path);

    juce::String mode;
    juce::String filePatterns;
    juce::ValueTree widgetData;
    SharedWidgetLookAndFeels lookAndFeels;
    /** The open chooser or alert of the last click; a new click replaces it. */
    std::unique_ptr<Dialogs::Session> session;

private:
    void setColours (juce::ValueTree node);
    juce::File document();
    juce::File startLocation();
    void choose (const juce::String& title, int flags, bool save, bool directory);
    void chooserResult (const juce::File& chosen, bool save, bool directory);
    void askPresetName (const juce::File& presetFile);
    void askRemovePreset (const juce::File& presetFile);
    void notifyHost();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornFileButton)
};
