/*
 * Checks that the Csound channel, the widget's tree node, the host parameter and the visible
 * control agree on a widget's value, whichever of them changed last. Many tests repeat the same
 * steps for several moments of opening the editor, because an editor that opens late could write
 * an old value back. refresh() carries a change through engine and message loop, start() runs the
 * first refreshes of a session, and automate() plays the host. Values are read only after one of
 * these, or after a synchronous notification, has let the change through.
 */
#include "EditorFixture.h"
#include "HostEvents.h"

#include <TambornEncoder.h>
#include <TambornPluginParameter.h>
#include <TambornXYPad.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    /** When the editor comes in a user's session: never, before the engine's first GUI
        refresh, or after it as in a host that opens it later. */
    enum class EditorTiming { closed, beforeFirstRefresh, afterFirstRefresh };

    const EditorTiming everyTiming[] = { EditorTiming::closed, EditorTiming::beforeFirstRefresh, EditorTiming::afterFirstRefresh };

    const char* describe (EditorTiming timing)
    {
        return timing == EditorTiming::closed ? "editor closed"
             : timing == EditorTiming::beforeFirstRefresh ? "editor opened before the first refresh"
                                                         : "editor opened after the first refresh";
    }

    // Green is the middle item, so falling back to the first or the last item would show.
    const juce::String colourCombo = "combobox bounds(10, 10, 100, 25), channel(\"colour\"), channelType(\"string\"), "
                                     "text(\"Red\", \"Green\", \"Blue\"), value(\"Green\")";
}

class ValueAgreement : public EditorFixture
{
protected:
    /** Audio for more than one GUI refresh period, then the refresh and the posted calls. */
    void refresh()
    {
        // The order matters: handleUpdateNowIfNeeded does nothing unless an update is pending, so
        // the audio that can trigger one comes first. The message loop runs last to deliver what
        // that update posted.
        renderBlocks (10);
        processor->handleUpdateNowIfNeeded();
        runMessageLoopFor (30);
    }

    /** The first refreshes of a session, with the editor opened when timing says. */
    void start (EditorTiming timing)
    {
        // There are two refreshes in every case. An editor opened between them has the second one
        // to settle, and a value it wrongly sent back would have reached the channels by the end.
        if (timing == EditorTiming::beforeFirstRefresh)
            openEditor();
        refresh();
        if (timing == EditorTiming::afterFirstRefresh)
            openEditor();
        refresh();
    }

    // Gives null when the editor is closed, when no component has the name, or when it is of
    // another type. Tests that also run with the editor closed therefore check the result and skip
    // the control.
    template <typename Widget>
    Widget* shown (const juce::String& name)
    {
        return editorComponent != nullptr ? dynamic_cast<Widget*> (editor().findComponentByName (name)) : nullptr;
    }

    juce::AudioProcessorParameter& hostParameter (const juce::String& name)
    {
        return *processor->findHostParameter (name)->hostParameter;
    }

    /** Host automation as the plug-in wrapper delivers it: on the audio thread, before a block. */
    void automate (const juce::String& name, float normalised)
    {
        {
            // setValue is used rather than setValueNotifyingHost because the change comes from the
            // host and must not be reported back to it. The inner scope releases the lock before
            // refresh() renders audio.
            const juce::ScopedLock lock (processor->getCallbackLock());
            hostParameter (name).setValue (normalised);
        }
        refresh();
    }

    // Reads the stored node, not the channel or the control, so a test can tell which of them is
    // out of step.
    juce::String nodeText (const juce::String& name) { return WidgetTree::getString (widget (name), PropertyIds::value); }
};

TEST_F (ValueAgreement, StringListsKeepTheirStartingItem)
{
    for (const auto timing : everyTiming)
    {
        SCOPED_TRACE (describe (timing));
        // The orchestra copies each string channel to a second one. Those copies show what the
        // instrument itself read, even if the original channel is corrected later.
        load ("form size(400, 300)\n" + colourCombo + "\n"
              "listbox bounds(10, 50, 100, 80), channel(\"take\"), channelType(\"string\"), text(\"One\", \"Two\", \"Three\"), value(\"Two\")",
              "Sc chnget \"colour\"\nchnset Sc, \"heardColour\"\nSt chnget \"take\"\nchnset St, \"heardTake\"\n"
              "a1 oscili 0.1, 440\nouts a1, a1");
        start (timing);

        // The orchestra had them at i-time, before its first control period.
        EXPECT_EQ (stringChannel ("heardColour"), "Green");
        EXPECT_EQ (stringChannel ("heardTake"), "Two");
        EXPECT_EQ (stringChannel ("colour"), "Green");
        EXPECT_EQ (nodeText ("colour"), "Green");
        EXPECT_EQ (nodeText ("take"), "Two");

        // The closed case opens its editor only now, so the combo is checked for every timing. The
        // refresh after it would reveal a control that overwrites the channel with a choice of its
        // own.
        if (timing == EditorTiming::closed)
            openEditor();
        EXPECT_EQ (shown<juce::ComboBox> ("colour")->getText(), "Green");
        refresh();
        EXPECT_EQ (stringChannel ("colour"), "Green");
        EXPECT_EQ (stringChannel ("take"), "Two");
        closeEditor();
    }
}

