#include "EditorFixture.h"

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
