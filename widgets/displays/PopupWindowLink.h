#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Ties a plant widget to the popup window that shows it, when there is one.

    The editor moves a plant whose popup is 1 into a document window of its own that also
    broadcasts changes. The widget calls follow() on each property change: the first time
    it finds itself in such a window it starts to listen to it, and the window is shown and
    brought forward while the node's visible is 1, hidden otherwise. */
class PopupWindowLink
{
public:
    PopupWindowLink() = default;
    ~PopupWindowLink();

    void follow (juce::Component& widget, juce::ChangeListener& listener, juce::ValueTree node);

private:
    juce::Component::SafePointer<juce::DocumentWindow> window;
    juce::ChangeBroadcaster* broadcaster = nullptr;
    juce::ChangeListener* registeredListener = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PopupWindowLink)
};
