/*
 * Checks that an alert opens without blocking, answers through its callback once the message loop
 * runs, stays silent after its session is dropped, and can be handed to a substitute backend. The
 * first two tests open a real window and find it through JUCE's modal component manager. The last
 * installs a recorder that answers at once, so it needs no message loop.
 */
#include "MessageLoop.h"

#include <Dialogs.h>

#include <gtest/gtest.h>

namespace
{
    juce::AlertWindow* openAlertWindow()
    {
        auto& manager = *juce::ModalComponentManager::getInstance();
        for (int i = 0; i < manager.getNumModalComponents(); ++i)
            if (auto* window = dynamic_cast<juce::AlertWindow*> (manager.getModalComponent (i)))
                return window;
        return nullptr;
    }

    Dialogs::Alert namedPresetAlert()
    {
        Dialogs::Alert alert;
        alert.title = "Preset";
        alert.message = "(will overwrite previous preset of same name)";
        alert.fieldName = "text";
        alert.fieldText = "enter preset name";
        alert.width = 200;
        alert.height = 100;
        alert.buttons.add ({ "OK", 1, juce::KeyPress (juce::KeyPress::returnKey) });
        alert.buttons.add ({ "Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey) });
        return alert;
    }
}

TEST (Dialogs, AnAlertAnswersLaterWithTheButtonAndTheFieldText)
{
    // Neither button carries -1, so a Cancel, which carries 0, can't be mistaken for no answer
    // yet.
    int answered = -1;
    juce::String fieldText;
    // The session has to stay in a variable: destroying it closes the alert, as the next test
    // shows.
    auto session = Dialogs::showAlert (namedPresetAlert(), [&] (int result, const juce::String& text)
    {
        answered = result;
        fieldText = text;
    });

    auto* window = openAlertWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Preset");
    EXPECT_EQ (window->getNumButtons(), 2);
    ASSERT_NE (window->getTextEditor ("text"), nullptr);
    EXPECT_EQ (answered, -1);

    window->getTextEditor ("text")->setText ("Warm pad");
    // Ends the modal state as OK would, with 1. JUCE delivers the result asynchronously, so the
    // callback runs only inside the loop below.
    window->exitModalState (1);
    runMessageLoopFor (50);

    EXPECT_EQ (answered, 1);
    EXPECT_EQ (fieldText, "Warm pad");
}

TEST (Dialogs, AClosedSessionNeverAnswers)
{
    bool answered = false;
    auto session = Dialogs::showAlert (namedPresetAlert(), [&] (int, const juce::String&) { answered = true; });
    ASSERT_NE (openAlertWindow(), nullptr);

    session.reset();
    // Gives a late answer time to arrive; without this the check on answered would prove little.
    runMessageLoopFor (50);

    EXPECT_EQ (openAlertWindow(), nullptr);
    EXPECT_FALSE (answered);
}

TEST (Dialogs, AReplacedBackendReceivesAlertsAndChoosers)
{
    struct Recorder : Dialogs::Backend
    {
        std::unique_ptr<Dialogs::Session> showAlert (const Dialogs::Alert& alert, Dialogs::AlertCallback callback) override
        {
            titles.add (alert.title);
            callback (0, {});
            return std::make_unique<Dialogs::Session>();
        }

        std::unique_ptr<Dialogs::Session> choose (const Dialogs::Chooser& chooser, Dialogs::ChooserCallback callback) override
        {
            titles.add (chooser.title);
            callback ({});
            return std::make_unique<Dialogs::Session>();
        }

        juce::StringArray titles;
    } recorder;

    // The backend is held by pointer to a local, so it must be reset before recorder goes out of
    // scope.
    Dialogs::setBackend (&recorder);
    int calls = 0;
    Dialogs::showAlert (namedPresetAlert(), [&] (int, const juce::String&) { ++calls; });
    Dialogs::choose ({ "Choose File", {}, "*.wav", juce::FileBrowserComponent::openMode }, [&] (const juce::File&) { ++calls; });
    Dialogs::setBackend (nullptr);

    EXPECT_EQ (recorder.titles, juce::StringArray ("Preset", "Choose File"));
    EXPECT_EQ (calls, 2);
    EXPECT_EQ (openAlertWindow(), nullptr);
}
