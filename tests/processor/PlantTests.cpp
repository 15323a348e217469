/*
 * Checks how plants, groups of widgets described in XML, are read, expanded into a document's
 * widget lines and fed by scripts. Most tests write a csd and its plant XML into one scratch
 * folder, load the csd and look at the plants, the widget tree, the written csd, the messages or
 * the rendered sound; others call readPlantXml, runPlantScript or expandPlants directly. An import
 * fills plants with records, an instance line turns a record's guiCode into scaled and prefixed
 * widget lines, and those lines become the tree. CapturedMessages collects over its lifetime, so
 * it has to exist before the call whose messages are counted.
 */
#include "PreprocessFixtures.h"
#include "../model/NodeDump.h"

#include <WidgetTree.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // The copy keeps its name and lands beside the document, since the document's import gives a
    // bare file name.
    juce::File copyFixture (const ScratchFolder& scratch, const juce::String& name)
    {
        const auto copy = scratch.folder.getChildFile (name);
        preprocessFixture (name).copyFileTo (copy);
        return copy;
    }

    // A widget's tree has its channel as type name, which makes this a lookup by channel. It
    // returns the first match, so it cannot reveal a duplicate, and an invalid tree if there is
    // none.
    juce::ValueTree widgetOnChannel (const juce::ValueTree& tree, const juce::String& channel)
    {
        return tree.getChildWithName (channel);
    }

    juce::Rectangle<int> boundsOf (const juce::ValueTree& tree, const juce::String& channel)
    {
        return WidgetTree::getBounds (widgetOnChannel (tree, channel));
    }

    // The first strip is twice as wide and twice as high as the second, so the widgets inside it
    // must come out at double the second one's bounds.
    const juce::String strip1 = "gainstrip bounds(100, 100, 200, 100), channel(\"p1_\"), namespace(\"tb\")";
    const juce::String strip2 = "gainstrip bounds(0, 0, 100, 50), channel(\"p2_\"), namespace(\"tb\")";
    const juce::String afterSlider = "rslider bounds(0, 200, 50, 50), channel(\"after\")";
}

TEST (Plants, InstancesExpandPlacedScaledAndPrefixed)
{
    ScratchFolder scratch;
    copyFixture (scratch, "gainplant.xml");
    // A plain slider follows each instance, because a widget behind an expansion is where a
    // shifted line number would show. The second slider differs from the first only in its
    // channel, "last".
    const auto document = scratch.write ("Synth.csd", makeDocument ("form caption(\"Plants\") size(400, 300) import(\"gainplant.xml\")\n"
                                                                    + strip1 + "\n" + afterSlider + "\n" + strip2 + "\n" + afterSlider.replace ("after", "last")));
    auto processor = loadDocument (document);
    const auto& tree = processor->widgetTree;

    // Two instances still give one entry: plants holds definitions, not the places where they are
    // used.
    ASSERT_EQ (processor->plants.size(), 1);
    EXPECT_EQ (processor->plants[0].name, "gainstrip");
    EXPECT_EQ (processor->plants[0].nameSpace, "tb");
    EXPECT_EQ (processor->plants[0].guiCode.size(), 4);

    // The first widget takes the instance's bounds; the others scale with it (here by 2).
    EXPECT_EQ (boundsOf (tree, "p1_gain"), juce::Rectangle<int> (20, 10, 80, 80));
    // The prefix goes in front of the identChannel as well as the channel, otherwise two instances
    // would share one.
    EXPECT_EQ (WidgetTree::getString (widgetOnChannel (tree, "p1_gain"), PropertyIds::identChannel), "p1_gainId");
    EXPECT_EQ (boundsOf (tree, "p2_gain"), juce::Rectangle<int> (10, 5, 40, 40));

    // The plant's braces make its first widget the parent of the others.
    juce::ValueTree group;
    // The groupbox has no known channel to look it up by, so it is found by type and position. An
    // x of 100 belongs to the first strip; the second one's group sits at 0.
    for (const auto& child : tree)
        if (WidgetTree::getString (child, PropertyIds::type) == "groupbox" && WidgetTree::getBounds (child).getX() == 100)
            group = child;
    ASSERT_TRUE (group.isValid());
    // The group gets the instance's bounds unchanged. Its children are placed relative to it: the
    // slider above is at 20, 10 and not at 120, 110.
    EXPECT_EQ (WidgetTree::getBounds (group), juce::Rectangle<int> (100, 100, 200, 100));
    EXPECT_EQ (WidgetTree::getNumber (group, PropertyIds::isparent), 1.0f);
    EXPECT_EQ (WidgetTree::getString (widgetOnChannel (tree, "p1_gain"), PropertyIds::parent), WidgetTree::getString (group, PropertyIds::name));
    EXPECT_FALSE (widgetOnChannel (tree, "after").hasProperty (PropertyIds::parent));

    // Plant widgets point at their instance line; later lines keep the document's numbering.
    const auto documentLines = juce::StringArray::fromLines (document.loadFileAsString());
    // Line numbers are zero-based indexes into the document as written, which is what indexOf
    // returns. The lines inserted by the expansion do not count.
    EXPECT_EQ (WidgetTree::getNumber (widgetOnChannel (tree, "p1_gain"), PropertyIds::surrogatelinenumber), static_cast<float> (documentLines.indexOf (strip1)));
    EXPECT_EQ (WidgetTree::getNumber (widgetOnChannel (tree, "after"), PropertyIds::lineNumber), static_cast<float> (documentLines.indexOf (afterSlider)));
    EXPECT_EQ (WidgetTree::getNumber (widgetOnChannel (tree, "last"), PropertyIds::lineNumber), static_cast<float> (documentLines.indexOf (afterSlider.replace ("after", "last"))));

    // Each group: an empty line, the widget lines with the braces, then the instance line.
    const auto runLines = juce::StringArray::fromLines (processor->csdFile.loadFileAsString());
    for (const auto& instance : { strip1, strip2 })
    {
        const auto at = runLines.indexOf (instance);
        // A missing instance would give -1, and StringArray returns an empty string for an index
        // out of range, so the check for the empty line would then pass by accident. Five is the
        // number of lines expected in front of the instance.
        ASSERT_GE (at, 5);
        EXPECT_EQ (runLines[at - 5], "");
        EXPECT_TRUE (runLines[at - 4].startsWith ("groupbox") && runLines[at - 4].endsWith ("{")) << runLines[at - 4];
        EXPECT_TRUE (runLines[at - 3].startsWith ("rslider")) << runLines[at - 3];
        EXPECT_TRUE (runLines[at - 2].startsWith ("label")) << runLines[at - 2];
        EXPECT_EQ (runLines[at - 1], "}");
    }

    // The orchestra code follows <CsInstruments>, with its quotes and comparisons intact.
    EXPECT_EQ (linesAfter (runLines, "<CsInstruments>", 4), textLines ({ "", "instr 2", "Sname = \"plant\"", "if 1 < 2 && 3 > 2 then" }));
    EXPECT_EQ (processor->compileResult, 0);

    // A reload expands each instance once again and keeps the numbering right.
    processor->createCsound (processor->documentFile, false);
    // The records have to be replaced on a reload, not added to those of the first load.
    EXPECT_EQ (processor->plants.size(), 1);
    // Counted by hand because a lookup by name stops at the first match and would miss a second
    // copy.
    int gainWidgets = 0;
    for (const auto& child : processor->widgetTree)
        gainWidgets += child.getType().toString() == "p1_gain" ? 1 : 0;
    EXPECT_EQ (gainWidgets, 1);
    EXPECT_EQ (WidgetTree::getNumber (widgetOnChannel (processor->widgetTree, "after"), PropertyIds::lineNumber), static_cast<float> (documentLines.indexOf (afterSlider)));
}

