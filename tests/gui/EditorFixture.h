#pragma once

#include "MessageLoop.h"
#include "ProcessorTestDocuments.h"

#include <TambornPluginEditor.h>
#include <TambornPluginProcessor.h>

#include <gtest/gtest.h>

/** One plug-in instance on a scratch document, with its editor.

    load() writes the document, makes the processor and prepares it like a host;
    openEditor() asks the processor for its editor through createEditor, as a host does.
    The rest are shortcuts: channels read from the engine, audio blocks rendered on the
    calling thread under the callback lock, the message loop pumped, and snapshots of the
    editor with pixel probes.

    A widget test installs its widget's creator for the test's lifetime (ScopedWidgetCreator
    below, or nothing once the row holds the real creator), loads a document whose GUI
    section names the widget, opens the editor and finds the widget by name:

        ScopedWidgetCreator sliders { "rslider", TestWidget::creator() };
        load ("form size(400, 300)\nrslider bounds(10, 10, 60, 60), channel(\"gain\")");
        auto* gain = openEditor().findComponentByName ("gain");
*/
class EditorInstance
{
public:
    static constexpr int blockSize = 512;

    /** guiSection holds the widget lines (a form line among them). */
    void load (const juce::String& guiSection, const juce::String& instrumentBody = "a1 oscili 0.5, 440\nouts a1, a1")
    {
        loadDocument (makeDocument (guiSection, instrumentBody));
    }

    /** The same with a whole document's text. */
    void loadDocument (const juce::String& text)
    {
        document = scratch.write ("Synth.csd", text);
        processor = std::make_unique<TambornPluginProcessor> (document, TambornPluginProcessor::busLayoutFromCsd (document));
        processor->prepareToPlay (44100.0, blockSize);
    }

    TambornPluginEditor& openEditor()
    {
        editorComponent.reset (processor->createEditorIfNeeded());
        auto* editor = dynamic_cast<TambornPluginEditor*> (editorComponent.get());
        EXPECT_NE (editor, nullptr);
        return *editor;
    }

    void closeEditor()  { editorComponent.reset(); }

    TambornPluginEditor& editor() { return *dynamic_cast<TambornPluginEditor*> (editorComponent.get()); }

    double channel (const juce::String& name) const { return processor->csound->GetChannel (name.toRawUTF8()); }
    juce::String stringChannel (const juce::String& name) const { return processor->readStringChannel (name); }

    void setChannel (const juce::String& name, double value) { processor->csound->SetChannel (name.toRawUTF8(), value); }

    /** Renders blocks as the host's audio thread does; the engine performs one control period per ksmps samples. */
    void renderBlocks (int count)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int i = 0; i < count; ++i)
        {
            const juce::ScopedLock lock (processor->getCallbackLock());
            processor->processBlock (buffer, midi);
        }
    }

    /** The editor as it draws itself, at its own size. */
    juce::Image snapshot() { return editor().createComponentSnapshot (editor().getLocalBounds(), true, 1.0f); }

    /** Audio blocks, then the message loop long enough for the GUI refresh and the console's drain. */
    void renderAndRefresh()
    {
        renderBlocks (8);
        runMessageLoopFor (120);
        renderBlocks (8);
        runMessageLoopFor (120);
    }

    /** Opens the editor after a first refresh, as a host does, refreshes again and draws it. */
    juce::Image openAndSnapshot()
    {
        renderAndRefresh();
        openEditor();
        renderAndRefresh();
        return snapshot();
    }

    juce::ValueTree widget (const juce::String& name) const { return processor->widgetTree.getChildWithName (name); }

    ScratchFolder scratch;
    juce::File document;
    std::unique_ptr<TambornPluginProcessor> processor;
    /** Deleted before the processor, as hosts do. */
    std::unique_ptr<juce::AudioProcessorEditor> editorComponent;
};

/** A test with one instance; most tests need no more. */
class EditorFixture : public testing::Test,
                      public EditorInstance
{
protected:
    void TearDown() override { closeEditor(); }
};

/** Puts a test-only creator into the dispatch table's row of type, and takes it out again. */
class ScopedWidgetCreator
{
public:
    ScopedWidgetCreator (const juce::String& type, TambornPluginEditor::WidgetCreator creator)
    {
        for (auto& candidate : TambornPluginEditor::widgetRows())
            if (candidate.types.contains (type))
                row = &candidate;

        EXPECT_NE (row, nullptr) << type;
        if (row != nullptr)
            std::swap (row->create, creator), saved = std::move (creator);
    }

    ~ScopedWidgetCreator()
    {
        if (row != nullptr)
            row->create = std::move (saved);
    }

private:
    TambornPluginEditor::WidgetRow* row = nullptr;
    TambornPluginEditor::WidgetCreator saved;

    JUCE_DECLARE_NON_COPYABLE (ScopedWidgetCreator)
};

/** The smallest widget: a component on the widget base that follows its node. */
class TestWidget : public juce::Component,
                   public juce::ValueTree::Listener,
                   public TambornWidgetBase
{
public:
    TestWidget (juce::ValueTree widgetNode, EditorServices& editor)
        : TambornWidgetBase (&editor),
          node (widgetNode)
    {
        applyCommonProperties (*this, node);
        node.addListener (this);
    }

    ~TestWidget() override { node.removeListener (this); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
    {
        onCommonPropertyChanged (*this, node, property);
    }

    static TambornPluginEditor::WidgetCreator creator()
    {
        return [] (juce::ValueTree widgetNode, TambornPluginEditor& editor) -> std::unique_ptr<juce::Component>
        {
            return std::make_unique<TestWidget> (widgetNode, editor);
        };
    }

    juce::ValueTree node;
};
