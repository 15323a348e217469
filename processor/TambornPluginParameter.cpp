/*
 * Connects the parameter a host sees with a widget's channel, converting between normalised
 * values, range values, combo items and text. A host change enters at the inner setValue, which
 * stores the value and passes it to the processor. The plug-in's own changes go through the outer
 * setValue, which does the same and then tells the listeners if the parameter is automatable.
 * followWidget serves the opposite direction, where the channel already has the value, and so
 * leaves the processor out.
 */
#include "TambornPluginParameter.h"

#include "TambornPluginProcessor.h"
#include <Utilities.h>
#include <WidgetTree.h>

#include <cmath>

namespace
{
    juce::NormalisableRange<float> makeRange (float min, float max, float interval, float skew)
    {
        // With min and max both 5 the top becomes 6.
        const auto top = max > min ? max : min + 1.0f;
        // A skew of zero or below would make every conversion infinite.
        const auto safeSkew = std::isfinite (skew) && skew > 0.0f ? skew : 1.0f;
        return { min, top, juce::jmax (0.0f, interval), safeSkew, false };
    }

    float clampNormalised (float value)
    {
        // jlimit compares, and comparisons with NaN are false, so NaN would pass through it.
        return std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value);
    }
}

TambornPluginParameter::TambornHostParameter::TambornHostParameter (
    TambornPluginProcessor& owner, juce::ValueTree widget, const juce::String& channelName,
    const juce::String& parameterId, juce::NormalisableRange<float> valueRange, float defaultValue,
    const juce::String& prefix, const juce::String& postfix, bool comboParameter, const juce::StringArray& itemTexts)
    : juce::AudioParameterFloat (juce::ParameterID { parameterId, 1 }, channelName, valueRange, defaultValue,
                                 juce::AudioParameterFloatAttributes().withCategory (juce::AudioProcessorParameter::genericParameter)),
      channel (channelName),
      valuePrefix (prefix),
      valuePostfix (postfix),
      currentValue (defaultValue),
      isCombo (comboParameter),
      items (itemTexts),
      onStringChannel (WidgetTree::getString (widget, PropertyIds::channelType) == "string"),
      processor (&owner),
      widgetNode (widget)
{
}

TambornPluginParameter::TambornHostParameter::~TambornHostParameter() = default;

float TambornPluginParameter::TambornHostParameter::getValue() const
{
    return range.convertTo0to1 (currentValue.load());
}

// Stores the value before passing it on, so getValue already gives the new one during the calls
// below. A string channel without items gets no call to the processor at all. A value other than 0
// then switches off the peers that are on, through their outer setValue, so their listeners hear
// of it. Members of a group need ranges that start at 0: normalised 0 then stores 0, and the
// nested call skips its own peers, which ends the recursion.
void TambornPluginParameter::TambornHostParameter::setValue (float newValue)
{
    const auto normalised = clampNormalised (newValue);
    auto value = range.convertFrom0to1 (normalised);

    if (isCombo && items.isEmpty())
        value = static_cast<float> (juce::roundToInt (value));

    currentValue = value;

    // A combo box on a string channel passes the item index, not the range value.
    const auto passedOn = isCombo && ! items.isEmpty() ? static_cast<float> (itemIndex (normalised)) : value;

    if (processor->guiUpdateMode != 0)
    {
        // The value goes in before the flag, so a thread that sees the flag set does not find an
        // older value.
        valueForWidget = passedOn;
        widgetBehind = true;
    }

    if (isCombo && ! items.isEmpty())
        processor->hostItemChosen (channel, items[itemIndex (normalised)], widgetNode);
    else if (! onStringChannel)
        processor->hostParameterChanged (channel, passedOn, widgetNode);

    // The editor's buttons keep one member of a group on; without an editor this does.
    if (value != 0.0f)
        for (auto* peer : radioPeers)
            if (peer->hostParameter->currentValue.load() != 0.0f)
                peer->setValue (0.0f);
}

