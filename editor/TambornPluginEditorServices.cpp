/*
 * Carries widgets' requests to the engine and the processor, and hands back channel values, table
 * contents, signal points and console text. Calls that test compileResult do nothing, or return an
 * empty result, unless it is 0. Work on the engine's function tables is done under the processor's
 * callback lock. A table edit first generates a temporary table for the returned preview and then
 * goes to the engine as a score line. The last folder, the fonts and the radio group numbers are
 * kept in the editor itself.
 */
#include "TambornPluginEditor.h"

#include <FileListWidget.h>
#include <NumberBounds.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <csdl.h>

namespace
{
    /** The framework's default double-to-text form: general notation, six significant digits. */
    juce::String numberText (double number)
    {
        // 1234567 becomes "1.23457e+06" and 0.1234567 becomes "0.123457", so a number read back
        // from this text can differ from the one passed in.
        return juce::String (number);
    }
}

TambornPluginProcessor& TambornPluginEditor::getProcessor() { return processor; }

void TambornPluginEditor::writeStringChannel (const juce::String& channel, const juce::String& text)
{
    if (engineExists() && processor.compileResult == 0)
        processor.csound->SetStringChannel (channel.toRawUTF8(), const_cast<char*> (text.toRawUTF8()));
}

void TambornPluginEditor::writeControlChannel (const juce::String& channel, float value)
{
    // Only the engine's existence is tested, so unlike a string, a control value also goes through
    // while compileResult is not 0.
    if (engineExists())
        processor.csound->SetChannel (channel.toRawUTF8(), static_cast<double> (value));
}

std::optional<float> TambornPluginEditor::readControlChannel (const juce::String& channel)
{
    // An empty optional lets the caller tell "no value to read" from a channel that holds 0.
    if (! engineExists() || processor.compileResult != 0)
        return std::nullopt;

    // A widget starts from the channel as a node would keep it: a number that is not finite is none.
    const auto kept = NumberBounds::bounded (PropertyIds::value, processor.csound->GetChannel (channel.toRawUTF8()), {});

    if (kept.isVoid())
        return std::nullopt;

    return static_cast<float> (static_cast<double> (kept));
}

std::optional<juce::String> TambornPluginEditor::readStringChannel (const juce::String& channel)
{
    if (! engineExists() || processor.compileResult != 0)
        return std::nullopt;

    return processor.readStringChannel (channel);
}

void TambornPluginEditor::refreshListWidgets()
{
    for (const auto node : processor.widgetTree)
    {
        const auto type = WidgetTree::getString (node, PropertyIds::type);
        // Other types are skipped before the search by name, which walks the editor's widgets.
        if (type != WidgetTypes::combobox && type != WidgetTypes::listbox)
            continue;

        auto* component = findComponentByName (WidgetTree::getString (node, PropertyIds::name));
        // The cast of a null pointer gives null, so a node without a widget is skipped here too,
        // and component can be used below without another test.
        auto* list = dynamic_cast<FileListWidget*> (component);
        if (list == nullptr)
            continue;

        if (WidgetTree::getString (node, PropertyIds::fileType).isNotEmpty())
            list->fillItems (node);

        // Done after fillItems, so that a list which does both ends up showing the current preset.
        if (static_cast<bool> (component->getProperties()["isPresetCombo"]))
            list->showCurrentPreset (processor.currentPresetName);
    }
}

void TambornPluginEditor::loadPreset (const juce::String& presetName, const juce::String& presetFile)
{
    processor.loadPreset (presetName, presetFile);
}

void TambornPluginEditor::storePreset (const juce::String& presetName, const juce::String& presetFile, bool remove)
{
    processor.storePreset (presetName, presetFile, remove);
}

juce::String TambornPluginEditor::getActivePresetName() { return processor.currentPresetName; }
void TambornPluginEditor::setActivePresetName (const juce::String& name) { processor.currentPresetName = name; }

