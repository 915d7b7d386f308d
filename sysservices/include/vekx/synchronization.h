#pragma once

// Events for threads. A manual-reset event stays set until it is reset and releases every waiter. An auto-reset event
// releases one waiter, which resets it; with nobody waiting it stays set for the next.

#include <pthread.h>

#include <cstdint>
#include <deque>
#include <limits>

#include "vekx/export.h"

namespace synchronization {

/// Time-outs are milliseconds of the wall clock. 0 never sleeps, and this one never ends.
inline constexpr std::uint64_t kNoTimeout = std::numeric_limits<std::uint64_t>::max();

/// One call of WaitForMultipleEvents. Its mutex is taken after that of an event, never before.
struct posix_multi_wait_t_ {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t condition = PTHREAD_COND_INITIALIZER;
    std::int32_t references = 1;  ///< the caller's, and one for each registration; the last one frees the record
    std::int32_t status = 0;      ///< waiting for all: the events yet to take; for any: the position taken, or -1
    bool wait_all = false;
    bool still_waiting = true;
};

/// A wait's registration with one of its events. It has expired once the wait is no longer still_waiting.
struct posix_wfmo_info_t_ {
    posix_multi_wait_t_* record = nullptr;
    std::int32_t position = 0;  ///< of the event in the caller's list
};

/// An event. Callers touch no field but `mutex`, and that only around UnlockedWaitForEvent.
struct posix_event_t_ {
    pthread_cond_t condition = PTHREAD_COND_INITIALIZER;
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    bool auto_reset = false;
    bool signalled = false;
    std::deque<posix_wfmo_info_t_> pending_waits;  ///< oldest first
};

/// The caller frees the event with DestroyEvent.
VEKX_API posix_event_t_* CreateEvent(bool manual_reset, bool initially_set);

/// Nobody may be waiting for the event. The SetEvent that ended the last wait need not have returned yet. Returns 0.
VEKX_API int DestroyEvent(posix_event_t_* event);

/// An auto-reset event goes to the oldest wait for several events before it goes to a wait for it alone. Returns 0.
VEKX_API int SetEvent(posix_event_t_* event);

/// Returns 0.
VEKX_API int ResetEvent(posix_event_t_* event);

/// Returns 0 or ETIMEDOUT. With a time-out of 0, an event that another thread is using just then counts as not set.
VEKX_API int WaitForEvent(posix_event_t_* event, std::uint64_t milliseconds);

/// WaitForEvent for a caller that holds the event's mutex.
VEKX_API int UnlockedWaitForEvent(posix_event_t_* event, std::uint64_t milliseconds);

/// Returns the position of the event that ended a wait for any, 0 for a wait for all, ETIMEDOUT (110, which is also a
/// position in a list that long) or, for an empty list, EINVAL. A wait for all takes each auto-reset event as soon as
/// it is set, and does not give it back when it times out.
VEKX_API int WaitForMultipleEvents(posix_event_t_** events, int count, bool wait_all, std::uint64_t milliseconds);

/// The same, with the result also in `result`.
VEKX_API int WaitForMultipleEvents(posix_event_t_** events, int count, bool wait_all, std::uint64_t milliseconds,
                                   int& result);

/// Drops the reference of an expired registration and returns true. Never blocks: false also when the record is busy.
/// The caller holds the mutex of the event in whose queue the registration stands.
VEKX_API bool RemoveExpiredWaitHelper(posix_wfmo_info_t_ registration);

}  // namespace synchronization
