#include "HostScript.h"

#include "EditorWindow.h"

#include <atomic>
#include <thread>

namespace
{
    juce::String wordOf (const juce::String& step)
    {
        return step.upToFirstOccurrenceOf (":", false, false);
    }

    juce::String argumentOf (const juce::String& step)
    {
        return step.fromFirstOccurrenceOf (":", false, false);
    }

    /** Runs work on a thread of its own while the message loop turns: the plug-in's calls
        that need the message thread meanwhile are served, as in a host. */
    void runOnHostThread (const std::function<void()>& work)
    {
        std::atomic<bool> done { false };
        std::thread thread ([&] { work(); done = true; });

        while (! done.load())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        thread.join();
    }

    /** The editor and its window, while open. */
    struct OpenEditor
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<EditorWindow> window;

        void close()
        {
            window.reset();
            editor.reset();
        }
    };
}

bool HostScript::check (const juce::StringArray& steps, juce::String& error)
{
    for (const auto& step : steps)
    {
        const auto word = wordOf (step);
        const auto argument = argumentOf (step);
        const auto ok = (step == "get-state" || step == "load" || step == "save" || step == "render"
                         || step == "open-editor" || step == "close-editor")
                        || (word == "prepare" && argument.getDoubleValue() >= 1000.0)
                        || (word == "loop" && argument.getDoubleValue() >= 0.0 && argument.isNotEmpty())
                        || (word == "set" && argument.containsChar ('='));

        if (! ok)
        {
            error = "--steps: unknown step " + step;
            return false;
        }
    }

    return true;
}

bool HostScript::run (PluginSession& session, const juce::StringArray& steps, const juce::File& loadStateFile,
                      const juce::File& saveStateFile, const Report& render, juce::String& error)
{
    OpenEditor open;

    for (int i = 0; i < steps.size(); ++i)
    {
        const auto& step = steps[i];
        const auto word = wordOf (step);
        const auto argument = argumentOf (step);

        if (step == "get-state")
        {
            session.getState();
        }
        else if (word == "prepare")
        {
            // A host deactivates before it activates at another rate.
            runOnHostThread ([&] { session.release(); session.prepare (argument.getDoubleValue()); });
        }
        else if (step == "load" && ! session.loadState (loadStateFile))
        {
            error = "cannot read " + loadStateFile.getFullPathName();
            return false;
        }
        else if (step == "save" && ! session.saveState (saveStateFile))
        {
            error = "cannot write " + saveStateFile.getFullPathName();
            return false;
        }
        else if (step == "render")
        {
            render ("s" + juce::String (i + 1));
        }
        else if (word == "loop")
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::roundToInt (argument.getDoubleValue() * 1000.0));
        }
        else if (word == "set")
        {
            const auto name = argument.upToFirstOccurrenceOf ("=", false, false);
            if (! session.setParameter (name, argument.fromFirstOccurrenceOf ("=", false, false).getFloatValue()))
            {
                error = "no parameter " + name;
                return false;
            }
        }
        else if (step == "open-editor")
        {
            // A window put on screen with no display takes the process down.
            if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            {
                error = "no display for the editor (is DISPLAY set?)";
                return false;
            }

            open.close();
            open.editor.reset (session.getProcessor().createEditorIfNeeded());
            if (open.editor == nullptr)
            {
                error = "the plug-in has no editor";
                return false;
            }
            open.window = std::make_unique<EditorWindow> (*open.editor);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        }
        else if (step == "close-editor")
        {
            open.close();
        }
    }

    open.close();
    return true;
}
