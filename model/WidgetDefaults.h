#pragma once

#include "WidgetTree.h"

/** The default property sets that fillFromLine writes before it parses a line's identifiers.
    Each set writes through the accessors, in a fixed order: a property's first write fixes its
    place in the node. Where a set appends the line number to a text, it is the plain decimal
    text, so the writer's default tree at line -99 gets names such as rslider-99. */
namespace WidgetTree
{
    /** The properties every widget has, written first; lineNumber is stored as `lineNumber`. */
    void setCommonWidgetDefaults (juce::ValueTree node, int lineNumber);

    /** Runs the default set that typeWord selects (exact, case-sensitive match); any other word,
        the empty word included, only sets `type` to the word. */
    void setWidgetTypeDefaults (juce::ValueTree node, const juce::String& typeWord, int lineNumber);

    // Sliders and encoder
    void setRSliderDefaults (juce::ValueTree node, int lineNumber);
    void setHSliderDefaults (juce::ValueTree node, int lineNumber);
    void setVSliderDefaults (juce::ValueTree node, int lineNumber);
    void setNumberSliderDefaults (juce::ValueTree node, int lineNumber);
    void setEncoderDefaults (juce::ValueTree node, int lineNumber);

    // Range sliders and XY pad
    void setVRangeDefaults (juce::ValueTree node, int lineNumber);
    void setHRangeDefaults (juce::ValueTree node, int lineNumber);
    void setXYPadDefaults (juce::ValueTree node, int lineNumber);

    // Buttons and check box
    /** Serves "loadbutton" and "sourcebutton"; both become a node of type "loadbutton". */
    void setLoadButtonDefaults (juce::ValueTree node, int lineNumber);
    void setInfoButtonDefaults (juce::ValueTree node, int lineNumber);
    void setPresetButtonDefaults (juce::ValueTree node, int lineNumber);
    void setFileButtonDefaults (juce::ValueTree node, int lineNumber);
    void setButtonDefaults (juce::ValueTree node, int lineNumber);
    void setOptionButtonDefaults (juce::ValueTree node, int lineNumber);
    void setCheckBoxDefaults (juce::ValueTree node, int lineNumber);

    // Combo box, list box and text widgets
    void setComboBoxDefaults (juce::ValueTree node, int lineNumber);
    void setListBoxDefaults (juce::ValueTree node, int lineNumber);
    void setLabelDefaults (juce::ValueTree node, int lineNumber);
    void setTextBoxDefaults (juce::ValueTree node, int lineNumber);
    void setTextEditorDefaults (juce::ValueTree node, int lineNumber);
    void setCsoundOutputDefaults (juce::ValueTree node, int lineNumber);

    // Form, group box and image
    /** The form's name and channel are the plain word "form", whatever the line. */
    void setFormDefaults (juce::ValueTree node);
    void setGroupBoxDefaults (juce::ValueTree node, int lineNumber);
    void setImageDefaults (juce::ValueTree node, int lineNumber);

    // Table, sound-file, signal and keyboard displays
    void setGenTableDefaults (juce::ValueTree node, int lineNumber);
    void setSoundfilerDefaults (juce::ValueTree node, int lineNumber);
    /** Serves "signaldisplay" and "fftdisplay"; both become a node of type "signaldisplay". */
    void setSignalDisplayDefaults (juce::ValueTree node, int lineNumber);
    void setKeyboardDefaults (juce::ValueTree node, int lineNumber, bool display);
    void setEventSequencerDefaults (juce::ValueTree node, int lineNumber);

    // Static displays, ports and web view
    void setPathDefaults (juce::ValueTree node, int lineNumber);
    void setLineDefaults (juce::ValueTree node, int lineNumber);
    void setLightDefaults (juce::ValueTree node, int lineNumber);
    void setScrewDefaults (juce::ValueTree node, int lineNumber);
    /** Serves "cvoutput" and "cvinput"; typeWord is stored as the node's `type`. */
    void setCvPortDefaults (juce::ValueTree node, int lineNumber, juce::String typeWord);
    void setMeterDefaults (juce::ValueTree node, int lineNumber, bool vertical);
    void setWebViewDefaults (juce::ValueTree node, int lineNumber);
}
