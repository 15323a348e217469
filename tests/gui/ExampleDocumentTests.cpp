#include "EditorFixture.h"

#include <TambornPresetButton.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <cstdlib>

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
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (snapshot(), out);
    }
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

    button.handleMenuResult (TambornPresetButton::presetIdBase);
    renderBlocks (4);
    EXPECT_FLOAT_EQ (static_cast<float> (channel ("cutoff")), 7200.0f);
    EXPECT_FLOAT_EQ (static_cast<float> (channel ("lfoRate")), 5.0f);
    EXPECT_FALSE (processor->consoleTail.getText().contains ("not read"));
    EXPECT_FALSE (processor->consoleTail.getText().contains ("not applied"));
}