TEST (Plants, AnEmptyFirstWidgetScalesByOne)
{
    ScratchFolder scratch;
    // The first widget sets the scale, instance size divided by its own size. Here that would be
    // 100 / 0, so the plant has to fall back to a factor of 1.
    scratch.write ("flat.xml", "<plant>\n<namespace>tb</namespace>\n<name>flat</name>\n<tamborncode>\n"
                               "label bounds(0, 0, 0, 0), text(\"x\")\nrslider bounds(10, 12, 20, 24), channel(\"k\")\n"
                               "</tamborncode>\n</plant>");
    const auto document = scratch.write ("Synth.csd", makeDocument ("form import(\"flat.xml\")\nflat bounds(50, 50, 100, 100), channel(\"f_\"), namespace(\"tb\")"));
    auto processor = loadDocument (document);

    // With a factor of 1 the slider keeps the numbers it has in the plant, although the instance
    // is 100 by 100.
    EXPECT_EQ (boundsOf (processor->widgetTree, "f_k"), juce::Rectangle<int> (10, 12, 20, 24));
    // A floating-point division by zero gives infinity or NaN without any error, so all four
    // numbers of each widget are checked, including those of the empty label.
    for (const auto& child : processor->widgetTree)
        for (const auto* property : { "left", "top", "width", "height" })
            EXPECT_TRUE (std::isfinite (WidgetTree::getNumber (child, property))) << child.getType().toString();
}

TEST (Plants, PlantElementsAndTheirOrchestraCode)
{
    ScratchFolder scratch;
    // This document imports nothing; it is loaded to have a processor whose readPlantXml can be
    // called with hand-made elements.
    const auto document = scratch.write ("Synth.csd", makeDocument ("form caption(\"x\")"));
    auto processor = loadDocument (document);

    auto lines = textLines ({ "<CsoundSynthesizer>", "<CsInstruments>", "instr 1", "endin" });
    // One element covers several rules: a root tag in capitals, a repeated name, a child tag in
    // another case, two blocks of widget code and an escaped quote in the orchestra code.
    const auto capitals = juce::parseXML ("<PLANT><name>a</name><name>b</name><namespace>n</namespace><Name>c</Name>"
                                          "<tamborncode>\trslider bounds(0, 0, 1, 1)\t</tamborncode><tamborncode>label\nbutton</tamborncode>"
                                          "<csoundcode>a = $quote;x$quote;</csoundcode></PLANT>");
    ASSERT_NE (capitals, nullptr);
    processor->readPlantXml (*capitals, lines);

    ASSERT_EQ (processor->plants.size(), 1);
    // Of the two name elements the later one wins. The third, <Name>, is passed over, so child
    // tags are matched with their case while the root tag is not.
    EXPECT_EQ (processor->plants[0].name, "b");
    EXPECT_EQ (processor->plants[0].nameSpace, "n");
    // The two tamborncode blocks are joined in order, and the tabs around the first line are gone.
    EXPECT_EQ (processor->plants[0].guiCode, textLines ({ "rslider bounds(0, 0, 1, 1)", "label", "button" }));
    // The code goes directly behind the <CsInstruments> line, before the document's own
    // instruments, with an empty line after it. $quote; has become a quote character.
    EXPECT_EQ (lines, textLines ({ "<CsoundSynthesizer>", "<CsInstruments>", "a = \"x\"", "", "instr 1", "endin" }));

    // A root that merely begins like the expected one adds no record, so the count stays at 1.
    const auto other = juce::parseXML ("<plants><name>z</name></plants>");
    processor->readPlantXml (*other, lines);
    EXPECT_EQ (processor->plants.size(), 1);

    // Without an orchestra section the code goes nowhere.
    auto noOrchestra = textLines ({ "<CsInstruments> " });
    // The space behind the tag is enough for the line not to count as the start of the orchestra,
    // and the lines stay as they were. The record's fields are, in order, namespace, name,
    // orchestra code and widget lines.
    PlantRecord { {}, {}, "instr 9", {} }.insertCsoundCode (noOrchestra);
    EXPECT_EQ (noOrchestra, textLines ({ "<CsInstruments> " }));
}

