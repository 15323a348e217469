/*
 * Turns the widget tree into presets, JSON objects that map a channel to its value, and puts such
 * objects back into the widgets, the string channels and the host parameters. Storing first brings
 * the tree up to date with the engine, then edits a document in a file or only in memory, and
 * hands back the preset as text. Loading walks a document entry by entry, and the first widget on
 * an entry's channel decides how the entry is read. The writing and the reading side must agree on
 * the shape of each kind's entry.
 */
#include "TambornPluginProcessor.h"

#include <WidgetTree.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

namespace
{
    /** The widgets by channel, each channel giving its first widget as WidgetTree::findWidget
        does: a state of many widgets would otherwise search the tree once for each value. */
    class WidgetsByChannel
    {
    public:
        // The stored trees share their data with the tree itself, so a write through them changes
        // the real widgets.
        explicit WidgetsByChannel (const juce::ValueTree& tree)
        {
            for (const auto& child : tree)
                widgets[WidgetTree::getString (child, PropertyIds::channel)].add (child);
        }

        /** Every widget on channel, in tree order; none gives one empty node. */
        juce::Array<juce::ValueTree> find (const juce::String& channel) const
        {
            // The empty node gives applyPresetEntry something to ask for a type when a key has no
            // widget, which is how the internal state's key gets past the tests of widget types.
            const auto found = widgets.find (channel);
            return found != widgets.end() ? found->second : juce::Array<juce::ValueTree> { juce::ValueTree ("empty") };
        }

    private:
        std::unordered_map<juce::String, juce::Array<juce::ValueTree>> widgets;
    };

    using Json = nlohmann::json;

    const juce::String zoomComboChannel = "PluginResizerCombBox";
    const char* const jsonStateKey = "tambornJSONData";

    std::string dumpJson (const Json& json, int indent = -1)
    {
        // Orchestra texts may hold bytes that are not UTF-8: replaced rather than thrown on.
        return json.dump (indent, ' ', false, Json::error_handler_t::replace);
    }

    // Clamped while still a double, because casting one outside the range of int is undefined. So
    // 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647, while infinity and NaN give 0 rather
    // than a bound.
    int wholeNumber (double number)
    {
        if (! std::isfinite (number))
            return 0;

        return static_cast<int> (juce::jlimit (static_cast<double> (std::numeric_limits<int>::min()),
                                               static_cast<double> (std::numeric_limits<int>::max()),
                                               std::trunc (number)));
    }

    /** A text entry as it stands; any other kind as its JSON text without double quotes,
        as files of older versions expect. */
    juce::String textOf (const Json& entry)
    {
        if (entry.is_string())
            return juce::String::fromUTF8 (entry.get_ref<const std::string&>().c_str());

        return juce::String::fromUTF8 (dumpJson (entry).c_str()).removeCharacters ("\"");
    }

    // Strict where textOf is lenient: an entry that is not text throws, and applyPresetJson
    // reports the channel and goes on with the next.
    juce::String stringOf (const Json& entry)
    {
        return juce::String::fromUTF8 (entry.get<std::string>().c_str());
    }

    double number (const juce::ValueTree& widget, const juce::Identifier& name)
    {
        return static_cast<double> (WidgetTree::getNumber (widget, name));
    }

    bool isPresetList (const juce::String& type, const juce::ValueTree& widget)
    {
        return (type == WidgetTypes::combobox || type == WidgetTypes::listbox)
               && WidgetTree::getString (widget, PropertyIds::fileType).contains ("snaps");
    }

    /** "Preset N" for the smallest N from 1 that the document does not hold yet. */
    juce::String firstFreeDefaultName (const Json& document)
    {
        for (int number = 1;; ++number)
            if (const auto name = "Preset " + juce::String (number); ! document.contains (name.toStdString()))
                return name;
    }

    // Asked before a cast to float, which is undefined for a double beyond its range: 1e39 is
    // refused, while 1e-50 passes and merely rounds to zero.
    bool fitsSinglePrecision (double number)
    {
        return std::isfinite (number) && std::abs (number) <= static_cast<double> (std::numeric_limits<float>::max());
    }
}

// Host values come first and need no engine, so they are taken even when the orchestra did not
// compile. After that one source is used: the queue in mode 0, the channels in any other.
void TambornPluginProcessor::catchUpWidgetsWithEngine()
{
    catchUpWidgetsWithHostValues();

    if (csound == nullptr || compileResult != 0)
        return;

    if (guiUpdateMode == 0)
        applyQueuedWidgetUpdates();
    else
        pullChannelValues();
}

