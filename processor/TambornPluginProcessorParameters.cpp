/*
 * Turns the document's widgets into parameter records and carries host values back to the Csound
 * channels and the widgets. buildHostParameters first gathers one spec per value, then asks for
 * distinct host IDs, makes the records through addHostParameter and finally links radio groups,
 * which needs every record in place. A host change arrives in hostParameterChanged or
 * hostItemChosen, which write the channel under the callback lock and, when guiUpdateMode is 0,
 * queue the widget update on the message thread. catchUpWidgetsWithHostValues is the other route
 * to the widgets: it polls a flag and a stored value in each parameter.
 */
#include "HostParameterIds.h"
#include "TambornPluginProcessor.h"

#include <Utilities.h>
#include <WidgetTree.h>

#include <cmath>
#include <unordered_map>
#include <vector>

namespace
{
    /** Element index of a list property as text; empty when the property is no list that long. */
    juce::String listElement (const juce::var& property, int index)
    {
        // A property holding one plain text is no array either, so a pad with a single prefix
        // shows it on neither axis.
        if (const auto* list = property.getArray())
            if (juce::isPositiveAndBelow (index, list->size()))
                return list->getReference (index).toString();
        return {};
    }

    /** The texts of a property that holds a list or a single text. */
    juce::StringArray listTexts (const juce::var& property)
    {
        juce::StringArray texts;
        if (const auto* list = property.getArray())
        {
            for (const auto& element : *list)
                texts.add (element.toString());
        }
        else if (property.toString().isNotEmpty())
        {
            texts.add (property.toString());
        }
        return texts;
    }

    /** A folder of the document: a relative path belongs to the document's folder, as for the
        channel initialisation, not to the host's working folder. */
    juce::String folderBesideDocument (const juce::File& document, const juce::String& path)
    {
        // Without a document there is no folder to resolve against, so the path goes back
        // unchanged. Otherwise getChildFile leaves an absolute path as it is.
        if (document == juce::File())
            return path;

        return document.getParentDirectory().getChildFile (path).getFullPathName();
    }

    // Entries after the second are accepted but have no effect, since the callers read only
    // elements 0 and 1.
    bool isChannelPair (const juce::var& channel)
    {
        return channel.isArray() && channel.size() >= 2;
    }
}

namespace
{
    /** What one record is made of, gathered before any is made: the host IDs depend on all names. */
    struct ParameterSpec
    {
        // A ValueTree is a shared handle, so the spec and the record made from it refer to the
        // widget's own node, not to a copy.
        juce::ValueTree widget;
        juce::String channel, name;
        float low, high, start, interval, skew;
        bool automatable;
        juce::String prefix, postfix;
        // Set for combo boxes and option buttons with a channel. Only those on a string channel
        // can also have items; with a numeric channel the list stays empty.
        bool isCombo;
        juce::StringArray items;
    };
}

