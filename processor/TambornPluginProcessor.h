#pragma once

#include "MessageThreadLock.h"
#include "PresetFiles.h"
#include "Plants.h"
#include "RunFile.h"
#include "TambornPluginParameter.h"
#include "WidgetChannelWatch.h"
#include "WidgetSnapshotPublisher.h"

#include <CsoundPluginProcessor.h>
#include <InternalStateData.h>
#include <NumberBounds.h>
#include "XYPadAutomator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <unordered_map>

/** The plug-in's audio processor: loads the document paired with the plug-in, builds the
    widget tree from its GUI section, compiles it with the engine host and reloads it when
    the form asks for live updates.

    Inside a host the message thread (timers, posted calls) and the host's own threads both
    call in: every host entry point that touches the tree or the engine set-up holds a
    MessageThreadLock, so they run one at a time; processBlock takes only the callback lock. */
class TambornPluginProcessor : private MessageThreadLockedTeardown,
                               public CsoundPluginProcessor,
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

    /** The entry's editor; the engine host's plain editor when the entry installed none. */
    juce::AudioProcessorEditor* createEditor() override;

    /** Installed once by the plug-in entry before the first instance is made: the processor
        knows neither the editor nor the look-and-feel, whose layers sit above it. */
    using EditorFactory = juce::AudioProcessorEditor* (*) (TambornPluginProcessor&);
    using SharedResourceFactory = std::shared_ptr<void> (*)();
    static inline EditorFactory editorFactory = nullptr;
    static inline SharedResourceFactory sharedResourceFactory = nullptr;

    /** The one message-thread timer of the instance: the live-reload watch and the queued
        widget updates in the "queue" GUI mode (every 20 ms), the engine's console drain and
        GUI refresh, the orchestra's copy of the widget tree and, with an editor open, the
        bypass report (every 100 ms). Without a watch or a queue to serve it ticks only as
        often as the GUI refresh needs, 20 to 50 ms. */
    void timerCallback() override;
    /** Ticks of the timer every 100 ms: 5 (20 ms) down to 2 (50 ms). */
    int ticksPer100Ms = 5;

    //==============================================================================
    /** Reads, preprocesses, parses and compiles a document; the first load also makes
        the host parameters. Does nothing for a missing document or a folder. */
    void createCsound (juce::File document, bool buildHostParameters);

    /** The widest and tallest form, beyond an 8K screen: a host makes its window as large as
        the editor asks, and a huge one takes the host down. */
    static constexpr int largestFormSide = static_cast<int> (NumberBounds::largestSide);

    /** Reads the form's width and height, each at most largestFormSide, from the document's
        lines into screenWidth and screenHeight. */
    void readFormSize (const juce::StringArray& lines);
    /** One console line when the form line asked for a side larger than largestFormSide,
        which the parse has brought down to it; numbers then forgets those sides. */
    void limitFormSize (const juce::ValueTree& formNode, NumberBounds::ScopedReport& numbers);

    /** Rewrites lines before the parse; true when a form line names import files, so
        that the rewritten text has to be compiled from a run file. */
    bool preprocessCsd (juce::StringArray& lines);

    /** Fills macroNames and macroStrings from the document's #define lines. */
    void collectMacros (const juce::StringArray& lines);

    /** Replaces macro references in one widget line. */
    void expandMacros (juce::String& line);

    /** Rebuilds widgetTree from the GUI section of the preprocessed lines. */
    void parseGuiSection (const juce::StringArray& lines);

    /** Writes a console line for a line's type word that is neither a widget type nor a plant,
        or for each identifier of the line that the parser does not know. */
    void reportUnknownWords (const juce::String& linePrefix, const juce::String& lineText, const juce::String& type);
    /** One console line naming the numbers of a line that the parse kept within bounds. */
    void reportBoundedNumbers (const juce::String& linePrefix, const NumberBounds::ScopedReport& numbers);

    //==============================================================================
    // Import files and plants
    /** Reads a plant file's root element into a new plant and puts its orchestra code into lines. */
    void readPlantXml (const juce::XmlElement& element, juce::StringArray& lines);

    /** Runs a plant script in the plant script helper; its printed lines are added to the
        plant's GUI lines, also those printed before an error. An error, a time-out or a
        helper that ends early or cannot start shows "javaScript Error:" and the reason. */
    void runPlantScript (PlantRecord& record, const juce::String& script);

    /** Inserts the widget lines of the matching plants before every plant-instance line. */
    void expandPlants (juce::StringArray& lines);

    /** How many lines the last plant expansion inserted before the instance line at lineIndex. */
    int plantLinesInsertedBefore (int lineIndex, const juce::String& line) const;

    /** The plants of the last load, in reading order. */
    juce::Array<PlantRecord> plants;
    juce::StringArray scriptOutput;

    /** Bounds of one plant script run: its time, the GUI lines it may print and their text,
        and its memory. A script that prints in an endless loop is stopped at the line limit;
        without it, its time-out left millions of widget lines for the load to build. */
    struct PlantScriptLimits
    {
        double seconds = 5.0;
        int lines = 4096;
        /** The text of all its lines, in UTF-8 bytes: the host keeps it. */
        std::size_t bytes = 16u << 20;
        /** What the script may take beyond the helper's own memory. */
        int memoryMegabytes = 256;
    };

    PlantScriptLimits plantScriptLimits;
    /** The program that runs plant scripts, so that a script that overflows its stack or
        fills its memory ends there and never in the host. */
    juce::File plantScriptHelper = defaultPlantScriptHelper();
    /** tamborn-plant-helper beside the running module: the plug-in's .so in the bundle, or
        the test program. */
    static juce::File defaultPlantScriptHelper();
    juce::Array<PlantInstance> plantInstances;

    //==============================================================================
    /** What sharedResourceFactory made (the process-wide look-and-feel), held from before
        the first load until after the last member is gone. */
    std::shared_ptr<void> sharedResources;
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
    /** When the plug-in entry found no document: the log's message, with every place looked
        at. The editor shows it, since there is no form to show. */
    juce::String documentNotFoundText;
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

    //==============================================================================
    // Host parameters and the XY-pad automators
    /** Makes the host parameters of the widget tree; called once, by the first load. */
    void buildHostParameters();
    /** Gives each button's parameter the others of its radio group. */
    void linkRadioGroups();
    /** Keeps the record; an automatable record's parameter is handed to the host. */
    void addHostParameter (std::unique_ptr<TambornPluginParameter> record);
    /** The first record whose name is name exactly, or nullptr. */
    TambornPluginParameter* findHostParameter (const juce::String& name) const;
    /** A parameter's new value: the engine channel on the calling thread and, in the
        "queue" mode, the widget node on the message thread. */
    void hostParameterChanged (const juce::String& channel, float value, juce::ValueTree widgetNode);
    /** The same for a combo box on a string channel: the chosen item's text goes to the channel. */
    void hostItemChosen (const juce::String& channel, const juce::String& itemText, juce::ValueTree widgetNode);
    /** Marks a value that came before the first block since the channel set-up. */
    void noteValueBeforeFirstBlock();
    /** Writes host values that the engine's refresh has not yet brought to their widgets. */
    void catchUpWidgetsWithHostValues();
    static void writeHostValueToWidget (juce::ValueTree node, const juce::String& channel, float value);
    /** Gives the pad its automator's change messages, creating the automator on first use. */
    void registerXYPadAutomator (juce::ChangeListener& pad, juce::ValueTree padNode);
    /** Detaches and deletes the automators. */
    void releaseXYPadAutomators();

    /** In creation order; fixed for the life of the instance. */
    juce::OwnedArray<TambornPluginParameter> parameters;
    /** The records of each name, in creation order; kept by addHostParameter. */
    std::unordered_map<juce::String, juce::Array<TambornPluginParameter*>> parametersByName;
    /** At most one per pad name; they keep running with the editor closed. */
    juce::OwnedArray<XYPadAutomator> xyAutomators;

    //==============================================================================
    // Engine-to-tree synchronisation, presets and host state
    void pullChannelValues() override;
    void applyQueuedWidgetUpdates() override;
    /** The channels polled and the widgets they reach, kept between refreshes. */
    WidgetChannelWatch channelWatch { widgetTree };

    /** Stores the current widget values as a preset (or removes it) and returns the
        preset's compact JSON text; empty when the file holds no valid preset document,
        which is then left untouched. An empty presetFile stores nothing on disk. An
        unnamed preset takes the first "Preset N" the file does not hold. */
    juce::String storePreset (juce::String presetName, juce::String presetFile, bool remove);
    /** Makes presetName current and applies it from the file; bad files are ignored. */
    void loadPreset (juce::String presetName, juce::String presetFile);
    /** Applies the preset objects of a document; throws the JSON library's errors. A number
        outside the range of a float is refused with a console line. */
    void applyPresetJson (const nlohmann::json& document, juce::String presetName, bool hostState);
    /** One entry of a preset object for the widgets of its channel (the first decides how);
        throws the JSON library's errors. */
    void applyPresetEntry (const std::string& key, const nlohmann::json& entry,
                           const juce::Array<juce::ValueTree>& widgetsOnChannel, const juce::String& label);
    /** Every record named name chooses the item itemText, when it has that item. */
    void setHostParametersToItem (const juce::String& name, const juce::String& itemText);
    /** Writes a preset problem to the log and to the console, as one line. */
    void reportPresetProblem (const juce::String& message);

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::String currentPresetName;
    /** Every preset file read or written, by the processor and by the preset widgets. */
    PresetFiles presetFiles { [this] (const juce::String& message) { reportPresetProblem (message); } };
    /** The last host state written or successfully read. */
    nlohmann::json storedState;
    /** The zoom combo box's item id, 1 to 7, or -1 for none. */
    int zoomIndex = -1;
    /** Set while a host state is applied: the widgets take its values without acting on them. */
    bool restoringHostState = false;
    /** A host value came while no block had run since the channel set-up. */
    std::atomic<bool> valuesBeforeFirstBlock { false };

    //==============================================================================
    // The orchestra's read-only view of the widget tree and the widgets it creates
    WidgetSnapshotPublisher widgetSnapshotPublisher { *this, widgetTree };

