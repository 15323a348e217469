/*
 * Wraps one JUCE slider in a widget that can be rotary, vertical or horizontal and drawn by a
 * look-and-feel, from a film strip or with thumb and background pictures. The constructor reads
 * the node, loads pictures and stores colours; resized() then places the parts and paint() draws
 * the strip or background beneath the inner slider. Slider movement returns through
 * onInnerValueChange(), and node changes through valueTreePropertyChanged(). The mouse handlers
 * show and hide a value bubble that is made on first use. Whether a film strip or thumb picture
 * decoded decides many branches, so loading comes before layout.
 */
#include "TambornSlider.h"

#include <ComponentColours.h>
#include <EditorServices.h>
#include <LookFont.h>
#include <PictureLoader.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    constexpr float pi = 3.1415927f;
    const juce::Colour innerLabelColour { 0xff050f14 };

    // Keys of the values the look-and-feels read, made once rather than per widget.
    const juce::Identifier trackerthicknessKey { "trackerthickness" };
    const juce::Identifier trackerbgcolourKey { "trackerbgcolour" };
    const juce::Identifier markercolourKey { "markercolour" };
    const juce::Identifier markerthicknessKey { "markerthickness" };
    const juce::Identifier markerstartKey { "markerstart" };
    const juce::Identifier markerendKey { "markerend" };
    const juce::Identifier gapmarkersKey { "gapmarkers" };
    const juce::Identifier trackerinnerradiusKey { "trackerinnerradius" };
    const juce::Identifier trackerouterradiusKey { "trackerouterradius" };
    const juce::Identifier valueTextBoxBoundsKey { "valueTextBoxBounds" };

    juce::Colour colourOf (const juce::ValueTree& node, const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (node, property));
    }

    // Cuts towards zero and does not round: 82.5 becomes 82.
    int truncated (float number) { return static_cast<int> (number); }

    // Each of the four numbers is cut on its own, so the right edge can fall short of the exact
    // sum: x 9.9 with width 180.2 ends at 189, not 190.
    juce::Rectangle<int> box (float x, float y, float width, float height)
    {
        return { truncated (x), truncated (y), truncated (width), truncated (height) };
    }
}

// Returns an invalid image both for an existing SVG and for a failed load, but reports just the
// second. An SVG that does not exist goes on to the loader and is reported like other failures.
// Callers test isValid() to choose their drawing path.
juce::Image TambornSlider::loadPicture (const juce::File& file)
{
    // An SVG picture is the look-and-feel's to draw.
    if (file.hasFileExtension ("svg") && file.existsAsFile())
        return {};

    auto outcome = PictureLoader::Outcome::decoded;
    auto image = PictureLoader::loadFile (file, &outcome);
    if (! image.isValid())
        reportPicture (widgetData, file.getFullPathName(), outcome);
    return image;
}

TambornSlider::TambornSlider (juce::ValueTree node, EditorServices& ownerEditor)
    : TambornWidgetBase (&ownerEditor),
      widgetData (node)
{
    kind = WidgetTree::getString (node, PropertyIds::kind);
    const auto thumbPicture = WidgetTree::getString (node, PropertyIds::imgslider);
    const auto backgroundPicture = WidgetTree::getString (node, PropertyIds::imgsliderbg);
    widgetData.addListener (this);

    addAndMakeVisible (slider);
    addAndMakeVisible (thumb);

    // The values the look-and-feels draw with are written with the colours, below.
    const auto documentPath = owner->getProcessor().documentFile.getFullPathName();
    resolveImageFile (slider, node, documentPath, PropertyIds::imgslider);
    resolveImageFile (slider, node, documentPath, PropertyIds::imgsliderbg);

    valuePostfix = WidgetTree::getString (node, PropertyIds::valuePostfix);
    popupPrefix = WidgetTree::getString (node, PropertyIds::popupPrefix);
    popupPostfix = WidgetTree::getString (node, PropertyIds::popupPostfix);

    // Needs the popup prefix and postfix read above, since it works out showPopup from them. It
    // also sets the range and initialValue, on which createValueLabel() relies.
    configureSlider (node);
    loadFilmStrip (node);
    if (usingFilmStrip)
        createValueLabel();
    sliderBounds = WidgetTree::getProperty (node, PropertyIds::sliderBounds);

    if (! usingFilmStrip)
        loadPictures (thumbPicture, backgroundPicture);

    // The names decide this, not the loaded images: a picture that is named but fails to load
    // still rules out the flat look.
    const auto flat = WidgetTree::getString (node, PropertyIds::style) == "flat"
                   && thumbPicture.isEmpty() && backgroundPicture.isEmpty();

    // Taking the flat look rebuilds the inner slider's look with the colours stored by
    // then, so a flat slider skips the rebuild that the colours would make on their own.
    storeColourProperties (node);
    if (! flat)
        slider.lookAndFeelChanged();

    // The value box comes after the colours, so that it is built with them. Its width follows the
    // widget's width, which is why resized() places it again.
    updateValueBox (truncated (valueTextBox));

    if (flat)
    {
        LookFont::attach (slider, owner->widgetFont());
        slider.setLookAndFeel (&lookAndFeels->flat);
    }

    slider.setTextValueSuffix (valuePostfix);
    // Set after the range and suffix, so the set-up above does not run the handler.
    slider.onValueChange = [this] { onInnerValueChange(); };

    // The common properties name the widget; the inner slider takes the same name.
    applyCommonProperties (*this, node);
    slider.setName (getName());
}

