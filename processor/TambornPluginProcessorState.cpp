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
        applyPresetJson (document, {}, true);
        storedState = std::move (document);
    }
    catch (const Json::exception& error)
    {
        juce::Logger::writeToLog ("Host state ignored: " + juce::String (error.what()));
    }
}

void TambornPluginProcessor::reapplyStoredState()
{
    try
    {
        applyPresetJson (storedState, {}, true);
    }
    catch (const Json::exception& error)
    {
        juce::Logger::writeToLog ("Stored host state not applied: " + juce::String (error.what()));
    }
}

InternalStateData* TambornPluginProcessor::findInternalState() const
{
    if (csound == nullptr)
        return nullptr;

    return EngineGlobals::find<InternalStateData> (csound->GetCsound(), EngineGlobals::internalState);
}
