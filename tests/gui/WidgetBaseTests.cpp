#include "EditorFixture.h"
#include "PictureFiles.h"

#include <ComponentColours.h>

#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    /** A widget on the base, with or without an owner editor. */
    class Probe : public juce::Component,
                  public juce::ValueTree::Listener,
                  public TambornWidgetBase
    {
    public:
        Probe (juce::ValueTree widgetNode, EditorServices* editor)
            : TambornWidgetBase (editor),
              node (widgetNode)
        {
            applyCommonProperties (*this, node);
            node.addListener (this);
        }

        ~Probe() override { node.removeListener (this); }

        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
        {
            onCommonPropertyChanged (*this, node, property);
        }

        juce::ValueTree node;
    };

    juce::var list (std::initializer_list<juce::var> items) { return juce::Array<juce::var> (items); }

    juce::ValueTree makeNode (juce::Rectangle<int> bounds = { 10, 20, 100, 50 })
    {
        juce::ValueTree node ("probe");
        WidgetTree::setString (node, PropertyIds::name, "probe");
        WidgetTree::setString (node, PropertyIds::type, "rslider");
        WidgetTree::setBounds (node, bounds);
        WidgetTree::setNumber (node, PropertyIds::alpha, 1.0f);
        return node;
    }
}

TEST (WidgetBase, ChannelAndTextListsRepeatTheirFirstItem)
{
    struct Case { juce::var channel; juce::StringArray expected; };
    const Case cases[] {
        { "amp", { "amp", "amp" } },
        { list ({ "a", "b" }), { "a", "b", "a" } },
        { list ({ "solo" }), { "solo", "solo" } },
        { juce::var(), { "", "" } },
    };

    for (const auto& each : cases)
    {
        auto node = makeNode();
        if (! each.channel.isVoid())
            node.setProperty (PropertyIds::channel, each.channel, nullptr);
        node.setProperty (PropertyIds::text, each.channel, nullptr);

        Probe probe (node, nullptr);
        EXPECT_EQ (probe.channelArray, each.expected);
        EXPECT_EQ (probe.textArray, each.expected);
    }
}

