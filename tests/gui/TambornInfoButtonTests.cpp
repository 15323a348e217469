/*
 * Clicks info buttons and checks which programs would be started, using RecordedLaunches to
 * collect the command lines. A file beside the document or a web address leads to a launch, other
 * texts to none. The last test checks which style settings give the button the flat look.
 */
#include "EditorFixture.h"
#include "RecordedLaunches.h"

#include <FlatButtonLookAndFeel.h>
#include <TambornInfoButton.h>

class InfoButtonWidget : public EditorFixture
{
protected:
    TambornInfoButton& open (const juce::String& lines)
    {
        load (lines);
        auto* found = dynamic_cast<TambornInfoButton*> (openEditor().findComponentByName ("help"));
        EXPECT_NE (found, nullptr);
        return *found;
    }

    // The file text goes between the quotes as it is, so it must not contain a double quote
    // itself.
    static juce::String button (const juce::String& file)
    {
        return "form size(400, 300)\ninfobutton bounds(10, 10, 80, 30), channel(\"help\"), text(\"Help\"), file(\"" + file + "\")";
    }
};

TEST_F (InfoButtonWidget, OpensAFileBesideTheDocumentAsOneArgument)
{
    // The name holds spaces, quotes and a command substitution, all of which a shell would
    // interpret.
    const auto manual = scratch.write ("help/a $(touch x) 'b'.pdf", "%PDF");
    auto& info = open (button ("help/a $(touch x) 'b'.pdf"));
    ASSERT_EQ (info.target, "help/a $(touch x) 'b'.pdf");
    // Created after the editor is open and before the click, so it covers the click's launches.
    RecordedLaunches recorded;

    info.triggerClick();
    // triggerClick only posts a message; the click happens once the message loop runs.
    runMessageLoopFor (20);

    ASSERT_EQ (recorded.launches.size(), 1);
    // Exactly two elements: the whole path stays one argument, neither split at its spaces nor
    // quoted.
    EXPECT_EQ (recorded.launches[0], juce::StringArray ("xdg-open", manual.getFullPathName()));
}

TEST_F (InfoButtonWidget, OpensOnlyTextsThatAreWebAddresses)
{
    scratch.folder.getChildFile ("help").createDirectory();

    // The address must begin the text and be in lower case. "help" names a folder that exists, and
    // still nothing is opened.
    const struct { const char* file; bool opened; } cases[] {
        { "https://example.org/manual", true },
        { "help", false },
        { "see http://example.org", false },
        { "HTTPS://example.org", false },
        { "missing.pdf", false },
    };

    for (const auto& testCase : cases)
    {
        auto& info = open (button (testCase.file));
        RecordedLaunches recorded;
        info.triggerClick();
        runMessageLoopFor (20);
        EXPECT_EQ (recorded.launches.size(), testCase.opened ? 1 : 0) << testCase.file;
        closeEditor();
    }
}

TEST_F (InfoButtonWidget, TheFlatStyleNeedsAFormStyleAndNoPictures)
{
    const struct { const char* form; const char* extra; bool flat; } cases[] {
        { "", ", style(\"flat\")", true },
        { ", style(\"legacy\")", ", style(\"flat\")", false },
        { "", ", style(\"normal\")", false },
    };

    for (const auto& testCase : cases)
    {
        // The form's style goes on the form line and the widget's on its own. The document holds a
        // backslash and an n, which the button turns into a real line break.
        load (juce::String ("form size(400, 300)") + testCase.form
              + "\ninfobutton bounds(10, 10, 80, 30), channel(\"help\"), text(\"One\\nTwo\")" + testCase.extra);
        auto* info = dynamic_cast<TambornInfoButton*> (openEditor().findComponentByName ("help"));
        ASSERT_NE (info, nullptr);
        EXPECT_EQ (dynamic_cast<FlatButtonLookAndFeel*> (&info->getLookAndFeel()) != nullptr, testCase.flat) << testCase.form << testCase.extra;
        EXPECT_EQ (info->getButtonText(), "One\nTwo");
        closeEditor();
    }
}
