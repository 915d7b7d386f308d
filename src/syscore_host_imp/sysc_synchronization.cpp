/*
 * Builds plain and recursive mutexes, condition variables and event flags on pthreads. A recursive
 * lock is an owner and a count kept inside the mutex object; the pthread mutex guards them just
 * while they are read or changed, and is free again while the recursive lock is held. Event flags
 * guard their bits with the same kind of mutex object and use its built-in condition to wake
 * waiters. Changes to either go through Locked, and waits through WaitUntil.
 */
#include "syscore/memory.h"
#include "syscore/synchronization.h"
#include "syscore/threads.h"

namespace {

constexpr std::uint32_t kModeBits = 0x0000000F;
constexpr std::uint32_t kWaitBits = kEventFlagsNoWait | kEventFlagsWait;

template <typename Object>
bool IsValid(const Object* object)
{
    return object && object->valid;
}

bool Initialize(SysCoreCondVariable& condition)
{
    condition.valid = pthread_cond_init(&condition.condition, nullptr) == 0;
    return condition.valid;
}

bool Destroy(SysCoreCondVariable& condition)
{
    // Clearing the mark first makes a second call return false without touching the pthread object
    // again.
    return std::exchange(condition.valid, 0) && pthread_cond_destroy(&condition.condition) == 0;
}

// The reset also sets the recursion count to 0. The condition comes first, and is taken down again
// if the mutex cannot be made, so a failure leaves nothing half built.
bool Initialize(SysCoreMutex& mutex)
{
    mutex = {};
    if (!Initialize(mutex.released)) return false;
    mutex.valid = pthread_mutex_init(&mutex.mutex, nullptr) == 0;
    if (!mutex.valid) Destroy(mutex.released);
    return mutex.valid;
}

bool Destroy(SysCoreMutex& mutex)
{
    // Both results are gathered before they are combined, so a failure of the condition does not
    // keep the mutex from being destroyed.
    const bool condition_destroyed = Destroy(mutex.released);
    const bool mutex_destroyed = mutex.valid && pthread_mutex_destroy(&mutex.mutex) == 0;
    mutex = {};
    return condition_destroyed && mutex_destroyed;
}

bool Initialize(SysCoreEventFlags& events)
{
    events.flags = 0;
    events.valid = Initialize(events.lock);
    return events.valid;
}

bool Destroy(SysCoreEventFlags& events) { return std::exchange(events.valid, 0) && Destroy(events.lock); }

// On failure the caller's pointer becomes null and the new object is freed on return.
template <typename Object>
bool Create(Object** result)
{
    if (!result) return false;
    auto object = syscore::Allocate<Object>();
    *result = object && Initialize(*object) ? object.release() : nullptr;
    return *result != nullptr;
}

// Ownership passes to this function, so the object must come from Create, and its memory goes even
// if Destroy fails. Null gives false.
template <typename Object>
bool Delete(Object* object)
{
    const syscore::Owned<Object> owned(object);
    return owned && Destroy(*owned);
}

/// Runs `step` under the plain lock. True when the lock, the step and the unlock all succeeded.
template <typename Step>
bool Locked(SysCoreMutex* mutex, Step step)
{
    if (!_SC_MutexLock(mutex)) return false;
    const bool done = step();
    // The unlock stands before `done` so that it also runs after a failed step.
    return _SC_MutexUnlock(mutex) && done;
}

/// Waits on the mutex's own condition. The caller holds the plain lock.
template <typename Predicate>
bool WaitUntil(SysCoreMutex& mutex, Predicate holds)
{
    // A wake-up proves nothing: pthreads may wake a thread without a signal, and another thread
    // may have got in first. The condition is therefore tested again under the lock.
    while (!holds()) {
        if (!_SC_CondVariableWait(&mutex.released, &mutex)) return false;
    }
    return true;
}

bool IsHeldByCaller(const SysCoreMutex& mutex)
{
    // The owner is not cleared on release, so it means something only while the count is above 0.
    return mutex.count > 0 && pthread_equal(mutex.owner, SC_GetCurrentThreadID());
}

}  // namespace

std::uint32_t _SC_MutexCreate(SysCoreMutex** mutex) { return Create(mutex); }

void _SC_MutexDelete(SysCoreMutex* mutex) { Delete(mutex); }

std::uint32_t _SC_MutexLock(SysCoreMutex* mutex) { return IsValid(mutex) && pthread_mutex_lock(&mutex->mutex) == 0; }

