/*
 * Lays several GenTable views over one another, or in vertical groups, and keeps them in step.
 * Settings are passed on to one table, found by its number, or to every table. Each appended table
 * gets a round button named after its number, and a press on it comes back through
 * changeListenerCallback to raise or hide that table. Scrolling one view moves the others in
 * proportion. Calls that add, resize or raise tables finish in layoutButtons, because the buttons
 * must end up above the views.
 */
#include "TableManager.h"

TableManager::TableManager()
{
    for (auto* button : { &zoomIn, &zoomOut })
    {
        addAndMakeVisible (button);
        button->toFront (false);
        button->addChangeListener (this);
    }
}

TableManager::~TableManager()
{
    zoomIn.removeChangeListener (this);
    zoomOut.removeChangeListener (this);
    for (auto* button : tableButtons)
        button->removeChangeListener (this);
}

// Shared by appendTable and replaceTable, so that a replacement is wired to the same listeners and
// set up in the same way as a new table.
void TableManager::configure (GenTable& table, int sampleRate, juce::Colour colour, int genNumber, const juce::var& ampRange,
                              int tableNumber, juce::ChangeListener* extraListener)
{
    table.tableNumber = tableNumber;

    if (extraListener != nullptr)
        table.addChangeListener (extraListener);
    table.addChangeListener (this);
    table.scrollbar.addListener (this);

    auto range = ampRange;
    // A range that is missing, empty or not an array falls back to amplitudes from -1 to 1.
    if (! range.isArray() || range.size() == 0)
        range = juce::Array<juce::var> { -1.0, 1.0, 0, 0.01 };

    table.configureTable (sampleRate, colour, genNumber, range);
}

GenTable& TableManager::appendTable (int sampleRate, juce::Colour colour, int genNumber, const juce::var& ampRange,
                                     int tableNumber, juce::ChangeListener* extraListener)
{
    auto* table = tables.add (std::make_unique<GenTable>());
    configure (*table, sampleRate, colour, genNumber, ampRange, tableNumber, extraListener);
    addAndMakeVisible (table);

    // The name is the link back to the table: bringTableToFront parses this text to find the
    // number.
    auto* button = tableButtons.add (std::make_unique<RoundButton> (juce::String (tableNumber), colour));
    button->addChangeListener (this);
    addAndMakeVisible (button);
    resized();
    return *table;
}

// Puts a new view in the place of an old one, which must belong to tables. Number, colour, alpha,
// visibility and depth carry over, and the existing button keeps working because the number is the
// same. The old object is deleted, so references to it are invalid afterwards.
GenTable& TableManager::replaceTable (GenTable& old, int sampleRate, int genNumber, const juce::var& ampRange,
                                      juce::ChangeListener* extraListener)
{
    const auto index = tables.indexOf (&old);
    jassert (index >= 0);

    auto* table = new GenTable();
    configure (*table, sampleRate, old.getColour(), genNumber, ampRange, old.tableNumber, extraListener);
    table->setAlpha (old.getAlpha());
    table->setVisible (old.isVisible());
    // addChildComponent leaves the visibility copied above alone, where addAndMakeVisible would
    // reveal a hidden table. The old view is still a child here, so its index gives the right
    // depth.
    addChildComponent (table, getIndexOfChildComponent (&old));

    old.scrollbar.removeListener (this);
    // Deletes the old table, so everything needed from it has to be read before this line.
    tables.set (index, table, true);
    resized();
    return *table;
}

// Falls back to the first table when no number matches, and returns null when there are no tables.
// A caller that needs an exact match has to compare tableNumber itself, as resized does.
GenTable* TableManager::getTable (int tableNumber)
{
    for (auto* table : tables)
        if (table->tableNumber == tableNumber)
            return table;

    return tables.getFirst();
}

void TableManager::setTableSamples (const TableSamples& values, int tableNumber, bool resetRange)
{
    // Goes through the tables directly instead of calling getTable, so samples for an unknown
    // number are dropped rather than written to the first table.
    for (auto* table : tables)
        if (table->tableNumber == tableNumber)
            return table->setTableSamples (values, resetRange);
}

void TableManager::setDisplaySamples (const juce::AudioBuffer<float>& buffer, int tableNumber)
{
    for (auto* table : tables)
        if (table->tableNumber == tableNumber)
            return table->setDisplaySamples (buffer);
}

void TableManager::setAmpRange (const juce::var& ampRange)
{
    // The third element picks the table: 3 there changes table 3 alone, while -1 or a shorter
    // array changes every table. An unknown number reaches the first table through getTable.
    if (ampRange.isArray() && ampRange.size() > 2 && static_cast<int> (ampRange[2]) != -1)
    {
        if (auto* table = getTable (static_cast<int> (ampRange[2])))
            table->setAmplitudeRange (ampRange);
        return;
    }

    for (auto* table : tables)
        table->setAmplitudeRange (ampRange);
}

