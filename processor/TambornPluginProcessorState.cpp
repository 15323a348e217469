#include <StoredJson.h>
#include "TambornPluginProcessor.h"

#include <EngineGlobals.h>

namespace
{
    using Json = nlohmann::json;

    const char* const presetKey = "daw state";
}

void TambornPluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const MessageThreadLock lock;
    const auto presetText = storePreset ("TAMBORN_PRESETS", {}, false);

    Json document;
    document[presetKey] = Json::parse (presetText.toStdString(), nullptr, false);
    // Its inner "dummy" key ends the application of the state when it is read back.
    document["dummy"] = Json { { "dummy", "dummy" } };

    juce::MemoryOutputStream stream (destData, true);
    stream.writeString (juce::String::fromUTF8 (document.dump (4, ' ', false, Json::error_handler_t::replace).c_str()));
    stream.flush();

    storedState = document;
}

void TambornPluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    const MessageThreadLock lock;
    juce::MemoryInputStream stream (data, static_cast<size_t> (sizeInBytes), false);
    const auto text = stream.readString();

    try
    {
        auto document = parseStoredJson (text.toStdString(), true);
        {
            // Host values the widgets have not taken yet are older than the state.
            catchUpWidgetsWithHostValues();
            const juce::ScopedValueSetter<bool> restoring (restoringHostState, true);
            applyPresetJson (document, {}, true);
        }

        // The widgets hold the state's values exactly; their parameters' are rounded to a range.
        for (auto* record : parameters)
            record->hostParameter->widgetBehind = false;
        storedState = std::move (document);
    }
    catch (const Json::exception& error)
    {
        juce::Logger::writeToLog ("Host state ignored: " + juce::String (error.what()));
        return;
    }

    // An instrument started at time 0 reads the restored values at i-time, at every rate.
    restartBeforeFirstBlock();
}

InternalStateData* TambornPluginProcessor::findInternalState() const
{
    if (csound == nullptr)
        return nullptr;

    return EngineGlobals::find<InternalStateData> (csound->GetCsound(), EngineGlobals::internalState);
}
