/*
 * Covers the mapping of justification names, the text box that shows a file, and the clean-up when
 * an editor closes. The text box reads its file when the editor opens, so each file name gets an
 * editor of its own, closed before the next one opens. The last test closes an editor and then
 * changes the tree its widgets were listening to.
 */
#include "EditorFixture.h"

#include <JustificationFromString.h>
#include <TambornTextBox.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

TEST (JustificationFromString, NamesCompareExactlyAndAnythingElseIsRight)
{
    // "right" has the same flags as the fallback, which a wrong capital, an unknown name and an
    // empty text all reach.
    const struct { const char* text; int flags; } cases[] {
        { "centre", juce::Justification::centred }, { "left", juce::Justification::left },
        { "top", juce::Justification::centredTop }, { "right", juce::Justification::right },
        { "Centre", juce::Justification::right }, { "bottom", juce::Justification::right }, { "", juce::Justification::right },
    };

    for (const auto& testCase : cases)
        EXPECT_EQ (justificationFromString (testCase.text).getFlags(), testCase.flags) << testCase.text;
}

class TextBoxWidget : public EditorFixture
{
protected:
    // The name goes into a quoted string of the form line, so it must not contain a quotation mark
    // itself.
    TambornTextBox& open (const juce::String& file)
    {
        load ("form size(400, 300)\ntextbox bounds(10, 10, 200, 100), channel(\"notes\"), file(\"" + file + "\")");
        auto* found = dynamic_cast<TambornTextBox*> (openEditor().findComponentByName ("notes"));
        EXPECT_NE (found, nullptr);
        return *found;
    }
};

TEST_F (TextBoxWidget, ShowsAFileOrSaysItCouldNotOpenIt)
{
    const auto notes = scratch.write ("notes.txt", "first line that is rather long, longer than the box\nsecond");
    // A folder exists under its name but has no text to show, so it must give the same message as
    // a missing file.
    scratch.folder.getChildFile ("folder").createDirectory();

    auto& box = open (notes.getFullPathName());
    EXPECT_EQ (box.getText(), "first line that is rather long, longer than the box\nsecond");
    EXPECT_TRUE (box.isMultiLine());

    // A change of file does not reload the view.
    WidgetTree::setString (box.widgetData, PropertyIds::file, "other.txt");
    EXPECT_EQ (box.getText().upToFirstOccurrenceOf ("\n", false, false), "first line that is rather long, longer than the box");
    closeEditor();

    // A relative name lies beside the document, whatever the host's working folder is.
    ScratchFolder workingFolder;
    // The same name with another text: a lookup in the working folder would show up as the wrong
    // contents.
    workingFolder.write ("notes.txt", "from the working folder");
    const auto previous = juce::File::getCurrentWorkingDirectory();
    workingFolder.folder.setAsCurrentWorkingDirectory();
    // The working folder belongs to the whole process, so the text is copied out and the old
    // folder restored before the check.
    const auto beside = open ("notes.txt").getText();
    previous.setAsCurrentWorkingDirectory();
    EXPECT_EQ (beside, "first line that is rather long, longer than the box\nsecond");
    closeEditor();
    // The message repeats the name as the form gives it, not the full path it was resolved to.
    EXPECT_EQ (open ("missing.txt").getText(), "Could not open file: missing.txt");
    closeEditor();
    EXPECT_EQ (open ("").getText(), "Could not open file: ");
    closeEditor();
    const auto folder = scratch.folder.getChildFile ("folder").getFullPathName();
    EXPECT_EQ (open (folder).getText(), "Could not open file: " + folder);
}

TEST (WidgetTeardown, AClosedEditorLeavesNoWidgetListeningToTheTree)
{
    EditorInstance instance;
    // One widget of each kind named here, so that the tree changes below would reach any listener
    // they left behind.
    instance.load ("form size(400, 300)\n"
                   "rslider bounds(10, 10, 60, 60), channel(\"a\")\n"
                   "checkbox bounds(10, 80, 60, 20), channel(\"b\"), radioGroup(\"g\")\n"
                   "encoder bounds(80, 10, 60, 60), channel(\"c\")\n"
                   "xypad bounds(150, 10, 100, 100), channel(\"d\", \"e\")\n"
                   "infobutton bounds(10, 120, 60, 20), channel(\"f\")\n"
                   "textbox bounds(10, 150, 60, 60), channel(\"g\")");
    instance.openEditor();
    instance.closeEditor();

    // A widget still registered would be called here after its destruction.
    for (auto node : instance.processor->widgetTree)
    {
        // All properties are set on every node, whether its widget uses them or not, because each
        // change is announced to the tree's listeners.
        WidgetTree::setNumber (node, PropertyIds::value, 1.0f);
        WidgetTree::setNumber (node, PropertyIds::valueX, 1.0f);
        WidgetTree::setString (node, PropertyIds::colour, "ff112233");
    }
    // Arriving here is the result. A call into a destroyed widget is undefined behaviour, which
    // shows as a crash or in a memory checker.
    SUCCEED();
}
