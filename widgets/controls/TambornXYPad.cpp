/*
 * Turns the position of a ball on a pad into two slider values, and values back into a position. A
 * press or drag moves the ball, positionToValues converts its corner and setValues passes the
 * result to the two sliders and labels. Node changes and automators come the other way and move
 * the ball. Pad values of y grow downwards like pixels, while the node, the y slider and the
 * labels hold the mirrored value that grows upwards, so each path must know which of the two it
 * carries.
 */
#include "TambornXYPad.h"

#include <EditorServices.h>
#include <LookFont.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    juce::String formatValueText (float number, const juce::String& prefix, const juce::String& postfix)
    {
        // Three decimals are fixed: 0.5 with the postfix " Hz" reads "0.500 Hz".
        return prefix + juce::String (number, 3) + postfix;
    }
}

TambornXYPad::TambornXYPad (juce::ValueTree node, EditorServices& ownerEditor)
    : TambornWidgetBase (&ownerEditor),
      widgetData (node)
{
    readColours (node);
    outlineColour = juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::outlineColour));
    minX = WidgetTree::getNumber (node, PropertyIds::minxX);
    maxX = WidgetTree::getNumber (node, PropertyIds::maxX);
    minY = WidgetTree::getNumber (node, PropertyIds::minY);
    maxY = WidgetTree::getNumber (node, PropertyIds::maxY);
    valueX = WidgetTree::getNumber (node, PropertyIds::valueX);
    valueY = WidgetTree::getNumber (node, PropertyIds::valueY);

    outlineThickness = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::outlineThickness));
    setName (WidgetTree::getString (node, PropertyIds::name));
    widgetData.addListener (this);

    applyCommonProperties (*this, node);

    // The size comes first because placeBallFromNode computes with the ball's height.
    ball.setSize (20, 20);
    placeBallFromNode();
    // Presses on the ball fall through to the pad, which does the dragging.
    ball.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (ball);

    // An empty range still needs an end above its start for the sliders.
    xSlider.setRange (minX, maxX > minX ? maxX : minX + 1.0f, 0.0);
    // setDragGestures opens and closes the parameter gestures under these slider names, so the
    // suffixes must match the parameter names.
    xSlider.setName (getName() + "_x");
    ySlider.setRange (minY, maxY > minY ? maxY : minY + 1.0f, 0.0);
    ySlider.setName (getName() + "_y");
    // The sliders start on the node's values (valueY is already mirrored): a first press
    // on a range limit is then a change that reaches the host.
    xSlider.setValue (valueX, juce::dontSendNotification);
    ySlider.setValue (valueY, juce::dontSendNotification);

    ball.colour = ballColour;
    ball.repaint();

    const auto readPair = [&node] (const juce::Identifier& property, juce::String& first, juce::String& second)
    {
        // An array of one item sets the x text alone; a value that is no array, or an empty one,
        // leaves both strings as they were.
        if (const auto* items = WidgetTree::getProperty (node, property).getArray(); items != nullptr && ! items->isEmpty())
        {
            first = items->getReference (0).toString();
            if (items->size() > 1)
                second = items->getReference (1).toString();
        }
    };
    readPair (PropertyIds::valuePrefix, xPrefix, yPrefix);
    readPair (PropertyIds::valuePostfix, xPostfix, yPostfix);

    for (auto* label : { &xLabel, &yLabel })
    {
        label->setColour (juce::Label::textColourId, fontColour);
        label->setJustificationType (juce::Justification::centred);
        label->setFont (juce::Font (12.0f, juce::Font::bold));
        addAndMakeVisible (*label);
    }
    // The label texts need the prefixes and postfixes read above. valueY is shown as it stands,
    // since the node holds the upward value.
    xLabel.setText (formatValueText (valueX, xPrefix, xPostfix), juce::dontSendNotification);
    yLabel.setText (formatValueText (valueY, yPrefix, yPostfix), juce::dontSendNotification);
}

