#include "vekx/synchronization.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>

namespace synchronization {
namespace {

using Wait = posix_multi_wait_t_;

constexpr std::int32_t kNoPosition = -1;

class Lock {
public:
    explicit Lock(pthread_mutex_t& mutex) : m_Mutex(mutex) { pthread_mutex_lock(&m_Mutex); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() { pthread_mutex_unlock(&m_Mutex); }

private:
    pthread_mutex_t& m_Mutex;
};

// Sleeping

/// None for kNoTimeout. A deadline beyond the range of 64-bit nanoseconds becomes the end of that range.
std::optional<timespec> DeadlineAfter(std::uint64_t milliseconds)
{
    constexpr std::uint64_t kPerMillisecond = 1'000'000;
    constexpr std::uint64_t kPerSecond = 1'000'000'000;
    if (milliseconds == kNoTimeout) return std::nullopt;

    const std::uint64_t now = std::chrono::nanoseconds(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::uint64_t longest = (std::numeric_limits<std::uint64_t>::max() - now) / kPerMillisecond;
    const std::uint64_t end = now + std::min(milliseconds, longest) * kPerMillisecond;
    return timespec{.tv_sec = static_cast<time_t>(end / kPerSecond), .tv_nsec = static_cast<long>(end % kPerSecond)};
}

/// Sleeps on the condition of an event or a wait, whose mutex the caller holds. Returns 0 or an error number.
template <class Record, class Predicate>
int SleepUntil(Record& record, std::uint64_t milliseconds, Predicate done)
{
    if (done()) return 0;
    if (milliseconds == 0) return ETIMEDOUT;

    const std::optional<timespec> deadline = DeadlineAfter(milliseconds);
    int error = 0;
    while (error == 0 && !done()) {
        error = deadline ? pthread_cond_timedwait(&record.condition, &record.mutex, &*deadline)
                         : pthread_cond_wait(&record.condition, &record.mutex);
    }
    return error;
}

// Waits for several events

template <class Record>
void Free(Record* record)
{
    pthread_cond_destroy(&record->condition);
    pthread_mutex_destroy(&record->mutex);
    delete record;
}

/// The wait may be gone afterwards.
void DropReferenceAndUnlock(Wait* wait)
{
    const bool was_last = --wait->references == 0;
    pthread_mutex_unlock(&wait->mutex);
    if (was_last) Free(wait);
}

bool IsSatisfied(const Wait& wait) { return wait.wait_all ? wait.status == 0 : wait.status != kNoPosition; }

/// Books the event at `position` as taken by the wait.
void Credit(Wait& wait, std::int32_t position)
{
    if (wait.wait_all) {
        --wait.status;
    } else {
        wait.status = position;
        wait.still_waiting = false;
    }
}

/// Uses up a registration of an event that has been set. True if its wait was live, and so has taken the event.
bool Serve(const posix_wfmo_info_t_& registration)
{
    Wait* const wait = registration.record;
    pthread_mutex_lock(&wait->mutex);
    const bool live = wait->still_waiting;
    if (live) {
        Credit(*wait, registration.position);
        pthread_cond_signal(&wait->condition);
    }
    DropReferenceAndUnlock(wait);
    return live;
}

/// The calling thread's share of a wait. However the call ends, the registrations that it leaves behind expire.
class MultiWait {
public:
    MultiWait(int count, bool wait_all)
        : m_Wait(new Wait{.status = wait_all ? count : kNoPosition, .wait_all = wait_all})
    {
    }
    MultiWait(const MultiWait&) = delete;
    MultiWait& operator=(const MultiWait&) = delete;

    ~MultiWait()
    {
        if (!m_Locked) pthread_mutex_lock(&m_Wait->mutex);
        m_Wait->still_waiting = false;
        DropReferenceAndUnlock(m_Wait);
    }

    /// Takes the event if it is set, and registers with it if not. False once no further event matters.
    bool Add(posix_event_t_& event, std::int32_t position)
    {
        const Lock event_lock(event.mutex);
        std::erase_if(event.pending_waits, RemoveExpiredWaitHelper);

        const Lock wait_lock(m_Wait->mutex);
        if (!m_Wait->still_waiting) return false;
        if (UnlockedWaitForEvent(&event, 0) == 0) {
            Credit(*m_Wait, position);
        } else {
            event.pending_waits.push_back({m_Wait, position});
            ++m_Wait->references;
        }
        return m_Wait->still_waiting;
    }

    /// Keeps the mutex until the wait has expired: an event set in between would be taken and never reported.
    int Finish(std::uint64_t milliseconds)
    {
        pthread_mutex_lock(&m_Wait->mutex);
        m_Locked = true;
        SleepUntil(*m_Wait, milliseconds, [this] { return IsSatisfied(*m_Wait); });
        return IsSatisfied(*m_Wait) ? m_Wait->status : ETIMEDOUT;
    }

private:
    Wait* m_Wait;
    bool m_Locked = false;
};

}  // namespace

posix_event_t_* CreateEvent(bool manual_reset, bool initially_set)
{
    return new posix_event_t_{.auto_reset = !manual_reset, .signalled = initially_set};
}

int DestroyEvent(posix_event_t_* event)
{
    {
        const Lock lock(event->mutex);
        // Pruning would skip a wait that another of its events has locked just now, and nobody would free it.
        for (const posix_wfmo_info_t_& registration : event->pending_waits) {
            pthread_mutex_lock(&registration.record->mutex);
            DropReferenceAndUnlock(registration.record);
        }
    }
    Free(event);
    return 0;
}

int SetEvent(posix_event_t_* event)
{
    const Lock lock(event->mutex);
    event->signalled = true;
    while (event->signalled && !event->pending_waits.empty()) {
        if (Serve(event->pending_waits.front()) && event->auto_reset) event->signalled = false;
        event->pending_waits.pop_front();
    }

    // Still under the mutex: as soon as it is free, a waiter may return and destroy the event.
    if (!event->auto_reset) {
        pthread_cond_broadcast(&event->condition);
    } else if (event->signalled) {
        pthread_cond_signal(&event->condition);
    }
    return 0;
}

int ResetEvent(posix_event_t_* event)
{
    const Lock lock(event->mutex);
    event->signalled = false;
    return 0;
}

int UnlockedWaitForEvent(posix_event_t_* event, std::uint64_t milliseconds)
{
    const int error = SleepUntil(*event, milliseconds, [event] { return event->signalled; });
    if (error == 0 && event->auto_reset) event->signalled = false;
    return error;
}

int WaitForEvent(posix_event_t_* event, std::uint64_t milliseconds)
{
    if (milliseconds != 0) {
        pthread_mutex_lock(&event->mutex);
    } else if (pthread_mutex_trylock(&event->mutex) != 0) {
        return ETIMEDOUT;
    }
    const int result = UnlockedWaitForEvent(event, milliseconds);
    pthread_mutex_unlock(&event->mutex);
    return result;
}

int WaitForMultipleEvents(posix_event_t_** events, int count, bool wait_all, std::uint64_t milliseconds)
{
    if (count < 1) return EINVAL;

    MultiWait wait(count, wait_all);
    for (int position = 0; position < count; ++position) {
        if (!wait.Add(*events[position], position)) break;
    }
    return wait.Finish(milliseconds);
}

int WaitForMultipleEvents(posix_event_t_** events, int count, bool wait_all, std::uint64_t milliseconds, int& result)
{
    return result = WaitForMultipleEvents(events, count, wait_all, milliseconds);
}

bool RemoveExpiredWaitHelper(posix_wfmo_info_t_ registration)
{
    Wait* const wait = registration.record;
    if (pthread_mutex_trylock(&wait->mutex) != 0) return false;
    if (wait->still_waiting) {
        pthread_mutex_unlock(&wait->mutex);
        return false;
    }
    DropReferenceAndUnlock(wait);
    return true;
}

}  // namespace synchronization
