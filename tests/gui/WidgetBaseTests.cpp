/*
 * Tests what widgets get from TambornWidgetBase, then the colour store, the lookup of image files
 * and the switch between active and inactive widgets. The plain tests build a node with makeNode,
 * give it to a Probe and then write to the node; the listener runs inside that write, so the next
 * line can already check the result. The InactiveWidgets part goes through the whole program: one
 * table of rows yields the document, a score line lets the orchestra change the active state, and
 * presses show whether a widget reacts. This needs rendered blocks and a running message loop in
 * turn.
 */
#include "EditorFixture.h"
#include "HostEvents.h"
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
        // The node parameter is a handle on shared data, so writes through the test's own handle
        // reach this probe as well. A null editor stands for a widget without an owner.
        Probe (juce::ValueTree widgetNode, EditorServices* editor)
            : TambornWidgetBase (editor),
              node (widgetNode)
        {
            applyCommonProperties (*this, node);
            // Listeners belong to the ValueTree object they are added to, not to the shared data,
            // so this has to be the member; a listener on the parameter would be gone after the
            // constructor. It comes after applyCommonProperties, so the probe hears only of later
            // changes.
            node.addListener (this);
        }

        ~Probe() override { node.removeListener (this); }

        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
        {
            // Passes on the member rather than the tree from the callback. The two hold the same
            // data here, since the nodes in these tests have no children that could report changes
            // of their own.
            onCommonPropertyChanged (*this, node, property);
        }

        juce::ValueTree node;
    };

    juce::var list (std::initializer_list<juce::var> items) { return juce::Array<juce::var> (items); }

    // The default bounds are the ones most expectations below refer to: left 10, top 20, 100 wide,
    // 50 high. Properties not set here, such as visible, rotate or toFront, are missing from the
    // node, and some tests depend on that.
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

// A list of n items becomes n + 1 entries with the first one again at the end: "a", "b" gives "a",
// "b", "a". A plain string counts as a list of one, and no value at all still gives two empty
// entries, so index 0 and index 1 exist in every case here.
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
        // For the void case the channel stays missing from the node while text is set to a void
        // value, so both forms of "nothing" are covered.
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
    // The fraction is cut off towards zero: -2.7 becomes -2, where rounding down would give -3.
    WidgetTree::setNumber (node, PropertyIds::value, -2.7f);

    Probe probe (node, nullptr);
    EXPECT_EQ (probe.getBounds(), juce::Rectangle<int> (10, 20, 100, 50));
    EXPECT_EQ (probe.getName(), "probe");
    // A component keeps its alpha in 8 bits, so 0.5 comes back only approximately.
    EXPECT_NEAR (probe.getAlpha(), 0.5f, 0.01f);
    // The node says visible 1, yet construction leaves the component in the framework's initial
    // hidden state; only a later change of the property shows it.
    EXPECT_FALSE (probe.isVisible());
    EXPECT_EQ (probe.intValue, -2);
    // The node has no toFront, and -99 is what the member holds in that case.
    EXPECT_EQ (probe.toFrontValue, -99);

    // A quarter turn about the top-left corner (pivot 0, 0): the right edge swings down.
    const auto corner = juce::Point<float> (110.0f, 20.0f).transformedBy (probe.getTransform());
    // The transform works in the parent's coordinates, hence 110 and not 100 for the right edge.
    // The point lies 100 px to the right of the pivot (10, 20) and ends 100 px below it, at (10,
    // 120).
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

    // addAndMakeVisible has already shown the probe, so 2 has to hide it: a non-zero number is not
    // enough to count as visible.
    WidgetTree::setNumber (node, PropertyIds::visible, 2.0f);
    EXPECT_FALSE (probe.isVisible());
    WidgetTree::setNumber (node, PropertyIds::visible, 1.0f);
    EXPECT_TRUE (probe.isVisible());

    WidgetTree::setNumber (node, PropertyIds::active, 0.0f);
    EXPECT_FALSE (probe.isEnabled());

    // The sibling was added last and lies in front at index 1, with the probe at 0. Bringing the
    // probe forward swaps them.
    WidgetTree::setNumber (node, PropertyIds::toFront, 1.0f);
    EXPECT_EQ (parent.getIndexOfChildComponent (&probe), 1);
    // The base sets the property back to 0 after acting on it. A ValueTree reports only values
    // that differ from the stored one, so without the reset a second request with 1 would go
    // unnoticed.
    EXPECT_EQ (WidgetTree::getNumber (node, PropertyIds::toFront), 0.0f);

    // A pivot has no effect without a rotation, whether rotate is missing from the node or
    // explicitly 0.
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

    // Without an owner editor the new bounds are stored in the node but the component stays where
    // construction put it.
    WidgetTree::setBounds (node, { 0, 0, 30, 30 });
    EXPECT_EQ (probe.getBounds(), juce::Rectangle<int> (10, 20, 100, 50));

    // Writing the flag is itself the change that moves the probe: it picks up the 30 x 30 bounds
    // stored before, with no further write to them.
    WidgetTree::setNumber (node, PropertyIds::allowBoundsUpdate, 1.0f);
    EXPECT_EQ (probe.getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
}

