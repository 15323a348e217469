/*
 * Feeds lines of a GUI section straight to parseGuiSection and checks the resulting nodes, the
 * settings taken from the form and the lines printed to the console. The fixture owns one
 * processor, loaded from a real document so that relative paths have a folder to resolve in.
 * Several tests parse more than once on that processor: the widget tree starts afresh with each
 * parse, while some settings, such as live reload and the font file, outlast it. Console checks
 * note the end position first and read only what was printed after it.
 */
#include "ProcessorTestDocuments.h"

#include <TambornPluginProcessor.h>
#include <WidgetTree.h>

#include <gtest/gtest.h>

namespace
{
    // The processor has already loaded a form captioned "Start" when a test begins. Tests that
    // list the whole tree see no node of it, which shows that a parse first drops the old nodes.
    class GuiSectionParse : public testing::Test
    {
    protected:
        GuiSectionParse()
            : document (scratch.write ("Synth.csd", makeDocument ("form caption(\"Start\")"))),
              processor (document, TambornPluginProcessor::busLayoutFromCsd (document))
        {
        }

        // The result is a handle on the processor's own nodes and not a snapshot, so it should be
        // examined before the next parse. The lines may leave out the opening tag; most tests pass
        // bare widget lines.
        juce::ValueTree parse (const juce::StringArray& lines)
        {
            processor.parseGuiSection (lines);
            return processor.widgetTree;
        }

        // A node's type is its channel and not the kind of widget, so this lists channels in tree
        // order. The kind of widget is in the type property.
        static juce::StringArray typesOf (const juce::ValueTree& tree)
        {
            juce::StringArray types;
            for (const auto& child : tree)
                types.add (child.getType().toString());
            return types;
        }

        // Gives the parent property, which holds the name of the enclosing group and not its
        // channel. The tests therefore look up the group's name before they compare.
        static juce::String parentOf (const juce::ValueTree& tree, const juce::String& channel)
        {
            return WidgetTree::getString (tree.getChildWithName (channel), PropertyIds::parent);
        }

        // The order of these members matters: the document is written into the scratch folder and
        // the processor loads the document. Destruction runs the other way, so the processor is
        // gone before its folder.
        ScratchFolder scratch;
        juce::File document;
        TambornPluginProcessor processor;
    };
}

TEST_F (GuiSectionParse, NodesAreTypedByChannel)
{
    const auto tree = parse ({ "<Tamborn>",
                               "form caption(\"Synth\") size(400, 300)",
                               "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5)",
                               "rslider bounds(10, 80, 60, 60), channel(\"\")",
                               "</Tamborn>",
                               "rslider bounds(10, 10, 60, 60), channel(\"after\")" });

    // The empty channel also empties the widget's name, and a nameless line adds no node.
    EXPECT_EQ (typesOf (tree), juce::StringArray ({ "form", "gain" }));
    EXPECT_EQ (processor.pluginName, "Synth");

    const auto gain = tree.getChildWithName ("gain");
    // Line numbers on nodes count from 0 and include the opening tag: the tag is 0, the form 1 and
    // this slider 2. Console messages count the same lines from 1.
    EXPECT_EQ (WidgetTree::getNumber (gain, PropertyIds::lineNumber), 2.0f);
    EXPECT_EQ (WidgetTree::getString (gain, PropertyIds::csdfile), document.getFullPathName());
    // The third number of range is the starting value.
    EXPECT_EQ (WidgetTree::getNumber (gain, PropertyIds::value), 0.5f);
}

