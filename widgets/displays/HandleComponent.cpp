/*
 * Lets the user drag, delete and see one point of a table, while the layer that owns it supplies
 * quantising, grid snapping and the neighbouring handles. A press stores a reference point; each
 * drag adds the mouse offset to it, limits x, snaps both axes and stores the result as fractions
 * of the layer. Listeners hear of this through asynchronous change messages, and a pending flag
 * tells edits from mere hovering. Without a HandleViewer as direct parent, drags do nothing.
 */
#include "HandleComponent.h"

#include "HandleViewer.h"

#include <cmath>
#include <utility>

HandleComponent::HandleComponent (double x, double y, int magnitude, juce::Colour handleColour)
    : normalisedX (x), normalisedY (y), genMagnitude (magnitude), colour (handleColour)
{
    setSize (12, 12);
    setInterceptsMouseClicks (true, false);
}

HandleViewer* HandleComponent::viewer() const
{
    return dynamic_cast<HandleViewer*> (getParentComponent());
}

// OwnedArray gives null for an index outside the list, so the first handle has no previous one and
// the last has no next one. mouseDrag relies on this to recognise the ends.
HandleComponent* HandleComponent::neighbour (int offset) const
{
    if (auto* layer = viewer())
        return layer->getHandle (layer->indexOf (this) + offset);
    return nullptr;
}

void HandleComponent::setNormalisedPosition (float x, float y)
{
    const auto* layer = viewer();
    // A layer without a size would mean dividing by zero, so the last stored fractions are kept.
    if (layer == nullptr || layer->getWidth() <= 0 || layer->getHeight() <= 0)
        return;

    normalisedX = juce::jlimit (0.0, 1.0, static_cast<double> (x) / layer->getWidth());
    normalisedY = juce::jlimit (0.0, 1.0, static_cast<double> (y) / layer->getHeight());
}

// The layer's array owns this handle and deletes it during the call, so nothing may touch a member
// afterwards.
void HandleComponent::detachFromViewer()
{
    if (auto* layer = viewer())
        layer->removeHandle (this);
}

void HandleComponent::mouseEnter (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    sendChangeMessage();
}

void HandleComponent::announceEdit()
{
    // Set before the message goes out, since the listener asks takeEdit later, when the message is
    // delivered.
    editPending = true;
    sendChangeMessage();
}

bool HandleComponent::takeEdit()
{
    return std::exchange (editPending, false);
}

void HandleComponent::mouseDown (const juce::MouseEvent& event)
{
    const auto* layer = viewer();
    // The ring's centre, rounded so that a press without movement keeps it where it was placed.
    referenceX = isRing() ? juce::roundToInt (getX() + ringSize / 2.0f) : getX();
    referenceY = static_cast<int> (layer != nullptr ? layer->quantiseY (static_cast<float> (getY())) : static_cast<float> (getY()));

    if (event.mods.isRightButtonDown())
    {
        // Returns straight away, because announceEdit below would run on a deleted object.
        if (event.mods.isShiftDown())
            return detachFromViewer();

        juce::PopupMenu menu;
        menu.addItem (menuDelete, "Delete");
        // The menu is answered after this method has returned. The handle may be gone by then,
        // which the SafePointer shows as null.
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                            [safeThis = juce::Component::SafePointer<HandleComponent> (this)] (int result)
                            {
                                if (safeThis != nullptr)
                                    safeThis->menuItemChosen (result);
                            });
    }

    announceEdit();
}

void HandleComponent::menuItemChosen (int itemId)
{
    if (itemId == menuDelete && ! isFixed())
        detachFromViewer();
}

void HandleComponent::mouseDrag (const juce::MouseEvent& event)
{
    auto* layer = viewer();
    if (layer == nullptr)
        return;

    const auto layerWidth = layer->getWidth();
    const auto offset = event.getOffsetFromDragStart();
    auto x = referenceX + offset.x;
    const auto y = referenceY + offset.y;
    const auto* previous = neighbour (-1);
    const auto* next = neighbour (1);

    if (genMagnitude == 2)
    {
        x = referenceX;
    }
    else if (isRing())
    {
        const auto left = previous != nullptr ? static_cast<int> (previous->getX() + ringSize / 2.0f) : 0;
        const auto right = next != nullptr ? static_cast<int> (next->getX() + ringSize / 2.0f) : layerWidth;

        // The end handles stay at the layer's edges; the others between their neighbours.
        if (previous == nullptr)
            x = 0;
        else if (next == nullptr)
            x = right;
        else if (x <= left)
            x = left + 1;
        else if (x > right)
            x = right + 1;
    }
    else
    {
        // Here x is a left edge. With the previous handle at 40 and a width of 20, left is 41;
        // dragging to 70 gives 61 >= 60, so x becomes 62, just clear of that neighbour.
        const auto width = getWidth();
        const auto left = previous != nullptr ? previous->getX() + 1 : 0;
        const auto right = next != nullptr ? next->getX() - 1 : layerWidth;

        if (isFixed())
            x = previous == nullptr ? 0 : layerWidth;
        else if (left + width >= x - width / 2)
            x = left + width + 1;
        else if (x + 1 > right)
            x = right;
    }

    const auto centreY = juce::jlimit (0.0f, static_cast<float> (layer->getHeight()), static_cast<float> (y));
    const auto snappedY = layer->quantiseY (centreY);
    const auto snappedX = layer->snapToSampleGrid (static_cast<float> (x));
    // snappedX is the centre of a ring but the left edge of a bar. The stored position keeps that
    // same meaning, which placeHandle depends on when it lays the handle out again.
    const auto left = isRing() ? snappedX - ringSize / 2.0f : snappedX;
    setTopLeftPosition (static_cast<int> (left), static_cast<int> (snappedY - getHeight() / 2.0f));
    setNormalisedPosition (snappedX, snappedY);

    announceEdit();
}

void HandleComponent::paint (juce::Graphics& g)
{
    if (genMagnitude == 2)
        return;

    g.setColour (colour);

    if (getWidth() <= ringSize)
    {
        g.drawEllipse (3.0f, 3.0f, 9.0f, 9.0f, 1.0f);
        return;
    }

    const auto bounds = getLocalBounds().toFloat();
    g.drawRoundedRectangle (bounds.reduced (1.2f), 2.0f, 1.0f);
    g.setColour (colour.withAlpha (static_cast<juce::uint8> (178)));
    g.drawRoundedRectangle (bounds, 2.0f, 1.0f);
}
