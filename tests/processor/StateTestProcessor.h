/*
 * Gives state tests a processor running a document from a scratch folder, and a listener that logs
 * the changes of one property. A test calls load first, since the processor is null until then;
 * the other helpers reach the widget tree, the engine's channels and the saved state. Those that
 * take a target also work on a second processor from makeProcessor.
 */
#pragma once

#include "ProcessorTestDocuments.h"

#include <EngineGlobals.h>
#include <TambornPluginProcessor.h>
#include <WidgetTree.h>

#include <gtest/gtest.h>

/** A scratch document compiled by a processor, with shortcuts to its widgets and engine. */
class ProcessorWithDocument : public testing::Test
{
protected:
    void load (const juce::String& guiSection, const juce::String& instrumentBody = "a1 oscili 0.5, 440\nouts a1, a1")
    {
        documentText = makeDocument (guiSection, instrumentBody);
        document = scratch.write ("Synth.csd", documentText);
        processor = makeProcessor();
        /* A fatal assertion leaves only this function, so the calling test goes on after a failed
           compile. On a repeated load, the new processor is made before the old one is destroyed. */
        ASSERT_EQ (processor->compileResult, 0);
    }

    std::unique_ptr<TambornPluginProcessor> makeProcessor() const
    {
        return std::make_unique<TambornPluginProcessor> (document, TambornPluginProcessor::busLayoutFromCsd (document));
    }

    juce::ValueTree widget (const juce::String& channel) const
    {
        return processor->widgetTree.getChildWithName (channel);
    }

    static double channelValue (TambornPluginProcessor& target, const juce::String& channel)
    {
        return target.csound->GetChannel (channel.toRawUTF8());
    }

    static void setChannel (TambornPluginProcessor& target, const juce::String& channel, double value)
    {
        target.csound->SetChannel (channel.toRawUTF8(), value);
    }

    static void setStringChannel (TambornPluginProcessor& target, const juce::String& channel, const juce::String& text)
    {
        /* The cast is there because the parameter is a plain char pointer. */
        csoundSetStringChannel (target.csound->GetCsound(), channel.toRawUTF8(), const_cast<char*> (text.toRawUTF8()));
    }

    static InternalStateData& jsonState (TambornPluginProcessor& target)
    {
        return *EngineGlobals::getOrCreate<InternalStateData> (target.csound->GetCsound(), EngineGlobals::internalState);
    }

    /** The host state target saves. */
    static juce::MemoryBlock saveState (TambornPluginProcessor& target)
    {
        juce::MemoryBlock block;
        target.getStateInformation (block);
        return block;
    }

    static void restoreState (TambornPluginProcessor& target, const juce::MemoryBlock& block)
    {
        target.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    /* Takes hand-written text as the state. The length comes from the string, so no terminating
       zero is passed on. */
    static void restoreState (TambornPluginProcessor& target, const std::string& bytes)
    {
        target.setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
    }

    /* Declared before the processor and so destroyed after it: the document's folder outlasts its
       user. */
    ScratchFolder scratch;
    juce::String documentText;
    juce::File document;
    std::unique_ptr<TambornPluginProcessor> processor;
};

/** Records the values one property of a node takes, in order. */
struct PropertyRecorder : public juce::ValueTree::Listener
{
    PropertyRecorder (juce::ValueTree watchedNode, juce::Identifier watchedProperty)
        : node (watchedNode), property (watchedProperty)
    {
        /* JUCE ties a listener to the ValueTree object it was added through, so it is added to the
           member, which refers to the same node as the caller's tree. */
        node.addListener (this);
    }

    ~PropertyRecorder() override    { node.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& name) override
    {
        /* Changes in child nodes are reported here too, so the node is compared as well as the
           name. Setting an equal value causes no call, so only real changes are recorded. */
        if (changed == node && name == property)
            values.add (changed.getProperty (name));
    }

    juce::ValueTree node;
    juce::Identifier property;
    juce::Array<juce::var> values;
};