// Whether or not the channel can be told from the line's text before the parse, each node
// has its channel as type and exactly the properties the line parser gives it, in its order.
TEST_F (GuiSectionParse, NodesHaveTheParsedPropertiesWhereverTheChannelComesFrom)
{
    // The lines differ in where the channel comes from. Without a channel it is the widget type
    // and the line index, as in "rslider1", and for hostbpm "WidgetFromLine_7". Of two channel
    // identifiers the last wins, of two names within one the first gives the type, and blanks
    // before the parenthesis or inside the quotes do no harm.
    const juce::StringArray lines { "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5)",
                                    "rslider bounds(10, 10, 60, 60)",
                                    "label bounds(0, 0, 50, 20), text(\"Hi\")",
                                    "rslider channel(\"first\"), channel(\"second\")",
                                    "hslider bounds(0, 0, 90, 20), channel (\"spaced\")",
                                    "xypad bounds(0, 0, 90, 90), channel(\"padX\", \"padY\")",
                                    "checkbox bounds(0, 0, 20, 20), channel(\" blank\")",
                                    "hostbpm" };
    const auto tree = parse (lines);

    EXPECT_EQ (typesOf (tree), juce::StringArray ({ "gain", "rslider1", "label2", "second", "spaced", "padX", "blank", "WidgetFromLine_7" }));

    for (int k = 0; k < tree.getNumChildren(); ++k)
    {
        // Line k and child k belong together because each of these lines makes exactly one node.
        SCOPED_TRACE (lines[k]);
        const auto node = tree.getChild (k);
        juce::ValueTree parsed ("parsed");
        // The same line is parsed alone into a bare node. The index k goes along because default
        // channels such as "label2" are built from it.
        WidgetTree::fillFromLine (parsed, lines[k], k);

        // The processor may add properties after those of the line parser, so only the leading
        // ones are compared and the node may have more.
        ASSERT_LE (parsed.getNumProperties(), node.getNumProperties());
        for (int i = 0; i < parsed.getNumProperties(); ++i)
        {
            const auto name = parsed.getPropertyName (i);
            ASSERT_EQ (node.getPropertyName (i), name);

            // For the line number only the position among the properties is checked, not the
            // value.
            if (name != PropertyIds::lineNumber)
            {
                EXPECT_EQ (node[name].toString(), parsed[name].toString()) << name.toString();
            }
        }
    }
}

TEST_F (GuiSectionParse, CaptionlessFormIsUntitled)
{
    parse ({ "form size(400, 300)" });
    // The fixture's form had set the name to "Start", so this shows that a form without a caption
    // resets the name instead of keeping the old one.
    EXPECT_EQ (processor.pluginName, "Untitled");
}

TEST_F (GuiSectionParse, CommentsAndTrailingComments)
{
    const auto tree = parse ({ ";rslider bounds(10, 10, 60, 60), channel(\"commented\")",
                               "   ; some words",
                               "rslider bounds(10, 10, 60, 60), channel(\"kept\") ; a note",
                               "combobox bounds(10, 10, 60, 20), channel(\"presets\"), populate(\"*.snaps\") ; list" });

    // A line whose first visible character is a semicolon makes no node, and a trailing comment is
    // cut off without harming the widget before it.
    EXPECT_EQ (typesOf (tree), juce::StringArray ({ "kept", "presets" }));

    const auto presets = tree.getChildWithName ("presets");
    // A combobox populated from a snaps pattern ends up with a string channel and is not
    // automatable.
    EXPECT_EQ (WidgetTree::getString (presets, PropertyIds::channelType), "string");
    EXPECT_EQ (WidgetTree::getNumber (presets, PropertyIds::automatable), 0.0f);
}

TEST_F (GuiSectionParse, ClosingTagInAnyCaseButNotIndented)
{
    struct Case
    {
        const char* closingLine;
        bool endsSection;
    };

    // The tag counts only at the very start of the line, in any case of letters. The indented one
    // is passed over and parsing goes on, so the widget after it still appears.
    for (const auto& testCase : { Case { "</Tamborn>", true }, Case { "</tamborn>", true }, Case { "</TAMBORN>", true },
                                  Case { "  </Tamborn>", false } })
    {
        SCOPED_TRACE (testCase.closingLine);
        const auto tree = parse ({ "rslider bounds(10, 10, 60, 60), channel(\"before\")",
                                   testCase.closingLine,
                                   "rslider bounds(10, 10, 60, 60), channel(\"after\")" });
        EXPECT_EQ (tree.getChildWithName ("after").isValid(), ! testCase.endsSection);
        EXPECT_TRUE (tree.getChildWithName ("before").isValid());
    }
}

