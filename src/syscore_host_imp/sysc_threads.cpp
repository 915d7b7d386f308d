/*
 * Wraps pthread creation, joining and sleeping behind a heap-allocated handle. The handle's
 * `started` mark links the calls: a successful start sets it, and a join requires it and clears
 * it.
 */
#include <cerrno>
#include <ctime>

#include "syscore/debug.h"
#include "syscore/memory.h"
#include "syscore/threads.h"

std::uint32_t _SC_ThreadHandleCreate(SysCoreThreadHandle** handle)
{
    if (!handle) return 0;
    *handle = syscore::Allocate<SysCoreThreadHandle>().release();
    return *handle != nullptr;
}

// Frees only the handle and does not wait for the thread, so a join has to come first.
std::uint32_t _SC_ThreadHandleDestroy(SysCoreThreadHandle* handle)
{
    _SA_free(handle);
    return 1;
}

std::uint32_t _SC_ThreadStart(SysCoreThreadHandle* handle, void* (*function)(void*), void* argument)
{
    if (!handle || !function) return 0;
    handle->started = pthread_create(&handle->handle, nullptr, function, argument) == 0;
    return SA_ASSERT(handle->started, "handle->handle != 0", "Failed to start thread");
}

std::uint32_t _SC_ThreadJoin(SysCoreThreadHandle* handle)
{
    if (!handle) return 0;
    const bool success = handle->started && pthread_join(handle->handle, nullptr) == 0;
    // A second join then fails without passing a thread that has already been joined to
    // pthread_join.
    if (success) handle->started = false;
    return SA_ASSERT(success, "success", "Failed to join thread");
}

pthread_t SC_GetCurrentThreadID() { return pthread_self(); }

// 2500 ms becomes 2 s and 500,000,000 ns. When a signal interrupts the sleep, nanosleep stores the
// remainder in `left`, and the loop sleeps just that.
void SC_Sleep(std::uint32_t milliseconds)
{
    constexpr long kMillisecondsPerSecond = 1000;
    constexpr long kNanosecondsPerMillisecond = 1'000'000;
    // Unlike sleep_for, this gives up the processor for 0 too: a loop that pauses between two turns of a lock must let
    // those in who wait for it.
    timespec left{.tv_sec = milliseconds / kMillisecondsPerSecond,
                  .tv_nsec = milliseconds % kMillisecondsPerSecond * kNanosecondsPerMillisecond};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) continue;
}