TEST (Plants, ScriptsPrintTheirPlantsGuiLines)
{
    ScratchFolder scratch;
    copyFixture (scratch, "SCRIPTED.XML");
    // The second argument of print is dropped, and a call without arguments adds no line, not even
    // an empty one. The plant therefore ends up with a single button.
    scratch.write ("second.xml", "<plant>\n<namespace>tb</namespace>\n<name>second</name>\n<tamborncodescript>\n"
                                 "Tamborn.print ('button bounds(0, 0, 10, 10), channel(\"b\")', 'ignored');\nTamborn.print();\n"
                                 "</tamborncodescript>\n</plant>");
    // Created before the load, because the import runs the scripts and any error message would
    // appear during it.
    CapturedMessages messages;
    const auto document = scratch.write ("Synth.csd", makeDocument ("form import(\"SCRIPTED.XML\", \"second.xml\")\n"
                                                                    "scripted bounds(0, 0, 100, 50), channel(\"s_\"), namespace(\"tb\")"));
    auto processor = loadDocument (document);

    // Both files of one import are read, and the records keep the order in which the import lists
    // them.
    ASSERT_EQ (processor->plants.size(), 2);
    EXPECT_EQ (processor->plants[0].guiCode,
               textLines ({ "rslider bounds(0, 0, 50, 50), channel(\"knob0\")", "rslider bounds(50, 0, 50, 50), channel(\"knob1\")",
                            "label bounds(0, 50, 100, 20), text(\"Knobs\")" }));
    EXPECT_EQ (processor->plants[1].guiCode, textLines ({ "button bounds(0, 0, 10, 10), channel(\"b\")" }));
    // Printed lines are expanded like written ones, so the instance's prefix turns knob1 into
    // s_knob1.
    EXPECT_TRUE (processor->widgetTree.getChildWithName ("s_knob1").isValid());
    EXPECT_TRUE (messages.texts.isEmpty()) << messages.texts.joinIntoString ("\n");
}

TEST (Plants, ScriptErrorsAndTimeOutsShowTheEnginesMessage)
{
    ScratchFolder scratch;
    const auto document = scratch.write ("Synth.csd", makeDocument ("form caption(\"x\")"));
    auto processor = loadDocument (document);
    // Shared by all the runs below, so the expected count goes up with each failure: 1, 2, 3,
    // still 3 after the run that fits the limit, then 4.
    CapturedMessages messages;

    PlantRecord failing;
    processor->runPlantScript (failing, "Tamborn.print (\"label bounds(0, 0, 5, 5)\");\nnoSuchFunction();");
    // What was printed before the failing call is kept; an error ends the script but does not undo
    // its output.
    EXPECT_EQ (failing.guiCode, textLines ({ "label bounds(0, 0, 5, 5)" }));
    ASSERT_EQ (messages.texts.size(), 1);
    EXPECT_TRUE (messages.texts[0].startsWith ("javaScript Error:"));
    // Longer than the bare prefix, so the engine's own text follows it.
    EXPECT_GT (messages.texts[0].length(), juce::String ("javaScript Error:").length());

    PlantRecord endless;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    processor->runPlantScript (endless, "Tamborn.print (\"first\"); while (true) {}");
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;

    // The lower bound shows that the script did run until the time-out instead of failing at once.
    // The upper one leaves room for a slow machine but still catches a script that is not stopped.
    EXPECT_GE (seconds, 4.5);
    EXPECT_LT (seconds, 15.0);
    EXPECT_EQ (endless.guiCode, textLines ({ "first" }));
    ASSERT_EQ (messages.texts.size(), 2);
    EXPECT_TRUE (messages.texts[1].startsWith ("javaScript Error:"));
    EXPECT_TRUE (messages.texts[1].containsIgnoreCase ("time")) << messages.texts[1];

    // Printing without end used to run to the time-out, leaving millions of lines to build.
    PlantRecord flooding;
    const auto floodStarted = juce::Time::getMillisecondCounterHiRes();
    processor->runPlantScript (flooding, "for (var k = 0; ; k++) Tamborn.print (\"label bounds(\" + k + \", 0, 5, 5)\");");
    const auto floodSeconds = (juce::Time::getMillisecondCounterHiRes() - floodStarted) / 1000.0;

    const auto limit = processor->plantScriptLimits.lines;
    // The number is pinned because the message text and the next script spell out 4096; a changed
    // limit should fail here first.
    EXPECT_EQ (limit, 4096);
    ASSERT_EQ (flooding.guiCode.size(), limit);
    // Counting starts at 0, so the last line kept has number 4095. This proves that the first 4096
    // lines are kept in order and that the end is cut, not the beginning.
    EXPECT_EQ (flooding.guiCode[limit - 1], "label bounds(" + juce::String (limit - 1) + ", 0, 5, 5)");
    // Less than the 4.5 seconds the endless script needs at least, so the line limit ended this
    // run and not the time-out.
    EXPECT_LT (floodSeconds, 4.0);
    ASSERT_EQ (messages.texts.size(), 3);
    EXPECT_TRUE (messages.texts[2].startsWith ("javaScript Error:"));
    EXPECT_TRUE (messages.texts[2].endsWith ("(a plant script prints at most 4096 lines)")) << messages.texts[2];

    // Exactly the limit is no error.
    PlantRecord full;
    processor->runPlantScript (full, "for (var k = 0; k < 4096; k++) Tamborn.print (\"label bounds(0, 0, 5, 5)\");");
    // All 4096 lines arrive and no message is added: it takes one more line than the limit to
    // fail.
    EXPECT_EQ (full.guiCode.size(), limit);
    EXPECT_EQ (messages.texts.size(), 3);

    // Few lines of ever longer text would fill the host with the text instead.
    processor->plantScriptLimits.bytes = 1 << 20;
    PlantRecord wordy;
    // Eighteen doublings of one character give 2^18 = 262144 characters. Four such prints come to
    // exactly 2^20 bytes and fit, the fifth goes over, so four lines are left and the line limit
    // is far away.
    processor->runPlantScript (wordy, "var text = ';'; for (var k = 0; k < 18; k++) text = text + text;\n"
                                      "for (;;) Tamborn.print (text);");
    EXPECT_EQ (wordy.guiCode.size(), 4);
    EXPECT_EQ (wordy.guiCode[3].length(), 1 << 18);
    ASSERT_EQ (messages.texts.size(), 4);
    EXPECT_TRUE (messages.texts[3].startsWith ("javaScript Error:"));
    EXPECT_TRUE (messages.texts[3].endsWith ("(a plant script prints at most 1 MB of text)")) << messages.texts[3];
}