void TambornPluginProcessor::buildHostParameters()
{
    namespace id = PropertyIds;
    const auto automatableTypes = automatableWidgetTypes();
    std::vector<ParameterSpec> specs;

    for (const auto& widget : widgetTree)
    {
        // Any non-zero number counts as automatable. A widget with zero still gets a record
        // further down, but it is not registered with the host.
        const auto automatable = WidgetTree::getNumber (widget, id::automatable) != 0.0f;
        const auto prefixProperty = WidgetTree::getProperty (widget, id::valuePrefix);
        const auto postfixProperty = WidgetTree::getProperty (widget, id::valuePostfix);
        const auto prefix = WidgetTree::getString (widget, id::valuePrefix);
        const auto postfix = WidgetTree::getString (widget, id::valuePostfix);
        const auto type = WidgetTree::getString (widget, id::type);

        if (! automatableTypes.contains (type))
            continue;

        const auto name = WidgetTree::getString (widget, id::name);
        const auto channels = WidgetTree::getProperty (widget, id::channel);
        const auto channel = WidgetTree::getString (widget, id::channel);
        const auto defaultValue = WidgetTree::getNumber (widget, id::value);
        const auto min = WidgetTree::getNumber (widget, id::min);
        const auto max = WidgetTree::getNumber (widget, id::max);
        const auto increment = WidgetTree::getNumber (widget, id::increment);
        const auto skew = WidgetTree::getNumber (widget, id::sliderSkew);

        // Captures the current widget and its automatable flag, so both halves of a pad or range
        // share them and differ only in the arguments.
        auto add = [&] (const juce::String& parameterChannel, const juce::String& parameterId, float low, float high,
                        float start, float interval, float skewFactor, const juce::String& before,
                        const juce::String& after, bool isCombo, const juce::StringArray& items)
        {
            specs.push_back ({ widget, parameterChannel, parameterId, low, high, start, interval, skewFactor,
                               automatable, before, after, isCombo, items });
        };

        const auto isComboType = type == WidgetTypes::combobox || type == WidgetTypes::optionbutton;

        // The order of the tests matters. Pads and ranges come first because they need a pair of
        // channels, and the combo types come before the "button" test, which an option button
        // would otherwise match as a plain on/off value.
        if (type == WidgetTypes::xypad)
        {
            if (! isChannelPair (channels))
                continue;

            // The pad's own values, as its channels start with them; it has no value property.
            add (listElement (channels, 0), name + "_x", WidgetTree::getNumber (widget, id::minxX),
                 WidgetTree::getNumber (widget, id::maxX), WidgetTree::getNumber (widget, id::valueX), increment, 1.0f,
                 listElement (prefixProperty, 0), listElement (postfixProperty, 0), false, {});
            add (listElement (channels, 1), name + "_y", WidgetTree::getNumber (widget, id::minY),
                 WidgetTree::getNumber (widget, id::maxY), WidgetTree::getNumber (widget, id::valueY), increment, 1.0f,
                 listElement (prefixProperty, 1), listElement (postfixProperty, 1), false, {});
        }
        else if (type.contains ("range"))
        {
            if (! isChannelPair (channels))
                continue;

            // Both halves cover the same min to max and differ in channel, suffix and start value.
            // The first channel carries the lower value, the same order writeHostValueToWidget
            // uses on the way back.
            add (listElement (channels, 0), name + "_min", min, max, WidgetTree::getNumber (widget, id::minValue),
                 increment, skew, prefix, postfix, false, {});
            add (listElement (channels, 1), name + "_max", min, max, WidgetTree::getNumber (widget, id::maxValue),
                 increment, skew, prefix, postfix, false, {});
        }
        else if (isComboType && channel.isNotEmpty()
                 && WidgetTree::getString (widget, id::channelType) == "string")
        {
            // A folder list's items are its files, as the combo box lists them; a text list's its texts.
            juce::StringArray fullPaths, items;
            int numFiles = 0;
            const auto fileType = WidgetTree::getString (widget, id::fileType);
            listFilesInFolder (folderBesideDocument (documentFile, WidgetTree::getString (widget, id::currentDir)),
                               fileType, fullPaths, items, numFiles);
            if (fileType.isEmpty())
                items.addArray (listTexts (WidgetTree::getProperty (widget, id::text)));
            // A preset list sends preset names, which only its widget knows: no items to choose.
            if (fileType.contains ("snaps") || fileType.contains ("preset"))
                items.clear();

            // The host starts on the widget's item, placed as the combo box places a choice.
            const auto high = static_cast<float> (numFiles > 0 ? numFiles : 1);
            // indexOf gives -1 for a value that is not among the items, so such a widget starts on
            // the first one.
            const auto startItem = juce::jmax (0, items.indexOf (WidgetTree::getString (widget, id::value)));
            const auto top = high > min ? high : min + 1.0f; // as the record's range has it
            // Each item owns an equal slice of the range, and 0.9 puts the start inside the slice,
            // clear of its edges. With min 0 and four files, item 2 starts at 4 * 2.9 / 4 = 2.9;
            // with three texts the range is 0 to 1 and item 1 starts at 1.9 / 3, about 0.63.
            const auto start = items.isEmpty() ? defaultValue
                                               : min + (top - min) * (static_cast<float> (startItem) + 0.9f) / static_cast<float> (items.size());
            // Continuous: steps of 1 over a range of 1 would leave room for two items only.
            add (channel, name, min, high, start, items.isEmpty() ? 1.0f : 0.0f, 1.0f, {}, {}, true, items);
        }
        else if (isComboType && channel.isNotEmpty())
        {
            // On a numeric channel the combo's value is the number itself, in whole steps from min
            // up to comborange.
            add (channel, name, min, WidgetTree::getNumber (widget, id::comborange), defaultValue, 1.0f, 1.0f, {}, {}, true, {});
        }
        else if (channel.isEmpty())
        {
            // The branches below can therefore rely on a channel name. A combo without one also
            // ends here.
            continue;
        }
        else if (type.contains ("slider"))
        {
            add (channel, name, min, max, defaultValue, increment, skew, prefix, postfix, false, {});
        }
        else if (type.contains ("encoder"))
        {
            add (channel, name, min, max, defaultValue, increment, 1.0f, prefix, postfix, false, {});
        }
        else if (type.contains ("button") || type.contains ("checkbox"))
        {
            add (channel, name, 0.0f, 1.0f, defaultValue, 1.0f, 1.0f, {}, {}, false, {});
        }
        else
        {
            add (channel, name, 0.0f, 1.0f, defaultValue, 1.0f, 1.0f, prefix, postfix, false, {});
        }
    }

    // Only the parameters the host sees need numbers of their own.
    juce::StringArray hostNames;
    for (const auto& spec : specs)
        if (spec.automatable)
            hostNames.add (spec.name);

    // The result is read by position, so it must hold one ID per name in the same order.
    const auto hostIds = distinctParameterIds (hostNames);
    int hostIndex = 0;

    for (const auto& spec : specs)
    {
        // hostIndex advances only for automatable specs. With A and C automatable and B not, A
        // takes ID 0, C takes ID 1 and B keeps its plain name.
        const auto hostId = spec.automatable ? hostIds[hostIndex++] : spec.name;
        addHostParameter (std::make_unique<TambornPluginParameter> (*this, spec.widget, spec.channel, spec.name, hostId,
                                                                    spec.low, spec.high, spec.start, spec.interval,
                                                                    spec.skew, spec.automatable, spec.prefix,
                                                                    spec.postfix, spec.isCombo, spec.items));
    }

    linkRadioGroups();
}

