/*
 * Checks how labels and text fields exchange values with their channels and their nodes in the
 * widget tree. Each case loads a document, opens the editor and finds its widgets by channel name;
 * it then calls the widget's own mouse, key or menu handlers directly, so no window focus is
 * needed. Results are read from three places: the channel, the node's property and what the widget
 * shows. A change made to a node reaches the open widget within the same call, so the checks can
 * follow it immediately.
 */
#include "EditorFixture.h"
#include "WidgetTestHelpers.h"

#include <TambornLabel.h>
#include <TambornTextEditor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    juce::MouseEvent pressWith (juce::Component& component, juce::ModifierKeys mods, int clicks = 1)
    {
        return mouseEventAt (component, { 4.0f, 4.0f }, mods, clicks);
    }

    const juce::KeyPress cursorUp (juce::KeyPress::upKey);
    const juce::KeyPress cursorDown (juce::KeyPress::downKey);
}

class TextWidgets : public EditorFixture
{
protected:
    template <typename Widget>
    Widget& find (const juce::String& name) { return findWidget<Widget> (editor(), name); }

    // The text is set with a change notification and the Return handler is called by hand, which
    // on a single-line field sends the text. On a multi-line field the same call inserts a line
    // break instead.
    void type (TambornTextEditor& field, const juce::String& text)
    {
        field.textEditor.setText (text, true);
        field.textEditorReturnKeyPressed (field.textEditor);
    }
};

TEST_F (TextWidgets, LeftAndMiddlePressesOnALabelToggleItsChannel)
{
    load ("form size(400, 300)\nlabel bounds(10, 10, 80, 20), channel(\"tag\"), text(\"Tag\")");
    openEditor();
    auto& label = find<TambornLabel> ("tag");
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // The presses run 1, ignored, 0, 1. The right-button press comes while the channel is 1, so a
    // wrong toggle would show as 0.
    label.mouseDown (pressWith (label, left));
    EXPECT_EQ (channel ("tag"), 1.0);
    label.mouseDown (pressWith (label, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (channel ("tag"), 1.0);
    label.mouseDown (pressWith (label, juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier)));
    EXPECT_EQ (channel ("tag"), 0.0);
    label.mouseDown (pressWith (label, left));
    EXPECT_EQ (channel ("tag"), 1.0);
}

TEST_F (TextWidgets, ALabelWithoutMouseInteractionLetsClicksThrough)
{
    load ("form size(400, 300)\nlabel bounds(10, 10, 80, 20), channel(\"tag\"), mouseInteraction(0)");
    openEditor();
    auto& label = find<TambornLabel> ("tag");

    // Both flags start as the opposite of what is expected, so the checks pass only if the label
    // really fills them in.
    bool self = true, children = false;
    label.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
}

TEST_F (TextWidgets, ALabelDrawsItsTextOnItsBackgroundAndFollowsItsText)
{
    load ("form size(200, 100), colour(0, 0, 0)\nlabel bounds(10, 10, 120, 30), channel(\"tag\"), text(\"\"), "
          "colour(0, 0, 255), fontColour(255, 255, 0), fontSize(0)");
    openEditor();
    auto& label = find<TambornLabel> ("tag");

    // The label is captured by reference and painted afresh on each call, so the same lambda
    // serves before and after the text changes.
    const auto countText = [&label]
    {
        const auto image = label.createComponentSnapshot (label.getLocalBounds());
        int yellow = 0;
        // Yellow text has high red and low blue, while the blue background has neither. The limits
        // are loose so that smoothed glyph edges count in part, and (60, 15) is the middle of the
        // 120 by 30 label.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto pixel = image.getPixelAt (x, y); pixel.getRed() > 200 && pixel.getBlue() < 100)
                    ++yellow;
        return std::make_pair (yellow, image.getPixelAt (60, 15));
    };

    const auto [emptyText, centre] = countText();
    EXPECT_EQ (emptyText, 0);
    EXPECT_EQ (centre, juce::Colour (0, 0, 255));

    WidgetTree::setString (widget ("tag"), PropertyIds::text, "Hello");
    EXPECT_EQ (label.labelText, "Hello");
    // The exact number of text pixels depends on the font, so a lower bound is all that is
    // checked.
    EXPECT_GT (countText().first, 40);
}

TEST_F (TextWidgets, ASingleLineFieldRecallsEachSentTextOnce)
{
    load ("form size(400, 300)\ntexteditor bounds(10, 10, 200, 25), channel(\"message\")");
    openEditor();
    auto& field = find<TambornTextEditor> ("message");

    // The second "a" is sent to the channel again but not added to the history, and it does not
    // move behind "b" either.
    for (const auto* text : { "a", "b", "a" })
        type (field, text);
    EXPECT_EQ (stringChannel ("message"), "a");
    EXPECT_EQ (WidgetTree::getString (widget ("message"), PropertyIds::text), "a");
    EXPECT_EQ (field.sentTexts, juce::StringArray ({ "a", "b" }));

    juce::StringArray shown;
    // Up walks back through the history "a", "b" and stops at the oldest entry: "b", "a", "a". The
    // first Down after that still shows "a", the next shows "b", and the last stays there.
    for (const auto& key : { cursorUp, cursorUp, cursorUp, cursorDown, cursorDown, cursorDown })
    {
        // Returning false tells JUCE that the key was not consumed, so the text editor still gets
        // its turn with it.
        EXPECT_FALSE (field.keyPressed (key, &field.textEditor));
        shown.add (field.textEditor.getText());
    }
    EXPECT_EQ (shown, juce::StringArray ({ "b", "a", "a", "a", "b", "b" }));
}

TEST_F (TextWidgets, AMultiLineFieldBreaksOnReturnAndSendsOnCtrlReturn)
{
    load ("form size(400, 300)\ntexteditor bounds(10, 10, 200, 80), channel(\"notes\"), wrap(1)");
    openEditor();
    auto& field = find<TambornTextEditor> ("notes");

    field.textEditor.setText ("one", false);
    // Return inserts its line break at the caret, so the caret has to be at the end for the result
    // to be "one\n".
    field.textEditor.moveCaretToEnd();
    field.textEditorReturnKeyPressed (field.textEditor);
    EXPECT_EQ (field.textEditor.getText(), "one\n");
    EXPECT_EQ (stringChannel ("notes"), "");

    // Ctrl+Return arrives through the key listener and not the Return callback. It sends the text
    // with its trailing line break and adds none of its own.
    field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0), &field.textEditor);
    EXPECT_EQ (stringChannel ("notes"), "one\n");
}