// Stops listening first, then detaches the looks: JUCE requires that no component still uses a
// look-and-feel when that is destroyed.
TambornSlider::~TambornSlider()
{
    widgetData.removeListener (this);
    slider.setLookAndFeel (nullptr);
    if (captionLabel != nullptr)
        captionLabel->setLookAndFeel (nullptr);
}

// Puts the drawing values into the slider's property set, where a look-and-feel can find them when
// handed just the slider. It has to run before the look is rebuilt, so storeColourProperties()
// includes it.
void TambornSlider::writeLookProperties (const juce::ValueTree& node)
{
    auto& properties = slider.getProperties();
    properties.set (trackerthicknessKey, WidgetTree::getNumber (node, PropertyIds::trackerThickness));
    properties.set (trackerinnerradiusKey, WidgetTree::getNumber (node, PropertyIds::trackerInsideRadius));
    properties.set (trackerouterradiusKey, WidgetTree::getNumber (node, PropertyIds::trackerOutsideRadius));
    properties.set (trackerbgcolourKey, WidgetTree::getString (node, PropertyIds::trackerBackgroundColour));
    properties.set (markercolourKey, WidgetTree::getString (node, PropertyIds::markerColour));
    properties.set (markerthicknessKey, WidgetTree::getNumber (node, PropertyIds::markerThickness));
    properties.set (markerstartKey, WidgetTree::getNumber (node, PropertyIds::markerStart));
    properties.set (markerendKey, WidgetTree::getNumber (node, PropertyIds::markerEnd));
    properties.set (gapmarkersKey, WidgetTree::getNumber (node, PropertyIds::gapMarkers));
}

// Copies the numbers from the node and sets up the inner slider. The kind must be known by now,
// and valueTextBox has to be read before updateShowPopup() uses it.
void TambornSlider::configureSlider (const juce::ValueTree& node)
{
    filmStripRemoveFrom1 = WidgetTree::getNumber (node, PropertyIds::filmStripRemoveFrom1);
    filmStripRemoveFrom2 = WidgetTree::getNumber (node, PropertyIds::filmStripRemoveFrom2);
    decimalPlaces = truncated (WidgetTree::getNumber (node, PropertyIds::decimalplaces));
    increment = WidgetTree::getNumber (node, PropertyIds::increment);
    skew = WidgetTree::getNumber (node, PropertyIds::sliderSkew);
    min = WidgetTree::getNumber (node, PropertyIds::min);
    max = WidgetTree::getNumber (node, PropertyIds::max);
    initialValue = WidgetTree::getNumber (node, PropertyIds::value);
    valueTextBox = WidgetTree::getNumber (node, PropertyIds::valueTextBox);
    trackerThickness = WidgetTree::getNumber (node, PropertyIds::trackerThickness);
    trackerInsideRadius = WidgetTree::getNumber (node, PropertyIds::trackerInsideRadius);
    trackerOutsideRadius = WidgetTree::getNumber (node, PropertyIds::trackerOutsideRadius);

    // The tracker's other look values go with the colours (writeLookProperties).
    slider.getProperties().set (PropertyIds::trackerCentre, WidgetTree::getNumber (node, PropertyIds::trackerCentre));

    // The model keeps max above min; an equal pair still needs a range the slider accepts.
    slider.setSkewFactor (skew > 0.0f ? skew : 1.0f, false);
    // Equal limits of 3 and 3 become 3 to 4. An increment of zero or less turns into an interval
    // of 0, which JUCE takes as no snapping.
    slider.setRange (min, max > min ? max : min + 1.0f, increment > 0.0f ? increment : 0.0);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    updateShowPopup (node);

    // A double click, or a single click with Alt held, returns the slider to the default value.
    slider.setDoubleClickReturnValue (true, WidgetTree::getNumber (node, PropertyIds::defaultValue), juce::ModifierKeys::altModifier);
    setVelocityMode (node);
    // The inner slider covers the widget and receives the pointer's events, so this component
    // listens to it for the bubble. The false leaves out the slider's own children, such as its
    // text box.
    slider.addMouseListener (this, false);

    // Maps a fraction of a full turn to JUCE's angles, which run clockwise from the top, with 0 at
    // the bottom. A start of 0.1 gives 1.2 pi and an end of 0.9 gives 2.8 pi; 0.5 would be 2 pi,
    // straight up.
    const auto startAngle = (WidgetTree::getNumber (node, PropertyIds::trackerStart) * 2.0f + 1.0f) * pi;
    const auto endAngle = (WidgetTree::getNumber (node, PropertyIds::trackerEnd) * 2.0f + 1.0f) * pi;
    slider.setRotaryParameters (startAngle, endAngle, false);

    if (kind.contains ("rotary"))
    {
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        // The same angles again, but now the drag stops at the ends and does not wrap from maximum
        // to minimum.
        slider.setRotaryParameters (startAngle, endAngle, true);
    }
    else if (kind.contains ("vertical"))
    {
        slider.setSliderStyle (juce::Slider::LinearVertical);
    }
    else if (kind.contains ("horizontal"))
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
    }
}

