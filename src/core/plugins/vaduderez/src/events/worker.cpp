#include "events/worker.h"

#include <utility>

#include "events/pass.h"
#include "result.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

constexpr std::uint32_t kPeriodMilliseconds = 10'000;

}  // namespace

/// What the waiter answers: the events in the order of their registration.
enum class Worker::WakeUp : int {
    kTimeout = VEK::CWaiter::kNoEvent,
    kForced = VEK::CWaiter::kFirstEventID,
    kPrivateEvent,
    kStop,
    kNotifyOnly,
};

Worker::Worker(PluginState& state, std::function<void()> notify_host)
    : m_State(state), m_NotifyHost(std::move(notify_host))
{
}

void Worker::Start()
{
    if (m_WorkerThread.joinable()) return;

    // Made and armed here, under the data lock, so that no wake-up after the start is lost before the thread waits.
    m_Waiter.emplace("Vaduderez");
    VEKTrace(VEK::kTraceWaiter, "VADUDEREZ: Waiter CREATED");
    *m_Waiter << m_ForceWorker << m_State.m_PrivateEvent << m_StopRequest << m_Private_Event_NoScan;
    // What came before the start lost its wake-up, yet it waits for a pass: a rescan, busy flags, the host's callback.
    if (m_State.m_ChangeAwaitsPass || m_State.HasPrivateEvents()) m_State.m_PrivateEvent.Set();
    m_Stopping = false;
    m_WakeUnfinished = false;
    m_Backlog = {};
    m_WorkerThread = std::thread(&Worker::Run, this);
}

void Worker::Stop()
{
    if (!m_WorkerThread.joinable()) return;

    m_Stopping = true;
    m_StopRequest.Set();
    TraceCall("DeInitialize thread join");
    m_WorkerThread.join();
    m_ThreadID = std::thread::id();
}

bool Worker::IsCurrentThread() const { return m_ThreadID == std::this_thread::get_id(); }

void Worker::Run()
{
    const TracedCall call("ENTER Worker()", "LEAVE Worker()");
    m_ThreadID = std::this_thread::get_id();

    const auto wait = [this] {
        const WakeUp wake_up = m_Stopping ? WakeUp::kStop : WakeUp{m_Waiter->Wait(kPeriodMilliseconds)};
        return m_Stopping ? WakeUp::kStop : wake_up;
    };
    while (Serve(wait())) TraceCall("Worker() before restart interval");
}

bool Worker::Serve(WakeUp wake_up)
{
    switch (wake_up) {
        case WakeUp::kTimeout: break;
        case WakeUp::kForced:
            TraceData("Worker() URET_WaitObject0: ForceWorker received or down from other case!");
            TraceData("Worker() LEAVE ForceWorker section and go to Timeout section");
            break;
        case WakeUp::kPrivateEvent:
            TraceData("Worker() URET_WaitObject1: PrivateEvent received!");
            TraceData("Worker() LEAVE PrivateEvent section and go to Timeout section");
            break;
        case WakeUp::kNotifyOnly:
            TraceData("Worker() m_Private_Event_NoScan received!");
            NotifyHost();
            return true;
        case WakeUp::kStop: TraceData("Worker() StopRequest received!"); return false;
        default: TraceData("Worker() something else perhaps m_StopRequest"); return false;
    }

    if (wake_up != WakeUp::kForced) {
        TraceData("Worker() timeout event received");
        VEKTrace(VEK::kTraceWaiter, "VADUDEREZ: Worker URET_Timeout");
    }
    // A woken pass that fails has taken the private events with it: the next pass finishes the changes in its place.
    m_WakeUnfinished = m_WakeUnfinished || wake_up == WakeUp::kPrivateEvent;
    ResultOf([&] {
        const bool notify = RunPass(m_State, m_WakeUnfinished, m_Backlog);
        m_WakeUnfinished = false;
        if (notify) NotifyHost();
        return PI::ERR_SUCCESS;
    });
    return true;
}

void Worker::NotifyHost()
{
    ResultOf([this] {
        m_NotifyHost();
        return PI::ERR_SUCCESS;
    });
}

}  // namespace ESXI_Vaduderez