TEST (WidgetBase, ConstructionAppliesBoundsNameRotationAndAlphaButNotVisibility)
{
    auto node = makeNode();
    WidgetTree::setNumber (node, PropertyIds::rotate, 1.5708f);
    WidgetTree::setNumber (node, PropertyIds::alpha, 0.5f);
    WidgetTree::setNumber (node, PropertyIds::visible, 1.0f);
    WidgetTree::setNumber (node, PropertyIds::value, -2.7f);

    Probe probe (node, nullptr);
    EXPECT_EQ (probe.getBounds(), juce::Rectangle<int> (10, 20, 100, 50));
    EXPECT_EQ (probe.getName(), "probe");
    EXPECT_NEAR (probe.getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (probe.isVisible());
    EXPECT_EQ (probe.intValue, -2);
    EXPECT_EQ (probe.toFrontValue, -99);

    // A quarter turn about the top-left corner (pivot 0, 0): the right edge swings down.
    const auto corner = juce::Point<float> (110.0f, 20.0f).transformedBy (probe.getTransform());
    EXPECT_NEAR (corner.x, 10.0f, 0.01f);
    EXPECT_NEAR (corner.y, 120.0f, 0.01f);
}

TEST (WidgetBase, CommonPropertyChanges)
{
    auto node = makeNode();
    juce::Component parent;
    Probe probe (node, nullptr);
    juce::Component sibling;
    parent.addAndMakeVisible (probe);
    parent.addAndMakeVisible (sibling);

    WidgetTree::setNumber (node, PropertyIds::visible, 2.0f);
    EXPECT_FALSE (probe.isVisible());
    WidgetTree::setNumber (node, PropertyIds::visible, 1.0f);
    EXPECT_TRUE (probe.isVisible());

    WidgetTree::setNumber (node, PropertyIds::active, 0.0f);
    EXPECT_FALSE (probe.isEnabled());

    WidgetTree::setNumber (node, PropertyIds::toFront, 1.0f);
    EXPECT_EQ (parent.getIndexOfChildComponent (&probe), 1);
    EXPECT_EQ (WidgetTree::getNumber (node, PropertyIds::toFront), 0.0f);

    WidgetTree::setNumber (node, PropertyIds::pivotX, 50.0f);
    EXPECT_TRUE (probe.getTransform().isIdentity());
    WidgetTree::setNumber (node, PropertyIds::rotate, 0.0f);
    EXPECT_TRUE (probe.getTransform().isIdentity());

    WidgetTree::setString (node, PropertyIds::text, "new");
    EXPECT_EQ (probe.textValue, "new");
    EXPECT_EQ (probe.textArray, juce::StringArray ({ "new", "new" }));
}

TEST (WidgetBase, WithoutOwnerBoundsChangeOnlyWhenAllowed)
{
    auto node = makeNode();
    Probe probe (node, nullptr);

    WidgetTree::setBounds (node, { 0, 0, 30, 30 });
    EXPECT_EQ (probe.getBounds(), juce::Rectangle<int> (10, 20, 100, 50));

    WidgetTree::setNumber (node, PropertyIds::allowBoundsUpdate, 1.0f);
    EXPECT_EQ (probe.getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
}

using OwnedWidgetBase = EditorFixture;

TEST_F (OwnedWidgetBase, BoundsFollowTheNodeAndItsArrayForms)
{
    load ("form size(400, 300)");
    auto& editor = openEditor();
    auto node = makeNode();
    Probe probe (node, &editor);

    WidgetTree::setString (node, PropertyIds::colour, "ff0000ff");
    EXPECT_EQ (probe.getBounds(), juce::Rectangle<int> (10, 20, 100, 50));

    node.setProperty (PropertyIds::size, list ({ 300, 200 }), nullptr);
    EXPECT_EQ (probe.getBounds(), juce::Rectangle<int> (10, 20, 300, 200));

    node.setProperty (PropertyIds::position, list ({ 5, 6 }), nullptr);
    EXPECT_EQ (probe.getBounds(), juce::Rectangle<int> (5, 6, 300, 200));

    node.setProperty (PropertyIds::bounds, list ({ 1, 2, 3, 4 }), nullptr);
    EXPECT_EQ (probe.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));

    auto bare = makeNode();
    Probe other (bare, &editor);
    bare.setProperty (PropertyIds::pos, list ({ 7, 8 }), nullptr);
    EXPECT_EQ (other.getBounds(), juce::Rectangle<int> (10, 20, 100, 50)) << "pos without position changes nothing";
}

TEST (WidgetBase, PopupTexts)
{
    auto node = makeNode();
    Probe probe (node, nullptr);

    EXPECT_EQ (probe.buildPopupText (3.5, 1, "gain", "", " dB"), "3.5 dB");
    EXPECT_EQ (probe.buildPopupText (0.25, 2, "gain", "", ""), "gain: 0.25");

    WidgetTree::setString (node, PropertyIds::popupText, "two\\nlines");
    EXPECT_EQ (probe.popupTextForValue (node), "two\\nlines");
    EXPECT_EQ (probe.buildPopupText (1.0, 0, "gain", "", ""), "two\nlines");
    EXPECT_EQ (probe.popupTextForValue (node), "two\\nlines");
}

//==============================================================================
TEST (ComponentColours, StoreUnderTheFrameworksKeysAndReportChanges)
{
    const int colourIds[] { juce::Slider::thumbColourId, juce::Label::textColourId, 0, 0x7fffffff };
    const auto colour = juce::Colour (0x80123456);

    for (const auto id : colourIds)
    {
        juce::Label framework, stored;
        framework.setColour (id, colour);
        EXPECT_EQ (framework.getProperties()[ComponentColours::keyFor (id)], juce::var (static_cast<int> (colour.getARGB()))) << id;

        EXPECT_TRUE (ComponentColours::store (stored, id, colour)) << id;
        EXPECT_FALSE (ComponentColours::store (stored, id, colour)) << id;
        EXPECT_TRUE (stored.isColourSpecified (id)) << id;
        EXPECT_EQ (stored.findColour (id), colour) << id;
    }
}

//==============================================================================
TEST (ImageLoader, ResolvesExistingFilesBesideTheDocument)
{
    ScratchFolder scratch;
    const auto document = scratch.write ("synth/Synth.csd", "");
    const auto knob = PictureFiles::writeSolidPng (scratch.folder.getChildFile ("synth/knob.png"), juce::Colours::red);
    const auto background = scratch.write ("art/bg.svg", "<svg/>");
    scratch.write ("synth/damaged.png", "no picture");
    scratch.write ("synth/notes.txt", "no picture");
    scratch.folder.getChildFile ("synth/folder").createDirectory();

    struct Case { juce::Identifier property; juce::String value; juce::String kind; juce::String expected; };
    const Case cases[] {
        { PropertyIds::imgbuttonon, "knob.png", "buttonon", knob.getFullPathName() },
        { PropertyIds::imgbuttonon, "missing.png", "buttonon", {} },
        // A PNG that does not decode counts as missing; other files are the look-and-feel's to judge.
        { PropertyIds::imgbuttonon, "damaged.png", "buttonon", {} },
        { PropertyIds::imgbuttonon, "notes.txt", "buttonon", scratch.folder.getChildFile ("synth/notes.txt").getFullPathName() },
        { PropertyIds::imgbuttonon, "knob.png", "buttonOn", {} },
        { PropertyIds::imgslider, "folder", "slider", {} },
        { PropertyIds::imgsliderbg, "../art/bg.svg", "sliderbg", background.getFullPathName() },
        { PropertyIds::imgsliderbg, knob.getFullPathName(), "the sliderbg of it", knob.getFullPathName() },
        { PropertyIds::imggroupbox, "", "groupbox", {} },
    };

    for (const auto& each : cases)
    {
        auto node = makeNode();
        WidgetTree::setString (node, each.property, each.value);
        juce::Component component;
        TambornWidgetBase::resolveImageFiles (component, node, document.getFullPathName(), each.kind);
        EXPECT_EQ (component.getProperties()[each.property].toString(), each.expected) << each.kind << " " << each.value;
    }
}

TEST (ImageLoader, AnEarlierPathStaysWhenTheNewFileIsMissing)
{
    ScratchFolder scratch;
    const auto document = scratch.write ("Synth.csd", "");
    const auto knob = PictureFiles::writeSolidPng (scratch.folder.getChildFile ("knob.png"), juce::Colours::red);
    auto node = makeNode();
    juce::Component component;

    WidgetTree::setString (node, PropertyIds::imgslider, "knob.png");
    TambornWidgetBase::resolveImageFiles (component, node, document.getFullPathName(), "slider");
    WidgetTree::setString (node, PropertyIds::imgslider, "gone.png");
    TambornWidgetBase::resolveImageFiles (component, node, document.getFullPathName(), "slider");

    EXPECT_EQ (component.getProperties()[PropertyIds::imgslider].toString(), knob.getFullPathName());
}