// Makes the editable number shown with a film strip. It is not yet a child of this component:
// showValueLabel() adds it when a layout has room for it.
void TambornSlider::createValueLabel()
{
    // The text is the first value's, as the suffix is not set yet.
    valueLabel = std::make_unique<juce::Label>();
    valueLabel->setEditable (true);
    valueLabel->setJustificationType (juce::Justification::centred);
    valueLabel->setText (slider.getTextFromValue (initialValue), juce::dontSendNotification);
    valueLabel->onTextChange = [this]
    {
        // Takes the number at the start of the typed text, so "12.5 Hz" gives 12.5 and text
        // without a number gives 0; the slider then constrains it to its range. The notification
        // leads back to onInnerValueChange(), which rewrites the label.
        slider.setValue (static_cast<float> (valueLabel->getText().getDoubleValue()), juce::sendNotificationAsync);
    };
}

// A text of "0" turns the bubble off whatever else is set. Without that, the bubble shows if it
// has a text, prefix or postfix, or if the value box is not shown. A slider with a value box and
// no popup texts thus gets no bubble.
void TambornSlider::updateShowPopup (const juce::ValueTree& node)
{
    const auto text = popupTextForValue (node);
    showPopup = text != "0"
             && (text.isNotEmpty() || popupPrefix.isNotEmpty() || popupPostfix.isNotEmpty() || valueTextBox != 1.0f);
}

// The one number is both switch and sensitivity: above zero it turns velocity dragging on and sets
// its strength, otherwise dragging follows the pointer's position.
void TambornSlider::setVelocityMode (const juce::ValueTree& node)
{
    velocity = WidgetTree::getNumber (node, PropertyIds::velocity);
    if (velocity > 0.0f)
        slider.setVelocityBasedMode (true), slider.setVelocityModeParameters (velocity, 1, 0.0, true);
    else
        slider.setVelocityBasedMode (false);
}

// Reads the frame count even when no picture is named. On success it sets usingFilmStrip, which
// moves the drawing from the look-and-feel to paint() and changes the layouts.
void TambornSlider::loadFilmStrip (const juce::ValueTree& node)
{
    filmStripFrames = truncated (WidgetTree::getNumber (node, PropertyIds::filmStripFrames));

    const auto name = WidgetTree::getString (node, PropertyIds::filmStripImage);
    if (name.isEmpty())
        return;

    // Beside the document itself, never beside a temporary copy of it.
    const auto document = owner->getProcessor().documentFile;
    const auto folder = document != juce::File() ? document.getParentDirectory()
                                                 : juce::File::getCurrentWorkingDirectory();
    const auto file = folder.getChildFile (name);

    // A picture that is missing or does not decode leaves the slider as if it named none.
    filmStripImage = loadPicture (file);
    usingFilmStrip = filmStripImage.isValid();

    if (usingFilmStrip)
    {
        // Marks the slider for whoever draws it, as the strip itself is painted by this component.
        slider.getProperties().set (PropertyIds::filmstrip, 1);
        // A picture with no frame count shows as one frame rather than dividing by zero.
        frameHeight = filmStripImage.getHeight() / juce::jmax (1, filmStripFrames);
        // Frames are stacked downwards, so the width is the picture's own. A picture 3200 high
        // with 64 frames has frames of 50. The division drops a remainder: 100 rows in 3 frames
        // give 33 each, and the last row is not drawn.
        frameWidth = filmStripImage.getWidth();
    }
}

