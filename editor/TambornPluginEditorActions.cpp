/*
 * Turns what the user does with widgets, mouse and keyboard into host-parameter changes and
 * reserved-channel writes. Widget callbacks find a parameter record by the component's name and
 * set its normalised value, within a gesture that tells the host when an edit starts and ends. A
 * slider spreads its gesture over the drag-start, value-changed and drag-end callbacks, whereas
 * buttons and combo boxes open and close one around a single value. Mouse and key callbacks bypass
 * the parameters and write straight to channels.
 */
#include "TambornPluginEditor.h"

#include <TambornPluginParameter.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    bool isTwoValue (const juce::Slider& slider)
    {
        const auto style = slider.getSliderStyle();
        return style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical;
    }

    // Maps a plain value into the 0 to 1 that the record's setValue() is given here: 5 in a linear
    // range of 0 to 10 becomes 0.5. hostParameter is dereferenced even for a record that is not
    // automatable, so it must be set.
    float normalised (TambornPluginParameter& record, double plainValue)
    {
        return record.hostParameter->convertTo0to1 (static_cast<float> (plainValue));
    }

    /** Sets the record's value outside a gesture; the record tells the host when it is automatable. */
    void setWithoutGesture (TambornPluginParameter* record, float normalisedValue)
    {
        if (record != nullptr)
            record->setValue (normalisedValue);
    }
}

//==============================================================================
void TambornPluginEditor::beginGesture (TambornPluginParameter& record)
{
    // Set for every record, automatable or not, but the host hears only of automatable ones.
    // beginParameterGesture() relies on this flag to find a gesture left open.
    record.gestureOpen = true;
    if (record.automatable)
        record.hostParameter->beginChangeGesture();
}

void TambornPluginEditor::endGesture (TambornPluginParameter& record)
{
    record.gestureOpen = false;
    if (record.automatable)
        record.hostParameter->endChangeGesture();
}

void TambornPluginEditor::setParameterInGesture (TambornPluginParameter& record, float normalisedValue)
{
    // Closes through endGesture() directly, so this gesture ends at once in Live too, unlike one
    // closed through endParameterGesture().
    beginGesture (record);
    record.setValue (normalisedValue);
    endGesture (record);
}

TambornPluginParameter* TambornPluginEditor::findHostParameterForComponent (const juce::String& name)
{
    return processor.findHostParameter (name);
}

void TambornPluginEditor::beginParameterGesture (const juce::String& name)
{
    if (auto* record = findHostParameterForComponent (name))
    {
        // Live keeps the last drag's gesture open until the next drag starts.
        if (hostIsAbletonLive && record->gestureOpen)
            endGesture (*record);

        beginGesture (*record);
    }
}

void TambornPluginEditor::endParameterGesture (const juce::String& name)
{
    // In Live nothing happens here: gestureOpen stays true, and the next beginParameterGesture()
    // for this name closes the old gesture before opening another, which keeps begins and ends
    // paired.
    if (auto* record = findHostParameterForComponent (name); record != nullptr && ! hostIsAbletonLive)
        endGesture (*record);
}

void TambornPluginEditor::setParameterValue (const juce::String& name, float value)
{
    // Opens no gesture of its own. During a slider drag it runs between the begin and end that the
    // drag callbacks send.
    if (auto* record = findHostParameterForComponent (name))
        setWithoutGesture (record, normalised (*record, value));
}

void TambornPluginEditor::followParameterValue (const juce::String& name, float value)
{
    // Hands over the plain value, not a normalised one as setParameterValue() does.
    if (auto* record = findHostParameterForComponent (name))
        record->followWidget (value);
}

void TambornPluginEditor::pushButtonValueToParameter (juce::Button& button, int state)
{
    // The state, 0 or 1, is used as the normalised value without conversion, so 1 is the top of
    // the parameter's range whatever that range is.
    if (auto* record = findHostParameterForComponent (button.getName()))
        setParameterInGesture (*record, static_cast<float> (state));
}

//==============================================================================
void TambornPluginEditor::sliderValueChanged (juce::Slider* slider)
{
    const auto name = slider->getName();

    // A two-value slider has a record for each end: one named "cutoff" drives "cutoff_min" and
    // "cutoff_max". A name without a record is skipped.
    if (isTwoValue (*slider))
    {
        setParameterValue (name + "_min", static_cast<float> (slider->getMinValue()));
        setParameterValue (name + "_max", static_cast<float> (slider->getMaxValue()));
        return;
    }

    setParameterValue (name, static_cast<float> (slider->getValue()));
}

