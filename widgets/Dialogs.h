#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** Alert windows and file choosers that never block: each call shows its window and returns
    a session at once; the result arrives later on the message thread through a callback.
    Deleting the session closes its window, and its callback is then never called.

    Tests replace the real windows with setBackend. Message thread only. */
class Dialogs
{
public:
    struct Button
    {
        juce::String text;
        int result = 0;
        juce::KeyPress shortcut;
    };

    struct Alert
    {
        juce::String title;
        juce::String message;
        juce::Array<Button> buttons;
        /** A text field is shown when fieldName is not empty; the callback receives its text. */
        juce::String fieldName;
        juce::String fieldText;
        /** The window's size before its buttons are added; 0 keeps the framework's own. */
        int width = 0;
        int height = 0;
    };

    struct Chooser
    {
        juce::String title;
        juce::File start;
        /** Patterns separated by ";", as juce::FileChooser takes them. */
        juce::String patterns;
        int flags = 0;
    };

    using AlertCallback = std::function<void (int result, const juce::String& fieldText)>;
    /** Receives the chosen file; an empty juce::File when the chooser was dismissed. */
    using ChooserCallback = std::function<void (const juce::File& chosen)>;

    /** An open window or chooser; deleting it closes it. */
    class Session
    {
    public:
        virtual ~Session() = default;
    };

    /** What shows the windows: the real one, or a test's. */
    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual std::unique_ptr<Session> showAlert (const Alert& alert, AlertCallback callback) = 0;
        virtual std::unique_ptr<Session> choose (const Chooser& chooser, ChooserCallback callback) = 0;
    };

    static std::unique_ptr<Session> showAlert (const Alert& alert, AlertCallback callback);
    static std::unique_ptr<Session> choose (const Chooser& chooser, ChooserCallback callback);

    /** Not owned; null restores the real windows. */
    static void setBackend (Backend* replacement);
};
