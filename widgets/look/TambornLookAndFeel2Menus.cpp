/*
 * Paints popup menus, combo boxes and labels for JUCE. A menu opened from a combo box carries that
 * box as its target component, and the variants that receive menu options read the target's
 * colours. They store the background and highlight colours in this look-and-feel, and the plain
 * drawing methods then look them up, so the storing has to come before the drawing. Combo boxes
 * and labels take colours straight from the component, with some sizes read from its properties.
 */
#include "TambornLookAndFeel2.h"

#include "Utilities.h"

void TambornLookAndFeel2::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto background = findColour (juce::PopupMenu::backgroundColourId);
    g.fillAll (background);
    g.setColour (background);
    // The border has the fill's own colour, so it disappears on an opaque background and shows as
    // a denser line on a translucent one.
    g.drawRect (0, 0, width, height, 1);
}

void TambornLookAndFeel2::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                              const juce::PopupMenu::Options& options)
{
    // The colour stays in this look-and-feel, so a later menu without a target keeps it.
    if (auto* target = options.getTargetComponent())
        setColour (juce::PopupMenu::backgroundColourId, target->findColour (juce::PopupMenu::backgroundColourId));

    drawPopupMenuBackground (g, width, height);
}

void TambornLookAndFeel2::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                        bool isHighlighted, const juce::PopupMenu::Item& item,
                                                        const juce::PopupMenu::Options& options)
{
    const auto* target = options.getTargetComponent();
    const auto textColour = target != nullptr ? target->findColour (juce::PopupMenu::textColourId)
                                              : juce::Colour (0xFF282828);
    // An item whose ID is 0 counts as a submenu even when that submenu is empty. An item with
    // another ID needs at least one entry: ID 5 with an empty submenu gets no arrow.
    const auto hasSubMenu = item.subMenu != nullptr && (item.itemID == 0 || item.subMenu->getNumItems() > 0);

    // 0x33 is 51 of 255, so the highlight is the text colour at 20% opacity. The cast selects the
    // 8-bit overload; a plain int would be ambiguous with the float one. The colour must be stored
    // before the call below, which looks it up again.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, textColour.withAlpha ((juce::uint8) 0x33));

    drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled, isHighlighted, item.isTicked, hasSubMenu, item.text,
                       item.shortcutKeyDescription, item.image.get(), &textColour);
}

// Works in row coordinates, with (0, 0) at the row's top left. The text colour may be null for a
// direct caller, while the variant with options passes the address of a local that outlives the
// call.
void TambornLookAndFeel2::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                             bool, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                             const juce::String& text, const juce::String& shortcutKeyText,
                                             const juce::Drawable*, const juce::Colour* textColour)
{
    // Undoes the origin, clip, font and colour changes on return, so the next row starts from the
    // caller's state.
    const juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (area.getPosition());

    const auto w = area.getWidth();
    const auto h = area.getHeight();

    // The tick and the arrow are placed from the row's middle; a row too small for them is cut.
    g.reduceClipRegion (0, 0, w, h);

    if (isHighlighted && ! isSeparator)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (0, 0, w, h);

        if (textColour != nullptr)
            g.setColour (*textColour);
    }
    else
    {
        g.setColour (textColour != nullptr ? *textColour : juce::Colour (0xFF5F5F5F));
    }

    g.setFont (g.getCurrentFont().withHeight (0.8f * (float) h));

    const auto textWidth = 0.8f * (float) w;
    const auto shortened = shortenTextToFit (text, juce::Font (11.5f, juce::Font::bold), textWidth);
    // The text starts at 20 to leave room for the tick, which covers 5 to 15. In a row 200 wide it
    // gets 160 pixels and ends at 180. The ellipsis is off because the string has been shortened
    // already.
    g.drawText (shortened, juce::Rectangle<int> (20, 0, (int) textWidth, h), juce::Justification::left, false);

    if (isSeparator)
    {
        g.setColour (juce::Colour (0x644B555A));
        g.drawLine (0.0f, (float) h / 2.0f, (float) w, (float) h / 2.0f, 1.0f);
    }

    if (isTicked)
    {
        const auto tick = createTickImage (textColour != nullptr ? *textColour : juce::Colours::transparentBlack);
        // Centred on the row: with h = 20 the tick spans y 5 to 15.
        g.drawImage (tick, 5, h / 2 - 5, 10, 10, 0, 0, 10, 10);
    }

    if (hasSubMenu)
    {
        g.setColour (juce::Colour (0xFF6495ED));
        juce::Path arrow;
        // The shaft has zero thickness, so just the head is visible, with its tip 5 pixels from
        // the right edge. A row of 20 gives a 6 x 6 head; JUCE limits the head's length to 80% of
        // the 10-pixel line, so tall rows stop at 8.
        arrow.addArrow ({ (float) w - 15.0f, (float) h / 2.0f, (float) w - 5.0f, (float) h / 2.0f }, 0.0f,
                        0.3f * (float) h, 0.3f * (float) h);
        g.fillPath (arrow);
    }

    if (shortcutKeyText.isNotEmpty())
    {
        // The left margin grows with the row and the right one stays at 8: h = 20 and w = 200 give
        // a field from 25 to 192.
        const auto left = 5 * h / 4;
        g.drawText (shortcutKeyText, left, 0, w - left - 8, h, juce::Justification::centredRight, true);
    }
}

