#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's default look-and-feel, and the classic look of the widgets that own one. */
class TambornLookAndFeel2 : public juce::LookAndFeel_V3
{
public:
    TambornLookAndFeel2();
    ~TambornLookAndFeel2() override;

    /** Contrast of the document-window title-bar gradient. */
    float titleBarContrast = 0.0f;
    /** The document's font; a height above 900 means the document names none. */
    juce::Font customFont { 999.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornLookAndFeel2)
};