using OwnedWidgetBase = EditorFixture;

// The alias gives these tests a suite name of their own. With an owner editor the probe follows
// its node without allowBoundsUpdate.
TEST_F (OwnedWidgetBase, BoundsFollowTheNodeAndItsArrayForms)
{
    load ("form size(400, 300)");
    auto& editor = openEditor();
    auto node = makeNode();
    Probe probe (node, &editor);

    // A change to an unrelated property must leave the bounds alone.
    WidgetTree::setString (node, PropertyIds::colour, "ff0000ff");
    EXPECT_EQ (probe.getBounds(), juce::Rectangle<int> (10, 20, 100, 50));

    // The array forms replace only their own part: size keeps the corner at (10, 20), position
    // then keeps 300 x 200, and bounds replaces all four numbers.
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

    // With a text to follow the number the name is left out; with both of the last two arguments
    // empty the name goes in front, as in "gain: 0.25". The second argument is the number of
    // decimals.
    EXPECT_EQ (probe.buildPopupText (3.5, 1, "gain", "", " dB"), "3.5 dB");
    EXPECT_EQ (probe.buildPopupText (0.25, 2, "gain", "", ""), "gain: 0.25");

    // The node holds a backslash and an n as two characters. buildPopupText turns them into a line
    // break and shows this text in place of name and number, while popupTextForValue returns the
    // stored form before and after, so the conversion is not written back.
    WidgetTree::setString (node, PropertyIds::popupText, "two\\nlines");
    EXPECT_EQ (probe.popupTextForValue (node), "two\\nlines");
    EXPECT_EQ (probe.buildPopupText (1.0, 0, "gain", "", ""), "two\nlines");
    EXPECT_EQ (probe.popupTextForValue (node), "two\\nlines");
}