TEST_F (GuiSectionParse, BracesGiveParents)
{
    // The two lists differ only in where the opening brace stands, at the end of the groupbox line
    // or on a line of its own, and must give the same parents.
    const juce::StringArray sameLine { "groupbox bounds(0, 0, 200, 200), channel(\"box\"), text(\"Box\") {",
                                       "rslider bounds(10, 10, 60, 60), channel(\"inner\")",
                                       "}",
                                       "rslider bounds(10, 10, 60, 60), channel(\"outside\")" };
    const juce::StringArray nextLine { "groupbox bounds(0, 0, 200, 200), channel(\"box\"), text(\"Box\")",
                                       "{",
                                       "rslider bounds(10, 10, 60, 60), channel(\"inner\")",
                                       "}",
                                       "rslider bounds(10, 10, 60, 60), channel(\"outside\")" };

    for (const auto& lines : { sameLine, nextLine })
    {
        SCOPED_TRACE (lines.joinIntoString (" | "));
        const auto tree = parse (lines);
        const auto boxName = WidgetTree::getString (tree.getChildWithName ("box"), PropertyIds::name);

        EXPECT_EQ (WidgetTree::getNumber (tree.getChildWithName ("box"), PropertyIds::isparent), 1.0f);
        EXPECT_EQ (parentOf (tree, "inner"), boxName);
        // A widget outside the braces has no parent property at all, not one with an empty text.
        EXPECT_FALSE (tree.getChildWithName ("outside").hasProperty (PropertyIds::parent));
    }
}

TEST_F (GuiSectionParse, NestedGroupsAndWidgetOnClosingLine)
{
    // On the fourth line the brace takes effect before the widget behind it is read: it closes
    // "inner", so "closing" belongs to "outer". The last brace then closes "outer".
    const auto tree = parse ({ "groupbox bounds(0, 0, 300, 300), channel(\"outer\") {",
                               "groupbox bounds(0, 0, 200, 200), channel(\"inner\") {",
                               "rslider bounds(10, 10, 60, 60), channel(\"deep\")",
                               "} rslider bounds(10, 10, 60, 60), channel(\"closing\")",
                               "}" });

    const auto outerName = WidgetTree::getString (tree.getChildWithName ("outer"), PropertyIds::name);
    const auto innerName = WidgetTree::getString (tree.getChildWithName ("inner"), PropertyIds::name);
    EXPECT_EQ (parentOf (tree, "inner"), outerName);
    EXPECT_EQ (parentOf (tree, "deep"), innerName);
    EXPECT_EQ (parentOf (tree, "closing"), outerName);
}

TEST_F (GuiSectionParse, ContinuationLinesAreJoined)
{
    // The escaped pair is one backslash at the end of the line. Bounds from the first line and the
    // channel from the second must meet in a single node.
    const auto tree = parse ({ "rslider bounds(10, 10, 60, 60), \\",
                               "channel(\"joined\")" });

    EXPECT_EQ (typesOf (tree), juce::StringArray ({ "joined" }));
    EXPECT_EQ (WidgetTree::getBounds (tree.getChild (0)), juce::Rectangle<int> (10, 10, 60, 60));
}

TEST_F (GuiSectionParse, FormSettings)
{
    parse ({ "form caption(\"S\") guiRefresh(64)" });
    EXPECT_EQ (processor.guiRefreshRate, 64);
    EXPECT_EQ (processor.guiUpdateMode, 1) << "polling by default";
    // A height above 900 stands for no custom typeface; the font test below uses the same limit
    // from the other side, where a loaded font stays under it.
    EXPECT_GT (processor.customTypeface.getHeight(), 900.0f) << "no typeface named";

    // The flag is still off after the fixture's own form and the one above, since neither asks for
    // live reload.
    EXPECT_FALSE (processor.autoUpdateEnabled);
    parse ({ "form caption(\"S\") autoUpdate()" });
    EXPECT_TRUE (processor.autoUpdateEnabled);
    parse ({ "form caption(\"S\")" });
    EXPECT_TRUE (processor.autoUpdateEnabled) << "live reload stays on once a form asked for it";
}