TEST_F (ValueAgreement, HostAutomationOfAStringComboChoosesTheItem)
{
    for (const auto timing : everyTiming)
    {
        SCOPED_TRACE (describe (timing));
        load ("form size(400, 300)\n" + colourCombo);
        auto& parameter = hostParameter ("colour");
        // The ends of the parameter are the first and last items, and the default is the form's
        // starting item, not the first.
        EXPECT_EQ (parameter.getText (0.0f, 128), "Red");
        EXPECT_EQ (parameter.getText (1.0f, 128), "Blue");
        EXPECT_EQ (parameter.getText (parameter.getDefaultValue(), 128), "Green");
        start (timing);

        // Three items divide 0 to 1 into thirds. 2.5 / 3, about 0.833, is the middle of the last
        // third and gives Blue; 0.5 further down is the middle of the second and gives Green.
        automate ("colour", 2.5f / 3.0f);
        EXPECT_EQ (stringChannel ("colour"), "Blue");
        EXPECT_EQ (nodeText ("colour"), "Blue");
        EXPECT_EQ (parameter.getCurrentValueAsText(), "Blue");
        if (auto* combo = shown<juce::ComboBox> ("colour"))
        {
            EXPECT_EQ (combo->getText(), "Blue");
        }

        // A choice in the editor moves the parameter to the same item.
        if (auto* combo = shown<juce::ComboBox> ("colour"))
        {
            // The notification is synchronous, so the combo's listeners have run before the
            // refresh begins.
            combo->setSelectedItemIndex (0, juce::sendNotificationSync);
            refresh();
            EXPECT_EQ (stringChannel ("colour"), "Red");
            EXPECT_EQ (parameter.getCurrentValueAsText(), "Red");
        }

        automate ("colour", 0.5f);
        EXPECT_EQ (stringChannel ("colour"), "Green");
        closeEditor();
    }
}

TEST_F (ValueAgreement, AFolderComboSendsTheBareNameInEveryState)
{
    for (const auto timing : everyTiming)
    {
        SCOPED_TRACE (describe (timing));
        // The files are written before the form is loaded, so they are there when the combo lists
        // the folder. Values are the file names without .wav.
        scratch.write ("samples/kick.wav", "x");
        scratch.write ("samples/snare.wav", "x");
        load ("form size(400, 300)\n"
              "combobox bounds(10, 10, 100, 25), channel(\"sample\"), channelType(\"string\"), populate(\"*.wav\", \"samples\"), value(\"snare\")");
        start (timing);
        EXPECT_EQ (stringChannel ("sample"), "snare");

        if (auto* combo = shown<juce::ComboBox> ("sample"))
        {
            EXPECT_EQ (combo->getText(), "snare");
            // Index 0 is kick, which sorts before snare.
            combo->setSelectedItemIndex (0, juce::sendNotificationSync);
            refresh();
            EXPECT_EQ (stringChannel ("sample"), "kick");
        }

        // Two items divide the range into halves, and 0.75 and 0.25 are their middles.
        automate ("sample", 0.75f);
        EXPECT_EQ (stringChannel ("sample"), "snare");
        automate ("sample", 0.25f);
        EXPECT_EQ (stringChannel ("sample"), "kick");
        if (auto* combo = shown<juce::ComboBox> ("sample"))
        {
            EXPECT_EQ (combo->getText(), "kick");
        }
        closeEditor();
    }
}

