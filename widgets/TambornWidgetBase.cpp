/*
 * Copies a widget node's common properties into cached fields and applies them to the component
 * that shows the widget. A full pass fills the fields and sets up the component. Later property
 * changes arrive one at a time: bounds are handled first, then the field and component effect of
 * that property, then the channel and text lists are rebuilt from the node. The remaining methods
 * prepare texts for display and resolve image names to full paths, which they leave in the
 * component's properties. Failed pictures are reported through the owner's engine when there is
 * one.
 */
#include "TambornWidgetBase.h"

#include "EditorServices.h"

#include <optional>

#include <ArgumentHandlers.h>
#include <PictureLoader.h>
#include <SvgPictures.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    int truncated (float number) { return WidgetTree::truncateToInt (number); }

    // Made once: an identifier made from text looks its text up in the framework's pool.
    const juce::Identifier& csdfileKey()
    {
        static const juce::Identifier key { PropertyIds::csdfile };
        return key;
    }

    /** Every item of an array of more than one element, else the single text; then the first again. */
    void fillList (juce::StringArray& list, const juce::var& raw)
    {
        // Added again at the end, so a single text "a" gives a, a and an array a, b, c gives a, b,
        // c, a. Index 1 is therefore valid even for a widget with one channel.
        const auto first = WidgetTree::stringOf (raw);

        if (const auto* items = raw.getArray(); items != nullptr && items->size() > 1)
            for (const auto& item : *items)
                list.add (item.toString());
        else
            list.add (first);

        list.add (first);
    }

    /** The elements of an array property as integers, when it holds at least count of them. */
    std::optional<juce::Array<int>> integers (const juce::ValueTree& node, const juce::Identifier& property, int count)
    {
        const auto raw = WidgetTree::getProperty (node, property);
        const auto* items = raw.getArray();
        if (items == nullptr || items->size() < count)
            return std::nullopt;

        // Elements beyond count are ignored, and each number loses its fraction towards zero: 10.9
        // becomes 10.
        juce::Array<int> result;
        for (int i = 0; i < count; ++i)
            result.add (static_cast<int> (static_cast<double> (items->getReference (i))));
        return result;
    }
}

TambornWidgetBase::TambornWidgetBase (EditorServices* ownerEditor)
    : owner (ownerEditor)
{
}

// The order matters: bounds are set before the rotation, which reads the component's position, and
// the active field is filled before applyActive, which tests it.
void TambornWidgetBase::applyCommonProperties (juce::Component& component, const juce::ValueTree& node)
{
    toFrontValue = -99;
    csdFile = WidgetTree::getString (node, csdfileKey());
    rotate = WidgetTree::getNumber (node, PropertyIds::rotate);
    // Kept as floats for the rotation below, while the fields hold whole numbers: a pivot of 10.5
    // turns the component about 10.5, though pivotX reads 10.
    const auto pivotXValue = WidgetTree::getNumber (node, PropertyIds::pivotX);
    const auto pivotYValue = WidgetTree::getNumber (node, PropertyIds::pivotY);
    pivotX = truncated (pivotXValue);
    pivotY = truncated (pivotYValue);
    visible = truncated (WidgetTree::getNumber (node, PropertyIds::visible));
    active = truncated (WidgetTree::getNumber (node, PropertyIds::active));
    // Each list is made from the value its first item is read from.
    const auto channels = WidgetTree::getProperty (node, PropertyIds::channel);
    channel = WidgetTree::stringOf (channels);
    file = WidgetTree::getString (node, PropertyIds::file);
    popupText = WidgetTree::getString (node, PropertyIds::popupText);

    component.setBounds (WidgetTree::getBounds (node));
    component.setName (WidgetTree::getString (node, PropertyIds::name));

    const auto texts = WidgetTree::getProperty (node, PropertyIds::text);
    textValue = WidgetTree::stringOf (texts);
    value = WidgetTree::getNumber (node, PropertyIds::value);
    intValue = truncated (value);
    valueX = truncated (WidgetTree::getNumber (node, PropertyIds::valueX));
    valueY = truncated (WidgetTree::getNumber (node, PropertyIds::valueY));
    lineNumber = truncated (WidgetTree::getNumber (node, PropertyIds::lineNumber));
    fillLists (channels, texts);

    applyRotation (component, rotate, pivotXValue, pivotYValue);
    component.setAlpha (WidgetTree::getNumber (node, PropertyIds::alpha));
    applyActive (component, node);
}