void TambornPluginProcessor::linkRadioGroups()
{
    std::unordered_map<juce::String, juce::Array<TambornPluginParameter*>> groups;

    for (auto* record : parameters)
    {
        const auto& node = record->hostParameter->widgetNode;
        const auto type = WidgetTree::getString (node, PropertyIds::type);

        if (const auto group = WidgetTree::getString (node, PropertyIds::radioGroup);
            group.isNotEmpty() && (type.contains ("button") || type.contains ("checkbox")))
            groups[group].add (record);
    }

    // Links every ordered pair: three buttons in a group get two peers each, and a lone member
    // gets none. The peers are appended, so a second run over the same records would list them
    // twice.
    for (const auto& [group, members] : groups)
        for (auto* record : members)
            for (auto* peer : members)
                if (peer != record)
                    record->hostParameter->radioPeers.add (peer);
}

void TambornPluginProcessor::addHostParameter (std::unique_ptr<TambornPluginParameter> record)
{
    if (record->automatable)
    {
        // addParameter hands ownership of the host parameter to the AudioProcessor, and this flag
        // records that on the record.
        record->hostOwned = true;
        addParameter (record->hostParameter);
    }

    // Must come before release(), which empties the unique_ptr. Records with the same name collect
    // in one list, in the order they were added.
    parametersByName[record->name].add (record.get());
    parameters.add (record.release());
}

