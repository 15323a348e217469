#pragma once

// What the processor-level fuzz targets share: the message thread, a quiet log, a scratch
// folder for documents and a short render.
#include <TambornPluginProcessor.h>
#include <Utilities.h>

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <stdlib.h>

namespace juce
{
    // JUCE's Linux message loop step; the public loop runners need modal loops.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace ProcessorFuzzing
{
    /** Drops every line: the processor logs each load and each bad input, and printing
        that would take most of the time of an input. */
    struct SilentLogger : public juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    inline SilentLogger& silentLogger()
    {
        static SilentLogger logger;
        return logger;
    }

    /** An engine set-up resets the current logger; called after every step that may do so. */
    inline void silenceLog()
    {
        juce::Logger::setCurrentLogger (&silentLogger());
    }

    /** Makes the calling thread the message thread; error boxes of scripts go nowhere. */
    inline void initialise()
    {
        juce::initialiseJuce_GUI();
        setMessageBoxHandler ([] (const juce::String&, juce::LookAndFeel*) {});
        silenceLog();
    }

    /** Runs the posted calls and timer callbacks that are due, so that they do not pile up
        from input to input; bounded, as the processor's timer posts new ones all the time. */
    inline void drainMessages()
    {
        for (int i = 0; i < 256 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
    }

    /** A folder of this process, removed at exit. Never destroyed itself: the exit handler
        runs after the destructors of function statics made before it was registered. */
    inline const juce::File& scratchFolder()
    {
        static const auto* folder = []
        {
            auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tamborn_fuzz_XXXXXX").getFullPathName().toStdString();
            const auto* made = new juce::File (juce::String (::mkdtemp (path.data())));
            std::atexit ([] { scratchFolder().deleteRecursively(); });
            return made;
        }();
        return *folder;
    }

    /** A document with the given GUI section and orchestra body, compiled without console
        output. */
    inline juce::String makeDocument (const juce::String& guiSection, const juce::String& instrumentBody)
    {
        return "<Tamborn>\n" + guiSection + "\n</Tamborn>\n"
               "<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n</CsOptions>\n<CsInstruments>\n"
               "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
               "instr 1\n" + instrumentBody + "\nendin\n"
               "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
    }

    /** The GUI section of the preset and host-state targets: one widget of each kind the
        preset code treats in its own way; guiMode is the form's update mode. */
    inline juce::String widgetSection (const juce::String& guiMode)
    {
        return "form caption(\"Fuzz\") size(400, 300), guiMode(\"" + guiMode + "\"), guiRefresh(2)\n"
               "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 1)\n"
               "hrange bounds(10, 80, 200, 30), channel(\"lo\", \"hi\"), range(0, 100, 20:80)\n"
               "xypad bounds(10, 120, 100, 100), channel(\"x\", \"y\")\n"
               "texteditor bounds(10, 230, 200, 30), channel(\"note\")\n"
               "combobox bounds(220, 10, 100, 20), channel(\"presets\"), populate(\"*.snaps\")\n"
               "combobox bounds(220, 40, 100, 20), channel(\"wave\"), channelType(\"string\"), text(\"sine\", \"saw\")\n"
               "combobox bounds(220, 70, 100, 20), channel(\"shape\"), text(\"one\", \"two\", \"three\")\n"
               "combobox bounds(220, 100, 100, 20), channel(\"zoom\"), mode(\"resize\")\n"
               "checkbox bounds(220, 130, 60, 20), channel(\"on\")\n"
               "button bounds(220, 160, 60, 20), channel(\"trigger\")\n"
               "nslider bounds(220, 190, 60, 20), channel(\"detune\"), range(-12, 12, 0, 1, 0.01)\n"
               "encoder bounds(300, 10, 40, 40), channel(\"depth\")\n"
               "filebutton bounds(300, 60, 60, 20), channel(\"sample\"), populate(\"*.wav\")\n"
               "soundfiler bounds(10, 270, 200, 20), channel(\"sound\")";
    }

    /** An orchestra that reads the widgets' channels, so that their values reach the sound. */
    inline juce::String widgetInstrument()
    {
        return "kgain chnget \"gain\"\n"
               "klo chnget \"lo\"\n"
               "khi chnget \"hi\"\n"
               "kx chnget \"x\"\n"
               "kdetune chnget \"detune\"\n"
               "Swave chnget \"wave\"\n"
               "a1 oscili 0.2 * limit(kgain, 0, 2), 220 + limit(klo + khi + kx + kdetune, -1000, 1000)\n"
               "outs a1, a1";
    }

    /** A processor that compiled the document, prepared for blocks of blockSize. It lives
        as long as the process: destroyed at exit, it would outlive JUCE's own statics. */
    inline TambornPluginProcessor* makeCompiledProcessor (const juce::File& document, int blockSize)
    {
        auto* processor = new TambornPluginProcessor (document, TambornPluginProcessor::busLayoutFromCsd (document));
        processor->prepareToPlay (44100.0, blockSize);
        silenceLog();

        if (processor->compileResult != 0)
        {
            std::fprintf (stderr, "fuzz set-up: the fixed document does not compile\n");
            std::abort();
        }

        return processor;
    }

    /** Ends an input: the log silenced again and the due messages run. */
    inline void endInput()
    {
        silenceLog();
        drainMessages();
    }

    /** A few blocks with a note in the first, as a host would send them. */
    inline void renderBlocks (TambornPluginProcessor& processor, int blockSize, int numBlocks)
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);

        for (int block = 0; block < numBlocks; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);

            buffer.clear();
            processor.processBlock (buffer, midi);
        }

