// Mutexes, condition variables and event flags. Every function with a result returns 1 on success and 0 on failure,
// which a null or invalid object always is.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <memory>

#include "syscore/export.h"

struct SysCoreCondVariable {
    std::uint32_t valid;
    pthread_cond_t condition;
};

/// Use one mutex either plainly or recursively: the two kinds of lock do not exclude each other.
struct SysCoreMutex {
    std::uint32_t valid;
    pthread_mutex_t mutex;
    SysCoreCondVariable released;  ///< Where threads wait for the recursive lock.
    pthread_t owner;
    std::int64_t count;  ///< How often the owner holds the recursive lock; 0 when it is free.
};

struct SysCoreEventFlags {
    std::uint32_t flags;
    SysCoreMutex lock;  ///< Taken plainly; its condition announces every change of the flags.
    std::uint32_t valid;
};

// Options of _SC_EventFlagsSet.
inline constexpr std::uint32_t kEventFlagsOr = 0;
inline constexpr std::uint32_t kEventFlagsAnd = 2;

// Options of _SC_EventFlagsGet: one of the four modes, ORed with one of the two ways of waiting.
inline constexpr std::uint32_t kEventFlagsAny = 1;
inline constexpr std::uint32_t kEventFlagsAnyConsume = 2;
inline constexpr std::uint32_t kEventFlagsAll = 4;
inline constexpr std::uint32_t kEventFlagsAllConsume = 8;
inline constexpr std::uint32_t kEventFlagsNoWait = 0x40000000;
inline constexpr std::uint32_t kEventFlagsWait = 0x80000000;

SC_BEGIN_INTERFACE

// The create functions store null on failure, and the delete functions accept null.
std::uint32_t _SC_MutexCreate(SysCoreMutex** mutex);
void _SC_MutexDelete(SysCoreMutex* mutex);
std::uint32_t _SC_MutexLock(SysCoreMutex* mutex);
std::uint32_t _SC_MutexUnlock(SysCoreMutex* mutex);
std::uint32_t _SC_RecursiveMutexLock(SysCoreMutex* mutex);
/// On a thread that is not the owner it changes nothing and still returns 1.
std::uint32_t _SC_RecursiveMutexUnlock(SysCoreMutex* mutex);

std::uint32_t _SC_CondVariableCreate(SysCoreCondVariable** condition);
void _SC_CondVariableDelete(SysCoreCondVariable* condition);
/// The caller holds `mutex` plainly.
std::uint32_t _SC_CondVariableWait(SysCoreCondVariable* condition, SysCoreMutex* mutex);
std::uint32_t _SC_CondVariableSignal(SysCoreCondVariable* condition);
std::uint32_t _SC_CondVariableBroadcast(SysCoreCondVariable* condition);

std::uint32_t _SC_EventFlagsCreate(SysCoreEventFlags** events);
std::uint32_t _SC_EventFlagsInitialize(SysCoreEventFlags* events);
std::uint32_t _SC_EventFlagsDelete(SysCoreEventFlags* events);
std::uint32_t _SC_EventFlagsSet(SysCoreEventFlags* events, std::uint32_t flags, std::uint32_t option);
/// Stores those of the wanted flags that are set. The result does not tell whether there were any.
std::uint32_t _SC_EventFlagsGet(SysCoreEventFlags* events, std::uint32_t wanted, std::uint32_t option,
                                std::uint32_t* found);

SC_END_INTERFACE

namespace syscore {

struct DeleteMutex {
    void operator()(SysCoreMutex* mutex) const { _SC_MutexDelete(mutex); }
};
using OwnedMutex = std::unique_ptr<SysCoreMutex, DeleteMutex>;

/// Null on failure.
inline OwnedMutex CreateMutex()
{
    SysCoreMutex* mutex = nullptr;
    _SC_MutexCreate(&mutex);
    return OwnedMutex(mutex);
}

/// Holds a mutex for a scope. False when it could not be taken, as a null mutex cannot.
template <auto Lock, auto Unlock>
class [[nodiscard]] ScopedLock {
public:
    explicit ScopedLock(SysCoreMutex* mutex) : held_(Lock(mutex) ? mutex : nullptr) {}
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    ~ScopedLock() { Unlock(held_); }

    explicit operator bool() const { return held_ != nullptr; }

private:
    SysCoreMutex* held_;
};

using PlainLock = ScopedLock<_SC_MutexLock, _SC_MutexUnlock>;
using RecursiveLock = ScopedLock<_SC_RecursiveMutexLock, _SC_RecursiveMutexUnlock>;

}  // namespace syscore
