// tamborn-host: loads VST3 bundles, renders them and prints machine-readable lines:
//   bus direction=output index=0 channels=2 name=Output #1
//   parameter index=0 id=1234 value=0.5 default=0.5 min=0.000 max=1.000 name=amp
//   level instance=0 pass=first channel=0 peak=0.5 rms=0.35 frequency=440.0 pitch=440.0 finite=1 denormals=0
//   blocks instance=0 pass=first count=94 smallest=1 largest=256 prepared=256
//   hammer instance=0 writes=120000 blocks=900 finite=1 denormals=0
//   value instance=0 name=amp value=0.3
//   state instance=0 bytes=1234 restored=same played=same
//   snapshot instance=0 file=/path/editor.png
//   idle instance=0 seconds=10 first-paint-ms=250 cpu-ms=900 audio-cpu-ms=400 main-wakeups=3000
#include "EditorSnapshot.h"
#include "HostOptions.h"
#include "HostScript.h"
#include "IdleEditor.h"
#include "PluginLog.h"
#include "PluginSession.h"
#include "SignalReport.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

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

    BlockSequence blocksFor (const PluginSession& session, const HostOptions& options)
    {
        return { session.getBlockSize(), options.blockSizes, options.blockSeed };
    }

    bool renderAndReport (PluginSession& session, int index, const HostOptions& options, const juce::String& pass)
    {
        RenderStats stats;
        const auto buffer = session.render (options.seconds, options.midi, blocksFor (session, options), &stats);
        session.pauseProcessing();
        const auto rate = session.getSampleRate();

        std::cout << "blocks instance=" << index << " pass=" << pass << " count=" << stats.blocks
                  << " smallest=" << stats.smallestBlock << " largest=" << stats.largestBlock
                  << " prepared=" << stats.preparedBlock << std::endl;

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const auto levels = measureChannel (buffer, channel, rate);
            std::cout << "level instance=" << index << " pass=" << pass << " channel=" << channel
                      << " peak=" << levels.peak << " rms=" << levels.rms
                      << " frequency=" << levels.frequency << " pitch=" << levels.pitch
                      << " finite=" << (levels.hasNonFinite ? 0 : 1)
                      << " denormals=" << levels.denormals << std::endl;
        }

        if (options.outputFile == juce::File())
            return true;

        const auto file = outputFileFor (options.outputFile, index, pass);
        if (! writeWavFile (file, buffer, rate))
        {
            std::cerr << "cannot write " << file.getFullPathName() << std::endl;
            return false;
        }

        std::cout << "wrote instance=" << index << " pass=" << pass << " file=" << file.getFullPathName() << std::endl;
        return true;
    }

    bool renderAndReport (juce::OwnedArray<PluginSession>& sessions, const HostOptions& options, const juce::String& pass)
    {
        bool ok = true;
        for (int i = 0; i < sessions.size(); ++i)
            ok = renderAndReport (*sessions[i], i, options, pass) && ok;
        return ok;
    }

    void setParameters (PluginSession& session, const juce::StringPairArray& values)
    {
        for (const auto& name : values.getAllKeys())
            session.setParameter (name, values[name].getFloatValue());
    }

    juce::String quotedList (const juce::StringArray& names)
    {
        return names.isEmpty() ? juce::String ("none") : "\"" + names.joinIntoString ("\", \"") + "\"";
    }

    /** A misspelt name would otherwise leave its parameter at the document's value and the
        run would pass as if it had been set. */
    bool namesKnownParameters (const PluginSession& session, const HostOptions& options)
    {
        const auto known = session.getParameterNames();
        juce::StringArray unknown;

        for (const auto* values : { &options.parameterValues, &options.parameterValuesAfter })
            for (const auto& name : values->getAllKeys())
                if (! known.contains (name))
                    unknown.addIfNotAlreadyThere (name);

        if (unknown.isEmpty())
            return true;

        // The wrapper adds a parameter for each controller of each MIDI channel; named one by
        // one they would bury the plug-in's own.
        juce::StringArray listed;
        int controllers = 0;
        for (const auto& name : known)
        {
            if (name.startsWith ("MIDI CC ") && name.fromFirstOccurrenceOf ("MIDI CC ", false, false).containsOnly ("0123456789|"))
                ++controllers;
            else
                listed.add (name);
        }

        std::cerr << "error: no parameter " << quotedList (unknown) << " in " << session.getBundlePath()
                  << "; its parameters are: " << quotedList (listed);
        if (controllers > 0)
            std::cerr << " and " << controllers << " named \"MIDI CC channel|controller\"";
        std::cerr << std::endl;
        return false;
    }

    void hammerAndReport (PluginSession& session, int index, const HostOptions& options)
    {
        const auto stats = session.hammerParameters (options.parameterValuesAfter, options.hammerSeconds, options.midi);
        std::cout << "hammer instance=" << index << " writes=" << stats.writes << " blocks=" << stats.blocks
                  << " finite=" << (stats.faults.nonFinite == 0 ? 1 : 0)
                  << " denormals=" << stats.faults.denormals << std::endl;

        for (const auto& name : options.parameterValuesAfter.getAllKeys())
            if (auto* parameter = session.findParameter (name))
                std::cout << "value instance=" << index << " name=" << name << " value=" << parameter->getValue() << std::endl;
    }

    bool snapshotAndReport (PluginSession& session, int index, const HostOptions& options)
    {
        const auto file = outputFileFor (options.editorSnapshotFile, index, "first");
        juce::String error;
        if (! EditorSnapshot::save (session.getProcessor(), file, error))
        {
            std::cerr << "error: " << error << std::endl;
            return false;
        }

        std::cout << "snapshot instance=" << index << " file=" << file.getFullPathName() << std::endl;
        return true;
    }

    bool idleEditorAndReport (PluginSession& session, int index, const HostOptions& options)
    {
        IdleEditorFigures figures;
        juce::String error;
        if (! measureIdleEditor (session, options.idleEditorSeconds, figures, error))
        {
            std::cerr << "error: " << error << std::endl;
            return false;
        }

        std::cout << "idle instance=" << index << " seconds=" << figures.seconds << " first-paint-ms=" << figures.firstPaintMs
                  << " cpu-ms=" << figures.cpuMs << " audio-cpu-ms=" << figures.audioCpuMs
                  << " main-wakeups=" << figures.mainWakeups << std::endl;
        return true;
    }

    /** Saves the session's state, restores it into a fresh instance of the same bundle and
        compares what that instance saves, at once and after it has played. */
    bool checkStateAndReport (juce::AudioPluginFormat& format, const PluginSession& session, int index,
                              const HostOptions& options)
    {
        const auto saved = session.getState();
        juce::String error;
        auto fresh = PluginSession::load (format, session.getBundlePath(), session.getSampleRate(), session.getBlockSize(), error);
        if (fresh == nullptr)
        {
            std::cerr << "error: " << error << std::endl;
            return false;
        }

        fresh->setState (saved);
        const auto restored = fresh->getState();
        fresh->prepare();
        fresh->render (options.seconds, options.midi, blocksFor (*fresh, options));
        fresh->release();
        const auto played = fresh->getState();

        std::cout << "state instance=" << index << " bytes=" << saved.getSize()
                  << " restored=" << (restored == saved ? "same" : "different")
                  << " played=" << (played == saved ? "same" : "different") << std::endl;
        return true;
    }

    /** Exit status of a run whose document was not found or did not compile. */
    constexpr int documentDidNotPlay = 3;

    /** The plug-ins' reasons why their documents did not play, on standard error after
        everything else; the status to exit with. */
    int reportDocumentFailures (const PluginLog& log, int status)
    {
        const auto failures = log.getDocumentFailures();
        for (const auto& failure : failures)
            std::cerr << "error: " << (failure.startsWith ("TAMBORN: ") ? failure.substring (9) : failure) << std::endl;

        return failures.isEmpty() || status != 0 ? status : documentDidNotPlay;
    }

    int run (const HostOptions& options)
    {
        PluginLog log;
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
            sessions.clear();
            return reportDocumentFailures (log, 0);
        }

        for (auto* session : sessions)
            if (! namesKnownParameters (*session, options))
                return reportDocumentFailures (log, 2);

        if (! options.steps.isEmpty())
        {
            juce::String error;
            auto& session = *sessions.getFirst();
            const auto ok = HostScript::run (session, options.steps, options.loadStateFile, options.saveStateFile,
                                             [&] (const juce::String& pass) { renderAndReport (session, 0, options, pass); }, error);
            if (! ok)
                std::cerr << "error: " << error << std::endl;
            session.release();
            sessions.clear();
            return ok ? 0 : 1;
        }

        for (auto* session : sessions)
        {
            if (options.loadStateFile != juce::File() && ! session->loadState (options.loadStateFile))
            {
                std::cerr << "error: cannot read " << options.loadStateFile.getFullPathName() << std::endl;
                return 1;
            }

            setParameters (*session, options.parameterValues);
            session->prepare();
        }

        auto ok = renderAndReport (sessions, options, "first");

        if (options.editorSnapshotFile != juce::File())
            for (int i = 0; i < sessions.size(); ++i)
                ok = snapshotAndReport (*sessions[i], i, options) && ok;

        for (int i = 0; i < sessions.size() && options.idleEditorSeconds > 0.0; ++i)
            ok = idleEditorAndReport (*sessions[i], i, options) && ok;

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
        for (int i = 0; i < sessions.size(); ++i)
        {
            if (options.hammerSeconds > 0.0)
                hammerAndReport (*sessions[i], i, options);
            else
                setParameters (*sessions[i], options.parameterValuesAfter);
        }

        if (options.copySource != juce::File() || options.waitSeconds > 0.0 || options.parameterValuesAfter.size() > 0
            || options.hammerSeconds > 0.0)
            ok = renderAndReport (sessions, options, "after") && ok;

        for (int cycle = 0; cycle < options.cycleRates.size(); ++cycle)
        {
            for (int i = 0; i < sessions.size(); ++i)
            {
                sessions[i]->release();
                sessions[i]->prepare (options.cycleRates[cycle]);
                ok = renderAndReport (*sessions[i], i, options, "cycle" + juce::String (cycle + 1)) && ok;
            }
        }

        for (int i = 0; i < sessions.size(); ++i)
        {
            auto& session = *sessions[i];
            session.release();
            if (options.saveStateFile != juce::File() && ! session.saveState (options.saveStateFile))
                ok = false;
            if (options.checkState)
                ok = checkStateAndReport (format, session, i, options) && ok;
        }

        sessions.clear();
        return reportDocumentFailures (log, ok ? 0 : 1);
    }
}

