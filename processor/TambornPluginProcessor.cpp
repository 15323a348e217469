#include "TambornPluginProcessor.h"

#include <ArgumentHandlers.h>
#include <DocumentText.h>
#include <Utilities.h>
#include <WidgetTree.h>

#include <chrono>
#include <filesystem>
#include <optional>

namespace
{
    /** Only compared for change; JUCE's file times are whole seconds here, which would miss
        an edit saved in the same second as the last load. */
    juce::int64 lastWriteTimeMs (const juce::File& file)
    {
        std::error_code error;
        const auto time = std::filesystem::last_write_time (file.getFullPathName().toStdString(), error);
        if (error)
            return 0;

        return std::chrono::duration_cast<std::chrono::milliseconds> (time.time_since_epoch()).count();
    }
}

TambornPluginProcessor::TambornPluginProcessor (juce::File document, const BusesProperties& buses)
    : CsoundPluginProcessor (document, buses),
      csdFile (document),
      documentFile (document)
{
    // Hosts construct on a thread of their own while the snapshot publisher's timer already runs.
    const MessageThreadLock lock;
    // Under the lock: the shared look-and-feel becomes the desktop's default, and the message
    // thread reads the desktop while it handles its window events.
    if (sharedResourceFactory != nullptr)
        sharedResources = sharedResourceFactory();

    createCsound (document, true);
    shareHousekeepingTimer (ticksPer100Ms);
    startTimer (100 / ticksPer100Ms);
    juce::Logger::writeToLog ("TambornPluginProcessor::TambornPluginProcessor");
}

TambornPluginProcessor::~TambornPluginProcessor()
{
    // Held until the last base is gone; the wrapper does not always delete under it.
    lockForTeardown();
    releaseXYPadAutomators();
    // Editor components and opcodes that still share the tree see it empty.
    widgetTree.removeAllChildren (nullptr);
    juce::Logger::writeToLog ("TambornPluginProcessor::~TambornPluginProcessor");
    stopTimer();
}

juce::AudioProcessorEditor* TambornPluginProcessor::createEditor()
{
    if (editorFactory != nullptr)
        return editorFactory (*this);

    return CsoundPluginProcessor::createEditor();
}

void TambornPluginProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const MessageThreadLock lock;

    // Values that came before the first block reach i-time code only in a new start.
    const auto restart = valuesBeforeFirstBlock && ! performedSinceChannelInit && compileResult == 0;

    // A recompile starts the engine from the widgets' values: they take what the host and
    // the orchestra gave the channels since the last refresh first.
    if (restart || recompilesForRate (sampleRate))
        catchUpWidgetsWithEngine();

    const auto savedJsonState = jsonStateText();

    // The engine runs at the host's rate; later loads of the document compile at it too.
    samplingRate = static_cast<int> (sampleRate);
    CsoundPluginProcessor::prepareToPlay (sampleRate, samplesPerBlock);

    if (! recompiledInPrepareToPlay && restart)
        recompileAtHostRate();

    if (recompiledInPrepareToPlay)
        startEngineFromWidgets (savedJsonState);
}

std::optional<std::string> TambornPluginProcessor::jsonStateText() const
{
    const auto* state = findInternalState();
    return state != nullptr ? std::optional<std::string> (state->getText()) : std::nullopt;
}

void TambornPluginProcessor::startEngineFromWidgets (const std::optional<std::string>& savedJsonState)
{
    recompiledInPrepareToPlay = false;
    valuesBeforeFirstBlock = false;

    // The widget tree holds the last restored state and every value set since, so nothing
    // older is applied and the host hears of nothing. All of it reaches the new engine's
    // channels before its first control period, which the channel set-up performs once:
    // what the orchestra sets at i-time then stands. Its JSON state is the exception: it
    // is carried over the recompile, so the old text is there at i-time and is put back after it.
    const auto restoreJsonState = [this, &savedJsonState]
    {
        if (auto* state = findInternalState(); state != nullptr && savedJsonState.has_value())
            state->setText (*savedJsonState);
    };

    createCsoundGlobals (widgetTree);
    restoreJsonState();
    initAllCsoundChannels (widgetTree);
    restoreJsonState();
}