void TambornSlider::loadPictures (const juce::String& thumbName, const juce::String& backgroundName)
{
    const auto pictureOf = [this] (const juce::String& name) -> juce::Image
    {
        // Most sliders name no picture: no path is made for them.
        if (name.isEmpty())
            return {};

        const auto file = owner->getProcessor().documentFile.getParentDirectory().getChildFile (name);
        return loadPicture (file);
    };

    // Sliders with a film strip do not come here, so their thumb and background images stay
    // invalid and the branches that test them are skipped.
    thumbImage = pictureOf (thumbName);
    thumb.image = thumbImage;
    backgroundImage = pictureOf (backgroundName);
}

// Makes the caption label on first use, so a slider without a caption has none. A label made late
// takes the colour kept in captionColour. The reference lets resized() set the justification.
juce::Label& TambornSlider::showCaption (const juce::String& caption)
{
    if (captionLabel == nullptr)
    {
        // Beneath the slider and the thumb, dressed as the colours and the style last set.
        captionLabel = std::make_unique<juce::Label>();
        captionLabel->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
        captionLabel->setColour (juce::Label::textColourId, captionColour);
        if (&slider.getLookAndFeel() == &lookAndFeels->flat)
        {
            LookFont::share (slider, *captionLabel);
            captionLabel->setLookAndFeel (&lookAndFeels->flat);
        }
        // Order 0 puts the label behind its siblings, so it does not cover the slider where their
        // bounds overlap.
        addChildComponent (*captionLabel, 0);
    }

    captionLabel->setText (caption, juce::dontSendNotification);
    captionLabel->setVisible (true);
    return *captionLabel;
}

// The form for later changes: store everything, then rebuild once. The constructor calls
// storeColourProperties() itself so that it can leave the rebuild to the flat look.
void TambornSlider::applyColourProperties (const juce::ValueTree& node)
{
    storeColourProperties (node);
    slider.lookAndFeelChanged();
}

// Writes colours and look values without rebuilding the slider, so the caller must follow with a
// look change. The caption and value labels are repainted here, and only where a stored colour
// differs.
void TambornSlider::storeColourProperties (const juce::ValueTree& node)
{
    using ComponentColours::store;

    const auto fontColour = colourOf (node, PropertyIds::fontColour);
    const auto textBoxColour = colourOf (node, PropertyIds::textBoxColour);

    // The inner slider rebuilds its look once, after all colours, rather than on each colour.
    store (slider, juce::Slider::thumbColourId, colourOf (node, PropertyIds::colour));
    store (slider, juce::Slider::backgroundColourId, colourOf (node, PropertyIds::backgroundColour));
    store (slider, juce::Slider::trackColourId, colourOf (node, PropertyIds::trackerColour));
    store (slider, juce::Slider::rotarySliderOutlineColourId, colourOf (node, PropertyIds::outlineColour));
    store (slider, juce::TextEditor::textColourId, fontColour);
    store (slider, juce::Slider::textBoxTextColourId, fontColour);
    store (slider, juce::Slider::textBoxBackgroundColourId, textBoxColour);
    // Full contrast gives black on a light text box and white on a dark one.
    store (slider, juce::Slider::textBoxHighlightColourId, textBoxColour.contrasting (1.0f));
    store (slider, juce::Slider::textBoxOutlineColourId, colourOf (node, PropertyIds::textBoxOutlineColour));
    store (slider, juce::Label::textColourId, fontColour);
    store (slider, juce::Label::backgroundColourId, innerLabelColour);

    // A label's reaction to a new colour is a repaint.
    captionColour = colourOf (node, PropertyIds::textColour);
    if (captionLabel != nullptr && store (*captionLabel, juce::Label::textColourId, captionColour))
        captionLabel->repaint();

    if (valueLabel != nullptr)
    {
        // The first result is kept in a variable so that both colours are stored; joining the two
        // calls with || would skip the second whenever the first reported a change.
        const auto textChanged = store (*valueLabel, juce::Label::textColourId, fontColour);
        if (store (*valueLabel, juce::Label::backgroundColourId, textBoxColour) || textChanged)
            valueLabel->repaint();
        valueLabel->lookAndFeelChanged();
    }

    writeLookProperties (node);
    store (slider, juce::Label::outlineColourId, innerLabelColour);
}