TEST_F (ValueAgreement, AnEncoderDragIsAGestureThatMovesItsParameter)
{
    // The closed case is left out because a drag needs a visible encoder.
    for (const auto timing : { EditorTiming::beforeFirstRefresh, EditorTiming::afterFirstRefresh })
    {
        SCOPED_TRACE (describe (timing));
        load ("form size(400, 300)\nencoder bounds(10, 10, 60, 60), channel(\"turn\"), min(0), max(10), increment(1), value(2)");
        start (timing);
        auto& parameter = hostParameter ("turn");
        // Created after start(), so the log holds only the drag. It is local to the loop body and
        // is gone before the next pass loads a new form.
        HostLog log (parameter);
        auto& encoder = *shown<TambornEncoder> ("turn");

        encoder.mouseDown (mouseEvent (encoder, { 30.0f, 30.0f }));
        // Each pixel upwards adds one increment to the starting 2: y 29 gives 3, which is 0.300 of
        // the range 0 to 10, and y 28 gives 4, which is 0.400.
        encoder.mouseDrag (dragEvent (encoder, { 30.0f, 30.0f }, { 30.0f, 29.0f }));
        encoder.mouseDrag (dragEvent (encoder, { 30.0f, 30.0f }, { 30.0f, 28.0f }));
        encoder.mouseUp (mouseEvent (encoder, { 30.0f, 28.0f }));
        EXPECT_EQ (log.events, juce::StringArray ({ "begin", "value 0.300", "value 0.400", "end" }));
        refresh();
        EXPECT_DOUBLE_EQ (channel ("turn"), 4.0);
        EXPECT_FLOAT_EQ (parameter.getValue(), 0.4f);

        // A new host rate recompiles; the drag's value is what the engine gets back.
        processor->prepareToPlay (48000.0, blockSize);
        refresh();
        EXPECT_DOUBLE_EQ (channel ("turn"), 4.0);
        EXPECT_FLOAT_EQ (WidgetTree::getNumber (widget ("turn"), PropertyIds::value), 4.0f);

        // The wheel is a gesture of its own.
        log.events.clear();
        // One wheel step up moves the value from 4 to 5, sent as 0.500 between a begin and an end
        // of its own.
        encoder.mouseWheelMove (mouseEvent (encoder, { 30.0f, 30.0f }), juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
        EXPECT_EQ (log.events, juce::StringArray ({ "begin", "value 0.500", "end" }));
        closeEditor();
    }
}

TEST_F (ValueAgreement, AnXYPadDragHoldsBothGesturesFromPressToRelease)
{
    load ("form size(400, 300)\nxypad bounds(10, 10, 200, 200), channel(\"px\", \"py\"), rangeX(0, 1, 0.5), rangeY(0, 1, 0.5)");
    start (EditorTiming::afterFirstRefresh);
    // Both parameters are named after the first channel, "px", with _x and _y added; "py" names
    // only the Csound channel.
    HostLog xLog (hostParameter ("px_x")), yLog (hostParameter ("px_y"));
    auto& pad = *shown<TambornXYPad> ("px");

    pad.mouseDown (mouseEvent (pad, { 50.0f, 50.0f }));
    // Checked before any drag, so the press alone must open the gesture on both axes.
    EXPECT_EQ (xLog.events[0], "begin");
    EXPECT_EQ (yLog.events[0], "begin");
    pad.mouseDrag (dragEvent (pad, { 50.0f, 50.0f }, { 120.0f, 90.0f }));
    pad.mouseUp (mouseEvent (pad, { 120.0f, 90.0f }));
    runMessageLoopFor (30);

    for (const auto* log : { &xLog, &yLog })
    {
        // Three events are the least possible: begin, one value, end. The number of values is left
        // open. indexOf finds the first match, so an "end" found at the last place is the only
        // one, and the loop below rules out a second begin.
        EXPECT_GE (log->events.size(), 3) << log->events.joinIntoString (", ");
        EXPECT_EQ (log->events.indexOf ("begin"), 0) << log->events.joinIntoString (", ");
        EXPECT_EQ (log->events.indexOf ("end"), log->events.size() - 1) << log->events.joinIntoString (", ");
        for (int i = 1; i < log->events.size() - 1; ++i)
            EXPECT_TRUE (log->events[i].startsWith ("value")) << log->events.joinIntoString (", ");
    }

    refresh();
    // Both ranges are 0 to 1, so the normalised parameter and the channel can be compared
    // directly.
    EXPECT_FLOAT_EQ (static_cast<float> (channel ("px")), hostParameter ("px_x").getValue());
    EXPECT_FLOAT_EQ (WidgetTree::getNumber (widget ("px"), PropertyIds::valueX), static_cast<float> (channel ("px")));
}

TEST_F (ValueAgreement, OpeningTheEditorWritesNothingStale)
{
    load ("form size(400, 400)\n" + colourCombo + "\n"
          "combobox bounds(10, 40, 100, 25), channel(\"wave\"), text(\"a\", \"b\", \"c\"), value(1)\n"
          "listbox bounds(10, 70, 100, 80), channel(\"row\"), text(\"One\", \"Two\", \"Three\"), value(1)\n"
          "listbox bounds(120, 70, 100, 80), channel(\"take\"), channelType(\"string\"), text(\"One\", \"Two\", \"Three\"), value(\"One\")\n"
          "hrange bounds(10, 160, 200, 30), channel(\"lo\", \"hi\"), range(0, 10, 2:8)");
    // This refresh lets the session settle on the form's values first. The writes below all differ
    // from them, so an old value sent back by the editor would show.
    refresh();

    // The orchestra's writes since the last refresh, which the nodes do not know yet.
    processor->csound->SetStringChannel ("colour", const_cast<char*> ("Blue"));
    setChannel ("wave", 3.0);
    setChannel ("row", 2.0);
    processor->csound->SetStringChannel ("take", const_cast<char*> ("Three"));
    setChannel ("lo", 3.0);
    setChannel ("hi", 6.0);

    // In the first round the editor opens on nodes that still hold the old values; in the second
    // they have caught up.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round == 0 ? "first opening" : "reopened");
        openEditor();
        // No audio is rendered here, so the checks that follow look at what opening alone does to
        // the channels.
        runMessageLoopFor (30);

        EXPECT_EQ (stringChannel ("colour"), "Blue");
        EXPECT_DOUBLE_EQ (channel ("wave"), 3.0);
        EXPECT_DOUBLE_EQ (channel ("row"), 2.0);
        EXPECT_EQ (stringChannel ("take"), "Three");
        EXPECT_DOUBLE_EQ (channel ("lo"), 3.0);
        EXPECT_DOUBLE_EQ (channel ("hi"), 6.0);
        EXPECT_EQ (shown<juce::ComboBox> ("colour")->getText(), "Blue");
        // Numeric combos count from 1, so the channel value 3 shows the third item.
        EXPECT_EQ (shown<juce::ComboBox> ("wave")->getText(), "c");

        refresh();
        EXPECT_EQ (nodeText ("colour"), "Blue");
        EXPECT_FLOAT_EQ (WidgetTree::getNumber (widget ("wave"), PropertyIds::value), 3.0f);
        // The node must have taken 3 and 6 from the channels in place of the form's 2 and 8.
        EXPECT_FLOAT_EQ (WidgetTree::getNumber (widget ("lo"), PropertyIds::minValue), 3.0f);
        EXPECT_FLOAT_EQ (WidgetTree::getNumber (widget ("lo"), PropertyIds::maxValue), 6.0f);
        EXPECT_DOUBLE_EQ (channel ("lo"), 3.0);
        closeEditor();
    }
}

