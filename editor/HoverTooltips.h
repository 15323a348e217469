#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The process's tooltip window, held only while the pointer is over one of the editor's
    windows. The tooltip window looks for the pointer on a timer of its own, which would
    otherwise wake the host's message thread for as long as the editor is open. */
class HoverTooltips : private juce::MouseListener
{
public:
    explicit HoverTooltips (juce::Component& editor);
    ~HoverTooltips() override;

    /** Watches another window of the editor's, such as a pop-up panel, as well. */
    void watch (juce::Component& window);

    /** Takes the process's tooltip window, as the pointer coming over a watched window does. */
    void hold();

    /** Whether the tooltip window is held (the pointer is over a watched window). */
    bool isHoldingTooltipWindow() const noexcept   { return tooltipWindow != nullptr; }
    /** The window held, or nullptr. */
    juce::TooltipWindow* getTooltipWindow() const  { return tooltipWindow != nullptr ? &tooltipWindow->get() : nullptr; }

private:
    void mouseEnter (const juce::MouseEvent&) override  { hold(); }
    void mouseMove (const juce::MouseEvent&) override   { hold(); }
    void mouseExit (const juce::MouseEvent& event) override;

    juce::Array<juce::Component::SafePointer<juce::Component>> windows;
    std::unique_ptr<juce::SharedResourcePointer<juce::TooltipWindow>> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE (HoverTooltips)
};