// Mode 1 shows the slider's own text box and other modes remove it.
void TambornSlider::updateValueBox (int valueBoxMode)
{
    if (valueBoxMode == 1)
        placeValueBox();
    else
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

// Chooses the side and width of the text box. It reads the widget's width, so it has to run again
// after a resize.
void TambornSlider::placeValueBox()
{
    const auto boundsProperty = WidgetTree::getProperty (widgetData, PropertyIds::valueTextBoxBounds);
    if (boundsProperty.isArray())
        slider.getProperties().set (valueTextBoxBoundsKey, boundsProperty);

    // The box takes 65 percent of the width up to 55 pixels: a widget 60 wide gets 39, one 100
    // wide gets 55.
    const auto width = truncated (juce::jmin (0.65f * static_cast<float> (getWidth()), 55.0f));

    if (usingFilmStrip)
    {
        // With a film strip, just the rotary kind uses the slider's text box. The linear kinds
        // keep the position they have, which configureSlider() set to none, and show valueLabel in
        // its place.
        if (kind.contains ("rotary"))
            slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, width, 15);
        else
            slider.setTextBoxStyle (slider.getTextBoxPosition(), false, width, 15);
    }
    else
    {
        slider.setTextBoxStyle (kind.contains ("horizontal") ? juce::Slider::TextBoxRight : juce::Slider::TextBoxBelow,
                                false, width, 15);
    }

    // The bounds above are a plain property that setTextBoxStyle() does not look at, so the slider
    // is told to rebuild its look after they are stored.
    slider.sendLookAndFeelChange();
}

// Hangs the bubble in the editor's host so that the widget's bounds do not clip it. The host does
// not own it: popupBubble does, and a destroyed component leaves its parent by itself.
void TambornSlider::createValuePopup()
{
    popupBubble = std::make_unique<juce::BubbleMessageComponent> (250);
    popupBubble->setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::white);
    popupBubble->setBounds (0, 0, 50, 20);
    auto& host = owner->valueBubbleHost();
    host.addChildComponent (*popupBubble);
    popupBubble->toFront (false);
    popupBubble->setAlwaysOnTop (true);
}

// Builds the text afresh at each call, so a drag shows the current value. The bubble is made on
// the first call and reused afterwards.
void TambornSlider::showValuePopup (int milliseconds)
{
    popupText = buildPopupText (slider.getValue(), decimalPlaces, channel, popupPrefix, popupPostfix);

    juce::AttributedString text;
    text.append (popupText, juce::Font (14.0f), juce::Colours::black);
    text.setJustification (juce::Justification::centred);

    if (popupBubble == nullptr)
        createValuePopup();

    // JUCE places the bubble within its parent, so without one it is not shown. The last argument
    // keeps it from deleting itself after use, which would clash with the unique_ptr that owns it.
    if (popupBubble->getParentComponent() != nullptr)
        popupBubble->showAt (&slider, text, milliseconds, true, false);
}

// Does nothing without a film strip, as the label is then not made. Adding it again on a later
// resize is harmless, since it is already a child.
void TambornSlider::showValueLabel (juce::Rectangle<int> bounds)
{
    if (valueLabel == nullptr)
        return;

    addAndMakeVisible (*valueLabel);
    valueLabel->setBounds (bounds);
}

// The caption label must exist before the layout methods run, because they use captionLabel
// unchecked whenever the caption is not empty. A kind that is neither rotary nor vertical is laid
// out as horizontal.
void TambornSlider::resized()
{
    const auto caption = currentDisplayText (widgetData).replace ("\\n", "\n");
    if (caption.isNotEmpty())
    {
        auto& label = showCaption (caption);
        if (kind.contains ("rotary") || kind.contains ("vertical"))
            label.setJustificationType (juce::Justification::centred);
    }

    if (kind.contains ("rotary"))
        layOutRotary (caption);
    else if (kind.contains ("vertical"))
        layOutVertical (caption);
    else
        layOutHorizontal (caption);

    // Repeated on each resize, as the box's width comes from the widget's new width.
    if (valueTextBox == 1.0f)
        placeValueBox();

    slider.setValue (initialValue, juce::dontSendNotification);
    // The layouts leave the thumb's coordinate along the track as it was; this call moves it once
    // the slider has its new bounds.
    if (thumbImage.isValid())
        thumb.setPositionFromValue (initialValue);
    if (active == 0)
        thumb.setEnabled (false);
}