TEST_F (GuiSectionParse, WidgetArrayAddsCopies)
{
    const auto tree = parse ({ "rslider bounds(10, 10, 60, 60), widgetArray(\"osc\", 2)" });
    // The base widget stays in the tree as child 0, followed by its two copies.
    ASSERT_EQ (tree.getNumChildren(), 3);

    const auto base = tree.getChild (0);
    const auto baseName = WidgetTree::getString (base, PropertyIds::name);
    const auto channels = WidgetTree::getProperty (base, PropertyIds::widgetArray);
    const auto identChannels = WidgetTree::getProperty (base, PropertyIds::identChannelArray);
    // Both arrays sit on the base node with one entry per copy; the loop indexes them, so the test
    // stops here if either is missing.
    ASSERT_TRUE (channels.isArray() && identChannels.isArray());

    for (int i = 0; i < 2; ++i)
    {
        const auto copy = tree.getChild (i + 1);
        // The index is added to 9999 and the sum is appended as text, so the copies end in "9999"
        // and "10000".
        EXPECT_EQ (WidgetTree::getString (copy, PropertyIds::name), baseName + juce::String (9999 + i));
        // Unlike a plain widget, a copy has its identifier channel as node type, and its own
        // channel is found only in the channel property.
        EXPECT_EQ (copy.getType().toString(), identChannels[i].toString());
        EXPECT_EQ (WidgetTree::getString (copy, PropertyIds::channel), channels[i].toString());
    }
}

TEST_F (GuiSectionParse, TypefaceAndLogFileBesideTheDocument)
{
    // A real font file is needed, so one of the system is copied beside the document. Machines
    // without it skip the test.
    const juce::File font ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (! font.existsAsFile())
        GTEST_SKIP() << "no DejaVu font installed";
    ASSERT_TRUE (scratch.folder.getChildFile ("fonts").createDirectory());
    ASSERT_TRUE (font.copyFileTo (scratch.folder.getChildFile ("fonts/Body.ttf")));

    parse ({ "form caption(\"S\") typeface(\"fonts/Body.ttf\") logger(1)" });
    // The relative path in the form is resolved against the document's folder and stored in full.
    EXPECT_EQ (processor.customFontFile, scratch.folder.getChildFile ("fonts/Body.ttf").getFullPathName());
    EXPECT_LT (processor.customTypeface.getHeight(), 900.0f);
    // The log file takes the document's name without extension, followed by "_Log.txt", in the
    // same folder.
    EXPECT_TRUE (scratch.folder.getChildFile ("Synth_Log.txt").existsAsFile());

    // When the named font is missing the typeface falls back, but the path of the last font that
    // was found stays.
    parse ({ "form caption(\"S\") typeface(\"fonts/Missing.ttf\")" });
    EXPECT_GT (processor.customTypeface.getHeight(), 900.0f);
    EXPECT_EQ (processor.customFontFile, scratch.folder.getChildFile ("fonts/Body.ttf").getFullPathName()) << "kept from before";
    // The current logger is one pointer for the whole process, so it is cleared here before later
    // tests could log through the one this form installed.
    juce::Logger::setCurrentLogger (nullptr);
}

TEST_F (GuiSectionParse, EachLineWithUnbalancedParenthesesGetsOneConsoleLine)
{
    // Loading the fixture's document may have printed lines already; reading from this position
    // leaves them out.
    const auto before = processor.consoleTail.getEndPosition();
    // The slider lacks a closing parenthesis and the button has one too many. The label is
    // balanced, because the one in its quoted text does not count, so two messages are expected
    // for three suspicious lines.
    parse ({ "<Tamborn>",
             "form caption(\"Synth\") size(400, 300)",
             "rslider bounds(10, 10, 60, 60), channel(\"gain\", range(0, 1, 0.5)",
             "label bounds(10, 80, 60, 20), text(\"sad :-( face\"), channel(\"tag\")",
             "button bounds(10, 110, 60, 20)), channel(\"press\")",
             "</Tamborn>" });

    juce::uint64 end = 0;
    const auto console = processor.consoleTail.getTextSince (before, end);
    const auto lines = juce::StringArray::fromLines (console.trimEnd());
    EXPECT_EQ (lines.size(), 2) << console;
    EXPECT_EQ (lines[0], "TAMBORN: line 3 of the GUI section has unbalanced parentheses: rslider bounds(10, 10, 60, 60), channel(\"gain\", range(0, 1, 0.5)");
    EXPECT_TRUE (lines[1].startsWith ("TAMBORN: line 5 of the GUI section has unbalanced parentheses: button")) << console;
}