void TambornWidgetBase::applyActive (juce::Component& component, const juce::ValueTree& node)
{
    // These two types keep their enabled state and their clicks whatever the node's value is.
    const auto type = WidgetTree::getString (node, PropertyIds::type);
    if (type == WidgetTypes::eventsequencer || type == WidgetTypes::gentable)
        return;

    // Exactly 1 counts as active; 0, 2 or a negative number all disable the component.
    const auto takesInput = active == 1;
    component.setEnabled (takesInput);

    // Many components read mouse events whether enabled or not: their clicks are taken away.
    if (! takesInput && ! clicksWhileActive.has_value())
    {
        // The settings are saved on the first step to inactive only. A repeated inactive call
        // finds the optional filled and skips this, as it would otherwise save the false, false
        // set below and lose the component's own settings.
        bool clicks = false, childClicks = false;
        component.getInterceptsMouseClicks (clicks, childClicks);
        clicksWhileActive = std::make_pair (clicks, childClicks);
        component.setInterceptsMouseClicks (false, false);
    }
    else if (takesInput && clicksWhileActive.has_value())
    {
        // Puts back what the component had before, which need not be true for both, and empties
        // the optional so that the next deactivation saves afresh.
        component.setInterceptsMouseClicks (clicksWhileActive->first, clicksWhileActive->second);
        clicksWhileActive.reset();
    }
}

void TambornWidgetBase::applyRotation (juce::Component& component, float angle, float pivotXValue, float pivotYValue)
{
    // No turn is no transform, whatever the pivot: the sine and cosine are spared.
    if (angle == 0.0f)
    {
        component.setTransform ({});
        return;
    }

    // A component's transform works in its parent's coordinates, so the pivot, given from the
    // component's own corner, is moved by its position: at x 100 with pivot 20 the turn is about x
    // 120. The angle is in radians.
    component.setTransform (juce::AffineTransform::rotation (angle,
                                                             static_cast<float> (component.getX()) + pivotXValue,
                                                             static_cast<float> (component.getY()) + pivotYValue));
}

void TambornWidgetBase::applyBoundsChange (juce::Component& component, const juce::ValueTree& node, const juce::Identifier& property)
{
    // A widget without an editor moves only when its node allows it with allowBoundsUpdate 1, and
    // then takes the whole bounds whichever property changed.
    if (owner == nullptr)
    {
        if (WidgetTree::getNumber (node, PropertyIds::allowBoundsUpdate) == 1.0f)
            component.setBounds (WidgetTree::getBounds (node));
        return;
    }

    if (property == PropertyIds::bounds)
    {
        // An array with fewer than four elements leaves the component where it is. The same holds
        // for the two-element cases below.
        if (const auto values = integers (node, PropertyIds::bounds, 4))
            component.setBounds ((*values)[0], (*values)[1], (*values)[2], (*values)[3]);
    }
    else if (property == PropertyIds::pos || property == PropertyIds::position)
    {
        // Both identifiers read the position property, and the size stays as it was.
        if (const auto values = integers (node, PropertyIds::position, 2))
            component.setTopLeftPosition ((*values)[0], (*values)[1]);
    }
    else if (property == PropertyIds::size)
    {
        if (const auto values = integers (node, PropertyIds::size, 2))
            component.setSize ((*values)[0], (*values)[1]);
    }
    else
    {
        // Any other property, even text or alpha, sets the component back to the node's bounds, so
        // a position given to the component alone does not last past the next change.
        component.setBounds (WidgetTree::getBounds (node));
    }
}