// Sets the bounds of caption, slider and strip as shares of the widget's size. The strip rectangle
// is worked out in each branch but kept just when a film strip is in use.
void TambornSlider::layOutRotary (const juce::String& caption)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    juce::Rectangle<float> strip;

    if (caption.isNotEmpty() && valueTextBox == 1.0f)
    {
        // The caption goes on top because the text box takes the bottom. In a widget of 100 by 100
        // the caption has rows 0 to 20, the slider the 80 below, and the strip a square of 60 at
        // 20, 20.
        captionLabel->setBounds (box (0, 0, w, 0.2f * h));
        slider.setBounds (box (0, 0.2f * h, w, h - 0.2f * h));
        strip = { 0.2f * w, 0.2f * h, 0.6f * w, 0.6f * h };
    }
    else if (caption.isNotEmpty())
    {
        // With no text box the caption moves to the bottom fifth: at 100 by 100 it starts at 80,
        // and the strip is 82.5 square, starting at 9, 0.
        captionLabel->setBounds (box (0, h - 0.2f * h, w, 0.2f * h));
        slider.setBounds (box (0, 0, w, h - 0.15f * h));
        strip = { 0.09f * w, 0.0f, w - 0.175f * w, h - 0.175f * h };
    }
    else if (valueTextBox == 0.0f)
    {
        slider.setBounds (getLocalBounds());
        strip = { 0.09f * w, 0.05f * h, w - 0.15f * w, h - 0.15f * h };
    }
    else
    {
        slider.setBounds (getLocalBounds());
        strip = { 0.1f * w, 0.0f, w - 0.195f * w, h - 0.195f * h };
    }

    if (usingFilmStrip)
        filmStripBounds = strip;
}

// Splits first on the caption, then on film strip, thumb picture or neither. With a caption and a
// text box the caption goes to the top, leaving the bottom to the value; otherwise it takes the
// bottom tenth.
void TambornSlider::layOutVertical (const juce::String& caption)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // The first fraction moves the top down and the second is the total taken from the height. At
    // a height of 200, fractions of 0.1 and 0.2 give a slider from 20 to 180. paint() draws the
    // strip in its own rectangle, so these do not change the picture.
    const auto stripSlider = box (0, h * filmStripRemoveFrom1, w, h - h * filmStripRemoveFrom2);
    const auto labelBox = box (0, h - 20.0f, w, 20.0f);

    if (caption.isNotEmpty())
    {
        const auto onTop = valueTextBox == 1.0f;
        captionLabel->setBounds (onTop ? box (0, 1, w, 0.1f * h) : box (0, h - 0.1f * h, w, 0.1f * h));

        if (! usingFilmStrip)
        {
            slider.setBounds (onTop ? box (0, 0.1f * h, w, h - 0.1f * h) : box (0, 0, w, h - 0.1f * h));
        }
        else if (onTop)
        {
            slider.setBounds (stripSlider);
            filmStripBounds = { 0.0f, 0.1f * h, w, h - 0.15f * h };
            showValueLabel (labelBox);
        }
        else
        {
            slider.setBounds (stripSlider);
            filmStripBounds = { 0.0f, 0.0f, w, 0.9f * h };
        }
    }
    else if (usingFilmStrip)
    {
        slider.setBounds (stripSlider);
        if (valueTextBox == 0.0f)
        {
            filmStripBounds = { 0.0f, 0.0f, w, h };
        }
        else
        {
            filmStripBounds = { 0.0f, 0.0f, w, 0.9f * h };
            showValueLabel (labelBox);
        }
    }
    else if (thumbImage.isValid())
    {
        const auto thumbHeight = static_cast<float> (thumbImage.getHeight());
        // Shortens the track by about a third of the thumb at each end. A thumb 30 high in a
        // widget of 200 gives a slider that starts at 10 and is 180 high.
        slider.setBounds (box (0, thumbHeight / 3.0f, w, h - 0.66f * thumbHeight));
        // Centres the thumb across the track and keeps its y, which resized() sets from the value
        // afterwards.
        thumb.setBounds (getWidth() / 2 - thumbImage.getWidth() / 2, thumb.getY(), thumbImage.getWidth(), thumbImage.getHeight());
    }
    else
    {
        slider.setBounds (getLocalBounds());
    }
}

