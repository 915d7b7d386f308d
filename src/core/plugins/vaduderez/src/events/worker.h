#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "events/pass.h"
#include "plugin_state.h"
#include "vek/waiter.h"

namespace ESXI_Vaduderez {

/// The plug-in's only thread. Every ten seconds, or when woken, it runs a pass: it reads the controllers' events,
/// rescans the controllers that changed, publishes the events and tells the host.
class Worker {
public:
    /// `notify_host` is called on the worker's thread with no lock held.
    Worker(PluginState& state, std::function<void()> notify_host);

    /// Does nothing while the thread runs. Call it under the data lock.
    void Start();
    /// Waits until the running pass is over and the thread has ended. Call it without the data lock.
    void Stop();

    bool IsCurrentThread() const;

    VEK::CEvent m_ForceWorker;           ///< Runs a pass now.
    VEK::CEvent m_Private_Event_NoScan;  ///< Tells the host without a pass.

private:
    enum class WakeUp : int;

    void Run();
    /// False when the thread is to end.
    bool Serve(WakeUp wake_up);
    void NotifyHost();

    PluginState& m_State;
    std::function<void()> m_NotifyHost;

    /// Outlives the thread, since its events may still be set.
    std::optional<VEK::CWaiter> m_Waiter;
    VEK::CEvent m_StopRequest;
    /// The waiter keeps only the event set last, so m_StopRequest alone could be lost.
    std::atomic<bool> m_Stopping = false;
    std::atomic<std::thread::id> m_ThreadID;
    /// The pass is woken by the private event, or the last pass was woken and failed, and left its busy flags and
    /// callback to this one. The thread's own.
    bool m_WakeUnfinished = false;
    /// The thread's own.
    Backlog m_Backlog;
    std::thread m_WorkerThread;
};

}  // namespace ESXI_Vaduderez
