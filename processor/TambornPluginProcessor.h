#pragma once

#include "RunFile.h"

#include <CsoundPluginProcessor.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** The plug-in's audio processor: loads the document paired with the plug-in, builds the
    widget tree from its GUI section, compiles it with the engine host and reloads it when
    the form asks for live updates. */
class TambornPluginProcessor : public CsoundPluginProcessor,
                               public juce::Timer
{
public:
    using BusesProperties = CsoundPluginProcessor::BusesProperties;

    TambornPluginProcessor (juce::File document, const BusesProperties& buses);

    /** Stereo buses enough for the document's nchnls outputs and nchnls_i inputs (nchnls_i
        absent or 0 means as many as nchnls). An unreadable document counts as empty text. */
    static BusesProperties busLayoutFromCsd (const juce::File& document);
    ~TambornPluginProcessor() override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;

    /** Live-reload watch and, in the "queue" GUI mode, the queued widget updates. */
    void timerCallback() override;

    //==============================================================================
    /** Reads, preprocesses, parses and compiles a document; the first load also makes
        the host parameters. Does nothing for a missing document or a folder. */
    void createCsound (juce::File document, bool buildHostParameters);

    /** Reads the form's width and height from csdFile into screenWidth and screenHeight. */
    void readFormSize();

    /** Rewrites lines before the parse; true when a form line names import files, so
        that the rewritten text has to be compiled from a run file. */
    bool preprocessCsd (juce::StringArray& lines);

    /** Fills macroNames and macroStrings from the document's #define lines. */
    void collectMacros (const juce::StringArray& lines);

    /** Replaces macro references in one widget line. */
    void expandMacros (juce::String& line);

    /** Rebuilds widgetTree from the GUI section of the preprocessed lines. */
    void parseGuiSection (const juce::StringArray& lines);

    //==============================================================================
    juce::ValueTree widgetTree { "TambornWidgetData" };
    int fileWatchCounter = 0;
    bool autoUpdateEnabled = false;
    bool editorIsOpen = false;
    juce::int64 csdLastModifiedMs = 0;
    /** The form's caption, "Untitled" when it has none. */
    juce::String pluginName;
    /** The file of the last compile: the document, or the run file when one was written. */
    juce::File csdFile;
    /** The document the plug-in was paired with: base of relative paths and the file the
        live-reload watch looks at. */
    juce::File documentFile;
    int plantLineOffset = 0;
    /** "$" and a macro name to the macro's text; entries are added or replaced, never removed. */
    juce::NamedValueSet macroText;
    juce::var macroNames;
    juce::var macroStrings;
    int samplingRate = 44100;
    int screenWidth = 0;
    int screenHeight = 0;
    /** Made from the form's typeface file; height 999 marks "no document typeface". */
    juce::Font customTypeface;
    juce::String customFontFile;

private:
    RunFile runFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornPluginProcessor)
};

/** The widget types that receive host parameters, in their fixed order. */
juce::StringArray automatableWidgetTypes();
