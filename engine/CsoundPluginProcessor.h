#pragma once

#include "ConsoleDrainTimer.h"
#include "ConsoleTail.h"
#include "CsdHeader.h"
#include "GraphDisplayBuffer.h"
#include "GuiRefreshSignal.h"
#include "SequencerGrid.h"
#include "TableSamples.h"
#include "TransportChannels.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <csound.hpp>

#include <atomic>
#include <memory>

/** The audio-processor base of the plug-in: owns one Csound instance, sets it up and
    compiles a document with it, runs it one control period at a time inside the host's
    audio callback, and keeps the display data and console text that widgets ask for.

    Every engine call made from outside the audio thread while the instance may be
    performing (set-up, channel initialisation, table copies) holds getCallbackLock(). */
class CsoundPluginProcessor : public juce::AudioProcessor
{
public:
    CsoundPluginProcessor (juce::File csdFile, const BusesProperties& layout);
    ~CsoundPluginProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    /** A host stops processing: the engine's messages of the last blocks are logged now, as
        a host that renders without running its message loop would not see them otherwise. */
    void reset() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The periodic GUI refresh, dispatched by guiUpdateMode. */
    virtual void handleAsyncUpdate();

    /** Runs the GUI refresh now when the audio thread asked for one. */
    void handleUpdateNowIfNeeded();
    /** Whether the audio thread asked for a GUI refresh that has not run yet. */
    bool isUpdatePending() const noexcept;

    //==============================================================================
    /** Called on every GUI refresh after the channel pull; does nothing here. */
    virtual void guiRefreshHook();
    /** Applies the widget updates the orchestra queued; does nothing here. */
    virtual void applyQueuedWidgetUpdates();
    /** Pulls the widgets' channel values from the engine; does nothing here. */
    virtual void pullChannelValues();
    /** Pushes every widget's value and the reserved channels into a freshly compiled
        engine and performs one control period, under the callback lock. */
    virtual void initAllCsoundChannels (juce::ValueTree widgetTree);

    //==============================================================================
    /** Replaces the engine instance by a new one and compiles file with it.
        folder is the original document's folder (relative paths resolve against it);
        sampleRate is used when the document's header names none.
        Returns true when the compile succeeded; success lifts a suspension of processing. */
    bool SetupAndCompile (juce::File file, juce::String folder, int sampleRate);

    /** Gives the engine one "--omacro:" option per #define line of the GUI section. */
    void setMacroOptions (const juce::String& csdText);

    /** Creates the engine globals tambornData and tambornWidgetsValueTree when missing;
        an existing tree handle is pointed at widgetTree. */
    void createCsoundGlobals (juce::ValueTree widgetTree);

    /** Detaches the current logger, ends the instance's performance (the notes' deinit runs)
        and destroys the engine globals with their objects. */
    void destroyCsoundGlobals();

    /** Opens "<document stem>_Log.txt" beside the document and makes it the current logger. */
    void openLogFile (const juce::String& documentPath);

    //==============================================================================
    /** Runs the engine over one host block, one control period at a time. */
    template <typename SampleType>
    void renderBlock (juce::AudioBuffer<SampleType>& buffer, juce::MidiBuffer& midiMessages);

    /** Performs one control period, feeds the GUI refresh and writes the transport channels. */
    void performKsmpsCycle();

    //==============================================================================
    // Engine hooks: plain functions that recover the processor from the engine's host data.
    static int openMidiInputCallback (CSOUND* csound, void** userData, const char* deviceName);
    static int readMidiCallback (CSOUND* csound, void* userData, unsigned char* buffer, int capacity);
    static int openMidiOutputCallback (CSOUND* csound, void** userData, const char* deviceName);
    static int writeMidiCallback (CSOUND* csound, void* userData, const unsigned char* bytes, int count);

    static void makeGraphCallback (CSOUND* csound, WINDAT* window, const char* name);
    static void drawGraphCallback (CSOUND* csound, WINDAT* window);
    static void killGraphCallback (CSOUND* csound, WINDAT* window);
    static int exitGraphCallback (CSOUND* csound);

    //==============================================================================
    /** The first display buffer of exactly that variable (any variable for an empty name) whose
        caption fits displayType, or nullptr. Buffers are never removed while the processor lives. */
    GraphDisplayBuffer* getGraphDisplayBuffer (const juce::String& variableName, const juce::String& displayType);

    /** A copy of a function table's values; empty without a compiled engine or table. */
    TableSamples getTableSamples (int tableNumber);

    /** Registers the cell grid of an event sequencer; a grid of the same channel is reused. */
    void addSequencerGrid (int rows, int columns, const juce::String& channel);
    void setSequencerGridCell (int column, int row, const juce::String& channel, const juce::String& text);

    /** Moves the engine's buffered console messages, filtered and logged, into consoleTail and
        returns the text that reached the tail since the previous call. */
    juce::String drainConsoleMessages();

    /** The latest console text. The processor's own timer (or the one it shares) drains the
        engine into it every 100 ms, editor or not, so the engine's buffer never grows without bound. */
    ConsoleTail consoleTail;

    /** Logs text and appends it to consoleTail. */
    void writeToConsole (const juce::String& text);

    /** The text of a string channel, at most 4095 bytes, read under the channel's lock. */
    juce::String readStringChannel (const juce::String& channelName);