// Lists a table as the fields of its f statement, with a blank first entry so that the index
// equals the p-field number. Table 3 of length 1024, made with GEN 7 and 0 1024 1, gives "", "3",
// "0", "1024", "7", "0", "1024", "1". Without a compiled engine the list is empty.
juce::StringArray TambornPluginEditor::readTableStatementArgs (int tableNumber)
{
    // The engine's table list changes while the audio thread performs.
    const juce::ScopedLock lock (processor.getCallbackLock());

    if (! engineExists() || processor.compileResult != 0)
        return {};

    juce::StringArray result { "" };
    auto* engine = processor.csound->GetCsound();
    MYFLT* arguments = nullptr;
    const auto count = csoundGetTableArgs (engine, &arguments, tableNumber);

    // Csound returns -1 for a table that does not exist; the result then holds just the blank
    // first entry.
    if (count == -1)
        return result;

    result.add (juce::String (tableNumber));
    result.add ("0");
    result.add (juce::String (csoundTableLength (engine, tableNumber)));

    // The first argument is the GEN number, so a table without kept arguments gets "1" in that
    // place.
    if (count == 0 || arguments == nullptr)
        result.add ("1");
    else
        for (int i = 0; i < count; ++i)
            result.add (numberText (arguments[i]));

    return result;
}

std::optional<TableSamples> TambornPluginEditor::updateFunctionTable (const FunctionTableEdit& edit)
{
    // A negative GEN number tells Csound not to rescale the table. The sign is dropped for these
    // tests only; p4 keeps it, so the preview and the score line are scaled alike.
    const auto gen = std::abs (edit.genNumber);
    if (! engineExists() || (gen != 2 && gen != 5 && gen != 7))
        return std::nullopt;

    const auto& values = edit.arguments;
    const auto count = values.size();

    // The event block holds p0 to PMAX, and the generator keeps at most PMAX - 4 arguments.
    if (count + 5 > PMAX)
    {
        processor.csound->Message ("TAMBORN: table %d has %d values, more than an f statement can hold; the edit is not sent\n",
                                   edit.tableNumber, count);
        return std::nullopt;
    }

    // The braces zero the block. p1 stays 0, which makes hfgens choose a free table number, so the
    // preview leaves the edited table alone.
    EVTBLK event {};
    event.opcod = 'f';
    event.pcnt = static_cast<int16> (count + 5);
    event.p[3] = static_cast<MYFLT> (edit.tableSize);
    event.p[4] = static_cast<MYFLT> (edit.genNumber);

    // GEN 5 and 7 drop the first segment length, which belongs to the first handle.
    const auto firstValue = gen == 2 ? 0 : 1;
    // Ends as the index of the last field written. GEN -7 with the values 0, 1, 512, 0 skips the
    // first and puts 1, 512, 0 into p5 to p7, so this ends at 7. For table 3 of size 1024 the line
    // sent is "f 3 0 1024 -7 1 512 0 1 0".
    auto lastField = 4;
    for (int i = firstValue; i < count; ++i)
    {
        auto fieldValue = values.getUnchecked (i);
        // GEN 5 draws exponential curves, which cannot reach 0, so smaller fields are lifted to
        // this floor.
        if (gen == 5)
            fieldValue = juce::jmax (fieldValue, 0.00001);
        // The preview takes the values as the score line writes them, so that both make the same table.
        event.p[++lastField] = static_cast<MYFLT> (numberText (fieldValue).getDoubleValue());
    }

    std::optional<TableSamples> samples;
    {
        // Held until the temporary table is generated, copied and deleted; the score line is built
        // and sent after it is released.
        const juce::ScopedLock lock (processor.getCallbackLock());
        auto* engine = processor.csound->GetCsound();
        FUNC* table = nullptr;

        if (engine->hfgens (engine, &table, &event, 1) == 0 && table != nullptr)
        {
            samples.emplace();
            samples->samples.ensureStorageAllocated (static_cast<int> (table->flen));
            for (uint32_t i = 0; i < table->flen; ++i)
                samples->samples.add (static_cast<float> (table->ftable[i]));

            // The preview's table is needed only for the copy; without this, each edit would leave
            // one more table in the engine.
            engine->FTDelete (engine, static_cast<int> (table->fno));
        }
    }

    // The table number comes from the edit, because p1 of the event was left at 0 for the preview.
    juce::StringArray words { "f", juce::String (edit.tableNumber) };
    for (int field = 2; field <= lastField; ++field)
        words.add (numberText (event.p[field]));

    // A closing segment of length 1 that holds the last value.
    if (gen != 2)
    {
        words.add ("1");
        words.add (numberText (event.p[lastField]));
    }

    // Sent even when the preview failed: the caller then gets no samples, but the engine still
    // receives the edit.
    processor.csound->InputMessage (words.joinIntoString (" ").toRawUTF8());
    return samples;
}