std::uint32_t _SC_MutexUnlock(SysCoreMutex* mutex)
{
    return IsValid(mutex) && pthread_mutex_unlock(&mutex->mutex) == 0;
}

std::uint32_t _SC_RecursiveMutexLock(SysCoreMutex* mutex)
{
    return Locked(mutex, [mutex] {
        // A holder with count 1 goes straight to 2. Another thread sleeps until the count is 0,
        // and the sleep gives up the plain lock so that the holder can get in to unlock.
        if (!IsHeldByCaller(*mutex) && !WaitUntil(*mutex, [mutex] { return mutex->count == 0; })) return false;
        mutex->owner = SC_GetCurrentThreadID();
        ++mutex->count;
        return true;
    });
}

std::uint32_t _SC_RecursiveMutexUnlock(SysCoreMutex* mutex)
{
    return Locked(mutex, [mutex] {
        // Two locks need two unlocks: 2 to 1 wakes nobody, 1 to 0 signals. One waiter is enough,
        // since only one can take the lock.
        const bool released = IsHeldByCaller(*mutex) && --mutex->count == 0;
        return !released || _SC_CondVariableSignal(&mutex->released);
    });
}

std::uint32_t _SC_CondVariableCreate(SysCoreCondVariable** condition) { return Create(condition); }

void _SC_CondVariableDelete(SysCoreCondVariable* condition) { Delete(condition); }

// The caller must hold the mutex through _SC_MutexLock. A recursive lock does not do, because it
// has let go of the pthread mutex by the time it returns.
std::uint32_t _SC_CondVariableWait(SysCoreCondVariable* condition, SysCoreMutex* mutex)
{
    return IsValid(condition) && IsValid(mutex) && pthread_cond_wait(&condition->condition, &mutex->mutex) == 0;
}

std::uint32_t _SC_CondVariableSignal(SysCoreCondVariable* condition)
{
    return IsValid(condition) && pthread_cond_signal(&condition->condition) == 0;
}

std::uint32_t _SC_CondVariableBroadcast(SysCoreCondVariable* condition)
{
    return IsValid(condition) && pthread_cond_broadcast(&condition->condition) == 0;
}

std::uint32_t _SC_EventFlagsCreate(SysCoreEventFlags** events) { return Create(events); }

std::uint32_t _SC_EventFlagsInitialize(SysCoreEventFlags* events) { return events && Initialize(*events); }

std::uint32_t _SC_EventFlagsDelete(SysCoreEventFlags* events) { return Delete(events); }

std::uint32_t _SC_EventFlagsSet(SysCoreEventFlags* events, std::uint32_t flags, std::uint32_t option)
{
    if (!IsValid(events) || (option != kEventFlagsOr && option != kEventFlagsAnd)) return 0;
    return Locked(&events->lock, [&] {
        // For kEventFlagsAnd, `flags` is the mask of bits to keep: 0b0111 with 0b0101 leaves
        // 0b0101.
        events->flags = option == kEventFlagsOr ? events->flags | flags : events->flags & flags;
        // Waiters may want different bits, so all are woken and each tests its own.
        return _SC_CondVariableBroadcast(&events->lock.released);
    });
}

std::uint32_t _SC_EventFlagsGet(SysCoreEventFlags* events, std::uint32_t wanted, std::uint32_t option,
                                std::uint32_t* found)
{
    const std::uint32_t mode = option & kModeBits;
    const std::uint32_t waiting = option & kWaitBits;
    const bool any = mode == kEventFlagsAny || mode == kEventFlagsAnyConsume;
    const bool all = mode == kEventFlagsAll || mode == kEventFlagsAllConsume;
    if (!IsValid(events) || !found || !(any || all)) return 0;
    if (waiting != kEventFlagsWait && waiting != kEventFlagsNoWait) return 0;

    const auto satisfied = [&] { return all ? (events->flags & wanted) == wanted : (events->flags & wanted) != 0; };
    return Locked(&events->lock, [&] {
        // Without waiting, the call succeeds whether or not the wanted bits are set, so the caller
        // has to look at `found`.
        if (waiting == kEventFlagsWait && !WaitUntil(events->lock, satisfied)) return false;
        *found = events->flags & wanted;
        // Clearing under the same lock keeps two consumers from taking the same bits. With 0b0111
        // set and 0b0011 wanted, `found` is 0b0011 and 0b0100 remains.
        if (mode == kEventFlagsAnyConsume || mode == kEventFlagsAllConsume) events->flags &= ~wanted;
        return true;
    });
}
