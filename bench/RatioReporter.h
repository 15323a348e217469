#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

/** Prints as usual and keeps the time of every repetition of every benchmark, so that a run
    can report one benchmark's cost as a ratio of another's: the ratio of the medians, and
    the spread of the ratios of the repetitions taken pairwise in run order. */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && ! run.error_occurred)
                times[nameOf (run)].push_back (run.GetAdjustedRealTime());
    }

    void printRatio (const std::string& label, const std::string& measured, const std::string& reference) const
    {
        const auto found = times.find (measured);
        const auto base = times.find (reference);

        if (found == times.end() || base == times.end() || found->second.empty() || base->second.empty())
            return;

        std::vector<double> ratios;
        for (size_t i = 0; i < std::min (found->second.size(), base->second.size()); ++i)
            ratios.push_back (found->second[i] / base->second[i]);

        std::sort (ratios.begin(), ratios.end());
        const auto quantile = [&ratios] (double q) { return ratios[static_cast<size_t> (q * static_cast<double> (ratios.size() - 1) + 0.5)]; };

        std::cout << std::fixed << std::setprecision (3) << label << ": " << median (found->second) / median (base->second)
                  << " (pairs: median " << quantile (0.5) << ", quartiles " << quantile (0.25) << " to " << quantile (0.75)
                  << ", range " << ratios.front() << " to " << ratios.back() << ", " << ratios.size() << " pairs)\n";
    }

    /** Repetitions taken in random order, unless the command line says otherwise. */
    static std::vector<char*> withRepetitions (int argc, char** argv, const char* repetitions)
    {
        static std::string repetitionFlag, interleaveFlag { "--benchmark_enable_random_interleaving=true" };
        repetitionFlag = std::string ("--benchmark_repetitions=") + repetitions;

        std::vector<char*> arguments (argv, argv + argc);
        const auto given = [&] (const std::string& prefix)
        {
            return std::any_of (arguments.begin(), arguments.end(), [&] (const char* a) { return std::string (a).rfind (prefix, 0) == 0; });
        };

        if (! given ("--benchmark_repetitions"))
            arguments.push_back (repetitionFlag.data());
        if (! given ("--benchmark_enable_random_interleaving"))
            arguments.push_back (interleaveFlag.data());

        return arguments;
    }

private:
    /** The function and its arguments, without the run settings. */
    static std::string nameOf (const Run& run)
    {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    static double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const auto middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
    }

    std::map<std::string, std::vector<double>> times;
};
