// A plug-in made of nothing but framework parts, to measure the plug-in against: 500 plain
// components on the grid of the benchmark's document, one host parameter each, and a 30 Hz
// timer that copies a parameter the host changed into its component.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    constexpr int componentCount = 500;

    juce::Rectangle<int> boundsOf (int index)
    {
        // The remainder gives the column and the quotient the row: index 499 is column 24 of row
        // 19, at (1690, 1340).
        return { 10 + (index % 25) * 70, 10 + (index / 25) * 70, 60, 60 };
    }

    // Serves as the parameter's ID and name, and as the name of its button or box.
    juce::String idOf (int index)  { return "w" + juce::String (index); }

    // Plays a steady sine and holds the parameters. None of them affects the sound, so the audio
    // work stays the same whatever the host changes.
    class BareProcessor : public juce::AudioProcessor
    {
    public:
        BareProcessor()
            : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
        {
            for (int i = 0; i < componentCount; ++i)
            {
                std::unique_ptr<juce::RangedAudioParameter> parameter;
                // Of every four parameters one is a float, one a choice and two are switches: 125,
                // 125 and 250 in all. The editor's switch over the same remainder must agree, as
                // it picks the component to suit the type.
                switch (i % 4)
                {
                    case 0:  parameter = std::make_unique<juce::AudioParameterFloat> (idOf (i), idOf (i), 0.0f, 1.0f, 0.5f); break;
                    case 2:  parameter = std::make_unique<juce::AudioParameterChoice> (idOf (i), idOf (i), juce::StringArray { "One", "Two", "Three" }, 0); break;
                    default: parameter = std::make_unique<juce::AudioParameterBool> (idOf (i), idOf (i), false); break;
                }
                // The plain pointer is noted first, because release leaves the unique_ptr empty.
                // From addParameter on, the base class owns the parameter.
                parameters.add (parameter.get());
                addParameter (parameter.release());
            }
        }

        const juce::String getName() const override  { return "BarePlugin"; }
        // The advance in radians per sample: at 48000 Hz, 440 * 2 pi / 48000 is about 0.0576.
        void prepareToPlay (double sampleRate, int) override  { phaseStep = 440.0 * juce::MathConstants<double>::twoPi / sampleRate; }
        void releaseResources() override {}

        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            for (int sample = 0; sample < buffer.getNumSamples(); ++sample)
            {
                const auto value = static_cast<float> (0.5 * std::sin (phase));
                // Wrapping at a full turn keeps the phase small, so it loses no precision over a
                // long run. It advances once per sample, outside the channel loop, so all channels
                // get the same value.
                phase = std::fmod (phase + phaseStep, juce::MathConstants<double>::twoPi);
                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                    buffer.setSample (channel, sample, value);
            }
        }

        // Defined after BareEditor, which has to be a complete type before it can be created.
        juce::AudioProcessorEditor* createEditor() override;
        bool hasEditor() const override  { return true; }
        double getTailLengthSeconds() const override  { return 0.0; }
        bool acceptsMidi() const override  { return true; }
        bool producesMidi() const override  { return false; }
        int getNumPrograms() override  { return 1; }
        int getCurrentProgram() override  { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override  { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}

        // Does not own its entries. Index i here is component i in the editor.
        juce::Array<juce::RangedAudioParameter*> parameters;

    private:
        double phase = 0.0, phaseStep = 0.0;
    };

    // Carries values both ways: a component's callback sends the user's change to the host, and
    // the timer brings the parameters' values back to the components.
    class BareEditor : public juce::AudioProcessorEditor,
                       private juce::Timer
    {
    public:
        explicit BareEditor (BareProcessor& owner)
            : juce::AudioProcessorEditor (owner),
              processor (owner)
        {
            for (int i = 0; i < componentCount; ++i)
            {
                auto* parameter = processor.parameters[i];
                juce::Component* component = nullptr;

                switch (i % 4)
                {
                    case 0:
                    {
                        auto* slider = new juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
                        // The same range as a normalised parameter value, so the slider's value
                        // passes in both directions without conversion.
                        slider->setRange (0.0, 1.0);
                        // The captured pointers stay valid: the callback belongs to the slider
                        // itself, and the parameter to the processor, which outlives its editor.
                        slider->onValueChange = [slider, parameter] { parameter->setValueNotifyingHost (static_cast<float> (slider->getValue())); };
                        component = slider;
                        break;
                    }
                    case 1:
                    {
                        auto* button = new juce::TextButton (idOf (i));
                        // A TextButton does not toggle by default, and onClick would then read the
                        // same state each time. The ToggleButton below needs no such call.
                        button->setClickingTogglesState (true);
                        button->onClick = [button, parameter] { parameter->setValueNotifyingHost (button->getToggleState() ? 1.0f : 0.0f); };
                        component = button;
                        break;
                    }
                    case 2:
                    {
                        auto* box = new juce::ComboBox (idOf (i));
                        // IDs start at 1 because a ComboBox keeps 0 for "nothing selected". The
                        // callback uses the index, which starts at 0.
                        box->addItemList ({ "One", "Two", "Three" }, 1);
                        // The host takes values from 0 to 1: of three choices, index 1 is sent as
                        // 0.5 and index 2 as 1.0.
                        box->onChange = [box, parameter] { parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (box->getSelectedItemIndex()))); };
                        component = box;
                        break;
                    }
                    default:
                    {
                        auto* toggle = new juce::ToggleButton (idOf (i));
                        toggle->onClick = [toggle, parameter] { parameter->setValueNotifyingHost (toggle->getToggleState() ? 1.0f : 0.0f); };
                        component = toggle;
                        break;
                    }
                }

                components.add (component);
                // No normalised value is negative, so the first copy finds every entry different
                // and sets every component.
                shown.add (-1.0f);
                component->setBounds (boundsOf (i));
                addAndMakeVisible (component);
            }

            // Run once before the timer starts, so the editor opens with the current values and
            // not a tick later.
            copyChangedParameters();
            setSize (1800, 1420);
            startTimerHz (30);
        }

    private:
        void timerCallback() override  { copyChangedParameters(); }

        void copyChangedParameters()
        {
            for (int i = 0; i < componentCount; ++i)
            {
                const auto value = processor.parameters[i]->getValue();
                // An exact comparison is right here, since shown holds an earlier result of the
                // same getValue. When nothing changes, a tick costs 500 reads and touches no
                // component.
                if (value == shown[i])
                    continue;

                shown.set (i, value);
                auto* component = components[i];

                // Without dontSendNotification the component's callback would send the value
                // straight back to the host. The Button branch covers both text and toggle
                // buttons.
                if (auto* slider = dynamic_cast<juce::Slider*> (component))
                    slider->setValue (value, juce::dontSendNotification);
                else if (auto* box = dynamic_cast<juce::ComboBox*> (component))
                    box->setSelectedItemIndex (juce::roundToInt (processor.parameters[i]->convertFrom0to1 (value)), juce::dontSendNotification);
                else if (auto* button = dynamic_cast<juce::Button*> (component))
                    button->setToggleState (value >= 0.5f, juce::dontSendNotification);
            }
        }

        BareProcessor& processor;
        juce::OwnedArray<juce::Component> components;
        // The value last copied into each component, index for index with components. The
        // callbacks do not update it, so after a user's change the next tick copies the value once
        // more, to no effect.
        juce::Array<float> shown;
    };

    juce::AudioProcessorEditor* BareProcessor::createEditor()  { return new BareEditor (*this); }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The caller takes ownership of the processor.
    return new BareProcessor();
}
