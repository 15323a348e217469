/*
 * Shows alerts and file choosers without blocking, through an exchangeable backend. The static
 * functions pass each request to the installed backend, or to RealBackend when none is set.
 * RealBackend returns a session that holds the window, so the caller keeps the dialog open by
 * keeping the session.
 */
#include "Dialogs.h"

namespace
{
    /** An alert window in the framework's asynchronous modal state, with a look of its own. */
    class AlertSession : public Dialogs::Session
    {
    public:
        AlertSession (const Dialogs::Alert& alert, Dialogs::AlertCallback resultCallback)
            : window (alert.title, alert.message, juce::MessageBoxIconType::NoIcon),
              fieldName (alert.fieldName),
              callback (std::move (resultCallback))
        {
            window.setLookAndFeel (&look);

            if (alert.width > 0 && alert.height > 0)
                window.setSize (alert.width, alert.height);

            // Without a field name no editor is added, and the callback later receives an empty
            // text.
            if (alert.fieldName.isNotEmpty())
                window.addTextEditor (alert.fieldName, alert.fieldText, {});

            for (const auto& button : alert.buttons)
                window.addButton (button.text, button.result, button.shortcut);

            // The manager may call back after the session is gone; the weak flag tells.
            std::weak_ptr<bool> weakAlive = alive;
            // The final false tells the framework not to delete the window when it is dismissed,
            // because it is a member of this session.
            window.enterModalState (true, juce::ModalCallbackFunction::create ([this, weakAlive] (int result)
            {
                if (weakAlive.expired())
                    return;

                juce::String fieldText;
                if (auto* field = window.getTextEditor (fieldName))
                    fieldText = field->getText();

                // The text is read and the window hidden first, so that the caller's code runs
                // last, with the alert already out of sight.
                window.setVisible (false);
                if (callback != nullptr)
                    callback (result, fieldText);
            }), false);
        }

        ~AlertSession() override
        {
            // Expires the weak flag before the window goes, so a late modal callback returns
            // without touching this object.
            alive.reset();
            window.setLookAndFeel (nullptr);
        }

    private:
        // Declared before the window, and so destroyed after it, because the window refers to it
        // without owning it.
        juce::LookAndFeel_V4 look;
        juce::AlertWindow window;
        juce::String fieldName;
        Dialogs::AlertCallback callback;
        std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    };

    class ChooserSession : public Dialogs::Session
    {
    public:
        ChooserSession (const Dialogs::Chooser& request, Dialogs::ChooserCallback callback)
            : chooser (request.title, request.start, request.patterns, true)
        {
            // The lambda holds its own copy of the callback and needs nothing else from the
            // session.
            chooser.launchAsync (request.flags, [callback] (const juce::FileChooser& closed)
            {
                if (callback != nullptr)
                    callback (closed.getResult());
            });
        }

    private:
        // An asynchronous FileChooser must stay alive until its result arrives, hence a member and
        // not a local.
        juce::FileChooser chooser;
    };

    class RealBackend : public Dialogs::Backend
    {
    public:
        std::unique_ptr<Dialogs::Session> showAlert (const Dialogs::Alert& alert, Dialogs::AlertCallback callback) override
        {
            return std::make_unique<AlertSession> (alert, std::move (callback));
        }

        std::unique_ptr<Dialogs::Session> choose (const Dialogs::Chooser& chooser, Dialogs::ChooserCallback callback) override
        {
            return std::make_unique<ChooserSession> (chooser, std::move (callback));
        }
    };

    // Returns a reference to the pointer itself, so that setBackend can assign through it and
    // backend() reads the same variable.
    Dialogs::Backend*& installedBackend()
    {
        static Dialogs::Backend* backend = nullptr;
        return backend;
    }

    Dialogs::Backend& backend()
    {
        static RealBackend real;
        // Looked up on each request, so a replacement takes effect from the next dialog; sessions
        // already open are untouched.
        if (auto* replacement = installedBackend())
            return *replacement;
        return real;
    }
}

std::unique_ptr<Dialogs::Session> Dialogs::showAlert (const Alert& alert, AlertCallback callback)
{
    return backend().showAlert (alert, std::move (callback));
}

std::unique_ptr<Dialogs::Session> Dialogs::choose (const Chooser& chooser, ChooserCallback callback)
{
    return backend().choose (chooser, std::move (callback));
}

// Only the pointer is kept, so the replacement must live until another one or null is set.
void Dialogs::setBackend (Backend* replacement)
{
    installedBackend() = replacement;
}
