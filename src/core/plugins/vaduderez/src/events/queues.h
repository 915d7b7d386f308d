#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "model/model_object.h"
#include "pi/event.h"
#include "vek/waiter.h"

namespace ESXI_Vaduderez {

/// An event about `source` that happens now, with the adapter's name as its first placeholder.
PI::CEvent MakeEvent(const ModelObject& source, const std::string& adapter_name, PI::_EVT_ID id = PI::EVT_UNKNOWN,
                     PI::_SEVERITY severity = PI::SEVERITY_INFORMATION);

/// The plug-in's two queues of events. Each has its own lock, which may be taken while the data lock is held.
///
/// A private event never reaches the host: it only makes the worker rescan its source, if that is an adapter.
/// The processed events are the controllers' own, and wait here until the host collects them.
class EventQueues {
public:
    /// Queues a private event. The worker sees it only once m_PrivateEvent is set.
    void PostPrivateEvent(PI::CEvent event);
    bool HasPrivateEvents();
    std::vector<PI::CEvent> TakePrivateEvents();
    /// How many private events are queued, for TakeBackPrivateEvents.
    std::size_t CountPrivateEvents();
    /// Forgets the private events posted after the first `kept`. Call it under the data lock, under which they were.
    void TakeBackPrivateEvents(std::size_t kept);

    /// Has the worker rescan the adapter at once. A `text` becomes the event's second placeholder.
    void SendEventAdapter(const ModelObject& adapter, PI::_EVT_ID id, PI::_SEVERITY severity,
                          const std::string& text = {});
    /// The same with EVT_SCAN_CONFIGURATION, unless a rescan of the adapter that was asked for so has yet to begin:
    /// then it only wakes the worker again. Many requests that find the model out of date start one rescan. Call it
    /// under the data lock.
    void RequestRescan(const ModelObject& adapter);
    /// The worker begins to rescan the adapter, which answers every RequestRescan until now. Call it under the data
    /// lock.
    void BeginRescan(ObjectID adapter);

    /// Wakes the worker after a change, which only a pass that begins from now on can show. Call it under the data
    /// lock.
    void AnnounceChange();

    /// Moves all of the events to the host's, or none of them.
    void PublishEvents(std::vector<PI::CEvent>& events);
    /// Moves the processed events into the operation, in place of those it had.
    PI::_ERROR_CODE GetEvents(PI::COperation& operation);

    /// Makes the worker run a pass, clear the busy flags and notify the host. Set it under the data lock.
    VEK::CEvent m_PrivateEvent;
    /// From AnnounceChange until the pass that it woke begins. Guarded by the data lock.
    bool m_ChangeAwaitsPass = false;

private:
    /// The adapters of the rescans that RequestRescan has asked for and the worker has yet to begin. Guarded by the
    /// data lock.
    std::vector<ObjectID> m_RequestedRescans;
    std::mutex m_PrivateEventsLock;
    std::vector<PI::CEvent> m_PrivateEvents;
    std::mutex m_ProcessedEventLock;
    std::vector<PI::CEvent> m_Events;
};

}  // namespace ESXI_Vaduderez