void TableManager::setGridColour (juce::Colour colour)
{
    for (auto* table : tables)
        table->setGridColour (colour);
}

void TableManager::setBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    for (auto* table : tables)
        table->setBackgroundColour (colour);
    repaint();
}

void TableManager::setColours (const juce::var& colourTexts)
{
    if (! colourTexts.isArray() || colourTexts.size() == 0)
        return;

    // The last colour repeats when there are too few: three tables with two colours use entries 0,
    // 1 and 1.
    for (int i = 0; i < tables.size(); ++i)
        tables[i]->setColour (juce::Colour::fromString (colourTexts[juce::jmin (i, colourTexts.size() - 1)].toString()));
}

void TableManager::setGradient (const juce::Array<juce::Colour>& colours)
{
    const auto first = colours.isEmpty() ? juce::Colours::transparentBlack : colours.getFirst();
    const auto last = colours.isEmpty() ? juce::Colours::transparentBlack : colours.getLast();
    // The gradient runs from corner to corner of the current size, so the component should have
    // its bounds before this is called.
    juce::ColourGradient gradient (first, 0.0f, 0.0f, last, static_cast<float> (getWidth()), static_cast<float> (getHeight()), false);

    for (int i = 1; i < colours.size() - 1; ++i)
        gradient.addColour (static_cast<double> (i) / colours.size(), colours[i]);

    for (auto* table : tables)
        table->setGradient (gradient);
}

void TableManager::setFill (bool shouldFill)
{
    for (auto* table : tables)
        table->setFill (shouldFill);
}

void TableManager::setOutlineThickness (float thickness)
{
    for (auto* table : tables)
        table->setLineThickness (thickness);
}

void TableManager::setZoom (double zoom)
{
    // A negative zoom hides the zoom buttons and sets the tables to 0. A later zoom of 0 or more
    // does not bring the buttons back.
    if (zoom < 0.0)
        showZoomButtons (false);

    for (auto* table : tables)
        table->setZoom (juce::jmax (0.0, zoom));
}

void TableManager::setRange (double start, double end)
{
    for (auto* table : tables)
        table->setRangeInSamples (start, end);
}

void TableManager::setScrubberPosition (double position, int tableNumber)
{
    // With -1 the first table's scrubber moves alone, measured against its own length.
    if (tableNumber == -1)
    {
        if (auto* first = tables.getFirst(); first != nullptr && first->getNumberOfValues() > 0)
            first->setScrubberPosition (position / first->getNumberOfValues());
        return;
    }

    auto* table = getTable (tableNumber);
    if (table == nullptr || table->getNumberOfValues() == 0)
        return;

    // The named table's length turns the position into a fraction that every view shares: 512 of
    // 1024 values puts each scrubber at 0.5, whatever the view's own length.
    for (auto* view : tables)
        view->setScrubberPosition (position / table->getNumberOfValues());
}

void TableManager::scrollBarMoved (juce::ScrollBar* scrollbar, double newRangeStart)
{
    const auto shown = scrollbar->getCurrentRangeSize();
    if (shown <= 0.0)
        return;

    for (auto* table : tables)
    {
        const auto length = table->getVisibleRange().getLength();
        // Tables can differ in length, so the position is carried over in view lengths. A bar that
        // starts at 50 with 25 shown is two lengths along, and a table showing 100 then starts at
        // 200.
        const auto start = newRangeStart / shown * length;
        table->setVisibleRange ({ start, start + length });
    }
}

void TableManager::followScrollingView (const GenTable& source)
{
    const auto sourceRange = source.getVisibleRange();
    if (sourceRange.getLength() <= 0.0)
        return;

    // Every other view moves by as many of its own view lengths as the source did.
    const auto share = static_cast<float> (sourceRange.getStart() / sourceRange.getLength());

    for (auto* table : tables)
    {
        if (table == &source)
            continue;

        const auto range = table->getVisibleRange();
        const auto start = static_cast<float> (range.getLength()) * share;
        table->setVisibleRange ({ start, juce::jmax (static_cast<double> (start), start + range.getLength()) });
    }
}

void TableManager::showScrollbars (bool shouldShow)
{
    for (auto* table : tables)
        table->showScrollbar (shouldShow);
}

void TableManager::showZoomButtons (bool shouldShow)
{
    zoomButtonsShown = shouldShow;
    layoutButtons();
}

// The one background under every view: views draw none of their own, so overlaid tables and
// a sound file underneath all show.
void TableManager::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void TableManager::setTableConfig (const juce::var& layout)
{
    tableConfig = layout;
    resized();
}