namespace
{
    /** A document whose plant prints its slider and then runs away, beside a plant of plain
        widget lines; instrument 1 plays at the level of the printed slider. */
    juce::File writeRunawayDocument (const ScratchFolder& scratch, const juce::String& runaway)
    {
        // The slider is printed before the runaway code, so it exists whatever happens afterwards.
        // Its channel level becomes r_level through the instance's prefix, the name the instrument
        // reads, and its start value 0.4 is the level to expect in the sound. The runaway text is
        // put into the XML as it is, without escaping.
        scratch.write ("runaway.xml", "<plant>\n<namespace>tb</namespace>\n<name>runaway</name>\n<tamborncodescript>\n"
                                      "Tamborn.print ('rslider bounds(0, 0, 50, 50), channel(\"level\"), range(0, 1, 0.4)');\n"
                                      + runaway + "\n</tamborncodescript>\n</plant>");
        scratch.write ("plain.xml", "<plant>\n<namespace>tb</namespace>\n<name>plain</name>\n<tamborncode>\n"
                                    "button bounds(0, 0, 10, 10), channel(\"press\")\n</tamborncode>\n</plant>");
        return scratch.write ("Synth.csd", makeDocument ("form caption(\"Runaway\") import(\"runaway.xml\", \"plain.xml\")\n"
                                                         "runaway bounds(0, 0, 50, 50), channel(\"r_\"), namespace(\"tb\")\n"
                                                         "plain bounds(60, 0, 10, 10), channel(\"p_\"), namespace(\"tb\")",
                                                         "klevel chnget \"r_level\"\na1 oscili klevel, 330\nouts a1, a1"));
    }

    // Renders eight blocks of 512 samples, about 93 ms at 44100 Hz or some 30 periods of the 330
    // Hz tone, enough for the peak to reach the oscillator's amplitude. Reading the first channel
    // is enough, because the instrument sends the same signal to both.
    float peakOfRender (TambornPluginProcessor& processor)
    {
        processor.prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        float peak = 0.0f;
        for (int block = 0; block < 8; ++block)
        {
            // processBlock works in the buffer it is given, so the last block's output is removed
            // before it can be taken for input or counted again.
            buffer.clear();
            processor.processBlock (buffer, midi);
            peak = juce::jmax (peak, buffer.getMagnitude (0, 0, 512));
        }
        return peak;
    }
}

