/*
 * Owns the handles of a table, keeps them in left-to-right order and turns clicks on the layer
 * into moved, toggled or new handles. Each handle's fractional position is the lasting record;
 * pixel bounds are derived from it whenever the layer is resized. Handles call back for snapping
 * and neighbours, and the enclosing GenTable listens to each handle inserted while the layer sits
 * inside it. The lock covers access to the array, not the handles it returns.
 */
#include "HandleViewer.h"

#include "GenTable.h"

#include <cmath>

HandleViewer::HandleViewer()
{
    setInterceptsMouseClicks (true, true);
}

GenTable* HandleViewer::getParentTable() const
{
    return findParentComponentOfClass<GenTable>();
}

int HandleViewer::getNumHandles() const
{
    const juce::ScopedLock lock (handlesLock);
    return handles.size();
}

HandleComponent* HandleViewer::getHandle (int index) const
{
    // The lock ends with this call, so the pointer is good only until the handle is removed. An
    // index out of range gives null.
    const juce::ScopedLock lock (handlesLock);
    return handles[index];
}

int HandleViewer::indexOf (const HandleComponent* handle) const
{
    const juce::ScopedLock lock (handlesLock);
    return handles.indexOf (handle);
}

void HandleViewer::mouseDown (const juce::MouseEvent& event)
{
    if (genNumber == -7 || genNumber == -5 || genNumber == -2)
        addOrMoveHandle (event.position);
}

void HandleViewer::mouseDrag (const juce::MouseEvent& event)
{
    // In toggle mode a drag is ignored, as each mouse event over a handle could flip it again.
    if (genNumber == -2 && ! toggleMode)
        addOrMoveHandle (event.position);
}

float HandleViewer::quantiseY (float y) const
{
    const auto* table = getParentTable();
    const auto step = table != nullptr ? table->quantiseStep : 0.0f;

    if (maximum == 0.0f || step <= 0.0f)
        return y;

    // The step in pixels: step 0.25, maximum 1 and height 200 give 50, so y 130 is 2.6 steps,
    // rounds to 3 and returns 150.
    const auto q = step / maximum * static_cast<float> (getHeight());
    if (! std::isfinite (q) || q <= 0.0f)
        return y;

    return std::round (y / q) * q;
}

float HandleViewer::snapToSampleGrid (float x) const
{
    const auto width = static_cast<float> (getWidth());
    if (tableSize <= 0.0 || width < tableSize)
        return x;

    // Pixels per table value: width 400 and 16 values give 25, so x 60 falls in value 2 and
    // returns 50.
    const auto e = width / static_cast<float> (tableSize);
    const auto k = std::floor (x / e);
    return k >= 0.0f && k <= tableSize ? k * e : width;
}