TambornXYPad::~TambornXYPad()
{
    // The flag is cleared on the processor's whole list of automators, without matching this pad's
    // name.
    for (auto* automator : owner->getProcessor().xyAutomators)
        automator->runningForEditor = false;

    widgetData.removeListener (this);
}

float TambornXYPad::span (float low, float high)
{
    // This is a divisor in the conversions, so an empty or reversed range counts as 1: span (5, 5)
    // is 1 and span (0, 10) is 10.
    return high > low ? high - low : 1.0f;
}

void TambornXYPad::readColours (juce::ValueTree node)
{
    const auto colourOf = [&node] (const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (node, property));
    };

    fontColour = colourOf (PropertyIds::fontColour);
    textColour = colourOf (PropertyIds::textColour);
    colour = colourOf (PropertyIds::colour);
    backgroundColour = colourOf (PropertyIds::backgroundColour);
    ballColour = colourOf (PropertyIds::ballColour);
}

void TambornXYPad::placeBallFromNode()
{
    // With a ball 20 high, m is 14. For an area at x = 4 with width 196, a share of 0.5 gives 4 +
    // 0.5 * (196 - 14 - 4) = 93 for the ball's left edge.
    const auto m = 0.7f * static_cast<float> (ball.getHeight());
    const auto a = valueArea;
    // A value outside the range puts the ball at the pad's edge.
    const auto shareX = juce::jlimit (0.0f, 1.0f, (valueX - minX) / span (minX, maxX));
    const auto shareY = juce::jlimit (0.0f, 1.0f, (valueY - minY) / span (minY, maxY));
    const auto x = a.getX() + shareX * (a.getWidth() - m - a.getX());
    // Pixels grow downwards, so the share is turned round: valueY at maxY puts the ball at the
    // area's top.
    const auto y = a.getY() + (1.0f - shareY) * (a.getHeight() - m - a.getY());
    ball.setTopLeftPosition (static_cast<int> (x), static_cast<int> (y));
}

void TambornXYPad::resized()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    // Each step works on the area as the previous layout left it.
    valueArea.setWidth (0.98f * w);
    valueArea.setHeight (0.85f * h);
    // setTop and setLeft move the near edge and keep the far one. On a pad 200 wide, an area
    // starting at x = 0 gets width 196 and setLeft (4) cuts it to 192; an area already starting at
    // 4 keeps 196.
    valueArea.setTop (0.02f * h);
    valueArea.setLeft (0.02f * w);

    xLabel.setBounds (0, static_cast<int> (valueArea.getHeight() + 10.0f), getWidth() / 2, 20);
    yLabel.setBounds (static_cast<int> (0.5f * w), static_cast<int> (valueArea.getHeight() + 10.0f), getWidth() / 2, 20);
}

void TambornXYPad::setValues (float x, float y)
{
    // A drag's values reach the host at once, inside the gestures the press opened.
    const auto notification = dragGesturesOpen ? juce::sendNotificationSync : juce::sendNotificationAsync;
    // The incoming y grows downwards; in a range of 0 to 10, y = 2 near the top becomes 8 for the
    // slider and label.
    const auto mirroredY = maxY - y + minY;
    xSlider.setValue (x, notification);
    ySlider.setValue (mirroredY, notification);
    xLabel.setText (formatValueText (x, xPrefix, xPostfix), juce::dontSendNotification);
    yLabel.setText (formatValueText (mirroredY, yPrefix, yPostfix), juce::dontSendNotification);
}

