#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "vek/export.h"

namespace VEK {

class CEvent;

/// The registration lock. It guards the numbering of waiters and events, and is never held with a waiter's own mutex.
VEK_API extern std::mutex createWaiterMtx;

/// Lets one thread sleep until one of several events is set. It must outlive every Set() of its events.
class VEK_API CWaiter {
public:
    static constexpr int kNoEvent = -1;
    static constexpr int kFirstEventID = 2;

    /// The number that the next waiter of the process shows in its traces.
    static int waitersCounter;

    CWaiter();
    /// The name appears in the traces of the construction only.
    explicit CWaiter(const std::string& name);

    /// Registers the event under this waiter's next number, counting from kFirstEventID.
    /// An earlier registration of the event ends.
    CWaiter& operator<<(CEvent& event);

    /// The number of the event set last since the previous call, or kNoEvent when none is set within the time-out.
    /// Events set before that one are forgotten. The deadline is a wall-clock time.
    int Wait(std::uint32_t milliseconds);

private:
    friend class CEvent;

    void Signal(int id);

    std::mutex m_Mutex;
    std::condition_variable m_Condition;
    int m_SignalledID = kNoEvent;  ///< guarded by m_Mutex
    int m_NextID = kFirstEventID;  ///< guarded by createWaiterMtx
    int m_WaiterNumber = 0;
};

/// Wakes the waiter that it is registered with.
class VEK_API CEvent {
public:
    /// May be called from any thread. Before the event is registered, the call is lost.
    void Set();

    // Both are guarded by createWaiterMtx.
    int m_RegisteredID = CWaiter::kNoEvent;
    CWaiter* m_Waiter = nullptr;
};

}  // namespace VEK