private:
    RunFile runFile;

    /** The entries of the widgets' current values, written into preset. */
    void writeWidgetEntries (nlohmann::json& preset, const juce::String& presetName);

    /** One widget's part of pullChannelValues: its channels into its node, its identifier messages. */
    void pullWidgetChannels (WidgetChannelWatch::Entry& entry, bool gestures);

    // Host-parameter calls of the synchronisation and preset code
    bool hasHostParameterNamed (const juce::String& name) const;
    /** Every record named name goes to value (range units) inside a change gesture. */
    void setHostParametersNamed (const juce::String& name, float value);
    /** An engine-side change of channel, passed to the records on it inside gestures. */
    void setHostParametersOnChannel (const juce::String& channel, float value);
    /** A queued value update of channel; Live keeps its gesture open until the next one. */
    void sendQueuedValueToHostParameters (const juce::String& channel, float value);
    /** The orchestra's JSON state of the current engine, or nullptr. */
    InternalStateData* findInternalState() const;
    /** Brings the widgets to what their host parameters and channels hold now, by the
        document's own refresh: the channel pull, or in the queue mode the update queue. */
    void catchUpWidgetsWithEngine();
    /** The text of the orchestra's JSON state, when the engine has one. */
    std::optional<std::string> jsonStateText() const;
    /** Fills a freshly compiled engine from the widget tree, its JSON state carried over. */
    void startEngineFromWidgets (const std::optional<std::string>& savedJsonState);
    /** Compiles again when no block ran since the channel set-up, so that the orchestra's
        instruments at time 0 see a state just restored at i-time, as at a new rate. */
    void restartBeforeFirstBlock();

    /** IS_BYPASSED for the open editor: 1 once no block came for half a second, 0 again
        with the next block; looked at every 100 ms. */
    void reportBypassToEditor();
    bool bypassShown = false;
    int ticksSinceBypassCheck = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornPluginProcessor)
};

/** The widget types that receive host parameters, in their fixed order. */
juce::StringArray automatableWidgetTypes();