void TableManager::resized()
{
    // Tables that no layout group names keep these full bounds and lie over one another.
    for (auto* table : tables)
        table->setBounds (getLocalBounds());

    // layoutButtons reads this flag at the end, so it has to be settled before then.
    if (tableConfig.isArray() && tableConfig.size() == 1)
        tableButtonsShown = false;

    const auto margin = zoomButtonsShown ? 25 : 0;

    if (tableConfig.isArray())
    {
        for (const auto& entry : *tableConfig.getArray())
        {
            if (! entry.isArray() || entry.size() == 0)
                continue;

            // A group shares the height; the last member takes what is left.
            const auto members = entry.size();
            // With a height of 225, a margin of 25 and two members, the share is 100. The first
            // view takes 0 to 100 and the last starts at 100 with 225 - 100 - 5 = 120, which
            // absorbs the margin and any rounding.
            const auto share = (getHeight() - margin) / members;
            auto nextY = 0;

            for (int position = 0; position < members; ++position)
            {
                const auto number = static_cast<int> (entry[position]);
                auto* table = getTable (number);
                // getTable may return the first table for an unknown number; without the second
                // test that table would be moved into this slot.
                if (table == nullptr || table->tableNumber != number)
                    continue;

                const auto isLast = position == members - 1;
                const auto y = isLast ? nextY : share * position;
                const auto height = isLast ? getHeight() - y - 5 : share;

                // Only the bottom view of a group keeps a scroll bar.
                if (! isLast)
                    table->removeScrollbar();

                table->setBounds (0, y, getWidth(), juce::jmax (0, height));
                nextY = y + height;
            }
        }
    }

    layoutButtons();
}

void TableManager::layoutButtons()
{
    // The width the tables leave free for buttons: 20 pixels for each table button plus 50 for the
    // zoom pair, so 110 with three tables.
    const auto room = tableButtonsShown ? tables.size() * 20 + 50 : (zoomButtonsShown ? 50 : 0);
    // A table is laid out again only when its room changes, since this method runs after each
    // resize and each button press.
    for (auto* table : tables)
        if (table->buttonRoom != room)
        {
            table->buttonRoom = room;
            table->resized();
        }

    zoomIn.setVisible (zoomButtonsShown);
    zoomOut.setVisible (zoomButtonsShown);
    zoomIn.setBounds (getWidth() - 43, getHeight() - 20, 20, 20);
    zoomOut.setBounds (getWidth() - 20, getHeight() - 20, 20, 20);
    zoomIn.toFront (false);
    zoomOut.toFront (false);

    for (int i = 0; i < tableButtons.size(); ++i)
    {
        auto* button = tableButtons[i];
        button->setVisible (tableButtonsShown);
        // Buttons run from right to left, 18 pixels apart. In a width of 300 with zoom buttons
        // shown, the third one is at 300 - 65 - 36 = 199.
        button->setBounds (getWidth() - (zoomButtonsShown ? 65 : 20) - 18 * i, getHeight() - 18, 15, 15);
        button->toFront (false);
    }
}

// Acts on the state the button has already toggled: 1 raises its table, 0 hides it. The tables
// with other numbers turn half transparent either way.
void TableManager::bringTableToFront (RoundButton& button)
{
    const auto number = button.getName().getIntValue();

    for (auto* table : tables)
    {
        if (table->tableNumber != number)
        {
            table->setAlpha (0.5f);
            continue;
        }

        if (button.state == 1)
        {
            table->setVisible (true);
            button.setStatus ("foreground");
            table->setAlpha (1.0f);

            // With other tables the press only brings this one up; alone, the next press hides it.
            for (auto* other : tableButtons)
                if (other != &button)
                {
                    other->setStatus ("background");
                    // Resetting to 0 makes the next press give 1 again, so with several tables a
                    // press keeps raising. A lone button skips this loop, stays at 1 and hides its
                    // table on the next press.
                    button.state = 0;
                }
            table->toFront (false);
        }
        else
        {
            table->setVisible (false);
            button.setStatus ("off");
        }
    }

    // toFront has just put the table above the buttons, so they have to be raised again to stay
    // clickable.
    layoutButtons();
}

void TableManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &zoomIn)
    {
        // Each press zooms in by another tenth, and the tables get at most 0.9. Zooming out goes
        // back to 0 in a single step.
        zoomStep += 0.1;
        for (auto* table : tables)
            table->setZoom (juce::jmin (zoomStep, 0.9));
    }
    else if (source == &zoomOut)
    {
        zoomStep = 0.0;
        for (auto* table : tables)
            table->setZoom (0.0);
    }
    else if (auto* button = dynamic_cast<RoundButton*> (source); button != nullptr && tableButtons.contains (button))
    {
        bringTableToFront (*button);
    }
    else if (auto* view = dynamic_cast<GenTable*> (source); view != nullptr && view->changeMessage == "updateScrollingPosition")
    {
        followScrollingView (*view);
    }

    repaint();
}