void HandleViewer::addOrMoveHandle (juce::Point<float> position)
{
    // An emptied table takes no clicks.
    if (std::abs (genNumber) == 1 || tableSize <= 0.0 || tableSize > 48001.0 || getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto* table = getParentTable();
    const auto step = table != nullptr ? table->quantiseStep : 0.0f;
    auto hit = false;

    for (int i = 0; i < getNumHandles(); ++i)
    {
        auto* handle = getHandle (i);
        // Only x is compared, so a click above or below a handle still moves it. Both edges are
        // exclusive.
        if (! (handle->getX() < position.x && position.x < handle->getRight()))
            continue;

        hit = true;
        // A step equal to the maximum leaves two states, so the click flips the handle instead of
        // following the mouse.
        if (step != 0.0f && maximum / step == 1.0f)
        {
            handle->on = ! handle->on;
            handle->setTopLeftPosition (handle->getX(), static_cast<int> (quantiseY (handle->on ? static_cast<float> (getHeight()) : 0.0f)));
        }
        else
        {
            handle->setTopLeftPosition (static_cast<int> (snapToSampleGrid (position.x)), static_cast<int> (quantiseY (position.y)));
        }

        handle->setNormalisedPosition (static_cast<float> (handle->getX()), static_cast<float> (handle->getY()));
        handle->announceEdit();
    }

    if (! hit && std::abs (genNumber) != 2)
        addHandleAt (snapToSampleGrid (position.x) / static_cast<float> (getWidth()), quantiseY (position.y));
}

HandleComponent& HandleViewer::insertHandle (int index, double normalisedX, float y, bool on)
{
    const auto height = getHeight() > 0 ? static_cast<float> (getHeight()) : 1.0f;
    auto handle = std::make_unique<HandleComponent> (normalisedX, juce::jlimit (0.0, 1.0, static_cast<double> (y / height)),
                                                     std::abs (genNumber), colour);
    handle->on = on;
    // Size comes before place, because placeHandle uses the width to tell a ring from a bar and
    // centres on the height.
    sizeHandle (*handle, true);
    placeHandle (*handle);
    addAndMakeVisible (*handle);

    if (auto* table = getParentTable())
        handle->addChangeListener (table);

    const juce::ScopedLock lock (handlesLock);
    // Ownership passes from the unique_ptr to the array here, and removing the handle from the
    // array deletes it.
    return *handles.insert (index, handle.release());
}

HandleComponent& HandleViewer::addHandleAt (double normalisedX, float y)
{
    const auto x = static_cast<float> (normalisedX * getWidth());
    auto index = 0;

    // Finds the gap that holds x: with handles at 0, 50 and 100, x 70 lies between the second and
    // third and gives index 2.
    for (int i = 1; i < getNumHandles(); ++i)
        if (getHandle (i - 1)->getX() <= x && x < getHandle (i)->getX())
            index = i;

    auto& handle = insertHandle (index, normalisedX, y, false);
    // Announced after insertion, when the table is already listening and the array holds the new
    // handle. appendHandle announces nothing.
    handle.announceEdit();
    return handle;
}

HandleComponent& HandleViewer::appendHandle (double normalisedX, float y, bool on)
{
    return insertHandle (getNumHandles(), normalisedX, y, on);
}

void HandleViewer::removeHandle (HandleComponent* handle)
{
    {
        const juce::ScopedLock lock (handlesLock);
        // This deletes the handle, so it can no longer broadcast; the first one left announces the
        // edit instead. If none is left, no edit is announced.
        handles.removeObject (handle);
    }

    if (auto* first = getHandle (0))
        first->announceEdit();
}

void HandleViewer::removeAllHandles()
{
    const juce::ScopedLock lock (handlesLock);
    handles.clear();
}

// Marks the handles present at the time of the call, so it has to run after they have been added.
// The property is what isFixed reads.
void HandleViewer::fixEndHandles()
{
    const auto magnitude = std::abs (genNumber);
    const auto count = getNumHandles();

    if ((magnitude == 5 || magnitude == 7) && count >= 2)
    {
        getHandle (0)->getProperties().set ("fixedPos", true);
        getHandle (count - 1)->getProperties().set ("fixedPos", true);
    }
    else if (magnitude == 2)
    {
        for (int i = 0; i < count; ++i)
            getHandle (i)->getProperties().set ("fixedPos", true);
    }
}

void HandleViewer::sizeHandle (HandleComponent& handle, bool isNew) const
{
    // Width 640 with 32 values gives 20 pixels each, so a new bar is 21 wide and 20 after a
    // resize. At 10 pixels or fewer the handle becomes a ring.
    const auto perValue = tableSize > 0.0 ? getWidth() / tableSize : 0.0;

    if (perValue > 10.0)
        handle.setSize (static_cast<int> (perValue) + (isNew ? 1 : 0), 5);
    else
        handle.setSize (HandleComponent::ringSize, HandleComponent::ringSize);
}

void HandleViewer::placeHandle (HandleComponent& handle) const
{
    const auto x = static_cast<float> (getWidth() * handle.normalisedX);
    const auto y = static_cast<float> (getHeight() * handle.normalisedY);
    const auto left = handle.isRing() ? x - handle.getWidth() / 2.0f : x;
    handle.setTopLeftPosition (static_cast<int> (left), static_cast<int> (y - handle.getHeight() / 2.0f));
}

void HandleViewer::resized()
{
    // Works from the stored fractions rather than the old pixel bounds, so repeated resizing adds
    // no rounding drift.
    for (int i = 0; i < getNumHandles(); ++i)
    {
        auto& handle = *getHandle (i);
        sizeHandle (handle, false);
        placeHandle (handle);
    }
}
