// The thread that polls a controller's event log. The locks nest as `event_queue_mutex`, the queue's own, `cda_lock`.
#include "storagecore/events.h"
#include "storc_cda_main/cda.h"
#include "storc_events/invalidation.h"
#include "syscore/debug.h"
#include "syscore/threads.h"

struct _SA_EVENT_QUEUE {
    enum class State : std::uint8_t { kRunning, kPaused, kStopping };

    struct Sink {
        SA_EVENT_SINK function = nullptr;
        void* context = nullptr;
    };

    static constexpr std::uint32_t kInitialRefreshPeriodMs = 1000;

    SysCoreThreadHandle* thread = nullptr;
    std::uint32_t refresh_period_ms = kInitialRefreshPeriodMs;
    Sink event_sink;
    Sink serial_log_sink;
    State state = State::kRunning;
    std::uint8_t filter = 0;
    syscore::OwnedMutex lock;  ///< Taken plainly. Guards the fields from the period to the filter.
    SysCoreCondVariable* wake_up = nullptr;

    bool IsPolling() const { return state == State::kRunning && event_sink.function; }
};

namespace {

using Queue = _SA_EVENT_QUEUE;
using State = Queue::State;

void Deliver(PCDA cda, const Queue& queue, const _ControllerEvent& event)
{
    const bool serial_log = event.get(_ControllerEvent::event_class_code) == wire::kSerialLogEventClass;
    if (!serial_log) InvalidateForEvent(cda, event);
    const Queue::Sink& sink = serial_log ? queue.serial_log_sink : queue.event_sink;
    if (sink.function) sink.function(cda, &event, sink.context);
}

/// Takes what the log holds, up to one pass's share.
void Drain(PCDA cda, const Queue& queue)
{
    using OwnedEvent = syscore::Owned<_ControllerEvent>;
    const bool serial_log = queue.serial_log_sink.function != nullptr;
    for (std::size_t taken = 0; taken < kMostEventsPerPass; ++taken) {
        const OwnedEvent event{SA_GetNextControllerEvent(cda, queue.filter, serial_log)};
        if (!event) return;
        Deliver(cda, queue, *event);
    }
}

void WaitWhileIdle(const Queue& queue)
{
    while (queue.state != State::kStopping && !queue.IsPolling()) {
        SC_LOG_TRACE("Event reader going to sleep\n");
        _SC_CondVariableWait(queue.wake_up, queue.lock.get());
        SC_LOG_TRACE("Event reader woke up\n");
    }
}

void* _SA_EventQueueThread(void* argument)
{
    auto* cda = static_cast<PCDA>(argument);
    // Needs no lock: the pointer is set before this thread starts, and cleared after it has been joined.
    const Queue& queue = *cda->event_queue;
    for (std::uint32_t pause_ms = 0;; SC_Sleep(pause_ms)) {
        const syscore::PlainLock lock(queue.lock.get());
        if (queue.state == State::kStopping) return cda;
        if (queue.IsPolling()) Drain(cda, queue);
        WaitWhileIdle(queue);
        pause_ms = queue.refresh_period_ms;
    }
}

/// Gives what went wrong, or null. What it has built by then hangs on the data area.
const char* SetUp(PCDA cda, std::uint8_t filter)
{
    cda->event_queue = syscore::Allocate<Queue>().release();
    if (!cda->event_queue) return "Failed to create event queue\n";
    Queue& queue = *cda->event_queue;
    queue.filter = filter;
    queue.lock = syscore::CreateMutex();
    if (!queue.lock) return "Failed to create event queue mutex lock\n";
    if (!_SC_CondVariableCreate(&queue.wake_up)) return "Failed to create event queue condition variable\n";
    if (!_SC_ThreadHandleCreate(&queue.thread)) return "Failed to create event queue thread\n";
    if (!_SC_ThreadStart(queue.thread, _SA_EventQueueThread, cda)) return "Failed to start event queue thread\n";
    return nullptr;
}

/// Holds `event_queue_mutex`. False for a null data area, and for one that was released.
class [[nodiscard]] QueueSlotLock : public syscore::RecursiveLock {
public:
    explicit QueueSlotLock(const CDA* cda) : ScopedLock(cda ? cda->event_queue_mutex.get() : nullptr) {}
};

/// A controller's queue, under both of its locks. False when there is none, or when it is stopping.
class [[nodiscard]] LockedQueue {
public:
    explicit LockedQueue(PCDA cda)
        : slot_(cda), queue_(slot_ ? cda->event_queue : nullptr), lock_(queue_ ? queue_->lock.get() : nullptr)
    {
    }