// Returns the stored preset as JSON text, which getStateInformation parses again; after a removal
// it is the text of the preset that has become current, or null if none is left. A refused edit
// gives an empty text.
juce::String TambornPluginProcessor::storePreset (juce::String presetName, juce::String presetFile, bool remove)
{
    // The channels' values now, not those of the last refresh: the tree and the file agree.
    catchUpWidgetsWithEngine();

    const auto file = presetFile.isEmpty() ? juce::File() : documentFile.getParentDirectory().getChildFile (presetFile);
    juce::String result;
    // Set by the edit, so that a false answer from update can be told apart: nothing to write, or
    // a write that failed.
    bool changed = false;

    const auto edit = [&] (Json& document)
    {
        if (remove)
        {
            // A file without presets has nothing to remove and is not created.
            const auto hadPresets = ! document.empty();
            document.erase (presetName.toStdString());
            // The last key in sorted order, not the one added last: if Preset 10 and Preset 2
            // remain, Preset 2 becomes current, because the names compare as text.
            currentPresetName = document.empty() ? juce::String() : juce::String::fromUTF8 (document.rbegin().key().c_str());

            const auto current = document.find (currentPresetName.toStdString());
            result = juce::String::fromUTF8 (dumpJson (current != document.end() ? *current : Json()).c_str());
            changed = hadPresets;
            return changed;
        }

        if (presetName.isEmpty())
            presetName = firstFreeDefaultName (document);

        // Writing a channel into a number, text or array would throw, so such an entry is left
        // untouched. A null one is let through because the first write turns it into an object.
        if (const auto found = document.find (presetName.toStdString()); found != document.end() && ! found->is_null() && ! found->is_object())
        {
            reportPresetProblem ("Preset " + presetName + " is not an object, not written: " + file.getFullPathName());
            return false;
        }

        currentPresetName = presetName;
        // An existing preset is edited in place: entries whose channels no widget has now stay in
        // it. A new one starts as null and remains null if nothing is written to it.
        auto& preset = document[presetName.toStdString()];
        writeWidgetEntries (preset, presetName);
        result = juce::String::fromUTF8 (dumpJson (preset).c_str());
        changed = true;
        return changed;
    };

    if (file == juce::File())
    {
        Json document = Json::object();
        edit (document);
    }
    else if (! presetFiles.update (file, edit) && changed)
    {
        reportPresetProblem ("Preset " + presetName + " not stored: " + file.getFullPathName() + " could not be written");
    }

    return result;
}