void TambornLookAndFeel2::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                        juce::ComboBox& box)
{
    if (width <= 0 || height <= 0)
        return;

    // The arrow column is 20 wide, or half of a box narrower than 40, so a 30-pixel box gives it
    // 15.
    const auto arrowWidth = width < 40 ? width / 2 : 20;
    const auto corners = (float) readDouble (box, "corners", height * 0.1);

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, corners);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // The half-pixel inset puts a one-pixel stroke fully inside the component, where it isn't
    // clipped.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, corners, 1.0f);

    const auto arrowX = (float) width - (float) arrowWidth / 2.0f;
    juce::Path arrow;
    // The line runs downwards, so the head points down, centred in its column: x = 90 for a box
    // 100 wide.
    arrow.addArrow ({ arrowX, 0.3f * (float) height, arrowX, 0.7f * (float) height }, 0.0f,
                    0.4f * (float) arrowWidth, 0.4f * (float) height);
    g.setColour (box.findColour (juce::ComboBox::textColourId));
    g.fillPath (arrow);
}

juce::Font TambornLookAndFeel2::getComboBoxFont (juce::ComboBox& box)
{
    // Text takes 85% of the height up to 15: a box of 16 gives 13.6, one of 24 stops at 15.
    return sizedFont (box, juce::jmin ((float) box.getHeight() * 0.85f, 15.0f), false);
}

// A box of 120 x 24 gives a label of 99 x 20 at (1, 2). It ends at x = 100, where the arrow column
// begins.
void TambornLookAndFeel2::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // A box narrower than it is tall leaves its label no room rather than a negative width.
    label.setBounds (1, 2, juce::jmax (0, box.getWidth() - box.getHeight() + 3), juce::jmax (0, box.getHeight() - 4));
    label.setFont (getComboBoxFont (box));
}

juce::PopupMenu::Options TambornLookAndFeel2::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Zero stands for "not set" and makes the menu rows as tall as the box's label.
    const auto fontSize = readInteger (box, "fontSize", 0);

    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withInitiallySelectedItem (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight (fontSize != 0 ? fontSize : label.getHeight());
}

juce::Font TambornLookAndFeel2::getLabelFont (juce::Label& label)
{
    return sizedFont (label, juce::jmin ((float) label.getHeight() * 0.85f, 15.0f), true);
}

// While the label is being edited its text is left out and just the background and outline are
// painted.
void TambornLookAndFeel2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        // The line limit is the number of whole font heights that fit, but at least one: an area
        // 40 high with a font of 15 allows two lines.
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}