void TambornPluginEditor::sliderDragStarted (juce::Slider* slider)
{
    const auto name = slider->getName();

    if (isTwoValue (*slider))
    {
        // Both gestures open whichever thumb is dragged, because sliderValueChanged() sets both
        // values. They bypass the Live handling and are closed directly in sliderDragEnded().
        for (const auto* suffix : { "_min", "_max" })
            if (auto* record = findHostParameterForComponent (name + suffix))
                beginGesture (*record);
        return;
    }

    beginParameterGesture (name);
}

void TambornPluginEditor::sliderDragEnded (juce::Slider* slider)
{
    if (! engineExists())
        return;

    const auto name = slider->getName();

    if (isTwoValue (*slider))
    {
        for (const auto* suffix : { "_min", "_max" })
            if (auto* record = findHostParameterForComponent (name + suffix))
                endGesture (*record);
        return;
    }

    endParameterGesture (name);
}

//==============================================================================
void TambornPluginEditor::buttonClicked (juce::Button* button)
{
    const auto node = WidgetTree::findWidget (processor.widgetTree, button->getName(), false);
    const auto type = WidgetTree::getString (node, PropertyIds::type);
    const auto state = button->getToggleState() ? 1 : 0;

    const auto showStateText = [button, state]
    {
        // Entry 0 is the text for off and entry 1 the text for on. A button without texts of its
        // own keeps its present one.
        if (const auto* widget = dynamic_cast<TambornWidgetBase*> (button); widget != nullptr && ! widget->textArray.isEmpty())
            button->setButtonText (widget->textArray[state]);
    };

    if (type == WidgetTypes::button)
    {
        showStateText();
        // Only latched buttons send their value on a click; buttonStateChanged() serves those with
        // latched 0, so the two callbacks do not both set one parameter.
        if (static_cast<int> (WidgetTree::getNumber (node, PropertyIds::latched)) == 1)
            pushButtonValueToParameter (*button, state);
    }
    else if (type == WidgetTypes::checkbox)
    {
        showStateText();
        pushButtonValueToParameter (*button, state);
    }
    else if (type == WidgetTypes::optionbutton)
    {
        const auto current = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::value));
        const auto* items = WidgetTree::getProperty (node, PropertyIds::text).getArray();
        const auto count = items != nullptr ? items->size() : 0;
        // Steps on from the node's value and wraps round: with three items, 0 leads to 1, 1 to 2,
        // and 2 back to 0. Without an item list the count is 0 and a value of 0 stays 0. The
        // result is an item index, so it is normalised before it is set.
        const auto next = current < count - 1 ? current + 1 : 0;

        if (auto* record = findHostParameterForComponent (button->getName()))
            setParameterInGesture (*record, normalised (*record, next));
    }
}

void TambornPluginEditor::buttonStateChanged (juce::Button* button)
{
    const auto node = WidgetTree::findWidget (processor.widgetTree, button->getName(), false);
    if (WidgetTree::getString (node, PropertyIds::type) != WidgetTypes::button
        || static_cast<int> (WidgetTree::getNumber (node, PropertyIds::latched)) != 0)
        return;

    // A press with the pointer over the button sends 1. Hovering alone sends nothing while the
    // toggle state is off.
    if (button->isDown() && button->isOver())
        pushButtonValueToParameter (*button, 1);
    else if (button->getToggleState())
        pushButtonValueToParameter (*button, 0);

    // buttonNormal means neither pressed nor hovered, so the value returns to 0 once the pointer
    // has left the released button.
    if (button->getState() == juce::Button::buttonNormal)
        pushButtonValueToParameter (*button, 0);
}