// A script that overflows the stack or fills memory ends its helper, not the host: the load
// goes on with the lines printed so far, as after a time-out.
TEST (Plants, RunawayScriptsEndWithAnErrorAndTheLoadGoesOn)
{
    // reason is a piece of text the error message has to contain, and printedLines the number of
    // lines that must survive the script's end.
    struct Case
    {
        const char* name;
        const char* script;
        const char* reason;
        int printedLines;
    };

    // The + 1 behind the recursive call leaves work to do in each frame, so the stack has to grow.
    // The third script prints once more at depth 100, which makes two surviving lines with the
    // slider: output from inside the recursion is kept too.
    const Case cases[] = {
        { "recursion without end", "function deeper (n) { return deeper (n + 1) + 1; }\ndeeper (0);", "ran out of stack", 1 },
        { "a string doubled for ever", "var text = 'x';\nfor (;;) text = text + text;", "out of memory", 1 },
        { "recursion that prints on the way", "function deeper (n) { if (n == 100) Tamborn.print ('; deep'); return deeper (n + 1) + 1; }\ndeeper (0);",
          "ran out of stack", 2 },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        // Folder, messages and processor are made anew for each case, so a script that dies cannot
        // affect the next one and the message count starts at zero.
        ScratchFolder scratch;
        const auto document = writeRunawayDocument (scratch, test.script);
        CapturedMessages messages;
        auto processor = loadDocument (document);

        // Once as loaded, once as reloaded.
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE (round);
            ASSERT_EQ (processor->plants.size(), 2);
            ASSERT_EQ (processor->plants[0].guiCode.size(), test.printedLines);
            EXPECT_EQ (processor->plants[0].guiCode[0], "rslider bounds(0, 0, 50, 50), channel(\"level\"), range(0, 1, 0.4)");
            // r_level comes from the script that died and p_press from the plain plant imported
            // after it, so both the printed lines and the following plant survive.
            EXPECT_TRUE (processor->widgetTree.getChildWithName ("r_level").isValid());
            EXPECT_TRUE (processor->widgetTree.getChildWithName ("p_press").isValid());
            EXPECT_EQ (processor->compileResult, 0);

            // One message per load: the list has round + 1 entries, and the newest is at index
            // round.
            ASSERT_EQ (messages.texts.size(), round + 1);
            EXPECT_TRUE (messages.texts[round].startsWith ("javaScript Error:")) << messages.texts[round];
            EXPECT_TRUE (messages.texts[round].contains (test.reason)) << messages.texts[round];

            // The sound follows the slider's start value, which shows that the printed widget
            // reached the orchestra's channel and not just the tree.
            EXPECT_NEAR (peakOfRender (*processor), 0.4f, 0.01f);
            processor->createCsound (processor->documentFile, false);
        }
    }
}

// Without its helper a plant's script fails with one console line; the rest of the load goes on.
TEST (Plants, WithoutTheHelperTheScriptFailsAndTheLoadGoesOn)
{
    ScratchFolder scratch;
    // With no runaway code the script just prints its slider. The check below shows that it works
    // with the helper in place, so a failure after the reload is due to the helper's path.
    const auto document = writeRunawayDocument (scratch, "");
    auto processor = loadDocument (document);
    ASSERT_TRUE (processor->widgetTree.getChildWithName ("r_level").isValid());

    CapturedMessages messages;
    // The folder "none" is not created, so nothing can be started from this path.
    const auto missing = scratch.folder.getChildFile ("none").getChildFile ("tamborn-plant-helper");
    processor->plantScriptHelper = missing;
    // Taken right before the reload, so that the text read back later leaves out what the first
    // load wrote to the console.
    const auto before = processor->consoleTail.getEndPosition();
    processor->createCsound (processor->documentFile, false);

    ASSERT_EQ (processor->plants.size(), 2);
    // The record itself is still there, as the size above shows; it just has no widget lines.
    EXPECT_TRUE (processor->plants[0].guiCode.isEmpty());
    EXPECT_FALSE (processor->widgetTree.getChildWithName ("r_level").isValid());
    EXPECT_TRUE (processor->widgetTree.getChildWithName ("p_press").isValid());
    EXPECT_EQ (processor->compileResult, 0);
    // Without the slider nothing sets r_level, the instrument reads 0 from the channel and the
    // output is silent. The orchestra still compiles and runs.
    EXPECT_NEAR (peakOfRender (*processor), 0.0f, 1.0e-6f);

    EXPECT_EQ (messages.texts, textLines ({ "javaScript Error:the plant script helper could not start" }));
    juce::uint64 end = 0;
    const auto console = juce::StringArray::fromLines (processor->consoleTail.getTextSince (before, end).trimEnd());
    // Counted over the whole console text since the reload, because a repeated line would be as
    // wrong as a missing one. The line has to name the full path along with the system's reason.
    int mentions = 0;
    for (const auto& line : console)
        if (line.contains ("plant scripts need their helper program"))
        {
            ++mentions;
            EXPECT_TRUE (line.contains (missing.getFullPathName() + ": No such file or directory")) << line;
        }
    EXPECT_EQ (mentions, 1) << console.joinIntoString ("\n");
}

TEST (Plants, ThePlantsOrchestraCodeMakesTheSound)
{
    ScratchFolder scratch;
    copyFixture (scratch, "gainplant.xml");
    // Written out here instead of through makeDocument, since the orchestra must define no
    // instrument of its own. The score starts instrument 2, which exists only if the plant's code
    // was inserted after <CsInstruments>.
    const auto document = scratch.write ("Synth.csd",
                                         "<Tamborn>\nform import(\"gainplant.xml\")\n" + strip1 + "\n</Tamborn>\n"
                                         "<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
                                         "ksmps = 32\nnchnls = 2\n0dbfs = 1\n</CsInstruments>\n"
                                         "<CsScore>\ni2 0 3600\n</CsScore>\n</CsoundSynthesizer>\n");
    auto processor = loadDocument (document);
    ASSERT_EQ (processor->compileResult, 0);

    processor->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    for (int block = 0; block < 8; ++block)
    {
        buffer.clear();
        processor->processBlock (buffer, midi);
        // Both channels count towards the peak. Silence would mean that the instrument is missing,
        // because nothing else in the document makes a sound.
        peak = juce::jmax (peak, buffer.getMagnitude (0, 0, 512), buffer.getMagnitude (1, 0, 512));
    }
    EXPECT_NEAR (peak, 0.4f, 0.01f);
}

namespace
{
    /** A plant widget line and what its expansion may change: the instance doubles the size
        and prefixes the channels with p1_. */
    struct PlantLineCase
    {
        const char* line;
        const char* expansion;
    };

