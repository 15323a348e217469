#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A bare desktop window that takes the size of the editor inside it, also when the
    plug-in resizes its view later. */
class EditorWindow : public juce::Component
{
public:
    explicit EditorWindow (juce::AudioProcessorEditor& editorToShow)
        : editor (editorToShow)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        setBounds (editor.getBounds().withPosition (0, 0));
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
        toFront (false);
    }

    ~EditorWindow() override
    {
        removeChildComponent (&editor);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
    }

    void childBoundsChanged (juce::Component* child) override
    {
        setSize (child->getWidth(), child->getHeight());
    }

    void resized() override
    {
        editor.setTopLeftPosition (0, 0);
    }

private:
    juce::AudioProcessorEditor& editor;
};