juce::Point<float> TambornXYPad::positionToValues (juce::Point<float> position)
{
    // The position is the ball's top left corner, not its centre. For an area at x = 4 with width
    // 196 and a ball of 20, the span is 172, so a corner at x = 90 gives (90 - 4) / 172 = 0.5,
    // which is 5 in a range of 0 to 10.
    const auto a = valueArea;
    const auto b = static_cast<float> (ball.getWidth());
    const auto bh = static_cast<float> (ball.getHeight());
    // The pixel spans keep the original's offset and are at least one pixel on tiny pads.
    const auto widthSpan = juce::jmax (1.0f, a.getWidth() - b - a.getX());
    const auto heightSpan = juce::jmax (1.0f, a.getHeight() - bh - a.getY());

    // jlimit needs its upper bound no lower than its lower one, so a reversed range collapses to
    // minX. Corners beyond the span are cut to the limit: with the numbers above, 176 already
    // gives maxX.
    const auto x = juce::jlimit (minX, juce::jmax (minX, maxX), span (minX, maxX) * (position.x - a.getX()) / widthSpan + minX);
    const auto y = juce::jlimit (minY, juce::jmax (minY, maxY), span (minY, maxY) * (position.y - a.getY()) / heightSpan + minY);
    // The conversion also sets the sliders and labels, so calling it is never a mere query. The
    // returned y is the downward one, before setValues mirrors it.
    setValues (x, y);
    return { x, y };
}

juce::Point<float> TambornXYPad::valueToPosition (float x, float y) const
{
    const auto a = valueArea;
    // The result is the ball's centre, half a ball further in than the corner positionToValues
    // takes: the value 5 in the example there gives 172 * 0.5 + 14 = 100, which is 90 + 10. y must
    // be the downward value, and values outside the range are not limited here.
    const auto half = static_cast<float> (ball.getWidth() / 2);
    return { (a.getWidth() - half - (half + a.getX())) * (x - minX) / span (minX, maxX) + (half + a.getX()),
             (a.getHeight() - half - (half + a.getY())) * (y - minY) / span (minY, maxY) + (half + a.getY()) };
}

juce::Point<int> TambornXYPad::constrainBallPosition (juce::Point<int> wanted) const
{
    const auto left = static_cast<int> (valueArea.getX());
    const auto top = static_cast<int> (valueArea.getY());
    // The jmax keeps the limits in order when the area is smaller than the ball, which then stays
    // at the left or top edge. An area from 4 to 200 lets the corner run from 4 to 180.
    const auto right = juce::jmax (left, static_cast<int> (valueArea.getX() + valueArea.getWidth()) - ball.getWidth());
    const auto bottom = juce::jmax (top, static_cast<int> (valueArea.getY() + valueArea.getHeight()) - ball.getHeight());
    return { juce::jlimit (left, right, wanted.x), juce::jlimit (top, bottom, wanted.y) };
}

void TambornXYPad::stopAutomation()
{
    owner->setXYPadAutomation (getName(), false, {});
}

void TambornXYPad::setDragGestures (bool open)
{
    // A repeated open or close is ignored, so each begin call is matched by one end call.
    if (open == dragGesturesOpen)
        return;

    // setValues reads this flag to choose synchronous notification, so it has to be set before the
    // first value of a press is sent.
    dragGesturesOpen = open;

    for (const auto* slider : { &xSlider, &ySlider })
    {
        if (open)
            owner->beginParameterGesture (slider->getName());
        else
            owner->endParameterGesture (slider->getName());
    }
}

void TambornXYPad::mouseDown (const juce::MouseEvent& event)
{
    stopAutomation();
    // The gestures open before positionToValues below, so the press's own value change already
    // falls inside them. Automation is stopped first, so that it is told to end before the drag
    // sets values.
    setDragGestures (true);
    const auto half = ball.getWidth() / 2;
    ball.setTopLeftPosition (event.getPosition() - juce::Point<int> (half, half));
    // The drag measures from this centre. A press at (50, 60) puts the corner at (40, 50) and the
    // centre back at (50, 60).
    pressCentre = ball.getBounds().getCentre().toFloat();
    positionToValues (ball.getPosition().toFloat());
    isAutomating = false;
    repaint();
}

