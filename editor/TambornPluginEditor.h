#pragma once

#include "HoverTooltips.h"
#include "PopupDocumentWindow.h"
#include "TambornForm.h"

#include <EditorServices.h>
#include <SharedLookAndFeel.h>
#include <TambornPluginProcessor.h>

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <functional>
#include <vector>

/** The plug-in's editor: builds one component per node of the processor's widget tree on
    the form inside a scrollable viewport, in plant parents or in popup windows; turns user
    actions into host-parameter changes and reserved channels; and serves its widgets. */
class TambornPluginEditor : public juce::AudioProcessorEditor,
                            public juce::Button::Listener,
                            public juce::ChangeBroadcaster,
                            public juce::ActionBroadcaster,
                            public juce::ComboBox::Listener,
                            public juce::Slider::Listener,
                            public juce::KeyListener,
                            public EditorServices
{
public:
    explicit TambornPluginEditor (TambornPluginProcessor& owner);
    ~TambornPluginEditor() override;

    //==============================================================================
    // Widget creation
    /** Makes the component of one node and registers the editor's listeners on it; the
        editor then places it, shows it and listens to its mouse. */
    using WidgetCreator = std::function<std::unique_ptr<juce::Component> (juce::ValueTree node, TambornPluginEditor& editor)>;

    /** One row of the dispatch table: the types it serves and the creator of their widget.
        A row without creator makes nothing, like a type that matches no row. A row gets its
        creator when its widget class exists, for example
        `[] (auto node, auto& editor) { auto button = std::make_unique<TambornButton> (node, editor); button->addListener (&editor); return button; }`. */
    struct WidgetRow
    {
        juce::StringArray types;
        WidgetCreator create;
        /** How many widgets of the row one editor makes; 0 for no limit. */
        int limitPerEditor = 0;
        /** Image and group box: a popup widget goes into its own window. */
        bool popupWindow = false;
    };

    /** The process-wide dispatch table, in the order the rows are tested. */
    static std::vector<WidgetRow>& widgetRows();

    /** False for a combo box that handles its own selections (preset files, string
        channels): its creator registers the box as its own listener instead of the editor. */
    static bool editorListensToComboBox (juce::ValueTree node);

    void buildWidgets (juce::ValueTree tree);
    void configureForm (juce::ValueTree formNode);
    void createWidgetForNode (juce::ValueTree node);
    /** Adds the component to its plant parent or the form and grows the scrollable extent. */
    void placeWidgetInParent (juce::Component& component, juce::ValueTree node);
    void applyVisibilityAndMouseListener (juce::Component& component, juce::ValueTree node);
    /** Moves a widget whose popup is 1 into a hidden window of its own. */
    void createPopupWindow (juce::ValueTree node, juce::Component& component);

    //==============================================================================
    // Layout, zoom and OpenGL
    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyZoom (int zoomId) override;
    void attachOpenGLContext() override;
    void detachOpenGLContext() override;
    bool isOpenGLAttached() override;
    /** The scale factor of the stored zoom index; 1 without one. */
    float zoomFactor() const;

    //==============================================================================
    // User actions
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

    void buttonClicked (juce::Button* button) override;
    void buttonStateChanged (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;

    //==============================================================================
    // Services for the widgets
    TambornPluginProcessor& getProcessor() override;
    void writeStringChannel (const juce::String& channel, const juce::String& text) override;
    void writeControlChannel (const juce::String& channel, float value) override;
    std::optional<float> readControlChannel (const juce::String& channel) override;
    std::optional<juce::String> readStringChannel (const juce::String& channel) override;
    void refreshListWidgets() override;
    void loadPreset (const juce::String& presetName, const juce::String& presetFile) override;
    void storePreset (const juce::String& presetName, const juce::String& presetFile, bool remove) override;
    juce::String getActivePresetName() override;
    void setActivePresetName (const juce::String& name) override;
    juce::StringArray readTableStatementArgs (int tableNumber) override;
    std::optional<TableSamples> updateFunctionTable (const FunctionTableEdit& edit) override;
    void setXYPadAutomation (const juce::String& padName, bool on, juce::Line<float> dragLine) override;
    TableSamples copySignalPoints (const juce::String& variableName, const juce::String& displayType) override;
    juce::uint32 signalUpdateCount (const juce::String& variableName, const juce::String& displayType) override;
    void setSequencerGridCell (int column, int row, const juce::String& channel, const juce::String& text) override;
    TambornPluginParameter* findHostParameterForComponent (const juce::String& name) override;
    void beginSliderGesture (juce::Slider& slider) override;
    void endSliderGesture (juce::Slider& slider) override;
    void beginParameterGesture (const juce::String& name) override;
    void endParameterGesture (const juce::String& name) override;
    void setParameterValue (const juce::String& name, float value) override;
    void followParameterValue (const juce::String& name, float value) override;
    void pushButtonValueToParameter (juce::Button& button, int state) override;
    juce::String consoleTextSince (juce::uint64& position) override;
    juce::Component* findComponentByName (const juce::String& name) override;
    juce::ValueTree findWidgetNodeForComponent (const juce::String& name) override;
    void setLastOpenedFolder (const juce::String& path) override;
    juce::String lastOpenedFolder() override;
    juce::String formStyle() override;
    juce::Font& widgetFont() override;
    juce::String customFontFile() override;
    juce::NamedValueSet& radioGroupIds() override;
    int radioGroupIdFor (const juce::String& groupName) override;
    juce::Component& formComponent() override;
    juce::Component& valueBubbleHost() override;

    /** The viewed area that holds the form; clicks pass through it to the form. */
    class ViewportContainer : public juce::Component
    {
    public:
        ViewportContainer();
        void paint (juce::Graphics& g) override;
    };

    //==============================================================================
    // First, so that it goes last: every component below may draw with it.
    SharedLookAndFeel sharedLookAndFeel;
    juce::Colour formColour;
    juce::String formStyleText;
    juce::NamedValueSet radioGroups;
    /** The document's typeface; a height above 900 means the document names none. */
    juce::Font customTypeface;
    bool openGLAttached = false;
    juce::String customFontFileName;
    juce::OpenGLContext openGLContext;
    std::unique_ptr<juce::Viewport> viewport;
    std::unique_ptr<ViewportContainer> viewportContainer;
    juce::OwnedArray<juce::Component> widgetComponents;
    juce::OwnedArray<PopupDocumentWindow> popupWindows;
    juce::String lastFolder;
    TambornForm form { *this };
    static constexpr std::array<float, 7> zoomFactors { 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f };
    /** Widgets each row made, by row index, for the rows with a limit. */
    std::vector<int> rowCounts;
    bool scrollbarsEnabled = false;
    TambornPluginProcessor& processor;
    juce::String caption;
    int extentWidth = 0;
    int extentHeight = 0;
    /** One window for the editors of every instance in the process, held while the pointer
        is over this editor's windows. */
    HoverTooltips tooltips { *this };
    juce::PluginHostType hostType;
    /** Live keeps a slider's gesture open until its next drag starts. */
    bool hostIsAbletonLive = hostType.isAbletonLive();

private:
    void writeMousePositionChannels (const juce::MouseEvent& event);
    void writeMouseButtonChannels (const juce::MouseEvent& event, float value);
    /** One gesture that sets a record to a normalised value. */
    void setParameterInGesture (TambornPluginParameter& record, float normalisedValue);
    void beginGesture (TambornPluginParameter& record);
    void endGesture (TambornPluginParameter& record);
    bool engineExists() const;
    /** Sizes the editor to show why there is no form: the document was not found. */
    void showMissingDocument (const juce::String& message);

    /** The message of a document not found, laid out to be read; empty otherwise. */
    juce::TextLayout missingDocumentLayout;
    static constexpr int missingDocumentMargin = 16;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornPluginEditor)
};