//==============================================================================
TEST (ComponentColours, StoreUnderTheFrameworksKeysAndReportChanges)
{
    // Besides two real ids, the smallest and largest non-negative ones check that the key is
    // formed alike over the whole range.
    const int colourIds[] { juce::Slider::thumbColourId, juce::Label::textColourId, 0, 0x7fffffff };
    // The alpha of 0x80 sets the top bit, so the ARGB value becomes a negative int. This catches a
    // store that keeps the number in another form than the framework does.
    const auto colour = juce::Colour (0x80123456);

    for (const auto id : colourIds)
    {
        juce::Label framework, stored;
        framework.setColour (id, colour);
        // The framework reads colours back from the component's properties, so keyFor has to yield
        // the very key that setColour uses; otherwise findColour would miss a stored colour.
        EXPECT_EQ (framework.getProperties()[ComponentColours::keyFor (id)], juce::var (static_cast<int> (colour.getARGB()))) << id;

        EXPECT_TRUE (ComponentColours::store (stored, id, colour)) << id;
        // The same colour a second time is no change and returns false.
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
    // Has to be a real picture, because PNG files are decoded before their path is accepted.
    const auto knob = PictureFiles::writeSolidPng (scratch.folder.getChildFile ("synth/knob.png"), juce::Colours::red);
    const auto background = scratch.write ("art/bg.svg", "<svg/>");
    scratch.write ("synth/damaged.png", "no picture");
    scratch.write ("synth/notes.txt", "no picture");
    scratch.folder.getChildFile ("synth/folder").createDirectory();

    struct Case { juce::Identifier property; juce::String value; juce::String kind; juce::String expected; };
    // Relative names start from the document's folder: "../art/bg.svg" beside synth/Synth.csd
    // leads to art/bg.svg. The kind only has to contain the property's tag, as "the sliderbg of
    // it" does, but the case counts, so "buttonOn" resolves nothing. A folder is not accepted as a
    // file.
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
        // Node and component are new for each case, as a path resolved earlier would stay on the
        // component when the next file is missing.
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
    // The failed lookup neither clears the property nor stores the missing path, so the component
    // keeps the picture it had.
    WidgetTree::setString (node, PropertyIds::imgslider, "gone.png");
    TambornWidgetBase::resolveImageFiles (component, node, document.getFullPathName(), "slider");

    EXPECT_EQ (component.getProperties()[PropertyIds::imgslider].toString(), knob.getFullPathName());
}

class InactiveWidgets : public EditorFixture
{
protected:
    /** One widget that takes input: its line, the channels a press writes (the first names
        the widget), and where the press starts and ends, from the widget's centre. */
    struct Row { const char* line; juce::StringArray channels; juce::Point<int> from, to; };

    // Both the document and the presses are made from this table, so a new row is loaded and
    // tested without further code. Values start away from the ends of their ranges where a drag
    // has to change them in either direction.
    static const std::vector<Row>& rows()
    {
        static const std::vector<Row> all {
            { "button bounds(10, 10, 80, 30), channel(\"b\"), text(\"b\")", { "b" }, {}, {} },
            { "checkbox bounds(100, 10, 80, 30), channel(\"c\"), text(\"c\")", { "c" }, {}, {} },
            { "optionbutton bounds(190, 10, 80, 30), channel(\"o\"), text(\"x\", \"y\", \"z\")", { "o" }, {}, {} },
            { "rslider bounds(10, 60, 80, 80), channel(\"r\"), range(0, 1, 0.5, 1, 0.001)", { "r" }, {}, { 0, -30 } },
            { "hslider bounds(100, 60, 160, 30), channel(\"h\"), range(0, 1, 0.5, 1, 0.001)", { "h" }, {}, { 30, 0 } },
            { "vslider bounds(280, 60, 30, 120), channel(\"v\"), range(0, 1, 0.5, 1, 0.001)", { "v" }, {}, { 0, -30 } },
            { "nslider bounds(330, 60, 80, 30), channel(\"n\"), range(0, 1, 0.5, 1, 0.01)", { "n" }, {}, { 0, -30 } },
            { "encoder bounds(430, 60, 60, 60), channel(\"e\"), range(0, 1, 0.5, 1, 0.01)", { "e" }, {}, { 0, -30 } },
            { "hrange bounds(10, 200, 200, 30), channel(\"lo\", \"hi\"), range(0, 1, 0.2:0.8, 1, 0.001)", { "lo", "hi" }, {}, { 30, 0 } },
            { "xypad bounds(230, 190, 150, 100), channel(\"x\", \"y\")", { "x", "y" }, {}, { 20, 10 } },
            { "listbox bounds(400, 150, 100, 100), channel(\"l\"), text(\"a\", \"b\", \"c\", \"d\")", { "l" }, { 0, 20 }, { 0, 20 } },
            // A press opens the list or takes the keys; neither writes a channel yet.
            { "combobox bounds(400, 10, 100, 25), channel(\"cb\"), text(\"one\", \"two\")", { "cb" }, {}, {} },
            { "texteditor bounds(400, 260, 100, 25), channel(\"te\")", { "te" }, {}, {} },
        };
        return all;
    }

    /** Instrument 3 makes every widget active, instrument 4 inactive again: through each
        widget's ident channel (its first channel with "Id"), or with tambornSet in the
        queue mode. */
    void loadInactiveWidgets (bool queued)
    {
        // Only section gets a value here; makeActive and makeInactive are separate, empty strings
        // that the loop fills.
        juce::String section = juce::String ("form size(600, 300)") + (queued ? ", guiMode(\"queue\")" : ""), makeActive, makeInactive;
        for (const auto& row : rows())
        {
            // For the row with "lo" and "hi" the ident channel is "loId". Instrument 3 then sends
            // "active(1)" to it, or in the queue mode calls tambornSet with "lo", "active" and 1.
            const auto ident = row.channels[0] + "Id";
            section << "\n" << row.line << ", active(0), identChannel(\"" << ident << "\")";
            for (const auto state : { 0, 1 })
                (state == 1 ? makeActive : makeInactive)
                    << (queued ? "tambornSet \"" + row.channels[0] + "\", \"active\", " + juce::String (state)
                               : "chnset \"active(" + juce::String (state) + ")\", \"" + ident + "\"") << "\n";
        }

        loadDocument (makeDocument (section, "a1 oscili 0.1, 440\nouts a1, a1")
                          .replace ("</CsInstruments>", "instr 3\n" + makeActive + "endin\ninstr 4\n" + makeInactive + "endin\n</CsInstruments>"));
    }

    TambornPluginEditor& showEditor()
    {
        // The editor needs a window on the desktop, as the framework gives keyboard focus only to
        // components that are showing. The message loop then gets time to bring the window up.
        auto& shown = openEditor();
        shown.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        shown.setVisible (true);
        runMessageLoopFor (200);
        return shown;
    }

    void play (const juce::String& scoreLine)
    {
        // The score line only queues the event; the instrument runs while blocks are rendered.
        // Rendering and message loop alternate, so a change made by the orchestra can reach the
        // editor within the eight rounds.
        processor->csound->InputMessage (scoreLine.toRawUTF8());
        for (int round = 0; round < 8; ++round)
        {
            renderBlocks (4);
            runMessageLoopFor (50);
        }
    }

    /** What a press changed: the channels, an open popup, the keyboard focus. */
    juce::String response (const juce::StringArray& names, juce::Component& widget) const
    {
        // All observations go into one string, so a single comparison notices a change in any of
        // them, whichever way a widget responds.
        juce::String text;
        for (const auto& name : names)
            text << name << " " << channel (name) << " ";
        // Focus counts for the widget and for components inside it, since the part that takes the
        // keys may be a child.
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();
        text << "popups " << juce::ModalComponentManager::getInstance()->getNumModalComponents()
             << (focused != nullptr && (focused == &widget || widget.isParentOf (focused)) ? " focused" : "");
        return text;
    }

    /** Presses every widget; expects a response only when takesInput. */
    void pressEach (bool takesInput)
    {
        // Each active pass presses the other way, away from where the last one left the widget.
        const auto direction = takesInput && activePasses++ % 2 == 1 ? -1 : 1;

        for (const auto& row : rows())
        {
            SCOPED_TRACE (row.line);
            auto* component = editor().findComponentByName (row.channels[0]);
            // A missing widget ends pressEach only: the remaining rows are not pressed, but the
            // calling test goes on.
            ASSERT_NE (component, nullptr);

            const auto before = response (row.channels, *component);

            const auto centre = component->getLocalBounds().getCentre();
            // The listbox shows the effect of the direction: its centre is y 50, so one active
            // pass presses at 70 and the next at 30.
            postPress (*component, centre + row.from * direction, centre + row.to * direction);
            runMessageLoopFor (50);
            renderBlocks (2);

            const auto after = response (row.channels, *component);
            if (takesInput)
                EXPECT_NE (after, before) << "an active widget takes the press";
            else
                EXPECT_EQ (after, before) << "an inactive widget takes no press";

            // An open menu would catch the press meant for the next widget, and a leftover focus
            // would show up in its state.
            juce::PopupMenu::dismissAllActiveMenus();
            juce::Component::unfocusAllComponents();
            runMessageLoopFor (50);
        }
    }

    // Goes up only in passes with takesInput, because the && stops before the increment otherwise.
    // Count 0 gives direction 1, count 1 gives -1.
    int activePasses = 0;
};

TEST_F (InactiveWidgets, TakeNoPressUntilTheOrchestraMakesThemActive)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    for (const auto queued : { false, true })
    {
        SCOPED_TRACE (queued ? "tambornSet" : "ident channel");
        activePasses = 0;
        loadInactiveWidgets (queued);

        // Opened before anything was rendered.
        showEditor();
        pressEach (false);

        play ("i 3 0 0.01");
        // Checks the node before pressing, so a message that never arrived can be told from a
        // widget that ignores its active state.
        for (const auto& row : rows())
            EXPECT_EQ (WidgetTree::getNumber (widget (row.channels[0]), PropertyIds::active), 1.0f) << row.line;
        pressEach (true);

        play ("i 4 0 0.01");
        pressEach (false);

        // Reopened after the refresh: still inactive, and made active once more.
        closeEditor();
        // Blocks are rendered and messages handled while no editor exists; the new editor has to
        // take the inactive state from what was kept in the meantime.
        renderBlocks (2);
        runMessageLoopFor (50);
        showEditor();
        pressEach (false);
        play ("i 3 0 0.01");
        pressEach (true);
        closeEditor();
    }
}