void TambornXYPad::mouseDrag (const juce::MouseEvent& event)
{
    // A press that has not moved far enough to count as a drag leaves the ball where mouseDown put
    // it.
    if (! event.mouseWasDraggedSinceMouseDown())
        return;

    const auto offset = event.getOffsetFromDragStart();
    // Offset plus press centre gives the new centre, and half a ball less gives the corner: a
    // press at (50, 60) dragged by (30, 5) wants the corner (70, 55).
    const auto wanted = juce::Point<float> (static_cast<float> (offset.x) + pressCentre.x - static_cast<float> (ball.getWidth()) * 0.5f,
                                            static_cast<float> (offset.y) + pressCentre.y - static_cast<float> (ball.getHeight()) * 0.5f);
    // The corner is limited before the conversion, so ball and values come from the same position.
    const auto corner = constrainBallPosition (wanted.toInt());
    ball.setTopLeftPosition (corner);
    positionToValues (corner.toFloat());
    repaint();
    // paint draws the path line to this corner, moved by half a ball to its centre.
    lastBallPosition = corner.toFloat();

    if (event.mods.isRightButtonDown())
        isPathDrag = true;
}

void TambornXYPad::mouseUp (const juce::MouseEvent& event)
{
    // The guard runs on every way out, including the early return for other buttons, and after the
    // values below are set, so these still go out inside the gestures.
    const juce::ScopeGuard closeGestures { [this] { setDragGestures (false); } };

    if (! event.mods.isRightButtonDown())
        return;

    isPathDrag = false;
    // Both calls also set the sliders, start first and end second, so the values rest on the end
    // point when automation is requested.
    const auto start = positionToValues (pressCentre);
    const auto end = positionToValues (event.position);
    // The line holds pad values, not pixels, with y still growing downwards;
    // changeListenerCallback reads the published y in that same direction.
    automationLine = { start, end };
    owner->setXYPadAutomation (getName(), true, automationLine);
    isAutomating = true;
}

void TambornXYPad::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A broadcaster of another type gives a null pointer and is ignored.
    auto* automator = dynamic_cast<XYPadAutomator*> (source);
    if (automator == nullptr)
        return;

    const auto x = static_cast<float> (automator->publishedX);
    const auto y = static_cast<float> (automator->publishedY);
    const auto half = static_cast<float> (ball.getWidth() / 2);
    // The published y goes unmirrored into both calls: valueToPosition expects the downward value,
    // and setValues mirrors it for the slider and label.
    const auto centre = valueToPosition (x, y);
    ball.setBounds (static_cast<int> (centre.x - half), static_cast<int> (centre.y - half), 20, 20);
    setValues (x, y);

    // Moving the ball redraws just the areas it leaves and enters, so one full repaint at the
    // start clears the path line and the cross lines; resetting the flag keeps later steps from
    // repeating it.
    if (automator->justStarted)
    {
        repaint();
        automator->justStarted = false;
    }
}

void TambornXYPad::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property)
{
    // A value change moves the ball and rewrites the labels without setting the sliders, so it
    // sends no slider notification back.
    if (property == PropertyIds::valueX || property == PropertyIds::valueY)
    {
        valueX = WidgetTree::getNumber (node, PropertyIds::valueX);
        valueY = WidgetTree::getNumber (node, PropertyIds::valueY);
        xLabel.setText (formatValueText (valueX, xPrefix, xPostfix), juce::dontSendNotification);
        yLabel.setText (formatValueText (valueY, yPrefix, yPostfix), juce::dontSendNotification);
        placeBallFromNode();
    }
    else
    {
        onCommonPropertyChanged (*this, node, property);
        readColours (node);
        xLabel.setColour (juce::Label::textColourId, fontColour);
        yLabel.setColour (juce::Label::textColourId, fontColour);
        // The ball paints from its own copy of the colour, which has to be renewed along with the
        // pad's.
        ball.colour = ballColour;
        ball.repaint();
    }

    repaint();
}