TEST_F (ValueAgreement, WhatTheOrchestraSetsAtITimeStandsOverARecompile)
{
    for (const auto timing : everyTiming)
    {
        SCOPED_TRACE (describe (timing));
        // Instrument 1 has a duration of 0, so it runs at i-time only and sets each value once, by
        // two different opcodes. Instrument 2 keeps the performance going. The form starts at 0.2
        // and 2, so a restored form value cannot pass for the orchestra's 0.8 and 7.
        loadDocument ("<Tamborn>\nform size(400, 300)\n"
                      "rslider bounds(0, 0, 60, 60), channel(\"v\"), range(0, 1, 0.2)\n"
                      "hslider bounds(0, 70, 160, 30), channel(\"steps\"), range(0, 10, 2, 1, 1)\n</Tamborn>\n"
                      "<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
                      "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                      "instr 1\ntambornSetValue \"v\", 0.8\nchnset 7, \"steps\"\nendin\n"
                      "instr 2\na1 oscili 0.1, 440\nouts a1, a1\nendin\n"
                      "</CsInstruments>\n<CsScore>\ni1 0 0\ni2 0 3600\n</CsScore>\n</CsoundSynthesizer>\n");
        start (timing);

        // A host at another rate prepares again, which recompiles.
        processor->prepareToPlay (96000.0, blockSize);
        refresh();
        // A second refresh gives a node that still holds an old value the chance to overwrite the
        // channel, which the checks would then catch.
        refresh();

        EXPECT_DOUBLE_EQ (channel ("v"), 0.8);
        EXPECT_DOUBLE_EQ (channel ("steps"), 7.0);
        EXPECT_FLOAT_EQ (WidgetTree::getNumber (widget ("v"), PropertyIds::value), 0.8f);
        EXPECT_FLOAT_EQ (WidgetTree::getNumber (widget ("steps"), PropertyIds::value), 7.0f);
        closeEditor();
    }
}
