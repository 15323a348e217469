/*
 * Keeps each number within a range chosen by the property name it is written under, and records
 * the numbers it had to change. bounded sorts the name into a Kind once, then passes a single
 * number, or each numeric element of a list, to boundedElement, which settles NaN and infinities
 * before boundedNumber applies the range. A changed number goes through ScopedReport::add to the
 * innermost report alive on the calling thread. Reports are chained through outer, so they must be
 * destroyed in the reverse order of their construction and on the thread that made them.
 */
#include "NumberBounds.h"
#include "Vocabulary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace NumberBounds
{
    namespace
    {
        enum class Kind { side, fontSize, position, ratio, trackerTurn, angle, decimals, count, free, wholeMark };

        /** Identifiers are pooled: the same text always has the same character pointer. */
        const void* keyOf (const juce::Identifier& name) noexcept
        {
            return name.getCharPointer().getAddress();
        }

        // Finds the name by the address of its pooled text, so no strings are compared. A name
        // that is not in the table, such as min or value, is Kind::free and is held within plus or
        // minus 1.0e9.
        Kind kindOf (const juce::Identifier& name)
        {
            // Filled on the first call and only read afterwards. The language synchronises the
            // initialisation of a local static, so concurrent first calls need no lock.
            static const auto kinds = []
            {
                namespace id = PropertyIds;
                std::unordered_map<const void*, Kind> table;

                for (const auto* side : { &id::width, &id::height, &id::cropWidth, &id::cropHeight, &id::corners,
                                          &id::lineThickness, &id::outlineThickness, &id::trackerThickness,
                                          &id::markerThickness, &id::mouseOverKeyOutlineThickness, &id::titleBarHeight,
                                          &id::keyWidth })
                    table[keyOf (*side)] = Kind::side;

                for (const auto* side : { &id::cellWidth, &id::cellHeight })
                    table[keyOf (juce::Identifier (*side))] = Kind::side;

                for (const auto* position : { &id::left, &id::top, &id::pivotX, &id::pivotY, &id::cropX, &id::cropY })
                    table[keyOf (*position)] = Kind::position;

                for (const auto* ratio : { &id::blackNoteLength, &id::blackNoteWidth })
                    table[keyOf (*ratio)] = Kind::ratio;

                for (const auto* turn : { &id::trackerStart, &id::trackerEnd })
                    table[keyOf (*turn)] = Kind::trackerTurn;

                for (const auto* count : { &id::matrixRows, &id::matrixCols, &id::filmStripFrames, &id::gapMarkers })
                    table[keyOf (*count)] = Kind::count;

                table[keyOf (juce::Identifier (id::numberOfSteps))] = Kind::count;
                table[keyOf (id::fontSize)] = Kind::fontSize;
                table[keyOf (id::rotate)] = Kind::angle;
                table[keyOf (id::decimalplaces)] = Kind::decimals;

                // Change marks and line numbers: any number of the int range stands.
                for (const auto* mark : { &id::update, &id::toFront, &id::lineNumber, &id::surrogatelinenumber })
                    table[keyOf (*mark)] = Kind::wholeMark;

                return table;
            }();

            const auto found = kinds.find (keyOf (name));
            return found != kinds.end() ? found->second : Kind::free;
        }

        // Expects a finite number: boundedElement has already dealt with NaN and infinities. Apart
        // from angle each kind is a plain clamp, so for side 9000 gives 8192 and -5 gives 0. A new
        // Kind needs its own case, or it reaches the last return unbounded.
        double boundedNumber (Kind kind, double number)
        {
            switch (kind)
            {
                case Kind::side:        return juce::jlimit (0.0, largestSide, number);
                // A negative size asks for the widget's own font height.
                case Kind::fontSize:    return juce::jlimit (-largestSide, largestSide, number);
                case Kind::position:    return juce::jlimit (-farthestPosition, farthestPosition, number);
                case Kind::ratio:       return juce::jlimit (0.0, 1.0, number);
                case Kind::trackerTurn: return juce::jlimit (firstTrackerTurn, lastTrackerTurn, number);
                case Kind::decimals:    return juce::jlimit (0.0, mostDecimalPlaces, number);
                case Kind::count:       return juce::jlimit (0.0, largestCount, number);
                case Kind::free:        return juce::jlimit (-largestMagnitude, largestMagnitude, number);
                case Kind::wholeMark:   return juce::jlimit (static_cast<double> (std::numeric_limits<int>::min()),
                                                             static_cast<double> (std::numeric_limits<int>::max()), number);

                case Kind::angle:
                {
                    // Whole turns change nothing drawn: past sixteen of them the angle is taken
                    // within one, so that no float loses its fraction to them.
                    constexpr auto turn = juce::MathConstants<double>::twoPi;
                    // fmod keeps the sign of the number: 101 radians lies past the limit of about
                    // 100.53 and becomes about 0.469, and -101 becomes about -0.469.
                    return std::abs (number) > 16.0 * turn ? std::fmod (number, turn) : number;
                }
            }

            return number;
        }

        // A bool or a string is no number here, even a string that spells one, so bounded hands it
        // back untouched.
        bool isNumber (const juce::var& value)
        {
            return value.isDouble() || value.isInt() || value.isInt64();
        }

        juce::var boundedElement (const juce::Identifier& name, Kind kind, const juce::var& value, const juce::var& previous)
        {
            if (! isNumber (value))
                return value;

            const auto number = static_cast<double> (value);
            juce::var kept;

            // An infinity is what single precision makes of a huge number: it is held at the
            // bound of its sign, as a huge number is. NaN has no side to take.
            if (std::isnan (number))
            {
                if (isNumber (previous) && std::isfinite (static_cast<double> (previous)))
                    kept = previous;
            }
            else
            {
                // An infinity goes in as the largest double of its sign, because fmod of an
                // infinity would give NaN for an angle.
                const auto limited = boundedNumber (kind, std::isinf (number) ? std::copysign (std::numeric_limits<double>::max(), number) : number);

                // Numbers already in range leave here and are not reported. Below, the cast to int
                // cannot overflow, since the limits of every kind fit an int: an int 9000 under
                // width becomes 8192, and an int 101 under rotate becomes 0, its fraction dropped.
                if (limited == number)
                    return value;

                // An int stays an int: readers tell some properties apart by their kind.
                kept = value.isDouble() ? juce::var (limited) : juce::var (static_cast<int> (limited));
            }

            ScopedReport::add ({ name.toString(), number, kept });
            return kept;
        }
    }

    juce::var bounded (const juce::Identifier& name, const juce::var& value, const juce::var& previous)
    {
        if (isNumber (value))
            return boundedElement (name, kindOf (name), value, previous);

        const auto* elements = value.getArray();

        if (elements == nullptr)
            return value;

        const auto kind = kindOf (name);
        const auto* previousElements = previous.getArray();
        // Copying a var that holds an array shares the array, so result points at the caller's
        // list until an element has to change.
        juce::var result = value;

        for (int i = 0; i < elements->size(); ++i)
        {
            const auto& element = elements->getReference (i);

            if (! isNumber (element))
                continue;

            // Elements are paired by index. Where the old value was no list, or a shorter one,
            // there is no previous number to fall back on.
            const auto before = previousElements != nullptr && i < previousElements->size() ? previousElements->getReference (i) : juce::var();
            auto kept = boundedElement (name, kind, element, before);

            // A list cannot leave a slot out without shifting the ones after it, so a NaN with no
            // finite predecessor becomes 0.
            if (kept.isVoid())
                kept = 0;

            if (! kept.equalsWithSameType (element))
            {
                // The first change swaps in a separate copy, since writing to the shared array
                // would alter the caller's value. Later changes find the pointers different and go
                // on using that copy.
                if (result.getArray() == elements)
                    result = juce::var (juce::Array<juce::var> (*elements));

                result.getArray()->set (i, kept);
            }
        }

        return result;
    }

    namespace
    {
        // Head of the chain of live reports. Each thread has its own, so a report never receives
        // changes made on another thread.
        thread_local ScopedReport* innermost = nullptr;
    }

    ScopedReport::ScopedReport()
        : outer (innermost)
    {
        innermost = this;
    }

    ScopedReport::~ScopedReport()
    {
        innermost = outer;
    }

    void ScopedReport::add (Change change)
    {
        // With no report alive the record is dropped; the number has been bounded all the same.
        if (innermost != nullptr)
            innermost->changes.push_back (std::move (change));
    }

    void ScopedReport::forget (const juce::Identifier& name)
    {
        // Change holds the name as text, so the comparison is by text too. Only this report is
        // searched, not the outer ones.
        const auto text = name.toString();
        changes.erase (std::remove_if (changes.begin(), changes.end(), [&text] (const Change& change) { return change.identifier == text; }),
                       changes.end());
    }

    juce::String ScopedReport::describe() const
    {
        juce::StringArray parts;

        for (const auto& change : changes)
            parts.add (change.identifier + "(" + juce::String (change.written) + ") is kept as "
                       + (change.kept.isVoid() ? juce::String ("it was") : change.kept.toString()));

        return parts.joinIntoString ("; ");
    }
}