TambornPluginParameter* TambornPluginProcessor::findHostParameter (const juce::String& name) const
{
    // find is used because operator[] would insert an entry for an unknown name. Of several
    // records sharing a name, the first added is returned; an unknown name gives nullptr.
    const auto found = parametersByName.find (name);
    return found != parametersByName.end() ? found->second.getFirst() : nullptr;
}

void TambornPluginProcessor::hostParameterChanged (const juce::String& channel, float value, juce::ValueTree widgetNode)
{
    noteValueBeforeFirstBlock();

    if (guiUpdateMode == 0)
    {
        // The lambda holds its own node handle, channel and value and does not capture the
        // processor, so it stays valid if the processor is gone when the message runs.
        juce::MessageManager::callAsync ([node = widgetNode, channel, value]
                                         { writeHostValueToWidget (node, channel, value); });
    }

    // A reload replaces the engine under the callback lock; the audio thread holds it already.
    const juce::ScopedLock lock (getCallbackLock());
    if (csound != nullptr)
        csound->SetControlChannel (channel.toRawUTF8(), static_cast<double> (value));
}

void TambornPluginProcessor::hostItemChosen (const juce::String& channel, const juce::String& itemText, juce::ValueTree widgetNode)
{
    noteValueBeforeFirstBlock();

    if (guiUpdateMode == 0)
        juce::MessageManager::callAsync ([node = widgetNode, itemText]
                                         { WidgetTree::setString (node, PropertyIds::value, itemText); });

    const juce::ScopedLock lock (getCallbackLock());
    // The channel receives the item's text, not its number. The cast is there because Csound's
    // call takes a non-const char pointer.
    if (csound != nullptr)
        csound->SetStringChannel (channel.toRawUTF8(), const_cast<char*> (itemText.toRawUTF8()));
}

void TambornPluginProcessor::noteValueBeforeFirstBlock()
{
    // Only ever raises the flag: one change before the first performed block is enough, and later
    // calls leave it set.
    if (! performedSinceChannelInit)
        valuesBeforeFirstBlock = true;
}

void TambornPluginProcessor::writeHostValueToWidget (juce::ValueTree node, const juce::String& channel, float value)
{
    namespace id = PropertyIds;
    const auto type = WidgetTree::getString (node, id::type);
    // For a pair, this relies on getString giving the first entry of the channel list. Any other
    // channel name is taken as the second half, without a further check.
    const auto isFirstChannel = channel == WidgetTree::getString (node, id::channel);

    if (type == WidgetTypes::hrange || type == WidgetTypes::vrange)
        WidgetTree::setNumber (node, isFirstChannel ? id::minValue : id::maxValue, value);
    else if (type == WidgetTypes::xypad)
        WidgetTree::setNumber (node, isFirstChannel ? id::valueX : id::valueY, value);
    else
        WidgetTree::setNumber (node, id::value, value);
}

namespace
{
    void writeParameterToWidget (const TambornPluginParameter::TambornHostParameter& parameter, float value)
    {
        // A widget on a string channel holds text: an item's, or none that a number could give.
        if (WidgetTree::getString (parameter.widgetNode, PropertyIds::channelType) == "string")
        {
            // Here value is an item index counted from 0, not a position in the host range. The
            // cast drops the fraction, and an index outside the list yields an empty text.
            if (parameter.isCombo && ! parameter.items.isEmpty())
                WidgetTree::setString (parameter.widgetNode, PropertyIds::value, parameter.items[static_cast<int> (value)]);
            return;
        }

        TambornPluginProcessor::writeHostValueToWidget (parameter.widgetNode, parameter.channel, value);
    }
}

void TambornPluginProcessor::catchUpWidgetsWithHostValues()
{
    for (auto* record : parameters)
    {
        auto& parameter = *record->hostParameter;
        // The flag is cleared before the value is read. If a new value is stored and flagged in
        // between, the flag stays up and the next call writes again; reading first could lose that
        // value.
        if (parameter.widgetBehind.exchange (false))
            writeParameterToWidget (parameter, parameter.valueForWidget.load());
    }
}