TEST_F (TextWidgets, AnyPropertyChangeSendsTheShownTextAndAFileIsShownFromBesideTheDocument)
{
    // The host's working folder holds a file of the same name, which is not the one shown.
    ScratchFolder workingFolder;
    workingFolder.write ("notes.txt", "from the working folder");
    scratch.write ("notes.txt", "from the file");
    // The working directory belongs to the whole process, so it is remembered here and put back
    // once the editor is built; later tests would otherwise inherit it.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    workingFolder.folder.setAsCurrentWorkingDirectory();

    load ("form size(400, 300)\ntexteditor bounds(10, 10, 200, 25), channel(\"shown\"), file(\"notes.txt\")\n"
          "texteditor bounds(10, 50, 200, 25), channel(\"plain\"), text(\"hello\")");
    openEditor();
    previous.setAsCurrentWorkingDirectory();

    EXPECT_EQ (find<TambornTextEditor> ("shown").textEditor.getText(), "from the file");
    // Clearing the channel first means that "hello" can only come back through the property change
    // below.
    editor().writeStringChannel ("plain", "");

    // Only the colour changes, yet the field also sends the text it shows. A maintainer adding
    // properties has to expect this write on any change.
    WidgetTree::setString (widget ("plain"), PropertyIds::colour, juce::Colour (1, 2, 3).toString());
    EXPECT_EQ (stringChannel ("plain"), "hello");
    EXPECT_EQ (find<TambornTextEditor> ("plain").textEditor.findColour (juce::TextEditor::backgroundColourId), juce::Colour (1, 2, 3));
}

TEST_F (TextWidgets, TheMenuSendsTextAndADoubleClickSwitchesReadOnlyWhenAsked)
{
    load ("form size(400, 300)\ntexteditor bounds(10, 10, 200, 25), channel(\"a\"), readOnly(1), doubleClickTogglesEdit(1)\n"
          "texteditor bounds(10, 50, 200, 25), channel(\"b\"), readOnly(1)");
    openEditor();
    auto& toggling = find<TambornTextEditor> ("a");
    auto& fixed = find<TambornTextEditor> ("b");

    juce::PopupMenu menu;
    // The menu is filled without being shown. Its item IDs matter as well as its texts, because
    // performPopupMenuAction below selects "Send text" by the number 5.
    toggling.textEditor.addPopupMenuItems (menu, nullptr);
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator iterator (menu); iterator.next();)
        items.add (iterator.getItem().isSeparator ? "-" : iterator.getItem().text + " " + juce::String (iterator.getItem().itemID));
    EXPECT_EQ (items, juce::StringArray ({ "Cut 1", "Copy 2", "Paste 3", "Select All 4", "-", "Send text 5" }));

    // Read-only stops the user from typing but not the program from setting text, so the field can
    // be filled while it is still locked.
    toggling.textEditor.setText ("typed", false);
    toggling.textEditor.performPopupMenuAction (5);
    EXPECT_EQ (stringChannel ("a"), "typed");

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    toggling.textEditor.mouseDoubleClick (pressWith (toggling.textEditor, left, 2));
    EXPECT_FALSE (toggling.textEditor.isReadOnly());
    toggling.textEditor.mouseDoubleClick (pressWith (toggling.textEditor, left, 2));
    EXPECT_TRUE (toggling.textEditor.isReadOnly());

    // This field is read-only too but lacks doubleClickTogglesEdit, so the same double click must
    // leave it locked.
    fixed.textEditor.mouseDoubleClick (pressWith (fixed.textEditor, left, 2));
    EXPECT_TRUE (fixed.textEditor.isReadOnly());
}

// Quoted text that holds a "," is a list of items, of which a label shows the first.
TEST_F (TextWidgets, ALabelsTextWithACommaShowsTheTextBeforeIt)
{
    load ("form size(400, 300)\nlabel bounds(10, 10, 200, 20), channel(\"tag\"), text(\"Play, listen\")");
    openEditor();
    EXPECT_EQ (find<TambornLabel> ("tag").labelText, "Play");
}