// Each mistake of a widget line prints one console line; the line itself reads as before.
TEST_F (GuiSectionParse, EachMistakeOfAWidgetLineGetsOneConsoleLine)
{
    // Registering the plant by hand makes "knobrow" a known word; without it the line would be
    // reported like "rsldier" below.
    PlantRecord plant;
    plant.name = "knobrow";
    processor.plants.add (plant);

    const auto before = processor.consoleTail.getEndPosition();
    // Four mistakes are spread over three lines. The semicolon inside the quotes cuts the label,
    // which leaves a parenthesis open. The slider has two unknown identifiers: "colr" is dropped
    // and "amprange_x" kept with a message, while "_mine" with its leading underscore is kept
    // silently. The form, the plant, the fftdisplay and the lone braces must print nothing.
    const auto tree = parse ({ "<Tamborn>",
                               "form caption(\"Synth\") size(400, 300) autoUpdate()",
                               "label bounds(10, 10, 100, 20), channel(\"tag\"), text(\"one; two\")",
                               "rsldier bounds(10, 40, 60, 60), channel(\"typo\")",
                               "rslider bounds(10, 40, 60, 60), channel(\"gain\"), colr(255, 0, 0), amprange_x(1), _mine(1, 2)",
                               "knobrow bounds(10, 110, 200, 60), channel(\"row\")",
                               "fftdisplay bounds(10, 180, 200, 60), channel(\"fft\")",
                               "{",
                               "}",
                               "</Tamborn>" });

    juce::uint64 end = 0;
    const auto console = processor.consoleTail.getTextSince (before, end);
    // The whole console text is compared, so a message for one of the correct lines would fail the
    // test as well.
    EXPECT_EQ (juce::StringArray::fromLines (console.trimEnd()),
               juce::StringArray ({ "TAMBORN: line 3 of the GUI section has unbalanced parentheses because it was cut at a \";\" that"
                                    " starts a comment (also inside quotes): label bounds(10, 10, 100, 20), channel(\"tag\"), text(\"one; two\")",
                                    "TAMBORN: line 4 of the GUI section starts with \"rsldier\", which is neither a widget type nor a plant",
                                    "TAMBORN: line 5 of the GUI section has the unknown identifier \"colr\", ignored",
                                    "TAMBORN: line 5 of the GUI section has the unknown identifier \"amprange_x\", kept as a list of the document's own" }));

    // What the lines make is as before: the cut label keeps its default text, the unknown
    // type keeps its word, the identifier with "_" is kept.
    EXPECT_EQ (WidgetTree::getString (tree.getChildWithName ("tag"), PropertyIds::text), "hello");
    EXPECT_EQ (WidgetTree::getString (tree.getChildWithName ("typo"), PropertyIds::type), "rsldier");
    EXPECT_TRUE (WidgetTree::getProperty (tree.getChildWithName ("gain"), "amprange_x").isArray());
    EXPECT_TRUE (WidgetTree::getProperty (tree.getChildWithName ("gain"), "_mine").isArray());

    // Lines before the GUI section and the lines a widget line continues onto are no widget lines.
    const auto second = processor.consoleTail.getEndPosition();
    const auto continued = parse ({ "instr 1", "<Tamborn>", "rslider bounds(10, 10, 60, 60), \\", "channel(\"cont\")", "</Tamborn>" });
    EXPECT_TRUE (continued.getChildWithName ("cont").isValid());
    // The position was taken after the first parse, so its four messages do not count here.
    EXPECT_EQ (processor.consoleTail.getTextSince (second, end), "");
}