    explicit operator bool() const { return lock_ && queue_->state != State::kStopping; }
    Queue* operator->() const { return queue_; }

private:
    QueueSlotLock slot_;
    Queue* queue_;
    syscore::PlainLock lock_;
};

SA_SWITCH_EVENT_QUEUE SwitchTo(PCDA cda, State state)
{
    const LockedQueue queue(cda);
    if (!queue) return SA_SWITCH_EVENT_QUEUE::kNoQueue;
    if (queue->state == state) return SA_SWITCH_EVENT_QUEUE::kAlreadySo;
    queue->state = state;
    _SC_CondVariableSignal(queue->wake_up);
    return SA_SWITCH_EVENT_QUEUE::kSuccess;
}

}  // namespace

SA_START_EVENT_QUEUE SA_StartEventQueue(PCDA cda, std::uint8_t filter)
{
    using enum SA_START_EVENT_QUEUE;
    const QueueSlotLock slot(cda);
    if (!slot) return kFailed;
    if (cda->event_queue) return kAlreadyStarted;
    if (filter > wire::kHighestEventFilter) return kInvalidFilter;
    if (const char* failure = SetUp(cda, filter)) {
        SC_LOG_ERROR("%s", failure);
        SA_StopEventQueue(cda);
        return kFailed;
    }
    return kSuccess;
}

SA_STOP_EVENT_QUEUE SA_StopEventQueue(PCDA cda)
{
    using enum SA_STOP_EVENT_QUEUE;
    const QueueSlotLock slot(cda);
    if (!slot || !cda->event_queue) return kNoQueue;

    const syscore::Owned<Queue> queue(cda->event_queue);
    if (const syscore::PlainLock lock{queue->lock.get()}) {
        queue->state = State::kStopping;
        queue->refresh_period_ms = 0;
        _SC_CondVariableSignal(queue->wake_up);
    }
    const bool ended = !queue->thread || !queue->thread->started || _SC_ThreadJoin(queue->thread);
    if (!ended) SC_LOG_ERROR("Failed to stop event queue thread\n");
    _SC_ThreadHandleDestroy(queue->thread);
    _SC_CondVariableDelete(queue->wake_up);
    cda->event_queue = nullptr;
    return ended ? kSuccess : kJoinFailed;
}

SA_SWITCH_EVENT_QUEUE SA_PauseEventQueue(PCDA cda) { return SwitchTo(cda, State::kPaused); }

SA_SWITCH_EVENT_QUEUE SA_ResumeEventQueue(PCDA cda) { return SwitchTo(cda, State::kRunning); }

bool SA_SetEventQueueRefreshPeriod(PCDA cda, std::uint32_t milliseconds)
{
    const LockedQueue queue(cda);
    if (!queue) return true;
    queue->refresh_period_ms = milliseconds;
    return false;
}

bool SA_RegisterEventSink(PCDA cda, SA_EVENT_SINK sink, void* context)
{
    const LockedQueue queue(cda);
    if (!queue) return true;
    queue->event_sink = {sink, context};
    _SC_CondVariableSignal(queue->wake_up);
    return false;
}

bool SA_RegisterSerialLogSink(PCDA cda, SA_EVENT_SINK sink, void* context)
{
    const LockedQueue queue(cda);
    if (!queue) return true;
    queue->serial_log_sink = {sink, context};
    return false;
}
