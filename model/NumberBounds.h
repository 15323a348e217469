#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

/** The bounds every number a widget node holds is kept within. WidgetTree::setProperty puts
    each number through bounded, whoever writes it: the widget line, an identifier message,
    an opcode or a channel. */
namespace NumberBounds
{
    /** Largest side of the editor and of any widget, stroke, corner, font or cell, in pixels. */
    constexpr double largestSide = 8192.0;
    /** Farthest a widget's position or a pivot lies from its parent's origin, in pixels. */
    constexpr double farthestPosition = 8192.0;
    /** Largest magnitude of any other number: values, ranges, steps, scales. */
    constexpr double largestMagnitude = 1.0e9;
    /** Most decimal places a value is shown with. */
    constexpr double mostDecimalPlaces = 15.0;
    /** Most steps, rows, columns or frames a widget lays out. */
    constexpr double largestCount = 4096.0;
    /** A slider's tracker starts and ends within these turns of the circle (0 is at the bottom). */
    constexpr double firstTrackerTurn = -0.5, lastTrackerTurn = 1.5;

    /** The value a node keeps when value is written under name over previous: a number
        within its identifier's bounds, an infinity at the bound of its sign. NaN gives
        previous when that is a finite number; otherwise the result is void and the node
        keeps what it had. A list has each element bounded so. Anything else is returned as
        it is. */
    juce::var bounded (const juce::Identifier& name, const juce::var& value, const juce::var& previous);

    /** One number that bounded changed. */
    struct Change
    {
        juce::String identifier;
        double written;
        juce::var kept;
    };

    /** Collects, on this thread and while it lives, the numbers that bounded changes, so that
        a load can say where the document wrote them. Reports nest: the innermost collects. */
    class ScopedReport
    {
    public:
        ScopedReport();
        ~ScopedReport();

        const std::vector<Change>& getChanges() const noexcept { return changes; }

        /** Drops the changes to name, for a caller that reports them in words of its own. */
        void forget (const juce::Identifier& name);

        /** "name(written) is kept as kept" for each change, joined by "; ". */
        juce::String describe() const;

        /** Adds a change to the innermost report of this thread, if there is one. */
        static void add (Change change);

    private:
        std::vector<Change> changes;
        ScopedReport* outer = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScopedReport)
    };
}