/** A JUCE application rather than a plain main: that brings the X set-up an editor's
    window needs (threaded Xlib and JUCE's X error handlers). The run itself does not
    depend on a display. */
class HostApplication : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override     { return "tamborn-host"; }
    const juce::String getApplicationVersion() override  { return "1.0"; }
    // Tests run many hosts at once.
    bool moreThanOneInstanceAllowed() override           { return true; }

    void initialise (const juce::String&) override
    {
        // Plug-ins log on their own message threads; tied to std::cout, each of their writes
        // would flush a report line half-written on this thread, and split it.
        std::cerr.tie (nullptr);

        // The whole run happens here, on the message thread before its loop starts: the
        // passes that pump messages then run the loop at the top level. Nested in a message
        // callback, the loop can swallow the wake-up of a message posted meanwhile.
        setApplicationReturnValue (runCommandLine (getCommandLineParameterArray()));
        quit();
    }

    void shutdown() override {}
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override                  { quit(); }
    void suspended() override {}
    void resumed() override {}

    void unhandledException (const std::exception* exception, const juce::String&, int) override
    {
        std::cerr << "error: " << (exception != nullptr ? exception->what() : "unknown exception") << std::endl;
        setApplicationReturnValue (1);
        quit();
    }

private:
    static int runCommandLine (const juce::StringArray& arguments)
    {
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
};

START_JUCE_APPLICATION (HostApplication)
