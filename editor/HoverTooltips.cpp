#include "HoverTooltips.h"

HoverTooltips::HoverTooltips (juce::Component& editor)
{
    watch (editor);
}

HoverTooltips::~HoverTooltips()
{
    for (auto& window : windows)
        if (window != nullptr)
            window->removeMouseListener (this);
}

void HoverTooltips::watch (juce::Component& window)
{
    windows.add (&window);
    window.addMouseListener (this, true);
}

void HoverTooltips::hold()
{
    if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::SharedResourcePointer<juce::TooltipWindow>>();

    startTimer (restBeforeReleaseMs);
}

void HoverTooltips::mouseExit (const juce::MouseEvent& event)
{
    // A move onto another component of the same windows enters that one next.
    const auto position = event.getScreenPosition();

    for (auto& window : windows)
        if (window != nullptr && window->isShowing() && window->getScreenBounds().contains (position))
            return;

    release();
}

void HoverTooltips::timerCallback()
{
    // The timer runs only while the window is held. A tip showing stays until the pointer
    // moves on; the window hides it then.
    if (! tooltipWindow->get().isVisible())
        release();
}

void HoverTooltips::release()
{
    stopTimer();
    tooltipWindow.reset();
}
