#include "StoredJson.h"
#include "TambornPluginProcessor.h"

#include <WidgetTree.h>

#include <cmath>
#include <limits>
#include <unordered_map>

namespace
{
    /** The widgets by channel, each channel giving its first widget as WidgetTree::findWidget
        does: a state of many widgets would otherwise search the tree once for each value. */
    class WidgetsByChannel
    {
    public:
        explicit WidgetsByChannel (const juce::ValueTree& tree)
        {
            for (const auto& child : tree)
                widgets.emplace (WidgetTree::getString (child, PropertyIds::channel), child);
        }

        juce::ValueTree find (const juce::String& channel) const
        {
            const auto found = widgets.find (channel);
            return found != widgets.end() ? found->second : juce::ValueTree ("empty");
        }

    private:
        std::unordered_map<juce::String, juce::ValueTree> widgets;
    };

    using Json = nlohmann::json;

    const juce::String zoomComboChannel = "PluginResizerCombBox";
    const char* const jsonStateKey = "tambornJSONData";

    std::string dumpJson (const Json& json, int indent = -1)
    {
        // Orchestra texts may hold bytes that are not UTF-8: replaced rather than thrown on.
        return json.dump (indent, ' ', false, Json::error_handler_t::replace);
    }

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

    /** file's text parsed; a missing or empty file is a document without presets. */
    bool readPresetDocument (const juce::File& file, Json& document)
    {
        const auto text = file.loadFileAsString();

        if (text.isEmpty())
            return true;

        document = parseStoredJson (text.toStdString(), false);
        return document.is_object();
    }

    bool writePresetDocument (const juce::File& file, const Json& document)
    {
        return file.replaceWithText (juce::String::fromUTF8 (dumpJson (document, 4).c_str()), false, false, "\r\n");
    }
}

juce::String TambornPluginProcessor::storePreset (juce::String presetName, juce::String presetFile, bool remove)
{
    const auto file = presetFile.isEmpty() ? juce::File() : documentFile.getParentDirectory().getChildFile (presetFile);
    Json document = Json::object();

    // A file we cannot read as presets keeps its content: storing into it would lose them.
    if (file != juce::File() && ! readPresetDocument (file, document))
    {
        juce::Logger::writeToLog ("Preset file is not valid JSON, not written: " + file.getFullPathName());
        return {};
    }

    if (remove)
    {
        // A file without presets has nothing to remove and is not created.
        const auto hadPresets = ! document.empty();
        document.erase (presetName.toStdString());
        currentPresetName = document.empty() ? juce::String() : juce::String::fromUTF8 (document.rbegin().key().c_str());

        if (file != juce::File() && hadPresets)
            writePresetDocument (file, document);

        const auto current = document.find (currentPresetName.toStdString());
        return juce::String::fromUTF8 (dumpJson (current != document.end() ? *current : Json()).c_str());
    }

    if (presetName.isEmpty())
        presetName = "Preset " + juce::String (static_cast<int> (document.size()) + 1);

    auto& preset = document[presetName.toStdString()];

    if (! preset.is_null() && ! preset.is_object())
    {
        juce::Logger::writeToLog ("Preset " + presetName + " is not an object, not written: " + file.getFullPathName());
        return {};
    }

    currentPresetName = presetName;
    const auto folder = documentFile.getParentDirectory();

    for (const auto& widget : widgetTree)
    {
        const auto type = WidgetTree::getString (widget, PropertyIds::type);
        const auto channel = WidgetTree::getString (widget, PropertyIds::channel);
        const auto key = channel.toStdString();
        const auto value = WidgetTree::getProperty (widget, PropertyIds::value);
        const auto ignored = WidgetTree::getNumber (widget, PropertyIds::presetIgnore) != 0.0f;

        if (channel == zoomComboChannel)
        {
            if (! ignored)
                preset[key] = number (widget, PropertyIds::value);
        }
        else if (isPresetList (type, widget))
        {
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
            preset[key] = Json { { "file", WidgetTree::getString (widget, PropertyIds::file).replace ("\\", "/").toStdString() },
                                 { "scrubberPosition", number (widget, PropertyIds::scrubberPosition) },
                                 { "regionStart", number (widget, PropertyIds::regionStart) },
                                 { "regionLength", number (widget, PropertyIds::regionLength) } };
        }
        else if (type == WidgetTypes::filebutton && ! WidgetTree::getString (widget, PropertyIds::fileType).contains ("snaps"))
        {
            const auto path = WidgetTree::getString (widget, PropertyIds::file);

            if (WidgetTree::getNumber (widget, PropertyIds::ignoreLastOpenedDir) == 0.0f && path.length() > 2)
                preset[key] = folder.getChildFile (path).getFullPathName().replace ("\\", "/").toStdString();
        }
        else if (type.contains ("range"))
        {
            preset[key] = Json { { "Range Min", number (widget, PropertyIds::minValue) },
                                 { "Range Max", number (widget, PropertyIds::maxValue) } };
        }
        else if (type == WidgetTypes::xypad)
        {
            preset[key] = Json { { "X", number (widget, PropertyIds::valueX) },
                                 { "Y", number (widget, PropertyIds::valueY) } };
        }
        else if ((type == WidgetTypes::combobox || type == WidgetTypes::listbox)
                 && WidgetTree::getString (widget, PropertyIds::channelType) == "string")
        {
            preset[key] = readStringChannel (channel).toStdString();
        }
        else
        {
            preset[key] = number (widget, PropertyIds::value);
        }
    }

    if (auto* state = findInternalState())
        preset[jsonStateKey] = state->getText();

    if (file != juce::File())
        writePresetDocument (file, document);

    return juce::String::fromUTF8 (dumpJson (preset).c_str());
}