void TambornXYPad::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto a = valueArea;

    g.setColour (colour);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);

    const auto t = static_cast<float> (outlineThickness);
    g.setColour (outlineColour);
    // The stroke is centred on its rectangle, so the rectangle is inset by half the thickness and
    // made smaller by the whole of it. With a thickness of 4 it starts at 2 and is w - 4 wide.
    g.drawRoundedRectangle (static_cast<float> (outlineThickness / 2), static_cast<float> (outlineThickness / 2), w - t, h - t, 5.0f, t);

    auto font = owner->widgetFont();
    // A font that does not come from the document is replaced by the pad's own bold caption font.
    if (! LookFont::isDocumentFont (font))
        font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.5f, juce::Font::bold);
    const auto caption = textValue.replace ("\\n", "\n");
    const auto textWidth = font.getStringWidth (caption);
    const auto textHeight = static_cast<int> (font.getHeight());
    g.setFont (font);
    g.setColour (textColour);
    g.drawText (caption, getWidth() - textWidth - 10, getHeight() - (textHeight + 3), textWidth, textHeight,
                juce::Justification::left, false);

    g.setColour (backgroundColour);
    g.fillRoundedRectangle (a, 5.0f);

    const juce::Colour centreLine (0x644b555a);
    // Both ends are transparent and the colour sits halfway, so each centre line fades out towards
    // the edges.
    juce::ColourGradient vertical (juce::Colours::transparentBlack, 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f, h, false);
    vertical.addColour (0.5, centreLine);
    g.setGradientFill (vertical);
    g.drawLine (0.5f * a.getWidth(), 0.0f, 0.5f * a.getWidth(), a.getHeight(), 1.0f);

    juce::ColourGradient horizontal (juce::Colours::transparentBlack, 0.0f, 0.0f, juce::Colours::transparentBlack, a.getWidth(), 0.0f, false);
    horizontal.addColour (0.5, centreLine);
    g.setGradientFill (horizontal);
    g.drawLine (0.0f, 0.5f * a.getHeight(), a.getWidth(), 0.5f * a.getHeight(), 1.0f);

    const auto half = static_cast<float> (ball.getWidth() / 2);
    if (isPathDrag)
    {
        g.setColour (ballColour);
        // Press centre and ball centre are joined; lastBallPosition is a corner, hence the added
        // half.
        g.drawLine ({ pressCentre, lastBallPosition + juce::Point<float> (half, half) }, 1.0f);
    }

    // The cross lines are left out while automation moves the ball, since its steps do not repaint
    // the whole pad.
    if (isAutomating)
        return;

    const auto centre = ball.getPosition().toFloat() + juce::Point<float> (half, half);
    // At least one pixel keeps the divisions below from dividing by zero before the pad has a
    // size.
    const auto heightSpan = juce::jmax (1.0f, a.getHeight());
    const auto widthSpan = juce::jmax (1.0f, a.getWidth());

    juce::ColourGradient crossVertical (juce::Colours::transparentBlack, 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f, h, false);
    // addColour takes a share from 0 to 1, and a press near the edge can put the ball's centre
    // outside the area, so the share is limited. The line is strongest at about the ball's height.
    crossVertical.addColour (juce::jlimit (0.0, 1.0, static_cast<double> (centre.y / heightSpan)), ballColour);
    g.setGradientFill (crossVertical);
    g.drawLine (centre.x, 0.0f, centre.x, a.getHeight(), 1.0f);

    juce::ColourGradient crossHorizontal (juce::Colours::transparentBlack, 0.0f, 0.0f, juce::Colours::transparentBlack, w, 0.0f, false);
    crossHorizontal.addColour (juce::jlimit (0.0, 1.0, static_cast<double> (centre.x / widthSpan)), ballColour);
    g.setGradientFill (crossHorizontal);
    g.drawLine (0.0f, centre.y, a.getWidth(), centre.y, 1.0f);
}

void TambornXYPad::XYBall::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.fillEllipse (getLocalBounds().toFloat());
}