// Puts the caption at the left and gives the slider what remains. Without a film strip the
// captioned case returns early, since it has neither strip bounds nor a value label to set.
void TambornSlider::layOutHorizontal (const juce::String& caption)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // A box of 50 by 25 at the right edge, centred in height: at 200 by 60 it starts at x 150 and
    // y 17, cut from 17.5.
    const auto labelBox = box (w - 50.0f, 0.5f * h - 12.5f, 50.0f, 25.0f);

    if (caption.isNotEmpty())
    {
        captionLabel->setSize (captionLabel->getWidth(), getHeight());
        // The text's width is rounded up and given 10 pixels of room: 42.3 becomes 53.
        const auto t = std::ceil (LookFont::labelTextWidth (*captionLabel, caption)) + 10.0f;
        captionLabel->setBounds (box (0, 0, t, h));

        if (! usingFilmStrip)
        {
            slider.setBounds (box (t - 3.0f, 0, w - (t - 4.0f), h));
            return;
        }

        // The two strip fractions are taken from the whole width, not from what the caption
        // leaves.
        slider.setBounds (box (w * filmStripRemoveFrom1 + t - 3.0f, 0, w - (t - 4.0f) - w * filmStripRemoveFrom2, h));
        if (valueTextBox == 1.0f)
        {
            filmStripBounds = { t - 3.0f, 0.0f, w - 90.0f, h };
            showValueLabel (labelBox);
        }
        else
        {
            filmStripBounds = { t - 3.0f, 0.0f, w - (t - 4.0f), h };
        }
    }
    else if (usingFilmStrip)
    {
        slider.setBounds (box (w * filmStripRemoveFrom1, 0, w - w * filmStripRemoveFrom2, h));
        if (valueTextBox == 0.0f)
        {
            filmStripBounds = { 0.0f, 0.0f, w, h };
        }
        else
        {
            filmStripBounds = { 0.0f, 0.0f, w - 50.0f, h };
            showValueLabel (labelBox);
        }
    }
    else if (thumbImage.isValid())
    {
        const auto thumbWidth = static_cast<float> (thumbImage.getWidth());
        // The horizontal form of the thumb's inset: a thumb 30 wide in a widget of 200 gives a
        // slider that starts at 9 and is 180 wide.
        slider.setBounds (box (0.33f * thumbWidth, 0, w - 0.66f * thumbWidth, h));
        thumb.setBounds (thumb.getX(), getHeight() / 2 - thumbImage.getHeight() / 2, thumbImage.getWidth(), thumbImage.getHeight());
    }
    else
    {
        slider.setBounds (getLocalBounds());
    }
}

// Turns the slider's value into a frame index from 0 to filmStripFrames - 1. Without frames it
// returns early, as the limits below would otherwise cross.
int TambornSlider::currentFrame()
{
    if (filmStripFrames < 1)
        return 0;

    const auto proportion = slider.valueToProportionOfLength (slider.getValue());
    // The proportion includes the skew, so frames follow the thumb's travel and not the bare
    // value. With 64 frames, halfway is 63 * 0.5 = 31.5, cut to frame 31; the last frame needs the
    // full proportion of 1.
    return juce::jlimit (0, filmStripFrames - 1, static_cast<int> ((filmStripFrames - 1) * proportion));
}

// Runs before the child components are painted, so what it draws lies beneath the inner slider. A
// film strip excludes the background picture.
void TambornSlider::paint (juce::Graphics& g)
{
    if (usingFilmStrip)
    {
        if (! filmStripImage.isValid())
            return;

        // A sliderBounds array of four or more numbers replaces the rectangle chosen by the
        // layout, and stays fixed when the widget is resized.
        const auto destination = sliderBounds.isArray() && sliderBounds.size() >= 4
            ? juce::Rectangle<int> (static_cast<int> (sliderBounds[0]), static_cast<int> (sliderBounds[1]),
                                    static_cast<int> (sliderBounds[2]), static_cast<int> (sliderBounds[3]))
            : box (filmStripBounds.getX(), filmStripBounds.getY(), filmStripBounds.getWidth(), filmStripBounds.getHeight());

        // Takes one frame out of the stack and scales it to the destination. With frames 50 high,
        // frame 31 starts at row 1550.
        g.drawImage (filmStripImage, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                     0, currentFrame() * frameHeight, frameWidth, frameHeight);
        return;
    }

    if (! backgroundImage.isValid())
        return;

    const auto bw = static_cast<float> (backgroundImage.getWidth());
    const auto bh = static_cast<float> (backgroundImage.getHeight());
    const auto sw = static_cast<float> (slider.getWidth());
    const auto sh = static_cast<float> (slider.getHeight());

    // The vertical picture keeps its width and is stretched to the slider's height: one 20 wide on
    // a slider of 50 starts at x 15. The horizontal one keeps its height and starts half a thumb
    // in. A rotary slider draws no background.
    if (kind.contains ("vertical"))
        g.drawImage (backgroundImage, { sw / 2.0f - 0.5f * bw, static_cast<float> (slider.getY()), bw, sh });
    else if (kind.contains ("horizontal"))
        g.drawImage (backgroundImage, { static_cast<float> (thumbImage.isValid() ? thumbImage.getWidth() : 0) / 2.0f,
                                        0.5f * sh - 0.5f * bh, 0.95f * sw, bh });
}

