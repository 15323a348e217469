/*
 * Loads the example documents and checks that their controls lie inside the editor, that they
 * compile without warnings, and that the preset menu finds and applies the example's preset. The
 * documents are read from the paths in TAMBORN_EXAMPLE_DOCUMENT and TAMBORN_EXAMPLES_FOLDER.
 * Expected captions and label texts are not repeated here but picked out of the document's own
 * text with regular expressions and compared with what was loaded. The preset test must copy the
 * presets folder into the scratch folder before it loads the document.
 */
#include "EditorFixture.h"

#include <TambornLabel.h>
#include <TambornPresetButton.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <cstdlib>
#include <regex>

class ExampleDocument : public EditorFixture {};

TEST_F (ExampleDocument, ItsEditorShowsItsControlsInsideTheForm)
{
    loadDocument (juce::File (TAMBORN_EXAMPLE_DOCUMENT).loadFileAsString());
    auto& shown = openEditor();
    shown.setSize (900, 620);

    const juce::StringArray controls { "rslider", "vslider", "encoder", "xypad", "checkbox", "filebutton" };
    juce::StringArray seen;
    for (auto node : processor->widgetTree)
    {
        const auto type = WidgetTree::getString (node, PropertyIds::type);
        if (! controls.contains (type))
            continue;

        // Collects each type once, so the size check after the loop fails when the document has
        // lost one of the six types, which the checks inside the loop could not notice.
        seen.addIfNotAlreadyThere (type);
        const auto* component = shown.findComponentByName (WidgetTree::getString (node, PropertyIds::name));
        ASSERT_NE (component, nullptr) << type;
        EXPECT_TRUE (component->isVisible()) << type;
        EXPECT_TRUE (juce::Rectangle<int> (0, 0, 900, 620).contains (component->getBoundsInParent())) << type;
    }
    EXPECT_EQ (seen.size(), controls.size());

    // TAMBORN_SNAPSHOT_DIR keeps a picture of the editor for a look by eye.
    if (const auto* folder = std::getenv ("TAMBORN_SNAPSHOT_DIR"))
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile ("example-editor.png"));
        // A FileOutputStream opens an existing file at its end, so going back to 0 and truncating
        // replaces an older picture instead of adding to it.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (snapshot(), out);
    }
}

// The examples' lines read as written: no line is cut by a ";" inside its quoted text, no word
// is unknown, and each label shows the text its line gives it.
TEST_F (ExampleDocument, EachExampleLoadsWithoutWarningsAndItsLabelsShowTheirTexts)
{
    const juce::File examples (TAMBORN_EXAMPLES_FOLDER);
    // Group 1 is the text between the quotes. The raw string needs its "re" delimiter because the
    // pattern itself contains a closing bracket followed by a quote, which would end a plain raw
    // string early.
    const std::regex quotedText (R"re(\btext\("([^"]*)"\))re");
    int labelsSeen = 0;

    for (const auto* name : { "Tamborn.csd", "Tamborn-Media.csd", "Tamborn-Web.csd" })
    {
        SCOPED_TRACE (name);
        const auto text = examples.getChildFile (name).loadFileAsString();
        const auto lines = juce::StringArray::fromLines (text);
        loadDocument (text);
        ASSERT_EQ (processor->compileResult, 0);
        const auto console = processor->drainConsoleMessages();
        EXPECT_FALSE (console.contains ("TAMBORN: line")) << console;

        // The form's caption is the plug-in's name.
        const auto form = text.fromFirstOccurrenceOf ("\nform ", false, false).upToFirstOccurrenceOf ("\n", false, false).toStdString();
        std::smatch caption;
        ASSERT_TRUE (std::regex_search (form, caption, std::regex (R"re(caption\("([^"]*)"\))re")));
        EXPECT_EQ (processor->pluginName, juce::String (caption[1].str()));

        if (juce::String (name) == "Tamborn-Web.csd")
            continue;   // a web view and no label: its page has tests of its own

        auto& shown = openEditor();
        for (auto node : processor->widgetTree)
        {
            if (WidgetTree::getString (node, PropertyIds::type) != WidgetTypes::label)
                continue;

            // The line number indexes the lines of the whole document from 0, so it leads straight
            // to the line the label was made from.
            const auto line = lines[static_cast<int> (WidgetTree::getNumber (node, PropertyIds::lineNumber))].toStdString();
            std::smatch written;
            ASSERT_TRUE (std::regex_search (line, written, quotedText)) << line;

            auto* label = dynamic_cast<TambornLabel*> (shown.findComponentByName (WidgetTree::getString (node, PropertyIds::name)));
            ASSERT_NE (label, nullptr) << line;
            EXPECT_EQ (label->labelText, juce::String (written[1].str())) << line;
            ++labelsSeen;
        }
        closeEditor();
    }

    // One or more labels could go missing without any check in the loop failing, so the total over
    // both documents is fixed at two.
    EXPECT_EQ (labelsSeen, 2);
}

TEST_F (ExampleDocument, ItsPresetMenuListsTheShippedPresetAndLoadsIt)
{
    // Installed as scripts/example installs it: the presets folder beside the document.
    const auto shipped = juce::File (TAMBORN_EXAMPLE_DOCUMENT).getSiblingFile ("presets");
    ASSERT_TRUE (shipped.copyDirectoryTo (scratch.folder.getChildFile ("presets")));
    loadDocument (juce::File (TAMBORN_EXAMPLE_DOCUMENT).loadFileAsString());
    openEditor();

    auto& button = dynamic_cast<TambornPresetButton&> (*editor().findComponentByName ("preset"));
    juce::PopupMenu menu;
    button.buildPresetMenu (menu);
    ASSERT_EQ (button.presetPaths, juce::StringArray (scratch.folder.getChildFile ("presets/Bright Pluck.snaps").getFullPathName()));

    // presetIdBase is the id of the first preset, so this chooses the only path in the list as a
    // menu click would, without showing a menu.
    button.handleMenuResult (TambornPresetButton::presetIdBase);
    renderBlocks (4);
    EXPECT_FLOAT_EQ (static_cast<float> (channel ("cutoff")), 7200.0f);
    EXPECT_FLOAT_EQ (static_cast<float> (channel ("lfoRate")), 5.0f);
    // The two channels stand for the whole preset, so the console is searched as well for parts
    // that were not read or not applied.
    EXPECT_FALSE (processor->consoleTail.getText().contains ("not read"));
    EXPECT_FALSE (processor->consoleTail.getText().contains ("not applied"));
}