void TambornWidgetBase::onCommonPropertyChanged (juce::Component& component, const juce::ValueTree& node, const juce::Identifier& property)
{
    applyBoundsChange (component, node, property);

    if (property == PropertyIds::pivotX)
    {
        pivotX = truncated (WidgetTree::getNumber (node, PropertyIds::pivotX));
    }
    else if (property == PropertyIds::pivotY)
    {
        pivotY = truncated (WidgetTree::getNumber (node, PropertyIds::pivotY));
    }
    else if (property == PropertyIds::rotate)
    {
        rotate = WidgetTree::getNumber (node, PropertyIds::rotate);
        // Both pivots are read from the node again, so a pivot changed earlier, which until now
        // only updated its field, takes effect here.
        applyRotation (component, rotate, WidgetTree::getNumber (node, PropertyIds::pivotX), WidgetTree::getNumber (node, PropertyIds::pivotY));
    }
    else if (property == PropertyIds::toFront)
    {
        toFrontValue = truncated (WidgetTree::getNumber (node, PropertyIds::toFront));
        // The reset is a change of its own: it brings the widget forward once more and
        // leaves the property at 0, ready for the next request.
        if (toFrontValue != 0)
            WidgetTree::setNumber (node, PropertyIds::toFront, 0.0f);
        // Runs for 0 as well, which is how the reset brings the widget forward; the test above
        // keeps that second change from resetting again. The argument true also asks for keyboard
        // focus.
        component.toFront (true);
    }
    else if (property == PropertyIds::visible)
    {
        visible = truncated (WidgetTree::getNumber (node, PropertyIds::visible));
        component.setVisible (visible == 1);
    }
    else if (property == PropertyIds::text)
    {
        textValue = WidgetTree::getString (node, PropertyIds::text);
    }
    else if (property == PropertyIds::active)
    {
        active = truncated (WidgetTree::getNumber (node, PropertyIds::active));
        applyActive (component, node);
    }
    else if (property == PropertyIds::alpha)
    {
        alpha = WidgetTree::getNumber (node, PropertyIds::alpha);
        component.setAlpha (alpha);
    }
    else if (property == PropertyIds::file)
    {
        file = WidgetTree::getString (node, PropertyIds::file);
    }
    else if (property == PropertyIds::moveBehind)
    {
        moveBehind = WidgetTree::getString (node, PropertyIds::moveBehind);
        if (owner != nullptr)
        {
            // Both components are looked up by name, this widget's through its channel. When
            // either is not found, or both are the same, the stacking order stays and only the
            // field changes.
            auto* self = owner->findComponentByName (WidgetTree::getString (node, PropertyIds::channel));
            auto* other = owner->findComponentByName (moveBehind);
            if (self != nullptr && other != nullptr && self != other)
                self->toBehind (other);
        }
    }

    // Done after every property, so the lists follow a channel or text change even though the
    // channel field keeps its first value.
    rebuildChannelAndTextLists (node);
}

void TambornWidgetBase::rebuildChannelAndTextLists (const juce::ValueTree& node)
{
    fillLists (WidgetTree::getProperty (node, PropertyIds::channel), WidgetTree::getProperty (node, PropertyIds::text));
}

void TambornWidgetBase::fillLists (const juce::var& channels, const juce::var& texts)
{
    // fillList only appends, so old entries have to go first.
    channelArray.clear();
    textArray.clear();
    fillList (channelArray, channels);
    fillList (textArray, texts);
}

juce::String TambornWidgetBase::laidOutText (const juce::String& text)
{
    // A text this short cannot break either limit, so it is returned without a walk through its
    // lines.
    if (text.length() <= mostCharactersPerLine)
        return text;

    juce::String shown;
    // Only a starting capacity: it counts bytes while the limit counts characters, and the string
    // still grows when wider characters need more.
    shown.preallocateBytes (static_cast<size_t> (juce::jmin (text.getNumBytesAsUTF8(), static_cast<size_t> (mostLaidOutCharacters))));
    auto remaining = mostLaidOutCharacters;

    for (auto line = text.getCharPointer(); ! line.isEmpty() && remaining > 0;)
    {
        auto end = line;
        int length = 0;

        // Measures the whole line, including the part that will be cut, because the next line
        // starts after its line break.
        while (! end.isEmpty() && *end != '\n')
            ++end, ++length;

        // A first line of 5000 characters keeps 4096 and leaves 1044480 of the total; its line
        // break then takes one more, leaving 1044479 for the rest.
        const auto kept = juce::jmin (length, mostCharactersPerLine, remaining);
        shown += juce::String (line, static_cast<size_t> (kept));
        remaining -= kept;

        // Leaves before a line break is added, so the result gains none that the text did not
        // have, and end + 1 never steps past the terminator.
        if (end.isEmpty() || remaining <= 0)
            break;

        shown += "\n";
        --remaining;
        line = end + 1;
    }

    return shown;
}

juce::String TambornWidgetBase::buildPopupText (double number, int decimalPlaces, const juce::String& name,
                                                const juce::String& prefix, const juce::String& postfix)
{
    // Turns a backslash followed by n, as written in the document, into a real line break. The
    // change is made in the cached field itself.
    popupText = popupText.replace ("\\n", "\n");

    if (popupText.isNotEmpty())
        return popupText;

    const juce::String valueText (number, decimalPlaces);

    // With two decimals, 0.5 and the postfix " dB" show as "0.50 dB" without the name; with
    // neither prefix nor postfix, the name "gain" gives "gain: 0.50".
    if (prefix.isNotEmpty() || postfix.isNotEmpty())
        return prefix + valueText + postfix;

    return name + ": " + valueText;
}

