#include "CsoundPluginProcessor.h"
#include "EngineInstances.h"
#include "EngineMessages.h"

#include <DocumentText.h>
#include <EngineGlobals.h>
#include <InternalStateData.h>
#include <OpcodeRegistration.h>
#include <Utilities.h>
#include <WidgetTree.h>

#include <cstdlib>
#include <cstring>

namespace
{
    struct FormEngineSettings
    {
        juce::String opcodeDir, opcode6Dir64;
        bool minimalLatency = false;
    };

    FormEngineSettings readFormEngineSettings (const juce::String& csdText)
    {
        FormEngineSettings settings;
        juce::StringArray lines;
        lines.addLines (csdText);

        for (const auto& line : lines)
        {
            // Only a line whose first word is "form" can give a node of type form.
            if (! line.trimStart().startsWith ("form"))
                continue;

            juce::ValueTree node ("temp");
            WidgetTree::fillFromLine (node, line, 0);

            if (WidgetTree::getString (node, PropertyIds::type) != WidgetTypes::form)
                continue;

            if (const auto dir = WidgetTree::getString (node, PropertyIds::opcodeDir); dir.isNotEmpty())
                settings.opcodeDir = dir;

            if (const auto dir = WidgetTree::getString (node, PropertyIds::opcode6Dir64); dir.isNotEmpty())
                settings.opcode6Dir64 = dir;

            if (WidgetTree::getNumber (node, PropertyIds::latency) == -1.0f)
                settings.minimalLatency = true;
        }

        return settings;
    }

    /** A run file compiles from a folder of its own: the files its orchestra reads by relative
        name (sounds, analyses, MIDI files, includes) are looked for beside the document too. */
    void searchBesideDocument (Csound& engine, const juce::File& compiled, const juce::File& documentFolder)
    {
        if (compiled.getParentDirectory() == documentFolder)
            return;

        const auto folder = documentFolder.getFullPathName();
        // The engine splits its search paths at both characters.
        if (folder.containsAnyOf (":;"))
        {
            engine.Message ("TAMBORN: the document's folder %s has a ':' or ';' in its path; files the orchestra names "
                            "relative to the document are not found there\n", folder.toRawUTF8());
            return;
        }

        for (const auto* variable : { "SSDIR", "SADIR", "MFDIR", "INCDIR" })
            engine.SetOption (("--env:" + juce::String (variable) + "+=" + folder).toRawUTF8());
    }

    juce::String pointerText (const void* pointer)
    {
        return "0x" + juce::String::toHexString (static_cast<juce::pointer_sized_int> (reinterpret_cast<std::uintptr_t> (pointer)));
    }
}