// The order of the tests matters: preset lists and preset buttons come before the test of
// presetIgnore, which therefore does not hold them back, and the plain number comes last. Widgets
// that share a channel write the same key, so the last one written stands.
void TambornPluginProcessor::writeWidgetEntries (nlohmann::json& preset, const juce::String& presetName)
{
    const auto folder = documentFile.getParentDirectory();

    // Nothing writes null for a number: a widget whose values are not all finite is left out.
    const auto finite = [this, &presetName] (const juce::String& channel, std::initializer_list<double> numbers)
    {
        if (std::all_of (numbers.begin(), numbers.end(), [] (double n) { return std::isfinite (n); }))
            return true;

        reportPresetProblem ("Preset " + presetName + ": the value of channel " + channel + " is not a finite number, not stored");
        return false;
    };

    for (const auto& widget : widgetTree)
    {
        const auto type = WidgetTree::getString (widget, PropertyIds::type);
        const auto channel = WidgetTree::getString (widget, PropertyIds::channel);
        const auto key = channel.toStdString();
        const auto value = WidgetTree::getProperty (widget, PropertyIds::value);
        const auto ignored = WidgetTree::getNumber (widget, PropertyIds::presetIgnore) != 0.0f;

        if (channel == zoomComboChannel)
        {
            if (const auto zoom = number (widget, PropertyIds::value); ! ignored && finite (channel, { zoom }))
                preset[key] = zoom;
        }
        else if (isPresetList (type, widget))
        {
            // Stored only under the name getStateInformation uses, so loading an ordinary preset
            // does not move the list to another choice.
            if (presetName == "TAMBORN_PRESETS")
                preset[key] = value.toString().toStdString();
        }
        else if (type == WidgetTypes::presetbutton)
        {
            preset[key] = value.toString().toStdString();
        }
        else if (ignored || channel.isEmpty())
        {
            continue;
        }
        else if (type == WidgetTypes::texteditor)
        {
            preset[key] = WidgetTree::getString (widget, PropertyIds::text).toStdString();
        }
        else if (type == WidgetTypes::soundfiler)
        {
            const auto scrubber = number (widget, PropertyIds::scrubberPosition);
            const auto start = number (widget, PropertyIds::regionStart);
            const auto length = number (widget, PropertyIds::regionLength);

            // applyPresetEntry asks for all four keys, so they are written together or not at all.
            // Forward slashes are understood on Windows too, backslashes not elsewhere.
            if (finite (channel, { scrubber, start, length }))
                preset[key] = Json { { "file", WidgetTree::getString (widget, PropertyIds::file).replace ("\\", "/").toStdString() },
                                     { "scrubberPosition", scrubber }, { "regionStart", start }, { "regionLength", length } };
        }
        else if (type == WidgetTypes::filebutton && ! WidgetTree::getString (widget, PropertyIds::fileType).contains ("snaps"))
        {
            const auto path = WidgetTree::getString (widget, PropertyIds::file);

            // getChildFile leaves an absolute path as it is and resolves a relative one against
            // the document's folder, so the entry holds a full path. Paths of two characters or
            // fewer leave no entry.
            if (WidgetTree::getNumber (widget, PropertyIds::ignoreLastOpenedDir) == 0.0f && path.length() > 2)
                preset[key] = folder.getChildFile (path).getFullPathName().replace ("\\", "/").toStdString();
        }
        else if (type.contains ("range"))
        {
            const auto minimum = number (widget, PropertyIds::minValue);
            const auto maximum = number (widget, PropertyIds::maxValue);

            if (finite (channel, { minimum, maximum }))
                preset[key] = Json { { "Range Min", minimum }, { "Range Max", maximum } };
        }
        else if (type == WidgetTypes::xypad)
        {
            const auto x = number (widget, PropertyIds::valueX);
            const auto y = number (widget, PropertyIds::valueY);

            if (finite (channel, { x, y }))
                preset[key] = Json { { "X", x }, { "Y", y } };
        }
        else if ((type == WidgetTypes::combobox || type == WidgetTypes::listbox)
                 && WidgetTree::getString (widget, PropertyIds::channelType) == "string")
        {
            preset[key] = readStringChannel (channel).toStdString();
        }
        else if (const auto plain = number (widget, PropertyIds::value); finite (channel, { plain }))
        {
            preset[key] = plain;
        }
    }

    // Written after the widgets, so it replaces an entry of the same key. Without an engine there
    // is no state, and a preset that held one keeps it.
    if (auto* state = findInternalState())
        preset[jsonStateKey] = state->getText();
}

void TambornPluginProcessor::reportPresetProblem (const juce::String& message)
{
    writeToConsole (message + "\n");
}

void TambornPluginProcessor::loadPreset (juce::String presetName, juce::String presetFile)
{
    currentPresetName = presetName;

    if (presetFile.isEmpty())
        return;

    // Held while it is applied: a store from a listener meanwhile works on a copy.
    const auto document = presetFiles.read (documentFile.getParentDirectory().getChildFile (presetFile));

    if (document == nullptr)
        return;

    // Values that do not fit are caught one by one further in. What arrives here is a document or
    // a preset that is not an object, which ends the loading.
    try
    {
        applyPresetJson (*document, presetName, false);
    }
    catch (const Json::exception& error)
    {
        reportPresetProblem ("Preset " + presetName + " not applied: " + error.what());
    }
}