    //==============================================================================
    bool midiWholeBlock = false;
    bool firstInitPass = true;
    /** The last play-head position the audio thread saw (120 bpm, 4/4 until then). */
    juce::AudioPlayHead::CurrentPositionInfo hostPosition;
    int numSequencerGrids = 0;
    juce::MidiKeyboardState keyboardState;
    juce::OwnedArray<SequencerGrid> sequencerGrids;
    GraphDisplayTable graphDisplayBuffers;
    std::atomic<double> lastBlockTimeMs;
    /** Sets IS_BYPASSED to 1 while the host sends no audio (message thread). The next audio
        block sets it back to 0, whether an editor is still open then or not. */
    void reportBypass();
    bool recompiledInPrepareToPlay = false;
    /** Compiles the last document again at the current rate, as a rate change does, and
        sets recompiledInPrepareToPlay. */
    void recompileAtHostRate();
    /** Whether prepareToPlay at sampleRate compiles the document again. */
    bool recompilesForRate (double sampleRate) const;
    /** Set by the first block after a channel initialisation: until then the orchestra's
        instruments at time 0 have not run their initialisation. */
    std::atomic<bool> performedSinceChannelInit { false };
    /** The block size of the last prepareToPlay, 0 before it: the value of HOST_BUFFER_SIZE. */
    int hostBlockSize = 0;
    /** The form's guiMode: 1 "polling", 0 "queue", 2 any other text. Set by a load, read
        on the audio thread. */
    std::atomic<int> guiUpdateMode { 1 };

protected:
    /** For a subclass whose own message-thread timer calls runHousekeeping ticksPer100Ms
        times every 100 ms (2 to 5): the console drain and, where that is often enough, the
        GUI refresh poll then go with that timer, so that the message thread wakes once for
        all of them. */
    void shareHousekeepingTimer (int ticksPer100Ms);
    void runHousekeeping();
    /** The fewest ticks every 100 ms, 2 to 5, that poll the GUI refresh as often as its
        requests need; 5 when they need more, which the refresh's own timer then serves. */
    int housekeepingTicksNeeded() const;

    juce::MidiBuffer midiOutputBuffer;
    int guiRefreshCounter = 0;
    GuiRefreshSignal guiRefreshSignal { [this] { handleAsyncUpdate(); } };

public:
    /** The form's guiRefresh: the refresh fires every guiRefreshRate + 2 control periods. */
    std::atomic<int> guiRefreshRate { 128 };

protected:
    juce::MidiBuffer midiInputBuffer;
    /** Whether the engine asked for MIDI during the current control period. */
    bool engineReadMidi = false;
    /** Scratch for the MIDI events that did not fit into the engine's read. */
    juce::MidiBuffer midiCarryBuffer;
    juce::String csoundOutput;
    std::unique_ptr<CSOUND_PARAMS> csoundParams;

public:
    /** 0 compiled; -1 before any compile or without a Csound section; else the engine's error. */
    int compileResult = -1;
    /** Set after IS_BYPASSED became 1; the audio thread clears it with the channel. */
    std::atomic<bool> bypassReported { false };
    void endReportedBypass();

protected:
    int numCsoundOutputChannels = 0;

protected:
    double zeroDbFs = 0.0;
    MYFLT* spout = nullptr;
    int csoundSampleRate = 44100;
    /** The document's own sr (-1 without one); the engine runs at the host's rate instead. */
    int documentSampleRate = -1;
    /** Set by the first prepareToPlay: from then on compiles know the host's rate. */
    bool hostRateKnown = false;
    /** One console line when the document's sr is not the rate the engine runs at. */
    void noteDocumentSampleRate (int hostRate);
    int ksmpsPosition = 0;
    int ksmps = 0;

public:
    /** The file last given to the set-up: the document or its preprocessed copy. */
    juce::File compiledCsdFile;
    /** The original document's folder: value of CSD_PATH and base of relative paths. */
    juce::String csdDirectory;
    std::unique_ptr<Csound> csound;
    /** Counts the engine instances made; storage found in one instance belongs to it alone. */
    juce::uint64 engineGeneration = 0;

protected:
    std::unique_ptr<juce::FileLogger> fileLogger;
    std::atomic<bool> csoundFinished { false };

public:
    /** The form's latency: -1 forces ksmps 1 and reports none; 0 reports the engine's ksmps. */
    int latencySetting = 32;

    /** Tells the host the latency that latencySetting comes to, when it changed. */
    void reportLatency();

private:
    /** The console drain: filters, logs and keeps the engine's messages, and notices the end. */
    void moveEngineMessagesToTail();
    /** The messages of a compile, taken from the new instance before it replaces the current one.
        A compile for the host's rate that says what the compile before it said logs nothing.
        A failed compile's messages come indented after a line that says so. */
    void moveCompileMessagesToTail (Csound& engine, int result, bool attempted);
    juce::String lastCompileMessages;
    bool compilingForHostRate = false;
    void silenceEngineOutput();
    void writeTransportChannels (const juce::AudioPlayHead::CurrentPositionInfo& position);
    bool readPlayHead (juce::AudioPlayHead::CurrentPositionInfo& position);
    /** The play head of the current block, read once at its start. */
    juce::AudioPlayHead::CurrentPositionInfo blockPosition;
    bool blockHasPosition = false;
    /** Whether no control period of the current block has taken blockPosition yet. */
    bool blockPositionIsNew = false;
    TransportChannels transportChannels;

    /** Matches the refresh timer to the time between the refreshes the periods ask for. */
    void followGuiRefreshInterval();
    void writeWidgetChannels (juce::ValueTree widgetTree);
    void writeReservedChannels();

    /** Held while the engine instance is exchanged, and by the console drain. */
    juce::CriticalSection engineExchangeLock;
    std::atomic<bool> endOfPerformanceReported { false };
    juce::uint64 returnedConsolePosition = 0;
    ConsoleDrainTimer consoleDrainTimer { [this] { moveEngineMessagesToTail(); } };
    static constexpr int consoleDrainMs = 100;
    int housekeepingTicksPer100Ms = 0;
    int ticksSinceConsoleDrain = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CsoundPluginProcessor)
};
