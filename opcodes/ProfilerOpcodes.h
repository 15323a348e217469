#pragma once

#include "OpcodeFrame.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

/** One named timer: the sum of its measurements, their number plus one, the last start mark. */
struct ProfilerTimer
{
    double total = 0.0;
    std::int64_t count = 1;
    std::int64_t start = 0;

    double average() const { return total / static_cast<double> (count); }
};

/** A group's timers in ascending order of their names. */
using ProfilerTimerMap = std::map<std::string, ProfilerTimer, std::less<>>;

/** Every group of one engine instance, held in one variable of the profiler's own, so that no
    group name can be taken for another engine variable; released when the engine resets. */
class ProfilerGroups
{
public:
    /** The group of that name, or nullptr when no start created it. */
    static ProfilerTimerMap* find (CSOUND* csound, std::string_view group);

    /** The group of that name, created empty when missing. */
    static ProfilerTimerMap* getOrCreate (CSOUND* csound, std::string_view group);

    /** The steady clock in nanoseconds. */
    static std::int64_t now();

    /** Whole microseconds from a start mark to now. */
    static std::int64_t elapsedMicroseconds (std::int64_t start);

    /** The print line: group, " | ", then per timer its name, ":", average and two tabs. */
    static std::string describe (std::string_view group, const ProfilerTimerMap& timers);

private:
    static int release (CSOUND* csound, void* userData);

    std::map<std::string, ProfilerTimerMap, std::less<>> groups;
};

/** tambornProfilerStart: a new timer at the init pass, a new start mark at every call. */
struct ProfilerStartOpcode : OpcodeDataBlock<0, 2>
{
    int init();
    int perform();

    NoteReport missingGroupReport;
};

/** tambornProfilerStop: adds the time since the start mark and outputs the average. */
struct ProfilerStopOpcode : OpcodeDataBlock<1, 2>
{
    int perform();

    NoteReport missingGroupReport;
};

/** tambornProfilerPrint: prints a group when the trigger is 1. */
struct ProfilerPrintOpcode : OpcodeDataBlock<0, 2>
{
    int perform();

    NoteReport missingGroupReport;
};
