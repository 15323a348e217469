/*
 * Turns nodes of the widget tree into components. createWidgetForNode finds the row for the node's
 * type, runs its creator, hands the result to widgetComponents, and then places it, sets its
 * visibility and, where the row allows it, moves it to a popup window. Parents are looked up by
 * name among the widgets made so far, so a parent has to be created before its children; otherwise
 * they land on the form. The table of rows is shared by the editors, while rowCounts belongs to
 * one editor and is matched to the rows by index.
 */
#include "TambornPluginEditor.h"

#include <TambornButton.h>
#include <TambornCheckbox.h>
#include <TambornComboBox.h>
#include <TambornCsoundConsole.h>
#include <TambornEncoder.h>
#include <TambornEventSequencer.h>
#include <TambornFileButton.h>
#include <TambornGenTable.h>
#include <TambornGroupBox.h>
#include <TambornImage.h>
#include <TambornInfoButton.h>
#include <TambornKeyboard.h>
#include <TambornKeyboardDisplay.h>
#include <TambornLabel.h>
#include <TambornLight.h>
#include <TambornListBox.h>
#include <TambornMeter.h>
#include <TambornNumberSlider.h>
#include <TambornOptionButton.h>
#include <TambornPath.h>
#include <TambornPort.h>
#include <TambornPresetButton.h>
#include <TambornRangeSlider.h>
#include <TambornScrew.h>
#include <TambornSignalDisplay.h>
#include <TambornSlider.h>
#include <TambornSoundfiler.h>
#include <TambornTextBox.h>
#include <TambornTextEditor.h>
#include <TambornWebView.h>
#include <TambornXYPad.h>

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
    // Built on the first call and then kept for the life of the process. After the creator, a row
    // may give its limit per editor, where 0 means no limit, and whether its widgets may open in a
    // popup window. The lookup stops at the first row that lists a type, so a type repeated in a
    // later row would not be reached there.
    static std::vector<WidgetRow> rows {
        { { "checkbox" }, [] (auto node, auto& editor)
            {
                auto checkbox = std::make_unique<TambornCheckbox> (node, editor);
                checkbox->addListener (&editor);
                return checkbox;
            } },
        { { "combobox" }, [] (auto node, auto& editor)
            {
                auto box = std::make_unique<TambornComboBox> (node, editor);
                // One listener is registered, either the box itself or the editor. The cast gives
                // both branches of the conditional a common type, to which &editor converts.
                box->addListener (TambornComboBox::listensToItself (node) ? static_cast<juce::ComboBox::Listener*> (box.get()) : &editor);
                return box;
            } },
        { { "image" }, [] (auto node, auto& editor) { return std::make_unique<TambornImage> (node, editor, false); }, 0, true },
        { { "line" }, [] (auto node, auto& editor) { return std::make_unique<TambornImage> (node, editor, true); } },
        { { "rslider", "vslider", "hslider" }, [] (auto node, auto& editor)
            {
                auto slider = std::make_unique<TambornSlider> (node, editor);
                slider->slider.addListener (&editor);
                return slider;
            } },
        { { "label" }, [] (auto node, auto& editor) { return std::make_unique<TambornLabel> (node, editor); } },
        { { "groupbox" }, [] (auto node, auto& editor) { return std::make_unique<TambornGroupBox> (node, editor); }, 0, true },
        { { "keyboard" }, [] (auto node, auto& editor) -> std::unique_ptr<juce::Component>
            { return std::make_unique<TambornKeyboard> (node, editor, editor.getProcessor().keyboardState); }, 1 },
        { { "keyboarddisplay" }, [] (auto node, auto& editor) -> std::unique_ptr<juce::Component>
            { return std::make_unique<TambornKeyboardDisplay> (node, editor); } },
        { { "csoundoutput" }, [] (auto node, auto& editor) { return std::make_unique<TambornCsoundConsole> (node, editor); }, 1 },
        { { "nslider" }, [] (auto node, auto& editor) { auto number = std::make_unique<TambornNumberSlider> (node, editor); number->slider.addListener (&editor); return number; } },
        { { "textbox" }, [] (auto node, auto& editor) { return std::make_unique<TambornTextBox> (node, editor); } },
        { { "texteditor" }, [] (auto node, auto& editor) { return std::make_unique<TambornTextEditor> (node, editor); } },
        { { "encoder" }, [] (auto node, auto& editor) { return std::make_unique<TambornEncoder> (node, editor); } },
        { { "soundfiler" }, [] (auto node, auto& editor) -> std::unique_ptr<juce::Component>
            {
                // Before the host has set its rate, the engine's rate is the one tables play at.
                auto& processor = editor.getProcessor();
                auto rate = processor.getSampleRate();
                // JUCE reports a rate of 0 until one has been set. With no engine to ask either,
                // the rate stays as it is.
                if (rate <= 0.0 && processor.csound != nullptr)
                    rate = processor.csound->GetSr();
                return std::make_unique<TambornSoundfiler> (node, editor, static_cast<int> (rate));
            } },
        { { "button" }, [] (auto node, auto& editor) { auto button = std::make_unique<TambornButton> (node, editor); button->addListener (&editor); return button; } },
        { { "filebutton" }, [] (auto node, auto& editor) { return std::make_unique<TambornFileButton> (node, editor); } },
        { { "presetbutton" }, [] (auto node, auto& editor) { return std::make_unique<TambornPresetButton> (node, editor); } },
        { { "infobutton" }, [] (auto node, auto& editor) { return std::make_unique<TambornInfoButton> (node, editor, editor.formStyle()); } },
        { { "optionbutton" }, [] (auto node, auto& editor) { auto button = std::make_unique<TambornOptionButton> (node, editor); button->addListener (&editor); return button; } },
        { { "signaldisplay" }, [] (auto node, auto& editor) -> std::unique_ptr<juce::Component>
            { return std::make_unique<TambornSignalDisplay> (node, editor); } },
        { { "gentable" }, [] (juce::ValueTree node, TambornPluginEditor& editor) -> std::unique_ptr<juce::Component> { return std::make_unique<TambornGenTable> (node, editor); } },
        { { "xypad" }, [] (auto node, auto& editor)
            {
                auto pad = std::make_unique<TambornXYPad> (node, editor);
                pad->xSlider.addListener (&editor);
                pad->ySlider.addListener (&editor);
                // The pad is passed by reference while this unique_ptr still owns it. Handing it
                // on to widgetComponents later does not move the object, so its address stays the
                // same.
                editor.getProcessor().registerXYPadAutomator (*pad, node);
                return pad;
            } },
        { { "listbox" }, [] (auto node, auto& editor) { return std::make_unique<TambornListBox> (node, editor); } },
        { { "screw" }, [] (auto node, auto& editor) { return std::make_unique<TambornScrew> (node, editor); } },
        { { "light" }, [] (auto node, auto& editor) { return std::make_unique<TambornLight> (node, editor); } },
        { { "cvinput", "cvoutput" }, [] (auto node, auto& editor) { return std::make_unique<TambornPort> (node, editor); } },
        { { "eventsequencer" }, [] (auto node, auto& editor) -> std::unique_ptr<juce::Component>
            { return std::make_unique<TambornEventSequencer> (node, editor); } },
        { { "hmeter", "vmeter" }, [] (auto node, auto& editor) { return std::make_unique<TambornMeter> (node, editor); } },
        { { "path" }, [] (auto node, auto& editor) { return std::make_unique<TambornPath> (node, editor); } },
        { { "webview" }, [] (auto node, auto& editor) { return std::make_unique<TambornWebView> (node, editor); } },
        { { "hrange", "vrange" }, [] (auto node, auto& editor) { auto range = std::make_unique<TambornRangeSlider> (node, editor); range->slider.addListener (&editor); return range; } },
    };
    return rows;
}

