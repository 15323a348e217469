#include "LookFont.h"

namespace
{
    struct HeldFont : public juce::ReferenceCountedObject
    {
        explicit HeldFont (const juce::Font& initialFont) : font (initialFont) {}

        juce::Font font;
    };

    const juce::Identifier& key()
    {
        static const juce::Identifier identifier ("lookFont");
        return identifier;
    }

    HeldFont* heldBy (const juce::Component& component)
    {
        if (const auto* value = component.getProperties().getVarPointer (key()))
            return dynamic_cast<HeldFont*> (value->getObject());

        return nullptr;
    }
}

void LookFont::attach (juce::Component& component, const juce::Font& font)
{
    component.getProperties().set (key(), new HeldFont (font));
}

void LookFont::share (const juce::Component& owner, juce::Component& other)
{
    if (auto* held = heldBy (owner))
        other.getProperties().set (key(), held);
}

juce::Font& LookFont::of (const juce::Component& component, const juce::LookAndFeel& look, juce::Font& fallback)
{
    // A child that the widget's look also draws (a slider's text box) writes in the widget's font.
    for (const auto* drawn = &component; drawn != nullptr && &drawn->getLookAndFeel() == &look;
         drawn = drawn->getParentComponent())
        if (auto* held = heldBy (*drawn))
            return held->font;

    return fallback;
}

bool LookFont::isDocumentFont (const juce::Font& font)
{
    return font.getHeight() <= 900.0f;
}
