#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The process's tooltip window, held only while the pointer moves over one of the editor's
    windows or a tip is showing. The tooltip window looks for the pointer on timers of its own,
    which would otherwise wake the host's message thread for as long as the editor is open. */
class HoverTooltips : private juce::MouseListener,
                      private juce::Timer
{
public:
    explicit HoverTooltips (juce::Component& editor);
    ~HoverTooltips() override;

    /** Watches another window of the editor's, such as a pop-up panel, as well. */
    void watch (juce::Component& window);

    /** Takes the process's tooltip window, as the pointer moving over a watched window does. */
    void hold();

    /** Whether the tooltip window is held. */
    bool isHoldingTooltipWindow() const noexcept   { return tooltipWindow != nullptr; }
    /** The window held, or nullptr. */
    juce::TooltipWindow* getTooltipWindow() const  { return tooltipWindow != nullptr ? &tooltipWindow->get() : nullptr; }

    /** How long the pointer rests with no tip showing before the window is let go: longer than
        a tip takes to appear, so a tip the pointer rests on still shows. */
    static constexpr int restBeforeReleaseMs = 1500;

private:
    void mouseEnter (const juce::MouseEvent&) override  { hold(); }
    void mouseMove (const juce::MouseEvent&) override   { hold(); }
    void mouseExit (const juce::MouseEvent& event) override;
    void timerCallback() override;
    void release();

    juce::Array<juce::Component::SafePointer<juce::Component>> windows;
    std::unique_ptr<juce::SharedResourcePointer<juce::TooltipWindow>> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE (HoverTooltips)
};
