// Before the engine headers, whose macros clash with names inside <chrono>.
#include <chrono>

#include "ProfilerOpcodes.h"

#include <cstdio>

namespace
{
    // The engine variable holds only a pointer: the engine supplies raw memory and runs no C++
    // constructor on it.
    constexpr const char* groupsVariable = "tambornProfilerGroups";

    std::string missingGroup (const char* group)
    {
        return "there is no profiler group \"" + std::string (group) + "\" (tambornProfilerStart makes one)";
    }
}

// Never creates anything. The k-rate passes use it, so a mistyped group name gives nullptr and a
// report instead of a new empty group.
ProfilerTimerMap* ProfilerGroups::find (CSOUND* csound, std::string_view group)
{
    auto** slot = static_cast<ProfilerGroups**> (csound->QueryGlobalVariable (csound, groupsVariable));

    if (slot == nullptr || *slot == nullptr)
        return nullptr;

    auto& groups = (*slot)->groups;
    const auto found = groups.find (group);
    return found != groups.end() ? &found->second : nullptr;
}

ProfilerTimerMap* ProfilerGroups::getOrCreate (CSOUND* csound, std::string_view group)
{
    auto** slot = static_cast<ProfilerGroups**> (csound->QueryGlobalVariable (csound, groupsVariable));

    if (slot == nullptr)
    {
        if (csound->CreateGlobalVariable (csound, groupsVariable, sizeof (ProfilerGroups*)) != CSOUND_SUCCESS)
            return nullptr;

        // Creating the variable returns only a status, so its address has to be queried again.
        slot = static_cast<ProfilerGroups**> (csound->QueryGlobalVariable (csound, groupsVariable));

        if (slot == nullptr)
            return nullptr;

        *slot = new ProfilerGroups();
        // The object itself goes along as user data, so release() can delete it even when the
        // variable is already gone.
        csound->RegisterResetCallback (csound, *slot, &ProfilerGroups::release);
    }

    auto& groups = (*slot)->groups;
    auto found = groups.find (group);

    if (found == groups.end())
        found = groups.emplace (std::string (group), ProfilerTimerMap()).first;

    return &found->second;
}

int ProfilerGroups::release (CSOUND* csound, void* userData)
{
    // The engine may already have dropped its variables when it calls back.
    if (auto** slot = static_cast<ProfilerGroups**> (csound->QueryGlobalVariable (csound, groupsVariable)))
    {
        *slot = nullptr;
        csound->DestroyGlobalVariable (csound, groupsVariable);
    }

    delete static_cast<ProfilerGroups*> (userData);
    return OK;
}

std::int64_t ProfilerGroups::now()
{
    // The steady clock never runs backwards when the system time is changed. Its value has meaning
    // only as a difference from another reading.
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds> (sinceEpoch).count();
}

std::int64_t ProfilerGroups::elapsedMicroseconds (std::int64_t start)
{
    // Both times are cut to whole microseconds before subtracting: from 1999 ns to 2001 ns gives 2
    // - 1 = 1.
    return now() / 1000 - start / 1000;
}

std::string ProfilerGroups::describe (std::string_view group, const ProfilerTimerMap& timers)
{
    std::string line (group);
    line += " | ";

    for (const auto& [name, timer] : timers)
    {
        char average[64];
        // Pads to at least ten characters, so 12.5 becomes three spaces and "12.5000".
        std::snprintf (average, sizeof (average), "%10.4f", timer.average());
        line += name + ":" + average + "\t\t";
    }

    return line;
}

int ProfilerStartOpcode::init()
{
    auto* timers = ProfilerGroups::getOrCreate (csound, inputText (0));

    if (timers == nullptr)
        return NOTOK;

    auto& timer = (*timers)[inputText (1)];
    // Replaces what an earlier note left under this name, so the measurements begin afresh with
    // each init.
    timer = ProfilerTimer();
    timer.start = ProfilerGroups::now();
    return OK;
}

int ProfilerStartOpcode::perform()
{
    auto* timers = ProfilerGroups::find (csound, inputText (0));

    if (timers == nullptr)
        return skipRestOfPeriod (missingGroupReport, "tambornProfilerStart", missingGroup (inputText (0)));

    const auto found = timers->find (std::string_view (inputText (1)));

    // Only the start time is renewed; total and count go on accumulating over the periods. A name
    // without a timer is passed over.
    if (found != timers->end())
        found->second.start = ProfilerGroups::now();

    return OK;
}

int ProfilerStopOpcode::perform()
{
    auto* timers = ProfilerGroups::find (csound, inputText (0));

    if (timers == nullptr)
        return skipRestOfPeriod (missingGroupReport, "tambornProfilerStop", missingGroup (inputText (0)));

    const auto found = timers->find (std::string_view (inputText (1)));

    if (found != timers->end())
    {
        auto& timer = found->second;
        // Total and count are both updated before the average is read, so the output includes this
        // measurement. After runs of 100 and 300 microseconds they stand at 400 and 2.
        timer.total += static_cast<double> (ProfilerGroups::elapsedMicroseconds (timer.start));
        ++timer.count;
        *outputNumber (0) = timer.average();
    }

    return OK;
}

int ProfilerPrintOpcode::perform()
{
    const std::string_view group (inputText (0));
    const auto* timers = ProfilerGroups::find (csound, group);

    if (timers == nullptr)
        return skipRestOfPeriod (missingGroupReport, "tambornProfilerPrint", missingGroup (inputText (0)));

    // The trigger is cut to an integer, so 1.7 prints and 2 does not. While it stays at 1, a line
    // is printed every k-period.
    if (static_cast<int> (*inputNumber (1)) == 1)
        message (ProfilerGroups::describe (group, *timers).c_str());

    return OK;
}