    // Nearly all lines sit at 5, 6, 30, 40, which doubles to 10, 12, 60, 80. Widgets with several
    // channels get the prefix on each of them, and those that name no channel expect none. The
    // last case has neither bounds nor channel: its expected 20, 20, 120, 120 is twice 10, 10, 60,
    // 60, and its generated name is prefixed like a written one. Raw strings keep the quotes
    // readable.
    const PlantLineCase plantLineCases[] {
        { R"(rslider bounds(5, 6, 30, 40), channel("gain"), range(0, 10, 2.5, 0.5, 0.01), text("Gain"), caption("Drive"), fontColour:1(10, 20, 30, 255), fontColour(40, 50, 60, 255), textColour(70, 80, 90, 255), trackerColour(1, 2, 3, 255), valueTextBox(1), popupText("turn"), identChannel("gainId"), guiMode("queue"), fontStyle("bold"))",
          R"(bounds(10, 12, 60, 80) channel("p1_gain") identChannel("p1_gainId"))" },
        { R"(hslider bounds(5, 6, 30, 40) channel("pan") range(-1, 1, 0, 1, 0.001) valuePrefix("L") valuePostfix("R") filmstrip("strip.png", 64, 1, 2) sliderBounds(0, 0, 20, 40) markerThickness(0.3) imgFile("Slider", "knob.png"))",
          R"(bounds(10, 12, 60, 80) channel("p1_pan"))" },
        { R"(vslider3 bounds(5, 6, 30, 40) channel("v") trackerThickness(0.5) textBox(1) alpha(0.5) rotate(0.5, 10, 10) readOnly(1))",
          R"(bounds(10, 12, 60, 80) channel("p1_v"))" },
        { R"(nslider bounds(5, 6, 30, 40) channel("n") range(0, 100, 50, 1, 1) fontSize(14) colour(10, 10, 10, 255) fontColour(1, 2, 3, 4))",
          R"(bounds(10, 12, 60, 80) channel("p1_n"))" },
        { R"(encoder bounds(5, 6, 30, 40) channel("e") increment(0.5) value(3) min(0) max(10) caption("Enc") textBox(1) fontColour:1(9, 9, 9, 255))",
          R"(bounds(10, 12, 60, 80) channel("p1_e"))" },
        { R"(hrange bounds(5, 6, 30, 40) channel("lo", "hi") range(0, 100, 20:80, 1, 1) trackerColour(0, 0, 255, 255) caption("Band"))",
          R"(bounds(10, 12, 60, 80) channel("p1_lo", "p1_hi"))" },
        { R"(vrange bounds(5, 6, 30, 40) channel("bottom", "top") range(0, 1, 0.25:0.75, 1, 0.01) textColour(1, 1, 1, 255))",
          R"(bounds(10, 12, 60, 80) channel("p1_bottom", "p1_top"))" },
        { R"(xypad bounds(5, 6, 30, 40) channel("x", "y") rangeX(0, 10, 5) rangeY(0, 20, 4) ballColour(255, 0, 0, 255) text("X", "Y") fontColour:1(1, 2, 3, 255))",
          R"(bounds(10, 12, 60, 80) channel("p1_x", "p1_y"))" },
        { R"(button bounds(5, 6, 30, 40) channel("go") text("Off", "On") textColour(200, 0, 0, 255) colour:0(1, 2, 3, 255) colour:1(4, 5, 6, 255) fontColour:0(7, 8, 9, 255) fontColour:1(10, 11, 12, 255) latched(0) radioGroup(2) corners(4) imgFile("On", "on.png") imgFile("Off", "off.png"))",
          R"(bounds(10, 12, 60, 80) channel("p1_go"))" },
        { R"(checkbox bounds(5, 6, 30, 40) channel("on") text("Enable") shape("circle") colour:1(0, 255, 0, 255) value(1) fontColour:1(1, 2, 3, 255))",
          R"(bounds(10, 12, 60, 80) channel("p1_on"))" },
        { R"(optionbutton bounds(5, 6, 30, 40) channel("opt") items("a", "b", "c") value(1) fontColour:0(20, 30, 40, 255))",
          R"(bounds(10, 12, 60, 80) channel("p1_opt"))" },
        { R"(filebutton bounds(5, 6, 30, 40) channel("file") populate("*.wav", "samples") mode("directory") text("Open"))",
          R"(bounds(10, 12, 60, 80) channel("p1_file"))" },
        { R"(infobutton bounds(5, 6, 30, 40) file("help.html") text("Help"))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(presetbutton bounds(5, 6, 30, 40) channel("pre") text("Presets") userFolder("u", "*.snaps"))",
          R"(bounds(10, 12, 60, 80) channel("p1_pre"))" },
        { R"(combobox bounds(5, 6, 30, 40) channel("wave") text("Sine", "Saw", "Square") value(2) colour(5, 5, 5, 255) fontColour(250, 250, 0, 255))",
          R"(bounds(10, 12, 60, 80) channel("p1_wave"))" },
        { R"(combobox bounds(5, 6, 30, 40) channel("snd") channelType("string") populate("*.wav", "samples") value("kick.wav"))",
          R"(bounds(10, 12, 60, 80) channel("p1_snd"))" },
        { R"(listbox bounds(5, 6, 30, 40) channel("list") items("one", "two") highlightColour(0, 255, 255, 255) align("centre"))",
          R"(bounds(10, 12, 60, 80) channel("p1_list"))" },
        { R"(texteditor bounds(5, 6, 30, 40) channel("words") text("Hello, world") readOnly(1) caretColour(255, 0, 0, 255) doubleClickTogglesEdit(1))",
          R"(bounds(10, 12, 60, 80) channel("p1_words"))" },
        { R"(label bounds(5, 6, 30, 40) text("Title") fontStyle("bold italic") align("left") fontColour(255, 255, 0, 255) fontColour:1(1, 2, 3, 255))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(label bounds(5, 6, 30, 40) channel("caption") text("Named"))",
          R"(bounds(10, 12, 60, 80) channel("p1_caption"))" },
        { R"(textbox bounds(5, 6, 30, 40) file("notes.txt") wrap(1) fontColour(1, 2, 3, 255))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(groupbox bounds(5, 6, 30, 40) text("Group") caption("Cap") lineThickness(2) outlineThickness(1) popup(1) imgFile("panel.png"))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(image bounds(5, 6, 30, 40) channel("pic") file("pic.png") shape("rounded") outlineThickness(2) crop(1, 2, 3, 4))",
          R"(bounds(10, 12, 60, 80) channel("p1_pic"))" },
        { R"(gentable bounds(5, 6, 30, 40) channel("t") identChannel("tab") tableNumber(1, 2) ampRange(-1, 1, 1, 0.01) tableColour:0(255, 0, 0, 255) tableColour:1(0, 255, 0, 255) sampleRange(0, 100) scrubberPosition(10, 1) zoom(2) fill(0) tableGridColour(9, 9, 9, 255))",
          R"(bounds(10, 12, 60, 80) channel("p1_t") identChannel("p1_tab"))" },
        { R"(soundfiler bounds(5, 6, 30, 40) channel("sf") file("loop.wav") tableNumber(3) zoom(1) scrubberPosition(100, 3))",
          R"(bounds(10, 12, 60, 80) channel("p1_sf"))" },
        { R"(signaldisplay bounds(5, 6, 30, 40) signalVariable("aL", "aR") displayType("spectrogram") updateRate(50) zoom(2) backgroundColour(1, 2, 3, 255) fontColour(4, 5, 6, 255))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(fftdisplay bounds(5, 6, 30, 40) tableNumber(5) colour(1, 2, 3, 255))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(keyboard bounds(5, 6, 30, 40) middleC(5) keyWidth(20) keypressBaseOctave(4) blackNoteColour(1, 1, 1, 255) whiteNoteColour(2, 2, 2, 255) keyPressed(60, 64))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(keyboarddisplay bounds(5, 6, 30, 40) keyPressed(60, 64, 67) keyDownColour(3, 3, 3, 255))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(eventsequencer bounds(5, 6, 30, 40) channel("seq") numberOfSteps(8) bpm(120) matrixSize(4, 8) cellData(1, 2, "C4") colPrefix(0:1, "beat") rowPrefix(2, "row") activeCellColour(0, 200, 0, 255) showStepNumbers(1))",
          R"(bounds(10, 12, 60, 80) channel("p1_seq"))" },
        { R"(csoundoutput bounds(5, 6, 30, 40) fontColour:1(1, 2, 3, 255) wrap(1) scrollbars(1) text("console"))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(hmeter bounds(5, 6, 30, 40) channel("lvl") meterColour:0(255, 0, 0, 255) meterColour:1(0, 0, 255, 255) overlayColour(1, 2, 3, 255) outlineColour(4, 5, 6, 255))",
          R"(bounds(10, 12, 60, 80) channel("p1_lvl"))" },
        { R"(vmeter bounds(5, 6, 30, 40) channel("vu") meterColour:0(0, 255, 0, 255) outlineThickness(2))",
          R"(bounds(10, 12, 60, 80) channel("p1_vu"))" },
        { R"(path bounds(5, 6, 30, 40) svgElement("background", "<rect width='10'/>"))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(line bounds(5, 6, 30, 40) colour(1, 2, 3, 255) lineThickness(3))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(screw bounds(5, 6, 30, 40) colour(1, 2, 3, 255))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(light bounds(5, 6, 30, 40) channel("led") colour:1(255, 0, 0, 255))",
          R"(bounds(10, 12, 60, 80) channel("p1_led"))" },
        { R"(cvoutput bounds(5, 6, 30, 40) channel("cv") colour(1, 2, 3, 255))",
          R"(bounds(10, 12, 60, 80) channel("p1_cv"))" },
        { R"(webview bounds(5, 6, 30, 40) file("index.html") mountPoint("/ui"))",
          R"(bounds(10, 12, 60, 80))" },
        { R"(loadbutton bounds(5, 6, 30, 40) channel("load") file("preset.csd") text("Load"))",
          R"(bounds(10, 12, 60, 80) channel("p1_load"))" },
        { R"(sourcebutton bounds(5, 6, 30, 40) channel("src") text("Source"))",
          R"(bounds(10, 12, 60, 80) channel("p1_src"))" },
        // Placed by pos and size instead of bounds, the widget still takes the scaled place.
        { R"(rslider pos(5, 6), size(30, 40), channel("k"))",
          R"(bounds(10, 12, 60, 80) channel("p1_k"))" },
        // Groups the line lacks are added before a comment, which would swallow them.
        { R"(rslider range(0, 1, 0.5, 1, 0.01) ; a knob (unnamed))",
          R"(bounds(20, 20, 120, 120) channel("p1_rslider-99"))" },
    };
}