void TambornPluginProcessor::loadPreset (juce::String presetName, juce::String presetFile)
{
    currentPresetName = presetName;

    if (presetFile.isEmpty())
        return;

    const auto text = documentFile.getParentDirectory().getChildFile (presetFile).loadFileAsString();

    try
    {
        applyPresetJson (parseStoredJson (text.toStdString(), true), presetName, false);
    }
    catch (const Json::exception& error)
    {
        juce::Logger::writeToLog ("Preset " + presetName + " not applied: " + error.what());
    }
}

void TambornPluginProcessor::applyPresetJson (nlohmann::json document, juce::String presetName, bool hostState)
{
    if (document.is_null())
        return;

    const auto folder = documentFile.getParentDirectory();
    const WidgetsByChannel widgetsByChannel (widgetTree);

    for (const auto& [presetKey, presetObject] : document.get_ref<const Json::object_t&>())
    {
        if (! hostState && presetKey != presetName.toStdString())
            continue;

        if (presetObject.is_null())
            continue;

        for (const auto& [key, entry] : presetObject.get_ref<const Json::object_t&>())
        {
            if (key == "dummy")
                return;

            const auto channelName = juce::String::fromUTF8 (key.c_str());
            auto widget = widgetsByChannel.find (channelName);
            const auto type = WidgetTree::getString (widget, PropertyIds::type);
            const auto name = WidgetTree::getString (widget, PropertyIds::name);
            const auto channel = WidgetTree::getString (widget, PropertyIds::channel);

            if (channel == zoomComboChannel)
                zoomIndex = wholeNumber (entry.get<double>());

            if (type == WidgetTypes::texteditor)
            {
                WidgetTree::setString (widget, PropertyIds::text, textOf (entry));
            }
            else if (isPresetList (type, widget) || type == WidgetTypes::presetbutton)
            {
                currentPresetName = stringOf (entry);
                WidgetTree::setString (widget, PropertyIds::value, currentPresetName);
            }
            else if ((type == WidgetTypes::combobox || type == WidgetTypes::listbox)
                     && WidgetTree::getString (widget, PropertyIds::channelType) == "string")
            {
                const auto text = stringOf (entry);
                const auto file = folder.getChildFile (text);
                const auto value = text.isNotEmpty() && file.existsAsFile() ? file.getFileNameWithoutExtension() : text;
                WidgetTree::setString (widget, PropertyIds::value, value);

                if (csound != nullptr)
                    csoundSetStringChannel (csound->GetCsound(), channel.toRawUTF8(), const_cast<char*> (value.toRawUTF8()));
            }
            else if (type == WidgetTypes::filebutton)
            {
                if (wholeNumber (WidgetTree::getNumber (widget, PropertyIds::ignoreLastOpenedDir)) == 0)
                    WidgetTree::setString (widget, PropertyIds::file, textOf (entry));
            }
            else if (type == WidgetTypes::soundfiler)
            {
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
            else if (type == WidgetTypes::hrange || type == WidgetTypes::vrange)
            {
                const auto minimum = entry.at ("Range Min").get<float>();
                WidgetTree::setNumber (widget, PropertyIds::minValue, minimum);
                setHostParametersNamed (name + "_min", minimum);

                const auto maximum = entry.at ("Range Max").get<float>();
                WidgetTree::setNumber (widget, PropertyIds::maxValue, maximum);
                setHostParametersNamed (name + "_max", maximum);
            }
            else if (type == WidgetTypes::xypad)
            {
                const auto x = entry.at ("X").get<float>();
                WidgetTree::setNumber (widget, PropertyIds::valueX, x);
                setHostParametersNamed (name + "_x", x);

                const auto y = entry.at ("Y").get<float>();
                WidgetTree::setNumber (widget, PropertyIds::valueY, y);
                setHostParametersNamed (name + "_y", y);
            }
            else if (key == jsonStateKey)
            {
                if (csound == nullptr)
                    continue;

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

                if (fileType != "preset" && fileType != "*.snaps"
                    && WidgetTree::getString (widget, PropertyIds::channelType) != "string")
                    WidgetTree::setNumber (widget, PropertyIds::value, entry.get<float>());

                // Read as a number only for a name that has a parameter: a text entry would throw.
                if (hasHostParameterNamed (name))
                    setHostParametersNamed (name, entry.get<float>());
            }
        }
    }
}
