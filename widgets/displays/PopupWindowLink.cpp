/*
 * Keeps one listener registered with at most one popup window at a time, and copes with the window
 * being deleted first.
 */
#include "PopupWindowLink.h"

#include <Vocabulary.h>
#include <WidgetTree.h>

PopupWindowLink::~PopupWindowLink()
{
    // broadcaster is a raw pointer into the window and dangles once the window is deleted. The
    // safe pointer turns null at that moment, so it is tested before the broadcaster is touched.
    if (window != nullptr && broadcaster != nullptr)
        broadcaster->removeChangeListener (registeredListener);
}

void PopupWindowLink::follow (juce::Component& widget, juce::ChangeListener& listener, juce::ValueTree node)
{
    auto* parent = dynamic_cast<juce::DocumentWindow*> (widget.getParentComponent());
    auto* parentBroadcaster = dynamic_cast<juce::ChangeBroadcaster*> (parent);

    if (parent == nullptr || parentBroadcaster == nullptr)
        return;

    // Repeated calls from the same window skip the registration and go straight to its visibility.
    if (parent != window.getComponent())
    {
        if (window != nullptr && broadcaster != nullptr)
            broadcaster->removeChangeListener (registeredListener);

        window = parent;
        broadcaster = parentBroadcaster;
        registeredListener = &listener;
        broadcaster->addChangeListener (&listener);
    }

    if (static_cast<int> (WidgetTree::getNumber (node, PropertyIds::visible)) == 1)
    {
        parent->setVisible (true);
        parent->toFront (true);
    }
    else
    {
        parent->setVisible (false);
    }
}
