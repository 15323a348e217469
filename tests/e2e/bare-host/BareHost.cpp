// tamborn-bare-host: loads a VST3 bundle the way a host built on a plain main does, without
// JUCE's X set-up (no X error handler, so Xlib's default ends the process on the first X
// error), renders half a second and, with --editor, makes the plug-in's editor.
//   tamborn-bare-host Name.vst3 [--editor]
// Prints "rendered peak=..." and "editor made", exits 0, or 2 when the bundle cannot be used.
#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc < 2)
    {
        std::cerr << "usage: tamborn-bare-host Name.vst3 [--editor]" << std::endl;
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::String bundle (argv[1]);
    const auto withEditor = argc > 2 && juce::String (argv[2]) == "--editor";
    constexpr double rate = 48000.0;
    constexpr int block = 256;

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundle);

    juce::String error;
    auto instance = descriptions.isEmpty() ? nullptr : format.createInstanceFromDescription (*descriptions[0], rate, block, error);
    if (instance == nullptr)
    {
        std::cerr << "error: cannot load " << bundle << " " << error << std::endl;
        return 2;
    }

    instance->enableAllBuses();
    instance->prepareToPlay (rate, block);

    juce::AudioBuffer<float> buffer (juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()), block);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    for (int done = 0; done < static_cast<int> (rate / 2); done += block)
    {
        buffer.clear();
        instance->processBlock (buffer, midi);
        peak = juce::jmax (peak, buffer.getMagnitude (0, block));
    }
    std::cout << "rendered peak=" << peak << std::endl;

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    if (withEditor)
    {
        editor.reset (instance->createEditorIfNeeded());
        if (editor == nullptr)
        {
            std::cerr << "error: the plug-in has no editor" << std::endl;
            return 2;
        }
        std::cout << "editor made" << std::endl;
    }

    // The plug-in's windows talk to the X server on its timers and callbacks.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);

    editor.reset();
    instance->releaseResources();
    instance.reset();
    return 0;
}
