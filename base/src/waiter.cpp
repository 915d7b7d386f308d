/*
 * Lets a thread block until one of several events is set. operator<< stores the waiter and a fresh
 * id in the event; Set reads both and calls Signal, which records the id and wakes Wait.
 * createWaiterMtx guards the counter and the registration of events, while a waiter's own m_Mutex
 * guards its m_SignalledID.
 */
#include "vek/waiter.h"

#include <chrono>
#include <utility>

#include "vek/trace.h"

namespace VEK {

std::mutex createWaiterMtx;
int CWaiter::waitersCounter = 0;

CWaiter::CWaiter()
{
    const std::lock_guard lock(createWaiterMtx);
    VEKTrace(kTraceWaiter, "CWaiter constructor");
    m_WaiterNumber = waitersCounter++;
    VEKTrace(kTraceWaiter, "Waiter %d created!") << m_WaiterNumber;
}

CWaiter::CWaiter(const std::string& name)
{
    const std::lock_guard lock(createWaiterMtx);
    VEKTrace(kTraceWaiter, "CWaiter constructor, name = %s") << name;
    m_WaiterNumber = waitersCounter++;
    VEKTrace(kTraceWaiter, "Waiter %d, %s created!") << m_WaiterNumber << name;
}

CWaiter& CWaiter::operator<<(CEvent& event)
{
    const std::lock_guard lock(createWaiterMtx);
    VEKTrace(kTraceWaiter, "CWaiter  operator << ENTER");
    event.m_Waiter = this;
    event.m_RegisteredID = m_NextID++;
    VEKTrace(kTraceWaiter, "Waiter %d, registered event id = %d") << m_WaiterNumber << event.m_RegisteredID;
    return *this;
}

int CWaiter::Wait(std::uint32_t milliseconds)
{
    std::unique_lock lock(m_Mutex);
    VEKTrace(kTraceWaiter, "Waiter %d, start waiting for event") << m_WaiterNumber;

    const auto deadline = std::chrono::system_clock::now() + std::chrono::milliseconds(milliseconds);
    // The condition is tested before sleeping, so a signal that came before the call ends the wait
    // at once.
    if (m_Condition.wait_until(lock, deadline, [this] { return m_SignalledID != kNoEvent; })) {
        VEKTrace(kTraceWaiter, "Waiter %d, event %d call") << m_WaiterNumber << m_SignalledID;
    } else {
        VEKTrace(kTraceWaiter, "Waiter %d, event TIMEOUT call") << m_WaiterNumber;
    }
    // Clears the signal, so that it ends only one wait; after a timeout this returns kNoEvent.
    return std::exchange(m_SignalledID, kNoEvent);
}

void CWaiter::Signal(int id)
{
    const std::lock_guard lock(m_Mutex);
    VEKTrace(kTraceWaiter, "Event %d, calling waiter %d, ENTER CEvent::Set()") << id << m_WaiterNumber;
    // Only the last id is kept: if events 1 and 2 are set before a Wait, it returns 2.
    m_SignalledID = id;
    m_Condition.notify_one();
    VEKTrace(kTraceWaiter, "Event %d, calling waiter %d, LEAVE CEvent::Set()") << id << m_WaiterNumber;
}

void CEvent::Set()
{
    std::unique_lock lock(createWaiterMtx);
    CWaiter* const waiter = m_Waiter;
    const int id = m_RegisteredID;
    // Released before Signal, so that Set does not hold both mutexes and a busy waiter cannot hold
    // up registrations.
    lock.unlock();

    if (waiter) {
        waiter->Signal(id);
    } else {
        VEKTrace(kTraceWaiter, "Event %d, Waiter not initialized yet") << id;
    }
}

}  // namespace VEK
