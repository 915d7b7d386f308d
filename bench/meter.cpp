/*
 * Separates the plug-in's processor time from the simulator's. The interposed driver call adds its
 * own thread's time to g_simulator_time; Read subtracts that sum from the time of the whole
 * process, Book adds the difference between two readings to the totals, and the destructor reports
 * them as averages per iteration.
 */
#include "meter.h"

#include <dlfcn.h>
#include <malloc.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <ctime>

#include "sim/control.h"
#include "vmkmgmt.h"

namespace {

std::atomic<std::chrono::nanoseconds::rep> g_simulator_time;

std::chrono::nanoseconds Now(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

}  // namespace

// The loader binds the plug-in to this definition, which times the library's own.
int vmk_MgmtUserCallbackInvokeInt(vmk_MgmtUserHandle handle, std::uint64_t instance, std::uint64_t callback_id,
                                  std::uint32_t parameter_count, ...)
{
    // RTLD_NEXT finds the definition that follows this one in the search order; calling the
    // function by its name would recurse.
    static auto* const invoke = reinterpret_cast<decltype(&vmk_MgmtUserCallbackInvokeInt)>(dlsym(RTLD_NEXT, __func__));

    std::array<void*, 3> parameters{};
    std::va_list arguments;
    va_start(arguments, parameter_count);
    // More than three parameters make at() throw instead of writing past the array.
    for (std::uint32_t i = 0; i < parameter_count; ++i) parameters.at(i) = va_arg(arguments, void*);
    va_end(arguments);

    // The thread's clock leaves out what other threads do during the call.
    const auto start = Now(CLOCK_THREAD_CPUTIME_ID);
    const int result =
        invoke(handle, instance, callback_id, parameter_count, parameters[0], parameters[1], parameters[2]);
    g_simulator_time += (Now(CLOCK_THREAD_CPUTIME_ID) - start).count();
    return result;
}

namespace bench {

Meter::~Meter()
{
    using benchmark::Counter;
    // With 1000 units and 0.5 s over 10 iterations, the counter shows 0.5 / 1000 / 10 = 0.00005 s.
    state_.counters[kTimeEach] = {total_.plugin.count() / static_cast<double>(units_), Counter::kAvgIterations};
    state_.counters["simulator"] = {total_.simulator.count(), Counter::kAvgIterations};
    state_.counters["commands"] = {static_cast<double>(total_.commands), Counter::kAvgIterations};
}

Meter::Reading Meter::Read()
{
    const std::chrono::nanoseconds simulator(g_simulator_time);
    return {Now(CLOCK_PROCESS_CPUTIME_ID) - simulator, simulator, sim::CommandsSent()};
}

void Meter::Book(const Reading& before, const Reading& after)
{
    state_.SetIterationTime((after.plugin - before.plugin).count());
    total_.plugin += after.plugin - before.plugin;
    total_.simulator += after.simulator - before.simulator;
    total_.commands += after.commands - before.commands;
}

double HeapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    // uordblks leaves out the large blocks that malloc maps on their own; hblkhd adds them.
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

}  // namespace bench
