// What the plug-in costs, apart from the simulated machine that shares its process.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace bench {

/// Times the iterations of one benchmark, in processor time of all threads. What is spent behind the driver call is
/// left out of the result and reported beside it.
class Meter {
public:
    /// The time is also reported per unit: one iteration handles that many objects or requests.
    Meter(benchmark::State& state, std::size_t units) : state_(state), units_(units) {}
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;
    ~Meter();

    /// Call it once in each iteration.
    template <class Work>
    void Measure(Work&& work)
    {
        const Reading before = Read();
        work();
        Book(before, Read());
    }

private:
    using Seconds = std::chrono::duration<double>;

    struct Reading {
        Seconds plugin{};
        Seconds simulator{};
        std::uint64_t commands = 0;
    };

    static Reading Read();
    void Book(const Reading& before, const Reading& after);

    benchmark::State& state_;
    std::size_t units_;
    Reading total_;
};

/// The counter with the plug-in's seconds per unit.
inline constexpr const char* kTimeEach = "each";

/// Bytes that the process has allocated and not freed, with the allocator's overhead.
double HeapInUse();

}  // namespace bench
