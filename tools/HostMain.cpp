// tamborn-host: loads VST3 bundles, renders them and prints machine-readable lines:
//   bus direction=output index=0 channels=2 name=Output #1
//   parameter index=0 id=1234 value=0.5 default=0.5 min=0.000 max=1.000 name=amp
//   level instance=0 pass=first channel=0 peak=0.5 rms=0.35 frequency=440.0 finite=1
#include "HostOptions.h"
#include "PluginSession.h"
#include "SignalReport.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <iostream>

namespace
{
    juce::File outputFileFor (const juce::File& base, int instanceIndex, const juce::String& pass)
    {
        auto name = base.getFileNameWithoutExtension();
        if (instanceIndex > 0)
            name << "-" << instanceIndex;
        if (pass != "first")
            name << "-" << pass;
        return base.getSiblingFile (name + base.getFileExtension());
    }

    bool renderAndReport (juce::OwnedArray<PluginSession>& sessions, const HostOptions& options, const juce::String& pass)
    {
        bool ok = true;
        for (int i = 0; i < sessions.size(); ++i)
        {
            const auto buffer = sessions[i]->render (options.seconds, options.midi);
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            {
                const auto levels = measureChannel (buffer, channel, options.sampleRate);
                std::cout << "level instance=" << i << " pass=" << pass << " channel=" << channel
                          << " peak=" << levels.peak << " rms=" << levels.rms
                          << " frequency=" << levels.frequency
                          << " finite=" << (levels.hasNonFinite ? 0 : 1) << std::endl;
            }

            if (options.outputFile != juce::File())
            {
                const auto file = outputFileFor (options.outputFile, i, pass);
                if (writeWavFile (file, buffer, options.sampleRate))
                    std::cout << "wrote instance=" << i << " pass=" << pass << " file=" << file.getFullPathName() << std::endl;
                else
                {
                    std::cerr << "cannot write " << file.getFullPathName() << std::endl;
                    ok = false;
                }
            }
        }
        return ok;
    }

    int run (const HostOptions& options)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<PluginSession> sessions;

        for (const auto& path : options.pluginPaths)
        {
            juce::String error;
            auto session = PluginSession::load (format, path, options.sampleRate, options.blockSize, error);
            if (session == nullptr)
            {
                std::cerr << "error: " << error << std::endl;
                return 1;
            }
            std::cout << "instance index=" << sessions.size() << " name=" << session->getName() << std::endl;
            sessions.add (session.release());
        }

        juce::MemoryOutputStream description;
        for (auto* session : sessions)
            session->describe (description);
        if (options.listOnly)
        {
            std::cout << description.toString() << std::flush;
            return 0;
        }

        for (auto* session : sessions)
        {
            if (options.loadStateFile != juce::File() && ! session->loadState (options.loadStateFile))
            {
                std::cerr << "error: cannot read " << options.loadStateFile.getFullPathName() << std::endl;
                return 1;
            }

            for (const auto& name : options.parameterValues.getAllKeys())
                if (! session->setParameter (name, options.parameterValues[name].getFloatValue()))
                    std::cerr << "warning: no parameter " << name << std::endl;

            session->prepare();
        }

        auto ok = renderAndReport (sessions, options, "first");

        if (options.copySource != juce::File())
        {
            // A newer time stamp than the one the plug-in recorded, even on coarse file systems.
            if (! options.copySource.copyFileTo (options.copyTarget))
            {
                std::cerr << "error: cannot copy to " << options.copyTarget.getFullPathName() << std::endl;
                return 1;
            }
            options.copyTarget.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (2.0));
        }

        if (options.waitSeconds > 0.0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::roundToInt (options.waitSeconds * 1000.0));

        // As a host's automation does while the plug-in plays.
        for (auto* session : sessions)
            for (const auto& name : options.parameterValuesAfter.getAllKeys())
                if (! session->setParameter (name, options.parameterValuesAfter[name].getFloatValue()))
                    std::cerr << "warning: no parameter " << name << std::endl;

        if (options.copySource != juce::File() || options.waitSeconds > 0.0 || options.parameterValuesAfter.size() > 0)
            ok = renderAndReport (sessions, options, "after") && ok;

        for (auto* session : sessions)
        {
            session->release();
            if (options.saveStateFile != juce::File() && ! session->saveState (options.saveStateFile))
                ok = false;
        }

        sessions.clear();
        return ok ? 0 : 1;
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    if (arguments.contains ("--help"))
    {
        std::cout << HostOptions::usage();
        return 0;
    }

    HostOptions options;
    juce::String error;
    if (! options.parse (arguments, error))
    {
        std::cerr << "error: " << error << "\n" << HostOptions::usage();
        return 2;
    }

    return run (options);
}
