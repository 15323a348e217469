#include "TambornPluginEditor.h"

#include <TambornCheckbox.h>
#include <TambornEncoder.h>
#include <TambornFileButton.h>
#include <TambornInfoButton.h>
#include <TambornSlider.h>
#include <TambornTextBox.h>
#include <TambornXYPad.h>

#include <Vocabulary.h>
#include <WidgetTree.h>

std::vector<TambornPluginEditor::WidgetRow>& TambornPluginEditor::widgetRows()
{
    static std::vector<WidgetRow> rows {
        { { "checkbox" }, [] (auto node, auto& editor)
            {
                auto checkbox = std::make_unique<TambornCheckbox> (node, editor);
                checkbox->addListener (&editor);
                return checkbox;
            } },
        { { "combobox" }, {} },
        { { "image" }, {}, 0, true },
        { { "line" }, {} },
        { { "rslider", "vslider", "hslider" }, [] (auto node, auto& editor)
            {
                auto slider = std::make_unique<TambornSlider> (node, editor);
                slider->slider.addListener (&editor);
                return slider;
            } },
        { { "label" }, {} },
        { { "groupbox" }, {}, 0, true },
        { { "keyboard" }, {}, 1 },
        { { "keyboarddisplay" }, {} },
        { { "csoundoutput" }, {}, 1 },
        { { "nslider" }, {} },
        { { "textbox" }, [] (auto node, auto& editor) { return std::make_unique<TambornTextBox> (node, editor); } },
        { { "texteditor" }, {} },
        { { "encoder" }, [] (auto node, auto& editor) { return std::make_unique<TambornEncoder> (node, editor); } },
        { { "soundfiler" }, {} },
        { { "button" }, {} },
        { { "filebutton" }, [] (auto node, auto& editor) { return std::make_unique<TambornFileButton> (node, editor); } },
        { { "presetbutton" }, {} },
        { { "infobutton" }, [] (auto node, auto& editor) { return std::make_unique<TambornInfoButton> (node, editor, editor.formStyle()); } },
        { { "optionbutton" }, {} },
        { { "signaldisplay" }, {} },
        { { "gentable" }, {} },
        { { "xypad" }, [] (auto node, auto& editor)
            {
                auto pad = std::make_unique<TambornXYPad> (node, editor);
                pad->xSlider.addListener (&editor);
                pad->ySlider.addListener (&editor);
                editor.getProcessor().registerXYPadAutomator (*pad, node);
                return pad;
            } },
        { { "listbox" }, {} },
        { { "screw" }, {} },
        { { "light" }, {} },
        { { "cvinput", "cvoutput" }, {} },
        { { "eventsequencer" }, {} },
        { { "hmeter", "vmeter" }, {} },
        { { "path" }, {} },
        { { "webview" }, {} },
        { { "hrange", "vrange" }, {} },
    };
    return rows;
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