// Tells whether the editor should handle the node's combo box. Either word is found anywhere in
// its property and with case respected, so a fileType of "*.snaps" gives false, while a node with
// neither property set gives true.
bool TambornPluginEditor::editorListensToComboBox (juce::ValueTree node)
{
    return ! WidgetTree::getString (node, PropertyIds::fileType).contains ("snaps")
        && ! WidgetTree::getString (node, PropertyIds::channelType).contains ("string");
}

// Makes at most one widget for the node. A type without a row, a row without a creator, a reached
// limit or a creator that returns null ends the call silently, with nothing added.
void TambornPluginEditor::createWidgetForNode (juce::ValueTree node)
{
    const auto type = WidgetTree::getString (node, PropertyIds::type);
    auto& rows = widgetRows();

    // Counted by index because the same index picks the row's entry in rowCounts.
    for (size_t index = 0; index < rows.size(); ++index)
    {
        const auto& row = rows[index];
        // The false keeps the comparison case-sensitive: "Button" does not find the "button" row.
        if (! row.types.contains (type, false))
            continue;

        // With a limit of 1, the first keyboard passes because its count is 0; a second one finds
        // the count at 1 and is left out.
        if (row.create == nullptr || (row.limitPerEditor > 0 && rowCounts[index] >= row.limitPerEditor))
            return;

        auto created = row.create (node, *this);
        if (created == nullptr)
            return;

        // Counted only once the widget exists, so a failed creation does not use up the limit.
        ++rowCounts[index];
        // widgetComponents takes over ownership here, and from now on findComponentByName can find
        // the widget, also as a parent for later nodes.
        auto& component = *widgetComponents.add (created.release());
        // Placing must come before the visibility step, because addAndMakeVisible would show a
        // widget that its node hides.
        placeWidgetInParent (component, node);
        applyVisibilityAndMouseListener (component, node);

        // Comes last because the window takes the component away from the parent it was just
        // given.
        if (row.popupWindow)
            createPopupWindow (node, component);

        return;
    }
}