        processor.drainConsoleMessages();
    }

    /** The widget properties of a tree, to be put back before every input so that one
        input's values do not change what the next one finds. Only the widgets that changed
        are copied back: a full copy of every widget's many properties would take most of
        an input's time. */
    class TreeProperties : private juce::ValueTree::Listener
    {
    public:
        explicit TreeProperties (juce::ValueTree tree)
            : live (tree), saved (tree.createCopy())
        {
            live.addListener (this);
        }

        ~TreeProperties() override    { live.removeListener (this); }

        void restore()
        {
            // Moved out, as copying back reports each widget as changed again.
            const auto changed = std::move (changedWidgets);

            for (const auto index : changed)
                if (index < saved.getNumChildren() && index < live.getNumChildren())
                    live.getChild (index).copyPropertiesFrom (saved.getChild (index), nullptr);

            changedWidgets.clear();
        }

    private:
        void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier&) override
        {
            const auto index = live.indexOf (node);
            if (index >= 0)
                changedWidgets.addIfNotAlreadyThere (index);
        }

        juce::ValueTree live;
        juce::ValueTree saved;
        juce::Array<int> changedWidgets;
    };

    /** The processor of a fuzzing process: the widget document compiled once in the form's
        guiMode, and put back to its first values before every input. */
    struct FuzzedProcessor
    {
        FuzzedProcessor (const juce::String& documentName, const juce::String& guiMode, int blockSizeToUse)
            : blockSize (blockSizeToUse)
        {
            initialise();
            const auto document = scratchFolder().getChildFile (documentName);
            document.replaceWithText (makeDocument (widgetSection (guiMode), widgetInstrument()));
            processor = makeCompiledProcessor (document, blockSize);
            defaults = new TreeProperties (processor->widgetTree);
        }

        void reset()
        {
            defaults->restore();
            processor->currentPresetName = {};
            processor->zoomIndex = -1;
        }

        void render (int numBlocks)    { renderBlocks (*processor, blockSize, numBlocks); }

        const int blockSize;

        // Both live as long as the process (see makeCompiledProcessor).
        TambornPluginProcessor* processor = nullptr;
        TreeProperties* defaults = nullptr;
    };
}
