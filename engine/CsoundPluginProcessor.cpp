/*
 * Covers the processor's life apart from rendering: library initialisation, construction,
 * teardown, the fixed answers to the host and the periodic housekeeping. The processor's own timer
 * drains the engine's messages until a subclass calls shareHousekeepingTimer and takes over with
 * calls to runHousekeeping. Those ticks also deliver pending GUI refreshes. A refresh pulls
 * channel values first, so that the hook and the queued widget updates after it work on current
 * ones.
 */
#include "CsoundPluginProcessor.h"

#include "CsoundPluginEditor.h"
#include "EngineMessages.h"

#include <mutex>

namespace
{
    // A plug-in must not install signal handlers or exit hooks in its host's process.
    void initialiseCsoundLibrary()
    {
        // Several processors can live in one host process, so one initialisation serves them all,
        // even when two are constructed at the same moment.
        static std::once_flag once;
        std::call_once (once, [] { csoundInitialize (CSOUNDINIT_NO_SIGNAL_HANDLER | CSOUNDINIT_NO_ATEXIT); });
    }

    juce::AudioPlayHead::CurrentPositionInfo defaultPosition()
    {
        juce::AudioPlayHead::CurrentPositionInfo position;
        position.resetToDefault();
        return position;
    }
}

CsoundPluginProcessor::CsoundPluginProcessor (juce::File csdFile, const BusesProperties& layout)
    : juce::AudioProcessor (layout),
      hostPosition (defaultPosition()),
      lastBlockTimeMs (juce::Time::getMillisecondCounterHiRes()),
      compiledCsdFile (csdFile)
{
    // This has to precede the first engine instance, whose creation would otherwise initialise the
    // library with its default flags.
    initialiseCsoundLibrary();
    numCsoundOutputChannels = getTotalNumOutputChannels();
    consoleDrainTimer.startTimer (consoleDrainMs);
}

CsoundPluginProcessor::~CsoundPluginProcessor()
{
    // The refresh and the drain stop first because both call back into this object. The globals go
    // while the instance is still alive, and detach needs its handle; the csound member itself is
    // released only after this body.
    guiRefreshSignal.cancel();
    consoleDrainTimer.stopTimer();
    destroyCsoundGlobals();

    if (csound != nullptr)
        EngineMessages::detach (csound->GetCsound());

    // Only here: a set-up must not make the framework forget an editor that is still open.
    if (auto* editor = getActiveEditor())
        editorBeingDeleted (editor);
}

const juce::String CsoundPluginProcessor::getName() const
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileNameWithoutExtension();
}

void CsoundPluginProcessor::releaseResources()
{
}

void CsoundPluginProcessor::reset()
{
    moveEngineMessagesToTail();
}

bool CsoundPluginProcessor::isBusesLayoutSupported (const BusesLayout&) const
{
    if (wrapperType == wrapperType_VST)
    {
        const juce::PluginHostType host;

        if (host.isAbletonLive() || host.isReaper())
            return false;
    }

    return true;
}

void CsoundPluginProcessor::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
}

double CsoundPluginProcessor::getTailLengthSeconds() const { return 0.0; }
bool CsoundPluginProcessor::acceptsMidi() const { return true; }
bool CsoundPluginProcessor::producesMidi() const { return true; }

juce::AudioProcessorEditor* CsoundPluginProcessor::createEditor()
{
    return new CsoundPluginEditor (*this);
}

bool CsoundPluginProcessor::hasEditor() const { return true; }

int CsoundPluginProcessor::getNumPrograms() { return 1; }
int CsoundPluginProcessor::getCurrentProgram() { return 0; }
void CsoundPluginProcessor::setCurrentProgram (int) {}
// The one program carries the plug-in's name, which is its document's name.
const juce::String CsoundPluginProcessor::getProgramName (int) { return getName(); }
void CsoundPluginProcessor::changeProgramName (int, const juce::String&) {}

void CsoundPluginProcessor::getStateInformation (juce::MemoryBlock&) {}
void CsoundPluginProcessor::setStateInformation (const void*, int) {}

void CsoundPluginProcessor::handleAsyncUpdate()
{
    if (guiUpdateMode == 0)
        return;

    pullChannelValues();
    guiRefreshHook();

    if (guiUpdateMode != 1)
        applyQueuedWidgetUpdates();
}

void CsoundPluginProcessor::handleUpdateNowIfNeeded()
{
    guiRefreshSignal.deliverNowIfPending();
}

bool CsoundPluginProcessor::isUpdatePending() const noexcept
{
    return guiRefreshSignal.isPending();
}

void CsoundPluginProcessor::followGuiRefreshInterval()
{
    if (csound == nullptr || compileResult != 0 || ksmps <= 0 || csound->GetSr() <= 0.0)
        return;

    // With a rate of 128, ksmps 32 and 44100 Hz this is 130 periods, or about 94 ms. The sum is
    // done in double, so a very large rate cannot overflow an int.
    const auto periodsBetweenRefreshes = static_cast<double> (guiRefreshRate) + 2.0;
    guiRefreshSignal.followRequestInterval (1000.0 * periodsBetweenRefreshes * ksmps / csound->GetSr());
}

void CsoundPluginProcessor::shareHousekeepingTimer (int ticksPer100Ms)
{
    // The clamp keeps the division below valid: 2 to 5 ticks give poll intervals of 50, 33, 25 and
    // 20 ms. From here on the console is drained only as often as runHousekeeping is called.
    housekeepingTicksPer100Ms = juce::jlimit (2, 5, ticksPer100Ms);
    consoleDrainTimer.stopTimer();
    guiRefreshSignal.setOutsidePoll (consoleDrainMs / housekeepingTicksPer100Ms);
}

int CsoundPluginProcessor::housekeepingTicksNeeded() const
{
    // Tries the slowest poll first. If 30 ms is needed, 50 and 33 are too slow and 25 fits, so the
    // answer is 4.
    for (int ticks = 2; ticks < 5; ++ticks)
        if (consoleDrainMs / ticks <= guiRefreshSignal.getNeededPollMs())
            return ticks;

    return 5;
}

void CsoundPluginProcessor::runHousekeeping()
{
    guiRefreshSignal.deliverNowIfPending();

    // The refresh is polled on every tick, the console only on every housekeepingTicksPer100Ms-th.
    // Before shareHousekeepingTimer that count is 0, so each call drains.
    if (++ticksSinceConsoleDrain >= housekeepingTicksPer100Ms)
    {
        ticksSinceConsoleDrain = 0;
        moveEngineMessagesToTail();
    }
}

void CsoundPluginProcessor::guiRefreshHook() {}
void CsoundPluginProcessor::applyQueuedWidgetUpdates() {}
void CsoundPluginProcessor::pullChannelValues() {}