void TambornPluginProcessor::restartBeforeFirstBlock()
{
    if (performedSinceChannelInit || compileResult != 0)
        return;

    // The state just applied wrote the widgets and the channels.
    const auto savedJsonState = jsonStateText();
    recompileAtHostRate();
    startEngineFromWidgets (savedJsonState);
}

void TambornPluginProcessor::timerCallback()
{
    // Every 20 ms for the live-reload watch and the queue; otherwise as slowly as the GUI
    // refresh allows.
    if (const auto ticks = autoUpdateEnabled || guiUpdateMode == 0 ? 5 : housekeepingTicksNeeded(); ticks != ticksPer100Ms)
    {
        ticksPer100Ms = ticks;
        shareHousekeepingTimer (ticksPer100Ms);
        startTimer (100 / ticksPer100Ms);
    }

    if (fileWatchCounter == 0 && autoUpdateEnabled)
    {
        const auto modified = lastWriteTimeMs (documentFile);
        if (modified != csdLastModifiedMs && documentFile.existsAsFile())
        {
            csdLastModifiedMs = modified;
            createCsound (documentFile, false);
        }
    }

    if (guiUpdateMode == 0)
        applyQueuedWidgetUpdates();

    runHousekeeping();
    widgetSnapshotPublisher.update();

    if (++ticksSinceBypassCheck >= ticksPer100Ms)
    {
        ticksSinceBypassCheck = 0;
        reportBypassToEditor();
    }

    fileWatchCounter = fileWatchCounter < 500 ? fileWatchCounter + 1 : 0;
}

void TambornPluginProcessor::reportBypassToEditor()
{
    // Only while an editor is open; each editor starts from "not bypassed".
    if (! editorIsOpen || csound == nullptr)
    {
        bypassShown = false;
        return;
    }

    const auto bypassed = juce::Time::getMillisecondCounterHiRes() - lastBlockTimeMs.load() > 500.0;

    // The next audio block sets IS_BYPASSED back to 0, editor open or not.
    if (bypassed && ! bypassShown)
        reportBypass();

    bypassShown = bypassed;
}

void TambornPluginProcessor::createCsound (juce::File document, bool makeHostParameters)
{

    if (document.getFullPathName().isEmpty() || ! document.existsAsFile())
        return;

    juce::Logger::writeToLog ("TambornPluginProcessor::createCsound");

    documentFile = document;
    csdFile = document;
    juce::StringArray lines;
    lines.addLines (loadDocumentText (document));
    readFormSize (lines);

    const auto changed = preprocessCsd (lines);
    parseGuiSection (lines);

    // Relative paths of the document resolve against its own folder, also when the
    // engine compiles a run file from the private folder.
    const auto documentFolder = document.getParentDirectory().getFullPathName();
    if (changed)
        csdFile = runFile.write (document.getFileNameWithoutExtension(), RunFile::textFromLines (lines));

    if (! SetupAndCompile (csdFile, documentFolder, samplingRate))
        suspendProcessing (true);

    initAllCsoundChannels (widgetTree);

    if (makeHostParameters)
        buildHostParameters();

    csdLastModifiedMs = lastWriteTimeMs (documentFile);
}

void TambornPluginProcessor::readFormSize (const juce::StringArray& lines)
{
    for (const auto& line : lines)
    {
        if (containsAscii (line, "</Tamborn>"))
            break;

        if (WidgetTree::typeWordOf (line) != WidgetTypes::form)
            continue;

        juce::ValueTree scratch ("temp");
        WidgetTree::fillFromLine (scratch, line, 0);

        if (WidgetTree::getString (scratch, PropertyIds::type) == WidgetTypes::form)
        {
            screenHeight = juce::jmin (largestFormSide, WidgetTree::truncateToInt (WidgetTree::getNumber (scratch, PropertyIds::height)));
            screenWidth = juce::jmin (largestFormSide, WidgetTree::truncateToInt (WidgetTree::getNumber (scratch, PropertyIds::width)));
        }
    }
}

juce::StringArray automatableWidgetTypes()
{
    return { "hslider", "eventsequencer", "hslider2", "hslider3", "rslider", "vslider", "vslider2", "hrange",
             "vrange", "vslider3", "optionbutton", "combobox", "checkbox", "encoder", "xypad", "button", "nslider" };
}
