// tamborn-bare-host: loads a VST3 bundle the way a host built on a plain main does, without
// JUCE's X set-up (no X error handler, so Xlib's default ends the process on the first X
// error), renders half a second and, with --editor, shows the plug-in's editor in a window.
//   tamborn-bare-host Name.vst3 [--editor]
// Prints "rendered peak=...", "editor shown" and, at the end, "window title=..." for each
// window on the screen; exits 0, or 2 when the bundle cannot be used.
#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <iostream>
#include <sstream>

namespace
{
    /** One line on the standard output in one write: the plug-in logs to the standard error
        from its own threads, and a line written in pieces could be split by its lines. */
    void say (const std::string& line)
    {
        std::cout << line + "\n" << std::flush;
    }

    /** A bare desktop window around the editor. */
    class EditorWindow : public juce::Component
    {
    public:
        explicit EditorWindow (juce::AudioProcessorEditor& editorToShow)
            : editor (editorToShow)
        {
            addAndMakeVisible (editor);
            setBounds (editor.getBounds().withPosition (0, 0));
            addToDesktop (0);
            setVisible (true);
        }

        ~EditorWindow() override    { removeChildComponent (&editor); }

    private:
        juce::AudioProcessorEditor& editor;
    };

    /** The titles of the windows mapped on the screen, read on a connection of its own. */
    void printWindowTitles()
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;

        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes {};
                XTextProperty title {};
                if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
                    && XGetWMName (display, children[i], &title) != 0)
                {
                    say ("window title=" + std::string (reinterpret_cast<const char*> (title.value), title.nitems));
                    XFree (title.value);
                }
            }
            XFree (children);
        }
        XCloseDisplay (display);
    }
}

int main (int argc, char* argv[])
{
    const auto withEditor = argc == 3 && juce::String (argv[2]) == "--editor";
    if (argc != 2 && ! withEditor)
    {
        std::cerr << "usage: tamborn-bare-host Name.vst3 [--editor]" << std::endl;
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::String bundle (argv[1]);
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
    std::ostringstream rendered;
    rendered << "rendered peak=" << peak;
    say (rendered.str());

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<EditorWindow> window;
    if (withEditor)
    {
        editor.reset (instance->createEditorIfNeeded());
        if (editor == nullptr)
        {
            std::cerr << "error: the plug-in has no editor" << std::endl;
            return 2;
        }
        window = std::make_unique<EditorWindow> (*editor);
        say ("editor shown");
    }

    // The plug-in's windows talk to the X server on its timers and callbacks.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
    printWindowTitles();

    window.reset();
    editor.reset();
    instance->releaseResources();
    instance.reset();
    return 0;
}