// With hostState the presets of the document are walked in key order, otherwise only the named one
// is taken. What was applied before an error stays applied.
void TambornPluginProcessor::applyPresetJson (const nlohmann::json& document, juce::String presetName, bool hostState)
{
    if (document.is_null())
        return;

    const WidgetsByChannel widgetsByChannel (widgetTree);
    const auto& presets = document.get_ref<const Json::object_t&>();
    const auto label = hostState ? juce::String ("of the host state") : presetName;

    // Only the named preset of a file is applied: found rather than searched for among many.
    const auto named = hostState ? presets.end() : presets.find (presetName.toStdString());
    // One range serves all cases: the whole document for the host state, a single element for a
    // name that is found, and end to end, hence nothing, for one that is not.
    const auto first = hostState ? presets.begin() : named;
    const auto last = hostState || named == presets.end() ? presets.end() : std::next (named);

    for (auto preset = first; preset != last; ++preset)
    {
        const auto& presetObject = preset->second;

        // A preset stored without entries is null, and the get_ref below would throw on it.
        if (presetObject.is_null())
            continue;

        for (const auto& [key, entry] : presetObject.get_ref<const Json::object_t&>())
        {
            // Leaves the whole walk, not just this preset. Keys are sorted, so in a host state the
            // preset "daw state" is applied before "dummy" is reached.
            if (key == "dummy")
                return;

            // A value that no longer fits its widget (the author changed the widget since the
            // state was saved) is skipped; the rest still applies.
            try
            {
                applyPresetEntry (key, entry, widgetsByChannel.find (juce::String::fromUTF8 (key.c_str())), label);
            }
            catch (const Json::exception& error)
            {
                reportPresetProblem ("Preset " + label + ": the value of channel " + juce::String::fromUTF8 (key.c_str())
                                     + " does not fit its widget, not applied (" + error.what() + ")");
            }
        }
    }
}