juce::String TambornWidgetBase::popupTextForValue (const juce::ValueTree& node)
{
    // The node wins over the cache. Once buildPopupText has replaced written line breaks in the
    // field, the two differ and the node's unconverted text comes back.
    if (const auto current = WidgetTree::getString (node, PropertyIds::popupText); current != popupText)
        popupText = current;
    return popupText;
}

juce::String TambornWidgetBase::currentDisplayText (const juce::ValueTree& node)
{
    if (const auto current = WidgetTree::getString (node, PropertyIds::text); current != textValue)
        textValue = current;
    return textValue;
}

void TambornWidgetBase::resolveImageFiles (juce::Component& component, const juce::ValueTree& node,
                                           const juce::String& csdFilePath, const juce::String& kind)
{
    const juce::Identifier* image = nullptr;

    // The order of the last two tests matters: "sliderbg" also contains "slider" and would
    // otherwise select the slider's image. An unknown kind does nothing.
    if (kind == "groupbox")                 image = &PropertyIds::imggroupbox;
    else if (kind == "buttonon")            image = &PropertyIds::imgbuttonon;
    else if (kind == "buttonoff")           image = &PropertyIds::imgbuttonoff;
    else if (kind == "buttonover")          image = &PropertyIds::imgbuttonover;
    else if (kind.contains ("sliderbg"))    image = &PropertyIds::imgsliderbg;
    else if (kind.contains ("slider"))      image = &PropertyIds::imgslider;
    else                                    return;

    resolveImageFile (component, node, csdFilePath, *image);
}

bool TambornWidgetBase::resolveImageFile (juce::Component& component, const juce::ValueTree& node,
                                          const juce::String& csdFilePath, const juce::Identifier& image)
{
    // An empty name names no image; it is skipped before any look at the disk.
    const auto name = WidgetTree::getString (node, image);
    if (name.isEmpty())
        return false;

    const auto imageFile = juce::File (csdFilePath).getParentDirectory().getChildFile (name);
    // Stays decoded for an existing file that is neither PNG nor SVG, so its path is stored
    // without a trial decode.
    auto outcome = PictureLoader::Outcome::decoded;

    // The look-and-feels draw PNG and SVG files; a damaged one is treated as a missing one.
    if (! imageFile.existsAsFile())
        outcome = PictureLoader::Outcome::missing;
    else if (imageFile.hasFileExtension ("png"))
        PictureLoader::loadFile (imageFile, &outcome);
    else if (imageFile.hasFileExtension ("svg"))
        SvgPictures::fromFile (imageFile, &outcome);

    if (outcome != PictureLoader::Outcome::decoded)
    {
        // The component may be the widget or a child inside it, such as an inner button, so the
        // nearest enclosing widget is the fallback. With neither, the failure goes unreported.
        auto* widget = dynamic_cast<TambornWidgetBase*> (&component);
        if (widget == nullptr)
            widget = component.findParentComponentOfClass<TambornWidgetBase>();
        if (widget != nullptr)
            widget->reportPicture (node, imageFile.getFullPathName(), outcome);
        // True because the node did name an image; the component's property is left untouched.
        return true;
    }

    component.getProperties().set (image, imageFile.getFullPathName());
    return true;
}

void TambornWidgetBase::reportPicture (const juce::ValueTree& node, const juce::String& picture,
                                       PictureLoader::Outcome outcome)
{
    // The picture's text alone is the key, so a file first reported as missing is not reported
    // again if it later exists but fails to decode.
    if (reportedPictures.contains (picture))
        return;

    reportedPictures.add (picture);
    const auto message = "TAMBORN: " + WidgetTree::getString (node, PropertyIds::type) + " \""
                         + WidgetTree::getString (node, PropertyIds::name) + "\": the picture " + picture
                         + " " + PictureLoader::describe (outcome) + "; the widget is drawn without it";

    auto* csound = owner != nullptr ? owner->getProcessor().csound.get() : nullptr;

    // The message is passed as an argument, not as the format, because a file or widget name may
    // contain a percent sign.
    if (csound != nullptr)
        csound->Message ("%s\n", message.toRawUTF8());
    else
        juce::Logger::writeToLog (message);
}