TEST (Plants, WidgetLinesKeepEveryPropertyButPlaceAndChannels)
{
    ScratchFolder scratch;
    auto processor = loadDocument (scratch.write ("Synth.csd", makeDocument ("form caption(\"x\")")));
    // 200 by 100 against the plant's first widget of 100 by 50 gives the factor 2 in both
    // directions. The position 10, 20 belongs to the first widget and is not added to the tested
    // one.
    const juce::String instance = "strip bounds(10, 20, 200, 100), channel(\"p1_\"), namespace(\"tb\")";

    for (const auto& testCase : plantLineCases)
    {
        SCOPED_TRACE (testCase.line);
        // The record is put in place by hand, without XML or import. The previous case's record
        // has to go first, since it has the same name and namespace.
        processor->plants.clearQuick();
        processor->plants.add ({ "tb", "strip", {}, textLines ({ "image bounds(0, 0, 100, 50)", testCase.line }) });

        auto lines = textLines ({ "<Tamborn>", instance, "</Tamborn>" });
        // The lines are changed in place, from three to six: the opening tag, an empty line, the
        // image, the tested widget, the instance and the closing tag. That puts the tested widget
        // at index 3 and the instance at 4.
        processor->expandPlants (lines);
        ASSERT_EQ (lines.size(), 6);
        ASSERT_EQ (lines[4], instance);

        // Both lines are parsed at the generated line's place, so default names agree.
        const auto lineNumber = 3;
        // One tree is filled from the generated line, the other from the original line with the
        // expected changes laid over it. If the expansion lost or altered any other property, the
        // two would differ.
        juce::ValueTree expanded ("widget");
        WidgetTree::fillFromLine (expanded, lines[lineNumber], lineNumber);

        juce::ValueTree direct ("widget");
        WidgetTree::fillFromLine (direct, testCase.line, lineNumber);
        // Applied after the line itself, so these identifiers replace its bounds and channels. The
        // surrogate number is 1 because the instance was at index 1 before the expansion.
        WidgetTree::parseIdentifiers (direct, juce::String (testCase.expansion) + " surrogatelinenumber(1)");

        // Whole dumps are compared instead of chosen properties, so a new property is covered
        // without a change here. On a failure the message adds the generated line and the
        // properties that differ.
        EXPECT_EQ (NodeDump::dump (expanded), NodeDump::dump (direct))
            << lines[lineNumber] << "\nchanged: " << NodeDump::dumpChanges (direct, expanded);
    }
}