// Picks the way to apply by the type of the first widget on the channel. The others matter only in
// the last branch, where a plain number goes to all that hold one. An entry of the wrong kind
// throws a JSON exception to the caller.
void TambornPluginProcessor::applyPresetEntry (const std::string& key, const nlohmann::json& entry,
                                               const juce::Array<juce::ValueTree>& widgetsOnChannel, const juce::String& label)
{
    auto widget = widgetsOnChannel.getFirst();
    const auto folder = documentFile.getParentDirectory();

    // A number the widgets would hold as infinity is refused with its channel.
    const auto singlePrecision = [this, &label] (const Json& value, const juce::String& channel, std::optional<float>& number)
    {
        const auto asDouble = value.get<double>();

        if (fitsSinglePrecision (asDouble))
            number = static_cast<float> (asDouble);
        else
            reportPresetProblem ("Preset " + label + ": the value " + juce::String::fromUTF8 (dumpJson (value).c_str())
                                 + " of channel " + channel + " is outside the range of a float, not applied");

        // True only if number was filled, so callers may read it after true. It must come in
        // empty, or an older value would pass for a good one.
        return number.has_value();
    };

    const auto writeStringChannel = [this] (const juce::String& channel, const juce::String& text)
    {
        if (csound != nullptr && channel.isNotEmpty())
            csoundSetStringChannel (csound->GetCsound(), channel.toRawUTF8(), const_cast<char*> (text.toRawUTF8()));
    };

    const auto type = WidgetTree::getString (widget, PropertyIds::type);
    const auto name = WidgetTree::getString (widget, PropertyIds::name);
    const auto channel = WidgetTree::getString (widget, PropertyIds::channel);

    // No return after this: the widget of the zoom channel still goes through the branches below.
    // An entry that is not a number throws before anything is changed.
    if (channel == zoomComboChannel)
        zoomIndex = wholeNumber (entry.get<double>());

    if (type == WidgetTypes::texteditor)
    {
        WidgetTree::setString (widget, PropertyIds::text, textOf (entry));
        writeStringChannel (channel, WidgetTree::getString (widget, PropertyIds::text));
    }
    else if (isPresetList (type, widget) || type == WidgetTypes::presetbutton)
    {
        currentPresetName = stringOf (entry);
        WidgetTree::setString (widget, PropertyIds::value, currentPresetName);

        // The refresh copies a preset widget's string channel into its value: the two agree.
        writeStringChannel (channel, currentPresetName);
    }
    else if ((type == WidgetTypes::combobox || type == WidgetTypes::listbox)
             && WidgetTree::getString (widget, PropertyIds::channelType) == "string")
    {
        const auto text = stringOf (entry);
        const auto file = folder.getChildFile (text);
        // If text is kits/snare.wav and that file exists under the document's folder, the widget
        // gets snare; text that names no file is taken as it is.
        const auto value = text.isNotEmpty() && file.existsAsFile() ? file.getFileNameWithoutExtension() : text;
        WidgetTree::setString (widget, PropertyIds::value, value);
        writeStringChannel (channel, value);
        setHostParametersToItem (name, value);
    }
    else if (type == WidgetTypes::filebutton)
    {
        if (wholeNumber (WidgetTree::getNumber (widget, PropertyIds::ignoreLastOpenedDir)) == 0)
        {
            WidgetTree::setString (widget, PropertyIds::file, textOf (entry));

            // As the channel set-up writes it: only the modes that choose a path send one.
            if (const auto mode = WidgetTree::getString (widget, PropertyIds::mode); mode == "file" || mode == "save" || mode == "directory")
                writeStringChannel (channel, WidgetTree::getString (widget, PropertyIds::file));
        }
    }
    else if (type == WidgetTypes::soundfiler)
    {
        // All four are read before the delay starts: a missing key throws here, where
        // applyPresetJson catches it, and not in the timer's callback.
        const auto file = textOf (entry.at ("file"));
        const auto scrubberPosition = wholeNumber (entry.at ("scrubberPosition").get<double>());
        const auto regionStart = wholeNumber (entry.at ("regionStart").get<double>());
        const auto regionLength = wholeNumber (entry.at ("regionLength").get<double>());

        // Later than the widget's own set-up, which would otherwise reset them.
        juce::Timer::callAfterDelay (100, [widget, file, scrubberPosition, regionStart, regionLength]
        {
            WidgetTree::setString (widget, PropertyIds::file, file);
            WidgetTree::setProperty (widget, PropertyIds::scrubberPosition, scrubberPosition);
            WidgetTree::setProperty (widget, PropertyIds::regionStart, regionStart);
            WidgetTree::setProperty (widget, PropertyIds::regionLength, regionLength);
        });
    }
    else if (type == WidgetTypes::hrange || type == WidgetTypes::vrange || type == WidgetTypes::xypad)
    {
        // Each value with its property and the suffix of its host parameter's name.
        struct Part { const char* key; juce::Identifier property; const char* suffix; };
        const auto isRange = type != WidgetTypes::xypad;
        // A range widget named cut drives the parameters cut_min and cut_max, an XY pad of that
        // name cut_x and cut_y.
        const std::array<Part, 2> parts { isRange ? Part { "Range Min", PropertyIds::minValue, "_min" } : Part { "X", PropertyIds::valueX, "_x" },
                                          isRange ? Part { "Range Max", PropertyIds::maxValue, "_max" } : Part { "Y", PropertyIds::valueY, "_y" } };

        for (const auto& part : parts)
        {
            std::optional<float> number;

            // The parts stand alone: a maximum outside the float range leaves the minimum applied.
            // A missing second key throws after the first part has been set.
            if (singlePrecision (entry.at (part.key), channel, number))
            {
                WidgetTree::setNumber (widget, part.property, *number);
                setHostParametersNamed (name + part.suffix, *number);
            }
        }
    }
    else if (key == jsonStateKey)
    {
        if (csound == nullptr)
            return;

        if (auto* state = findInternalState())
        {
            state->setText (entry.get<std::string>());

            // An empty state would log a bare pair of quotes.
            if (! entry.get<std::string>().empty())
                juce::Logger::writeToLog (juce::String::fromUTF8 (dumpJson (entry).c_str()));
        }
        else
        {
            juce::Logger::writeToLog ("tambornJSONData is null");
        }
    }
    else if (channel.isNotEmpty())
    {
        const auto fileType = WidgetTree::getString (widget, PropertyIds::fileType);
        const auto takesNumber = fileType != "preset" && fileType != "*.snaps"
                                 && WidgetTree::getString (widget, PropertyIds::channelType) != "string";

        // Read as a number only where one is taken: a text entry would throw.
        std::optional<float> number;

        // If neither condition holds the entry is not read at all, so text for such a widget is
        // passed over without a report. Where either holds, number is filled from here on.
        if ((takesNumber || hasHostParameterNamed (name)) && ! singlePrecision (entry, channel, number))
            return;

        // A knob and a number box on one channel both show the value the channel gets.
        if (takesNumber)
            for (auto sharer : widgetsOnChannel)
                if (sharer == widget || WidgetTree::getProperty (sharer, PropertyIds::value).isDouble()
                                        || WidgetTree::getProperty (sharer, PropertyIds::value).isInt())
                    WidgetTree::setNumber (sharer, PropertyIds::value, *number);

        // Asked again because number is still empty if the widget takes no number and has no
        // parameter. Only the first widget's name is used here, not the names of the sharers.
        if (hasHostParameterNamed (name))
            setHostParametersNamed (name, *number);
    }
}
