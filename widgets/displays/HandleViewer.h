#pragma once

#include "HandleComponent.h"

class GenTable;

/** The transparent layer of break-point handles over a value view of a GEN -2, -5 or -7
    table. As wide as the table drawn at the current zoom; it slides as the view scrolls. */
class HandleViewer : public juce::Component
{
public:
    HandleViewer();

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void resized() override;

    /** Moves the handle under the mouse, or adds one there (never for GEN 2). */
    void addOrMoveHandle (juce::Point<float> position);
    HandleComponent& addHandleAt (double normalisedX, float y);
    HandleComponent& appendHandle (double normalisedX, float y, bool on);
    void removeHandle (HandleComponent* handle);
    void removeAllHandles();
    /** End handles of GEN 5 and 7 and every GEN 2 handle keep their x. */
    void fixEndHandles();

    /** Snaps y to the quantise step, taken relative to the amplitude maximum; a zero
        maximum or step leaves y as it is. */
    float quantiseY (float y) const;
    /** Snaps x to the left edge of its table value once the layer is wide enough. */
    float snapToSampleGrid (float x) const;

    int getNumHandles() const;
    HandleComponent* getHandle (int index) const;
    int indexOf (const HandleComponent* handle) const;
    GenTable* getParentTable() const;

    double tableSize = 0.0;
    float minimum = -1.0f;
    float maximum = 1.0f;
    juce::Colour colour;
    int genNumber = 0;
    bool toggleMode = false;

private:
    void sizeHandle (HandleComponent& handle, bool isNew) const;
    void placeHandle (HandleComponent& handle) const;
    HandleComponent& insertHandle (int index, double normalisedX, float y, bool on);

    juce::OwnedArray<HandleComponent> handles;
    juce::CriticalSection handlesLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HandleViewer)
};
