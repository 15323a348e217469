#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class TambornPluginProcessor;

/** The processor's record of one host parameter: the parameter object the host sees and
    the flags the plug-in's own writers use. */
class TambornPluginParameter
{
public:
    /** The parameter the host sees: its ID is the record's name made distinct for the host
        (distinctParameterIds), its name the engine channel it writes. */
    class TambornHostParameter : public juce::AudioParameterFloat
    {
    public:
        TambornHostParameter (TambornPluginProcessor& owner, juce::ValueTree widget, const juce::String& channelName,
                              const juce::String& parameterId, juce::NormalisableRange<float> valueRange, float defaultValue,
                              const juce::String& prefix, const juce::String& postfix, bool comboParameter,
                              const juce::StringArray& itemTexts);
        ~TambornHostParameter() override;

        float getValue() const override;
        void setValue (float newValue) override;
        juce::String getText (float normalisedValue, int maximumStringLength) const override;
        float getValueForText (const juce::String& text) const override;
        /** The item a normalised value chooses, for a combo box on a string channel. */
        int itemIndex (float normalisedValue) const;

        const juce::String channel;
        const juce::String valuePrefix;
        const juce::String valuePostfix;
        /** In range units; hosts read it through getText on their own threads. */
        std::atomic<float> currentValue;
        const bool isCombo;
        /** Item texts of a combo box on a string channel; empty otherwise. */
        const juce::StringArray items;
        /** The widget's channel holds text: a number must never reach it (it would make the
            channel a control channel in a new engine). */
        const bool onStringChannel;
        TambornPluginProcessor* processor;
        const juce::ValueTree widgetNode;
        /** Whether the last number text from getText carried prefix and postfix. */
        mutable std::atomic<bool> textHasAffixes { true };
        /** Outside the queue mode the widget takes a host value only at the engine's next
            refresh; until then the value waits here, so that state saved before it has it. */
        std::atomic<bool> widgetBehind { false };
        std::atomic<float> valueForWidget { 0.0f };
        /** The other members of the widget's radio group; fixed once all records exist. */
        juce::Array<TambornPluginParameter*> radioPeers;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornHostParameter)
    };

    /** An empty range (max not above min) gets min + 1 as its top, so that the normalised
        conversions never divide by zero. */
    TambornPluginParameter (TambornPluginProcessor& owner, juce::ValueTree widget, const juce::String& channel,
                            const juce::String& parameterName, const juce::String& hostId, float min, float max,
                            float defaultValue, float interval,
                            float skew, bool isAutomatable, const juce::String& prefix, const juce::String& postfix,
                            bool isCombo, const juce::StringArray& items);
    ~TambornPluginParameter();

    /** Sets the normalised value; an automatable parameter then tells its listeners and the host. */
    void setValue (float normalisedValue);
    /** Follows a value (in range units) that a widget wrote to its channel and node itself,
        exactly as it is: the host hears of it, the channel is not written again. */
    void followWidget (float value);

    bool gestureOpen = false;
    TambornHostParameter* hostParameter;
    /** Once the host holds hostParameter, the processor's parameter list owns it. */
    bool hostOwned = false;
    const juce::String name;
    const bool automatable;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornPluginParameter)
};
