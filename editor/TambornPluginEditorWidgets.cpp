#include "TambornPluginEditor.h"

#include <TambornEventSequencer.h>
#include <TambornGenTable.h>
#include <TambornKeyboard.h>
#include <TambornKeyboardDisplay.h>
#include <TambornSignalDisplay.h>
#include <TambornSoundfiler.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

// A creator makes the widget with (node, editor) and its row's extra argument, and registers
// the editor's listener where its row needs one: the button listener for check boxes,
// buttons and option buttons; the slider listener on the inner slider of sliders, number
// sliders and range sliders and on both hidden sliders of the XY pad, which also registers
// with the processor's automators; the combo-box listener when editorListensToComboBox.
// Extra arguments: the keyboard gets the processor's keyboardState, the sound-file view its
// sample rate, the info button formStyle(), the line widget the image widget's line mode.
std::vector<TambornPluginEditor::WidgetRow>& TambornPluginEditor::widgetRows()
{
    static std::vector<WidgetRow> rows {
        { { "checkbox" }, {} },
        { { "combobox" }, {} },
        { { "image" }, {}, 0, true },
        { { "line" }, {} },
        { { "rslider", "vslider", "hslider" }, {} },
        { { "label" }, {} },
        { { "groupbox" }, {}, 0, true },
        { { "keyboard" }, [] (auto node, auto& editor) -> std::unique_ptr<juce::Component>
            { return std::make_unique<TambornKeyboard> (node, editor, editor.getProcessor().keyboardState); }, 1 },
        { { "keyboarddisplay" }, [] (auto node, auto& editor) -> std::unique_ptr<juce::Component>
            { return std::make_unique<TambornKeyboardDisplay> (node, editor); } },
        { { "csoundoutput" }, {}, 1 },
        { { "nslider" }, {} },
        { { "textbox" }, {} },
        { { "texteditor" }, {} },
        { { "encoder" }, {} },
        { { "soundfiler" }, [] (auto node, auto& editor) -> std::unique_ptr<juce::Component>
            { return std::make_unique<TambornSoundfiler> (node, editor, static_cast<int> (editor.getProcessor().getSampleRate())); } },
        { { "button" }, {} },
        { { "filebutton" }, {} },
        { { "presetbutton" }, {} },
        { { "infobutton" }, {} },
        { { "optionbutton" }, {} },
        { { "signaldisplay" }, [] (auto node, auto& editor) -> std::unique_ptr<juce::Component>
            { return std::make_unique<TambornSignalDisplay> (node, editor); } },
        { { "gentable" }, [] (juce::ValueTree node, TambornPluginEditor& editor) -> std::unique_ptr<juce::Component> { return std::make_unique<TambornGenTable> (node, editor); } },
        { { "xypad" }, {} },
        { { "listbox" }, {} },
        { { "screw" }, {} },
        { { "light" }, {} },
        { { "cvinput", "cvoutput" }, {} },
        { { "eventsequencer" }, [] (auto node, auto& editor) -> std::unique_ptr<juce::Component>
            { return std::make_unique<TambornEventSequencer> (node, editor); } },
        { { "hmeter", "vmeter" }, {} },
        { { "path" }, {} },
        { { "webview" }, {} },
        { { "hrange", "vrange" }, {} },
    };
    return rows;
}

bool TambornPluginEditor::editorListensToComboBox (juce::ValueTree node)
{
    return ! WidgetTree::getString (node, PropertyIds::fileType).contains ("snaps")
        && ! WidgetTree::getString (node, PropertyIds::channelType).contains ("string");
}

void TambornPluginEditor::createWidgetForNode (juce::ValueTree node)
{
    const auto type = WidgetTree::getString (node, PropertyIds::type);
    auto& rows = widgetRows();

    for (size_t index = 0; index < rows.size(); ++index)
    {
        const auto& row = rows[index];
        if (! row.types.contains (type, false))
            continue;

        if (row.create == nullptr || (row.limitPerEditor > 0 && rowCounts[index] >= row.limitPerEditor))
            return;

        auto created = row.create (node, *this);
        if (created == nullptr)
            return;

        ++rowCounts[index];
        auto& component = *widgetComponents.add (created.release());
        placeWidgetInParent (component, node);
        applyVisibilityAndMouseListener (component, node);

        if (row.popupWindow)
            createPopupWindow (node, component);

        return;
    }
}

void TambornPluginEditor::placeWidgetInParent (juce::Component& component, juce::ValueTree node)
{
    if (auto* parent = findComponentByName (WidgetTree::getString (node, PropertyIds::parent)); parent != nullptr && parent != &component)
        parent->addAndMakeVisible (component);
    else
        form.addAndMakeVisible (component);

    if (component.getRight() > form.getWidth() && component.getRight() > extentWidth)
        extentWidth = component.getRight();

    if (component.getBottom() > form.getHeight() && component.getBottom() > extentHeight)
        extentHeight = component.getBottom();
}

void TambornPluginEditor::applyVisibilityAndMouseListener (juce::Component& component, juce::ValueTree node)
{
    component.addMouseListener (this, true);
    component.setVisible (static_cast<int> (WidgetTree::getNumber (node, PropertyIds::visible)) == 1);
}

void TambornPluginEditor::createPopupWindow (juce::ValueTree node, juce::Component& component)
{
    if (WidgetTree::getNumber (node, PropertyIds::popup) != 1.0f)
        return;

    auto* window = popupWindows.add (new PopupDocumentWindow (WidgetTree::getString (node, PropertyIds::text), formColour));
    window->setLookAndFeel (&getLookAndFeel());
    window->widgetTree = node;
    window->setContentNonOwned (&component, true);
    window->setName (WidgetTree::getString (node, PropertyIds::name));
}

juce::Component* TambornPluginEditor::findComponentByName (const juce::String& name)
{
    for (auto* component : widgetComponents)
        if (component->getName() == name)
            return component;

    return nullptr;
}

juce::ValueTree TambornPluginEditor::findWidgetNodeForComponent (const juce::String& name)
{
    if (name == "form")
        return WidgetTree::findWidget (processor.widgetTree, "form", false);

    if (auto* component = findComponentByName (name))
        return WidgetTree::findWidget (processor.widgetTree, component->getName(), false);

    return {};
}
