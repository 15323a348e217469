#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset button's menu: the background in the menu colour, compact items, and 10 px of
    empty background between the columns of a long menu. The owner sets the four menu colours
    before it shows the menu. */
class PopupMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                             const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuColumnSeparatorWithOptions (juce::Graphics&, const juce::Rectangle<int>& bounds,
                                                  const juce::PopupMenu::Options&) override;
    int getPopupMenuColumnSeparatorWidthWithOptions (const juce::PopupMenu::Options&) override;
};