// Runs when the inner slider reports a change, whether from a drag or from a number typed into the
// label. Sets made with dontSendNotification do not come here, so those callers move the thumb
// themselves.
void TambornSlider::onInnerValueChange()
{
    if (usingFilmStrip || thumbImage.isValid())
        repaint();

    thumb.setPositionFromValue (slider.getValue());
    if (valueLabel != nullptr)
    {
        valueLabel->setFont (juce::Font (25.0f));
        // Without a notification, or the label's onTextChange would set the slider again.
        valueLabel->setText (slider.getTextFromValue (slider.getValue()), juce::dontSendNotification);
    }
}

// An enter alone is no movement: a window that opens under a resting pointer sends one too.
void TambornSlider::mouseEnter (const juce::MouseEvent& event) { pointerMoved (event); }
// While the bubble is off, the position is not recorded, as the && skips pointerMoved().
void TambornSlider::mouseMove (const juce::MouseEvent& event)  { if (showPopup && pointerMoved (event)) showValuePopup (100); }
// A press shows the bubble at once and for longer than a move does, so it stays readable before
// the drag begins.
void TambornSlider::mouseDown (const juce::MouseEvent&)  { if (showPopup) showValuePopup (1000); }
// A short time is enough, as each further drag event shows the bubble again with the new value.
void TambornSlider::mouseDrag (const juce::MouseEvent&)  { if (showPopup) showValuePopup (10); }
void TambornSlider::mouseExit (const juce::MouseEvent&)  { hideValuePopup(); }
void TambornSlider::mouseUp (const juce::MouseEvent&)    { hideValuePopup(); }

// Both tests and records the position, so a second call for the same event returns false. The
// first call counts as a movement, as there is nothing to compare with.
bool TambornSlider::pointerMoved (const juce::MouseEvent& event)
{
    // The framework sends a move at the same place whenever a component shows or hides,
    // the bubble included: taken as a move, it would show the bubble again for ever.
    const auto position = event.getScreenPosition();
    const auto moved = ! lastPointerPosition.has_value() || *lastPointerPosition != position;
    lastPointerPosition = position;
    return moved;
}

// Hides the bubble at once and keeps the object for the next time.
void TambornSlider::hideValuePopup()
{
    if (showPopup && popupBubble != nullptr)
        popupBubble->setVisible (false);
}

void TambornSlider::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property)
{
    // The slider is set without a notification, so onInnerValueChange() does not run and the thumb
    // and the repaint are seen to here. Returning early also spares a rebuild of the look on each
    // new value.
    if (property == PropertyIds::value)
    {
        slider.setValue (WidgetTree::getNumber (node, PropertyIds::value), juce::dontSendNotification);
        if (thumbImage.isValid())
            thumb.setPositionFromValue (slider.getValue());
        repaint();
        return;
    }

    if (property == PropertyIds::defaultValue)
    {
        slider.setDoubleClickReturnValue (true, WidgetTree::getNumber (node, PropertyIds::defaultValue), juce::ModifierKeys::altModifier);
        return;
    }

    if (property == PropertyIds::imgslider)
    {
        const auto documentPath = owner->getProcessor().documentFile.getFullPathName();
        resolveImageFile (slider, node, documentPath, PropertyIds::imgslider);
        resolveImageFile (slider, node, documentPath, PropertyIds::imgsliderbg);
        repaint();
        return;
    }

    const auto caption = currentDisplayText (node);
    if (caption.isNotEmpty())
    {
        showCaption (caption);
    }
    else if (captionLabel != nullptr)
    {
        // The label is emptied and hidden but kept, so a later caption can use it again.
        captionLabel->setText (caption, juce::dontSendNotification);
        captionLabel->setVisible (false);
    }

    // Read again before updateShowPopup() below, whose answer depends on whether the value box is
    // shown.
    valueTextBox = WidgetTree::getNumber (node, PropertyIds::valueTextBox);
    updateValueBox (truncated (valueTextBox));

    onCommonPropertyChanged (*this, node, property);

    // resized() puts initialValue into the slider, so after a change of place or size the node's
    // current value is set once more.
    if (property == PropertyIds::left || property == PropertyIds::top || property == PropertyIds::width
        || property == PropertyIds::height || property == PropertyIds::bounds)
        slider.setValue (WidgetTree::getNumber (node, PropertyIds::value), juce::dontSendNotification);

    // Any property that gets this far rebuilds the look once, whichever it was, as the node is
    // read as a whole.
    applyColourProperties (node);
    updateShowPopup (node);
    // The tooltip follows showPopup, so it has to be set after that is worked out; with the bubble
    // off it is cleared.
    slider.setTooltip (showPopup ? popupTextForValue (node) : juce::String());
}
