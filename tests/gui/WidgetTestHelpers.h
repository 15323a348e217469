#pragma once

#include <TambornPluginEditor.h>

#include <gtest/gtest.h>

/** The editor's widget of that component name as its own class; the test fails when there is none. */
template <typename Widget>
Widget& findWidget (TambornPluginEditor& editor, const juce::String& name)
{
    auto* widget = dynamic_cast<Widget*> (editor.findComponentByName (name));
    EXPECT_NE (widget, nullptr) << name;
    return *widget;
}

/** A mouse event on the component at a point, with the buttons and modifiers held and the click count. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, clicks, false };
}

/** A menu as "text id" lines, each sub-menu as "[title]" followed by its own lines; separators left out. */
inline juce::StringArray describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();
        if (item.isSeparator)
            continue;

        if (item.subMenu != nullptr)
        {
            lines.add ("[" + item.text + "]");
            lines.addArray (describeMenu (*item.subMenu));
        }
        else
        {
            lines.add (item.text + " " + juce::String (item.itemID));
        }
    }
    return lines;
}