void TambornPluginEditor::placeWidgetInParent (juce::Component& component, juce::ValueTree node)
{
    // Most widgets name no parent; searching every widget for an empty name costs a pass each.
    const auto parentName = WidgetTree::getString (node, PropertyIds::parent);
    // A name that matches no widget gives null, and the component then goes on the form.
    auto* parent = parentName.isEmpty() ? nullptr : findComponentByName (parentName);

    // The component is already in widgetComponents, so a node that names itself as parent would
    // find itself here; a component cannot be its own child.
    if (parent != nullptr && parent != &component)
        parent->addAndMakeVisible (component);
    else
        form.addAndMakeVisible (component);

    // Keeps the furthest edge seen beyond the form. With a form 400 wide, a right edge at 450 sets
    // extentWidth to 450, and a later one at 430 leaves it there.
    if (component.getRight() > form.getWidth() && component.getRight() > extentWidth)
        extentWidth = component.getRight();

    if (component.getBottom() > form.getHeight() && component.getBottom() > extentHeight)
        extentHeight = component.getBottom();
}

void TambornPluginEditor::applyVisibilityAndMouseListener (juce::Component& component, juce::ValueTree node)
{
    // The true also passes on mouse events from components nested inside the widget, such as an
    // inner slider.
    component.addMouseListener (this, true);
    // The number is cut to an integer first, so 0.9 hides the widget and 1.5 shows it; 2 hides it
    // as well.
    component.setVisible (static_cast<int> (WidgetTree::getNumber (node, PropertyIds::visible)) == 1);
}

void TambornPluginEditor::createPopupWindow (juce::ValueTree node, juce::Component& component)
{
    if (WidgetTree::getNumber (node, PropertyIds::popup) != 1.0f)
        return;

    // popupWindows keeps the window, while the widget inside it stays with widgetComponents.
    auto* window = popupWindows.add (new PopupDocumentWindow (WidgetTree::getString (node, PropertyIds::text), formColour));
    window->setLookAndFeel (&getLookAndFeel());
    window->widgetTree = node;
    // Non-owned, since widgetComponents already owns the widget and a second owner would delete it
    // twice. The true makes the window fit itself to the widget's size.
    window->setContentNonOwned (&component, true);
    window->setName (WidgetTree::getString (node, PropertyIds::name));
    tooltips.watch (*window);
}

// Searches in order of creation and returns the first match, so among widgets with the same name
// the earliest wins. Returns null when there is none.
juce::Component* TambornPluginEditor::findComponentByName (const juce::String& name)
{
    for (auto* component : widgetComponents)
        if (component->getName() == name)
            return component;

    return nullptr;
}

juce::ValueTree TambornPluginEditor::findWidgetNodeForComponent (const juce::String& name)
{
    // No row makes a widget of type form, so the form's node is fetched from the tree without
    // looking for a component.
    if (name == "form")
        return WidgetTree::findWidget (processor.widgetTree, "form", false);

    // The node is returned only when its widget was made; one left out by a row's limit has no
    // component to find, unless another widget has its name.
    if (auto* component = findComponentByName (name))
        return WidgetTree::findWidget (processor.widgetTree, component->getName(), false);

    // An invalid tree, which the caller can tell by isValid().
    return {};
}