void TambornPluginEditor::setXYPadAutomation (const juce::String& padName, bool on, juce::Line<float> dragLine)
{
    for (auto* automator : processor.xyAutomators)
    {
        // The loop goes on after a match, so pads that share a name start or stop together.
        if (automator->padName != padName)
            continue;

        if (on)
            automator->start (dragLine);
        else
            automator->stop();
    }
}

TableSamples TambornPluginEditor::copySignalPoints (const juce::String& variableName, const juce::String& displayType)
{
    if (processor.compileResult != 0)
        return {};

    if (auto* buffer = processor.getGraphDisplayBuffer (variableName, displayType))
        return buffer->points;

    return {};
}

juce::uint32 TambornPluginEditor::signalUpdateCount (const juce::String& variableName, const juce::String& displayType)
{
    // 0 is also the answer when no buffer matches the variable and display type.
    if (processor.compileResult != 0)
        return 0;

    if (auto* buffer = processor.getGraphDisplayBuffer (variableName, displayType))
        return buffer->updates.load (std::memory_order_acquire);

    return 0;
}

void TambornPluginEditor::setSequencerGridCell (int column, int row, const juce::String& channel, const juce::String& text)
{
    if (processor.compileResult == 0 && processor.numSequencerGrids > 0 && row >= 0)
        processor.setSequencerGridCell (column, row, channel, text);
}

void TambornPluginEditor::setLastOpenedFolder (const juce::String& path) { lastFolder = path; }
juce::String TambornPluginEditor::lastOpenedFolder() { return lastFolder; }
juce::String TambornPluginEditor::formStyle() { return formStyleText; }
juce::Font& TambornPluginEditor::widgetFont() { return customTypeface; }
juce::String TambornPluginEditor::customFontFile() { return customFontFileName; }
juce::NamedValueSet& TambornPluginEditor::radioGroupIds() { return radioGroups; }

// Gives each group name a number on first use: the first gets 100, the next 101, and a known name
// keeps its own. JUCE takes 0 as "no group", so the numbers must not be 0. They stay unique only
// while no entry is removed from radioGroups, since the next number comes from its size. groupName
// must not be empty, as juce::Identifier requires.
int TambornPluginEditor::radioGroupIdFor (const juce::String& groupName)
{
    const juce::Identifier name (groupName);
    if (! radioGroups.contains (name))
        radioGroups.set (name, 100 + radioGroups.size());

    return static_cast<int> (radioGroups[name]);
}

juce::Component& TambornPluginEditor::formComponent() { return form; }
juce::Component& TambornPluginEditor::valueBubbleHost() { return *this; }

void TambornPluginEditor::beginSliderGesture (juce::Slider& slider) { sliderDragStarted (&slider); }
void TambornPluginEditor::endSliderGesture (juce::Slider& slider) { sliderDragEnded (&slider); }

// position goes in by value and comes back through the reference as the new end, so it can be
// passed twice, and the next call continues where this one stopped. Starting from 0 gives the
// whole text still kept.
juce::String TambornPluginEditor::consoleTextSince (juce::uint64& position)
{
    // The processor's timer is the one drain of the engine; readers follow its tail.
    return processor.consoleTail.getTextSince (position, position);
}
