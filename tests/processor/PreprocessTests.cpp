/*
 * Writes small documents into a scratch folder, loads them and looks at the widget tree to see
 * which macro references were replaced. The cases cover a document's own widget lines, imported
 * text files and plants. They also cover the macro lists the processor keeps, which outlive a
 * single load and must not grow with repeated collection.
 */
#include "PreprocessFixtures.h"

#include <WidgetTree.h>

#include <gtest/gtest.h>

namespace
{
    int listSize (const juce::var& list)
    {
        // The -1 tells a property that is no array from an empty array, whose size is 0.
        return list.isArray() ? list.size() : -1;
    }
}

TEST (Preprocess, MacrosReachTheWidgetsButNotTheDocumentsLines)
{
    ScratchFolder scratch;
    const auto sliderLine = juce::String ("rslider bounds($POS, 0, $SCREEN_WIDTH, $SCREEN_HEIGHT), channel(\"wide\")");
    const auto document = scratch.write ("Synth.csd", makeDocument ("form size(600, 400)\n#define POS 20\n" + sliderLine));
    auto processor = loadDocument (document);

    const auto slider = processor->widgetTree.getChildWithName ("wide");
    ASSERT_TRUE (slider.isValid());
    // $POS gives 20, and the screen pair gives the form's own size, 600 by 400.
    EXPECT_EQ (WidgetTree::getBounds (slider), juce::Rectangle<int> (20, 0, 600, 400));

    const auto names = WidgetTree::getProperty (slider, PropertyIds::macronames);
    // One defined name and the two screen names make three.
    ASSERT_EQ (listSize (names), 3);
    EXPECT_EQ (names[0].toString(), "$POS");
    // The text keeps the space that separates it from the name in the #define line.
    EXPECT_EQ (WidgetTree::getProperty (slider, PropertyIds::macrostrings)[0].toString(), " 20");

    // Without import files the document compiles in place, references and all.
    EXPECT_EQ (processor->csdFile, document);

    // A definition removed from the document stays known to later loads.
    document.replaceWithText (makeDocument ("form size(600, 400)\n" + sliderLine));
    // The same processor compiles the changed document. The line still says $POS, so x is 20 only
    // if the earlier definition was kept.
    processor->createCsound (document, false);
    EXPECT_EQ (WidgetTree::getBounds (processor->widgetTree.getChildWithName ("wide")).getX(), 20);
}

TEST (Preprocess, CallsWithoutDefinitionsKeepTheListsWithOneScreenPair)
{
    ScratchFolder scratch;
    const auto document = scratch.write ("Synth.csd", makeDocument ("form size(600, 400)"));
    auto processor = loadDocument (document);

    // Two entries come from these lines and two are the screen pair: the bare "define" names
    // nothing and must add none.
    processor->collectMacros ({ "#define A 1", "DEFINE B 2", "define" });
    EXPECT_EQ (listSize (processor->macroNames), 4);

    // The screen pair moves to the end again instead of being added once more.
    processor->collectMacros ({ "rslider bounds(0, 0, 10, 10)" });
    processor->collectMacros ({});
    ASSERT_EQ (listSize (processor->macroNames), 4);
    ASSERT_EQ (listSize (processor->macroStrings), 4);
    EXPECT_EQ (processor->macroNames[0].toString(), "$A");
    EXPECT_EQ (processor->macroNames[3].toString(), "$SCREEN_HEIGHT");
    EXPECT_EQ (processor->macroStrings[2].toString(), "600");
}

TEST (Preprocess, MacrosInImportedAndPlantLines)
{
    ScratchFolder scratch;
    scratch.write ("a.txt", "rslider bounds($X, 0, 30, 30), channel(\"imported\")");
    scratch.write ("p.xml", "<plant>\n<namespace>tb</namespace>\n<name>pad</name>\n<tamborncode>\n"
                            "image bounds(0, 0, 10, 10)\nrslider bounds($X, 0, 5, 5), channel(\"k\")\n</tamborncode>\n</plant>");
    const auto document = scratch.write ("Synth.csd", makeDocument ("#define X 4\n#define W 40\nform import(\"a.txt\", \"p.xml\")\n"
                                                                    "pad bounds(0, 0, $W, $W), channel(\"m_\"), namespace(\"tb\")"));
    auto processor = loadDocument (document);

    EXPECT_EQ (WidgetTree::getBounds (processor->widgetTree.getChildWithName ("imported")).getX(), 4);
    // The plant's image is 10 wide and the instance $W = 40, a scale of 4: x = 4 * 4 = 16 and the
    // size is 5 * 4 = 20. The channel is the instance's "m_" followed by the plant's "k".
    EXPECT_EQ (WidgetTree::getBounds (processor->widgetTree.getChildWithName ("m_k")), juce::Rectangle<int> (16, 0, 20, 20));
}