// With 4 items, index 2 arrives as 2.9 / 4 = 0.725 and 0.725 * 4 floors to 2; the 0.9 keeps
// rounding errors away from the next lower index. A value of 1 would give 4 and is limited to 3.
// Callers check for empty items first, as 0 would be returned for them too.
int TambornPluginParameter::TambornHostParameter::itemIndex (float normalisedValue) const
{
    // The combo box sets (index + 0.9) / number of items.
    return juce::jlimit (0, juce::jmax (0, items.size() - 1),
                         static_cast<int> (std::floor (static_cast<float> (items.size()) * clampNormalised (normalisedValue))));
}

juce::String TambornPluginParameter::TambornHostParameter::getText (float normalisedValue, int maximumStringLength) const
{
    const auto value = static_cast<double> (range.convertFrom0to1 (clampNormalised (normalisedValue)));

    if (maximumStringLength > 0 && valuePrefix.length() + 3 + valuePostfix.length() > maximumStringLength)
    {
        textHasAffixes = false;
        return juce::String (value, 3);
    }

    if (isCombo && ! items.isEmpty())
        return valuePrefix + items[itemIndex (normalisedValue)] + valuePostfix;

    textHasAffixes = true;
    auto text = valuePrefix + juce::String (value, 3);
    // Cuts as many characters as the postfix adds: with prefix "Gain ", postfix " dB" and a
    // maximum of 12, "Gain 12.500" becomes "Gain 12." and the result "Gain 12. dB".
    if (maximumStringLength > 0 && text.length() + valuePostfix.length() > maximumStringLength)
        text = text.substring (0, text.length() - valuePostfix.length());
    return text + valuePostfix;
}

float TambornPluginParameter::TambornHostParameter::getValueForText (const juce::String& text) const
{
    if (isCombo && ! items.isEmpty())
    {
        const auto bare = text.substring (valuePrefix.length()).dropLastCharacters (valuePostfix.length());
        // indexOf gives -1 for no match, so the larger result is the one found, with or without
        // affixes.
        const auto index = juce::jmax (items.indexOf (text), items.indexOf (bare));
        if (index >= 0)
            return (static_cast<float> (index) + 0.9f) / static_cast<float> (items.size());
    }

    auto number = text;
    // The cut goes by length alone, so it relies on text in the form getText last returned.
    if (textHasAffixes)
        number = number.substring (valuePrefix.length()).dropLastCharacters (valuePostfix.length());

    // convertTo0to1 limits its result, so a number outside the range ends at 0 or 1.
    return range.convertTo0to1 (static_cast<float> (readDouble (number)));
}

//==============================================================================
TambornPluginParameter::TambornPluginParameter (TambornPluginProcessor& owner, juce::ValueTree widget,
                                                const juce::String& channel, const juce::String& parameterName,
                                                const juce::String& hostId, float min, float max, float defaultValue, float interval, float skew,
                                                bool isAutomatable, const juce::String& prefix,
                                                const juce::String& postfix, bool isCombo, const juce::StringArray& items)
    : hostParameter (new TambornHostParameter (owner, widget, channel, hostId, makeRange (min, max, interval, skew),
                                               defaultValue, prefix, postfix, isCombo, items)),
      name (parameterName),
      automatable (isAutomatable)
{
}

TambornPluginParameter::~TambornPluginParameter()
{
    // Once the processor's list owns the parameter, deleting it here would free it twice.
    if (! hostOwned)
        delete hostParameter;
}

void TambornPluginParameter::setValue (float normalisedValue)
{
    hostParameter->setValue (normalisedValue);

    if (automatable)
        hostParameter->sendValueChangedMessageToListeners (normalisedValue);
}

void TambornPluginParameter::followWidget (float value)
{
    // Stored without snapping or limiting. The widget's own value is newer than a host value still
    // waiting for it, so the flag is cleared and the waiting one is dropped.
    hostParameter->currentValue = value;
    hostParameter->widgetBehind = false;

    if (automatable)
        hostParameter->sendValueChangedMessageToListeners (hostParameter->getValue());
}
