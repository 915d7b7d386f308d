// raid-bench: what the host's requests cost on a small machine and on the largest, and how that compares with our
// targets. "Time" is the plug-in's own processor time; "each" is the same per object or request. On a busy machine use
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving: the summary takes the best of the repetitions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "benchmarks.h"
#include "meter.h"

namespace bench {
namespace {

constexpr double kKilobyte = 1024;
constexpr double kMegabyte = 1024 * kKilobyte;

struct RatioTarget {
    const char* measured;
    const char* yardstick;
    double limit;
};

constexpr RatioTarget kRatioTargets[] = {
    {"INITIALIZE/largest", "INITIALIZE/small", 2},       {"Rescan/largest", "Rescan/small", 2},
    {"GET_TOPOLOGY/largest", "GET_TOPOLOGY/small", 2},   {"GET_JSON/largest", "GET_JSON/small", 2},
    {"GET_PROPERTY/largest", "GET_PROPERTY/small", 1.5}, {"GET_JSON/small", "RapidJSON/small", 4},
    {"GET_JSON/largest", "RapidJSON/largest", 4},
};
constexpr double kMostMegabytes = 64;
/// Freed blocks that the allocator keeps at hand count as in use. A leak of one small block an object is far more.
constexpr double kMostKilobytesOfGrowth = 256;

void PrintTarget(const std::string& what, double value, double limit)
{
    std::printf("%-48s %8.2f %8.1f  %s\n", what.c_str(), value, limit, value <= limit ? "met" : "MISSED");
}

/// The usual table, followed by the targets whose benchmarks have run.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    TargetReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            for (const auto& [name, counter] : run.counters) {
                double& least = least_.try_emplace({run.run_name.function_name, name}, counter.value).first->second;
                least = std::min(least, counter.value);
            }
        }
    }

    void Finalize() override
    {
        std::printf("\n%-48s %8s %8s\n", "Target", "Measured", "At most");
        for (const auto& [measured, yardstick, limit] : kRatioTargets) {
            const auto time = Least(measured, kTimeEach);
            const auto unit = Least(yardstick, kTimeEach);
            if (time && unit) PrintTarget(std::string(measured) + " : " + yardstick, *time / *unit, limit);
        }
        if (const auto bytes = Least("Memory/largest", kAfterInitialize)) {
            PrintTarget("MB after INITIALIZE", *bytes / kMegabyte, kMostMegabytes);
        }
        if (const auto bytes = Least("Memory/largest", kGrowth)) {
            PrintTarget("KB gained over " + std::to_string(kRescansForGrowth) + " rescans", *bytes / kKilobyte,
                        kMostKilobytesOfGrowth);
        }
    }

private:
    std::optional<double> Least(const char* benchmark, const char* counter) const
    {
        const auto found = least_.find({benchmark, counter});
        return found == least_.end() ? std::nullopt : std::optional(found->second);
    }

    std::map<std::pair<std::string, std::string>, double> least_;
};

}  // namespace
}  // namespace bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    bench::RegisterBenchmarks();
    bench::TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