bool CsoundPluginProcessor::SetupAndCompile (juce::File file, juce::String folder, int sampleRate)
{
    const auto csdText = loadDocumentText (file);

    // Relative folders belong to the original document, never to a temporary copy's folder.
    const auto documentFolder = folder.isNotEmpty() ? juce::File (folder) : file.getParentDirectory();
    const auto settings = readFormEngineSettings (csdText);

    if (settings.opcodeDir.isNotEmpty())
        csoundSetOpcodedir (documentFolder.getChildFile (settings.opcodeDir).getFullPathName().toRawUTF8());

    if (settings.opcode6Dir64.isNotEmpty())
        setenv ("OPCODE6DIR64", documentFolder.getChildFile (settings.opcode6Dir64).getFullPathName().toRawUTF8(), 1);

    if (settings.minimalLatency)
        latencySetting = -1;

    const auto newOutputChannels = readCsdHeaderValue (csdText, "nchnls");

    juce::Logger::writeToLog ("Resetting csound ...\ncsound = " + pointerText (csound.get()));

    // The new instance is made and compiled while the old one may still play; only the
    // exchange below keeps the audio callback out.
    auto newCsound = std::make_unique<Csound> (createEngineInstance());
    newCsound->SetHostImplementedMIDIIO (1);
    newCsound->SetHostImplementedAudioIO (1, 0);
    newCsound->SetHostData (this);

    registerOpcodes (newCsound->GetCsound(), opcodeRegistrationTable());

    EngineMessages::attach (newCsound->GetCsound());
    newCsound->SetExternalMidiInOpenCallback (openMidiInputCallback);
    newCsound->SetExternalMidiReadCallback (readMidiCallback);
    newCsound->SetExternalMidiOutOpenCallback (openMidiOutputCallback);
    newCsound->SetExternalMidiWriteCallback (writeMidiCallback);

    auto newParams = std::make_unique<CSOUND_PARAMS>();
    std::memset (newParams.get(), 0, sizeof (CSOUND_PARAMS));
    newParams->displays = 0;

    newCsound->SetIsGraphable (1);
    newCsound->SetMakeGraphCallback (makeGraphCallback);
    newCsound->SetDrawGraphCallback (drawGraphCallback);
    newCsound->SetKillGraphCallback (killGraphCallback);
    newCsound->SetExitGraphCallback (exitGraphCallback);

    newCsound->SetOption ("-n");
    newCsound->SetOption ("-d");
    newCsound->SetOption ("-b0");
    searchBesideDocument (*newCsound, file, documentFolder);

    for (const auto& option : macroOptionsFromText (csdText))
        newCsound->SetOption (option.toRawUTF8());

    newParams->nchnls_override = newOutputChannels;
    newParams->nchnls_i_override = 0;
    newParams->ksmps_override = readCsdHeaderValue (csdText, "ksmps") == -1 ? 32 : 0;

    if (latencySetting == -1)
        newParams->ksmps_override = 1;

    // The host decides the rate of the audio it receives; a document's own sr would play
    // every pitch and time out of proportion.
    const auto headerRate = readCsdHeaderValue (csdText, "sr");
    newParams->sample_rate_override = sampleRate;
    newCsound->SetParams (newParams.get());

    int newCompileResult = -1;

    const auto hasEngineSection = containsAscii (csdText, "<Csound") || containsAscii (csdText, "</Csound");
    if (hasEngineSection)
        newCompileResult = newCsound->Compile (file.getFullPathName().toRawUTF8());

    moveCompileMessagesToTail (*newCsound, newCompileResult, hasEngineSection);
    documentSampleRate = headerRate;

    if (hostRateKnown)
        noteDocumentSampleRate (sampleRate);

    std::unique_ptr<Csound> previousCsound;

    {
        const juce::ScopedLock sl (getCallbackLock());
        const juce::ScopedLock exchange (engineExchangeLock);

        destroyCsoundGlobals();
        previousCsound = std::move (csound);
        csound = std::move (newCsound);
        ++engineGeneration;
        csoundParams = std::move (newParams);
        compiledCsdFile = file;
        csdDirectory = folder;
        compileResult = newCompileResult;
        numCsoundOutputChannels = newOutputChannels;
        transportChannels.attach (compileResult == 0 ? csound->GetCsound() : nullptr);

        if (compileResult == 0)
        {
            ksmps = csound->GetKsmps();
            spout = csound->GetSpout();
            zeroDbFs = csound->Get0dBFS();
            // The first sample processed performs a control period at once.
            ksmpsPosition = ksmps;
            csoundFinished = false;
            endOfPerformanceReported = false;
        }
    }

    if (previousCsound != nullptr)
        EngineMessages::detach (previousCsound->GetCsound());

    previousCsound.reset();

    if (compileResult != 0)
        return false;

    csound->Message ("%s", "TAMBORN: Version: " TAMBORN_VERSION_TEXT "\n");
    followGuiRefreshInterval();

    // A document that compiles plays again, also after an earlier failure suspended processing.
    suspendProcessing (false);
    return true;
}

void CsoundPluginProcessor::setMacroOptions (const juce::String& csdText)
{
    if (csound == nullptr)
        return;

    for (const auto& option : macroOptionsFromText (csdText))
        csound->SetOption (option.toRawUTF8());
}

void CsoundPluginProcessor::createCsoundGlobals (juce::ValueTree widgetTree)
{
    if (csound == nullptr)
        return;

    auto* engine = csound->GetCsound();

    if (EngineGlobals::find<InternalStateData> (engine, EngineGlobals::internalState) == nullptr)
        EngineGlobals::getOrCreate<InternalStateData> (engine, EngineGlobals::internalState);

    // A handle that an opcode made during the compile would otherwise show an empty tree for
    // the instance's whole life: it is pointed at the processor's tree like a new one.
    if (auto* handle = EngineGlobals::getOrCreate<juce::ValueTree> (engine, EngineGlobals::widgetTree))
        *handle = widgetTree;
}

void CsoundPluginProcessor::destroyCsoundGlobals()
{
    juce::Logger::setCurrentLogger (nullptr);

    if (csound == nullptr)
        return;

    // Ends the notes still playing first: their deinit callbacks use the globals.
    csound->Cleanup();
    EngineGlobals::destroyAll (csound->GetCsound());
    csoundParams.reset();
}

void CsoundPluginProcessor::openLogFile (const juce::String& documentPath)
{
    const juce::File document (documentPath);
    const auto logFile = document.getParentDirectory().getChildFile (document.getFileNameWithoutExtension() + "_Log.txt");

    auto newLogger = std::make_unique<juce::FileLogger> (logFile, "Tamborn Log..");
    juce::Logger::setCurrentLogger (newLogger.get());
    fileLogger = std::move (newLogger);
}

void CsoundPluginProcessor::noteDocumentSampleRate (int hostRate)
{
    if (documentSampleRate > 0 && documentSampleRate != hostRate)
        writeToConsole ("TAMBORN: the document asks for sr = " + juce::String (documentSampleRate) + "; it runs at the host's rate of "
                        + juce::String (hostRate) + "\n");
}