void TambornPluginEditor::comboBoxChanged (juce::ComboBox* comboBox)
{
    auto node = findWidgetNodeForComponent (comboBox->getName());
    auto* record = findHostParameterForComponent (comboBox->getName());
    // This check precedes the resize branch, so a zoom box also needs a host parameter before its
    // selection has any effect.
    if (record == nullptr)
        return;

    const auto selected = comboBox->getSelectedItemIndex();

    if (WidgetTree::getString (node, PropertyIds::mode) == "resize")
    {
        if (selected >= 0)
        {
            // The node's value counts from 1, so the first item is stored as 1. An index of -1,
            // meaning no selection, changes neither value nor zoom.
            WidgetTree::setNumber (node, PropertyIds::value, static_cast<float> (selected + 1));
            applyZoom (comboBox->getSelectedId());
        }
        return;
    }

    const auto comboRange = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::comborange));
    // Ordinary boxes count from 1 and stop at comborange: index 2 gives 3, and index 5 with a
    // comborange of 3 also gives 3. No selection, index -1, gives 0. Snapshot boxes pass the
    // zero-based index unchanged.
    const auto position = WidgetTree::getString (node, PropertyIds::fileType).contains ("snaps")
                              ? selected
                              : juce::jmin (comboRange, selected + 1);
    setParameterInGesture (*record, normalised (*record, position));
}

//==============================================================================
void TambornPluginEditor::writeMousePositionChannels (const juce::MouseEvent& event)
{
    // An unnamed component leaves CURRENT_WIDGET at the last widget reported, though the position
    // is still written.
    if (const auto name = event.eventComponent->getName(); name.isNotEmpty())
        writeStringChannel (ReservedChannels::CURRENT_WIDGET,
                            WidgetTree::getString (findWidgetNodeForComponent (name), PropertyIds::channel));

    // In the form's own coordinates: the editor's zoom transform and the viewport's scroll
    // are both taken out, so the orchestra sees the positions its widgets are given in.
    const auto position = form.getLocalPoint (event.eventComponent, event.position);
    writeControlChannel (ReservedChannels::MOUSE_X, position.x);
    writeControlChannel (ReservedChannels::MOUSE_Y, position.y);
}

void TambornPluginEditor::writeMouseButtonChannels (const juce::MouseEvent& event, float value)
{
    // One channel is written per event, with left taking precedence when several buttons are held.
    // This serves releases too, because JUCE's mouse-up event still carries the buttons held just
    // before.
    if (event.mods.isLeftButtonDown())
        writeControlChannel (ReservedChannels::MOUSE_DOWN_LEFT, value);
    else if (event.mods.isRightButtonDown())
        writeControlChannel (ReservedChannels::MOUSE_DOWN_RIGHT, value);
    else if (event.mods.isMiddleButtonDown())
        writeControlChannel (ReservedChannels::MOUSE_DOWN_MIDDLE, value);
}

void TambornPluginEditor::mouseMove (const juce::MouseEvent& event) { writeMousePositionChannels (event); }
void TambornPluginEditor::mouseDrag (const juce::MouseEvent& event) { writeMousePositionChannels (event); }
void TambornPluginEditor::mouseDown (const juce::MouseEvent& event) { writeMouseButtonChannels (event, 1.0f); }
void TambornPluginEditor::mouseUp (const juce::MouseEvent& event)   { writeMouseButtonChannels (event, 0.0f); }

void TambornPluginEditor::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Divided by the zoom so that a delta of 0.2 at factor 2 is written as 0.1. The factor is at
    // least 0.5, so the division is always defined.
    writeControlChannel (ReservedChannels::MOUSEWHEEL_DELTA_X, wheel.deltaX / zoomFactor());
    writeControlChannel (ReservedChannels::MOUSEWHEEL_DELTA_Y, wheel.deltaY / zoomFactor());
}

bool TambornPluginEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    writeControlChannel (ReservedChannels::KEY_PRESSED, static_cast<float> (key.getKeyCode()));
    // Returning false leaves the key unconsumed, so it can still reach other key handlers.
    return false;
}

bool TambornPluginEditor::keyStateChanged (bool isKeyDown, juce::Component*)
{
    writeControlChannel (ReservedChannels::KEY_DOWN, isKeyDown ? 1.0f : 0.0f);
    return false;
}

void TambornPluginEditor::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    juce::StringArray names;

    // The command modifier is the control key on this platform, so Ctrl names it twice.
    if (modifiers.isCommandDown()) names.add ("Command");
    if (modifiers.isShiftDown())   names.add ("Shift");
    if (modifiers.isCtrlDown())    names.add ("Ctrl");
    if (modifiers.isAltDown())     names.add ("Alt");

    // Names are joined in the fixed order above, so Ctrl with Shift gives "Command Shift Ctrl"
    // here. With no modifier held the text is empty, which clears the previous names.
    writeStringChannel (ReservedChannels::KEY_MODIFIERS, names.joinIntoString (" "));
}