// The script engine reads integer literals into a 64-bit integer and exponents into an int,
// and overflows past them, which is undefined behaviour: such scripts are refused first.
TEST (Plants, ScriptsWithNumbersTooLongForTheScriptEngineAreRefusedBeforeTheyRun)
{
    ScratchFolder scratch;
    const auto document = scratch.write ("Synth.csd", makeDocument ("form caption(\"x\")"));
    auto processor = loadDocument (document);

    // refused tells whether the script must be turned down before it starts or must run and print
    // its line.
    struct Case
    {
        const char* script;
        bool refused;
    };

    // The cases lie on both sides of the limits. 0x1234567890abcdef0 has 17 hex digits, more than
    // the 16 that fill 64 bits, while 0x123456789abcdef has 15 and passes. A long number with a
    // fraction passes, being no integer literal, and so does the exponent 300, but not 1234567890.
    // An exponent without digits is refused behind a long number. Digits inside strings, comments
    // and names are not numbers and must not count.
    const Case cases[] = {
        { "var k = 4444444444444444444; Tamborn.print (\"line\");", true },
        { "for (var k 44444444444444444444444 = 0; k < 2; k++) Tamborn.print (\"line\");", true },
        { "var k = 0x1234567890abcdef0; Tamborn.print (\"line\");", true },
        { "var k = 01234567012345670123456; Tamborn.print (\"line\");", true },
        { "var k = 444444444444444444; Tamborn.print (\"line\");", false },
        { "var k = 0x123456789abcdef; Tamborn.print (\"line\");", false },
        { "var k = 44444444444444444444444.5; Tamborn.print (\"line\");", false },
        { "var k = 4e3000000000000000000000; Tamborn.print (\"line\");", true },
        { "var k 44444444444444444444444espace; Tamborn.print (\"line\");", true },
        { "var k = 44444444444444444444444.5e+; Tamborn.print (\"line\");", true },
        { "var k = .5E-1234567890; Tamborn.print (\"line\");", true },
        { "var k = 4.5e300; Tamborn.print (\"line\");", false },
        { "var k = \"44444444444444444444444\"; Tamborn.print (\"line\");", false },
        { "// 44444444444444444444444\nTamborn.print ('line'); /* 44444444444444444444444 */", false },
        { "var name44444444444444444444444 = 1; Tamborn.print (\"line\");", false },
    };

    for (const auto& test : cases)
    {
        // New for each script, so the counts below concern this one alone.
        CapturedMessages messages;
        PlantRecord record;
        processor->runPlantScript (record, test.script);

        if (test.refused)
        {
            // No line and exactly one message: the refusal is reported once, with the prefix that
            // script errors have.
            EXPECT_TRUE (record.guiCode.isEmpty()) << test.script;
            ASSERT_EQ (messages.texts.size(), 1) << test.script;
            EXPECT_TRUE (messages.texts[0].startsWith ("javaScript Error:")) << messages.texts[0];
            EXPECT_TRUE (messages.texts[0].contains ("too many digits")) << messages.texts[0];
        }
        else
        {
            // The printed line proves that the script ran to its print call. The value of the
            // number is not looked at.
            EXPECT_EQ (record.guiCode, textLines ({ "line" })) << test.script;
            EXPECT_TRUE (messages.texts.isEmpty()) << test.script << ": " << messages.texts.joinIntoString ("\n");
        }
    }
}
