/*
 * Loads small documents with checkboxes, opens the editor and checks the toggle state each box
 * derives from its text or its node. Values reach a box in two ways, at construction and through
 * later node changes, and the two follow different rules for when it is ticked. Boxes in a radio
 * group also switch each other off and report to the host, for which the message loop must run
 * before the result is read.
 */
#include "EditorFixture.h"
#include "HostEvents.h"

#include <TambornCheckbox.h>
#include <TambornPluginParameter.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

class CheckboxWidget : public EditorFixture
{
protected:
    // Components are named after their channel, so that is the name to pass. The editor must be
    // open.
    TambornCheckbox& box (const juce::String& name)
    {
        auto* found = dynamic_cast<TambornCheckbox*> (editor().findComponentByName (name));
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }
};

TEST_F (CheckboxWidget, GroupsAreNumberedInTheOrderTheyFirstAppear)
{
    load ("form size(400, 300)\n"
          "checkbox bounds(10, 10, 80, 20), channel(\"one\"), radioGroup(\"a\")\n"
          "checkbox bounds(10, 40, 80, 20), channel(\"two\"), radioGroup(\"b\")\n"
          "checkbox bounds(10, 70, 80, 20), channel(\"three\"), radioGroup(\"a\")\n"
          "checkbox bounds(10, 100, 80, 20), channel(\"four\")");
    openEditor();

    // Numbering starts at 100 and goes up with each new group name: "a" gets 100, "b" gets 101,
    // and the third box finds "a" again and shares 100. JUCE treats 0 as belonging to no group.
    EXPECT_EQ (box ("one").getRadioGroupId(), 100);
    EXPECT_EQ (box ("two").getRadioGroupId(), 101);
    EXPECT_EQ (box ("three").getRadioGroupId(), 100);
    EXPECT_EQ (box ("four").getRadioGroupId(), 0);
}

TEST_F (CheckboxWidget, OnlyAnExactOneTicksAtStartButLaterValuesAbove0_9Do)
{
    load ("form size(400, 300)\n"
          "checkbox bounds(10, 10, 80, 20), channel(\"whole\"), value(1)\n"
          "checkbox bounds(10, 40, 80, 20), channel(\"almost\"), value(0.95)");
    openEditor();
    auto& almost = box ("almost");

    EXPECT_TRUE (box ("whole").getToggleState());
    EXPECT_FALSE (almost.getToggleState());

    // Going through 0 first makes the next write a real change of value, since the node started
    // out with 0.95 from the text.
    WidgetTree::setNumber (almost.widgetData, PropertyIds::value, 0.0f);
    WidgetTree::setNumber (almost.widgetData, PropertyIds::value, 0.95f);
    EXPECT_TRUE (almost.getToggleState());
    // The limit is exclusive: 0.9 itself unticks the box.
    WidgetTree::setNumber (almost.widgetData, PropertyIds::value, 0.9f);
    EXPECT_FALSE (almost.getToggleState());
}

TEST_F (CheckboxWidget, ANodeValueOnAGroupedBoxActsLikeAClick)
{
    load ("form size(400, 300)\n"
          "checkbox bounds(10, 10, 80, 20), channel(\"sine\"), radioGroup(\"wave\"), value(1)\n"
          "checkbox bounds(10, 40, 80, 20), channel(\"saw\"), radioGroup(\"wave\")\n"
          "checkbox bounds(10, 70, 80, 20), channel(\"solo\")");
    openEditor();
    // The logs are attached after the editor has opened, so they hold only what the node changes
    // below cause.
    HostLog sawLog (*processor->findHostParameter ("saw")->hostParameter);
    HostLog soloLog (*processor->findHostParameter ("solo")->hostParameter);

    // Setting the node of "saw" must do what a click does: tick it, untick "sine" in the same
    // group and send the new value to the host.
    WidgetTree::setNumber (box ("saw").widgetData, PropertyIds::value, 1.0f);
    runMessageLoopFor (30);
    EXPECT_TRUE (box ("saw").getToggleState());
    EXPECT_FALSE (box ("sine").getToggleState());
    EXPECT_TRUE (sawLog.events.contains ("value 1.000")) << sawLog.events.joinIntoString (", ");

    // Without a group the same change only updates the box, and the host is told nothing.
    WidgetTree::setNumber (box ("solo").widgetData, PropertyIds::value, 1.0f);
    runMessageLoopFor (30);
    EXPECT_TRUE (box ("solo").getToggleState());
    EXPECT_TRUE (soloLog.events.isEmpty()) << soloLog.events.joinIntoString (", ");
}

TEST_F (CheckboxWidget, ShapeIsSquareWhateverItsCase)
{
    const struct { const char* shape; bool square; } cases[] {
        { "shape(\"Square\")", true }, { "shape(\"square\")", true }, { "shape(\"circle\")", false }, { "shape(\"\")", false },
    };

    for (const auto& testCase : cases)
    {
        load (juce::String ("form size(400, 300)\ncheckbox bounds(10, 10, 80, 20), channel(\"c\"), ") + testCase.shape);
        openEditor();
        // The component property holds a flag, not the shape's name. Any text other than "square"
        // in some mixture of cases, the empty one included, must leave it false.
        EXPECT_EQ (static_cast<bool> (box ("c").getProperties()["shape"]), testCase.square) << testCase.shape;
        // Closed before the next document is loaded, so that box() finds the checkbox of the
        // current case.
        closeEditor();
    }
}
