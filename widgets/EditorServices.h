#pragma once

#include <TableSamples.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class TambornPluginParameter;
class TambornPluginProcessor;

/** An edited function table as a table view hands it back to the engine. */
struct FunctionTableEdit
{
    int tableNumber = 0;
    int tableSize = 0;
    /** Signed: a negative GEN number makes a table that is not rescaled. */
    int genNumber = 0;
    /** The view's GEN arguments: (segment length, value) pairs for GEN 5 and 7, values for GEN 2. */
    juce::Array<double> arguments;
};

/** Everything a widget asks of the editor that created it. Widgets hold it as their owner
    (TambornWidgetBase::owner) and never see the editor's own class. All calls are made on
    the message thread. */
class EditorServices
{
public:
    virtual ~EditorServices() = default;

    //==============================================================================
    /** The processor, and through it the engine, the keyboard state, the sample rate,
        getTableSamples and the sequencer grids. */
    virtual TambornPluginProcessor& getProcessor() = 0;

    /** Writes the text while an engine exists and the last compile succeeded. */
    virtual void writeStringChannel (const juce::String& channel, const juce::String& text) = 0;
    /** Writes the value while an engine exists. */
    virtual void writeControlChannel (const juce::String& channel, float value) = 0;
    /** The channel's current value within the bounds a node keeps, which a widget starts
        from; nothing while there is no engine, the last compile failed or the channel holds
        no finite number. */
    virtual std::optional<float> readControlChannel (const juce::String& channel) = 0;
    virtual std::optional<juce::String> readStringChannel (const juce::String& channel) = 0;

    /** The engine's console text that came after position, filtered; position then moves on
        to the end. Reading it takes nothing away from other readers. */
    virtual juce::String consoleTextSince (juce::uint64& position) = 0;

    /** Rebuilds the items of every combo box and list box that lists files or presets. */
    virtual void refreshListWidgets() = 0;

    //==============================================================================
    virtual void loadPreset (const juce::String& presetName, const juce::String& presetFile) = 0;
    /** Adds or replaces the named preset in the file, or removes it. */
    virtual void storePreset (const juce::String& presetName, const juce::String& presetFile, bool remove) = 0;
    virtual juce::String getActivePresetName() = 0;
    virtual void setActivePresetName (const juce::String& name) = 0;

    //==============================================================================
    /** The table's f statement as texts: "", number, "0", length, GEN number, arguments.
        Empty after a failed compile; the single "" for a missing table. */
    virtual juce::StringArray readTableStatementArgs (int tableNumber) = 0;

    /** Sends an edited GEN 2, 5 or 7 table to the engine as an f statement. Returns the
        samples the engine's generator made from the edit, for the view to show; nothing
        when the GEN number is not handled, the edit does not fit an engine event, or the
        generator refused it. */
    virtual std::optional<TableSamples> updateFunctionTable (const FunctionTableEdit& edit) = 0;

    /** Starts (along the drag line) or stops the automator of the named XY pad. */
    virtual void setXYPadAutomation (const juce::String& padName, bool on, juce::Line<float> dragLine) = 0;

    /** A copy of a display buffer's points; empty after a failed compile or for no match. */
    virtual TableSamples copySignalPoints (const juce::String& variableName, const juce::String& displayType) = 0;
    /** How many times the engine has drawn the buffer that copySignalPoints reads; a display
        compares it with the count it last drew. 0 without a match. */
    virtual juce::uint32 signalUpdateCount (const juce::String& variableName, const juce::String& displayType) = 0;

    virtual void setSequencerGridCell (int column, int row, const juce::String& channel, const juce::String& text) = 0;

    //==============================================================================
    /** The first host-parameter record whose name is name exactly, or nullptr. */
    virtual TambornPluginParameter* findHostParameterForComponent (const juce::String& name) = 0;
    /** Opens and closes the host gesture of a slider widget's inner slider, for drags that
        the inner slider does not see itself (a picture thumb). */
    virtual void beginSliderGesture (juce::Slider& slider) = 0;
    virtual void endSliderGesture (juce::Slider& slider) = 0;
    /** Opens and closes the gesture of the host parameter named name, for widgets that drag
        without an inner slider; nothing when there is no such parameter. */
    virtual void beginParameterGesture (const juce::String& name) = 0;
    virtual void endParameterGesture (const juce::String& name) = 0;
    /** Sets the host parameter named name to a value in its range, as a slider's drag does. */
    virtual void setParameterValue (const juce::String& name, float value) = 0;
    /** Moves the host parameter named name to a value that the widget has written to its
        channel itself, which stays exactly as written. */
    virtual void followParameterValue (const juce::String& name, float value) = 0;
    /** One complete gesture that sets the button's host parameter to state (0 or 1). */
    virtual void pushButtonValueToParameter (juce::Button& button, int state) = 0;

    /** The first widget component of that name, or nullptr. */
    virtual juce::Component* findComponentByName (const juce::String& name) = 0;
    /** The node of the widget named name ("form" for the form); invalid when none. */
    virtual juce::ValueTree findWidgetNodeForComponent (const juce::String& name) = 0;

    //==============================================================================
    virtual void setLastOpenedFolder (const juce::String& path) = 0;
    virtual juce::String lastOpenedFolder() = 0;

    /** Scales the editor by the zoom combo box's item id (1 to 7: 0.5 to 2.0). */
    virtual void applyZoom (int zoomId) = 0;

    virtual void attachOpenGLContext() = 0;
    virtual void detachOpenGLContext() = 0;
    /** True between attachOpenGLContext and detachOpenGLContext. */
    virtual bool isOpenGLAttached() = 0;

    //==============================================================================
    /** The form's style text; "legacy" keeps the desktop's default look. */
    virtual juce::String formStyle() = 0;
    /** The editor's copy of the document's typeface: a height above 900 means none. Widgets
        that set style flags on it share them. */
    virtual juce::Font& widgetFont() = 0;
    virtual juce::String customFontFile() = 0;

    /** Radio-group name to id. */
    virtual juce::NamedValueSet& radioGroupIds() = 0;
    /** The id of a radio group; a new name gets 100 plus the number of names held. */
    virtual int radioGroupIdFor (const juce::String& groupName) = 0;

    /** The main panel the widgets sit on. */
    virtual juce::Component& formComponent() = 0;
    /** The component that value bubbles are added to, on top of every widget. */
    virtual juce::Component& valueBubbleHost() = 0;
};
