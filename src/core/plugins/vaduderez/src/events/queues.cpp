/*
 * Builds the plugin's own events and keeps two queues, each under its own lock. Private events
 * tell the worker which adapters to rescan; published ones wait until the host fetches them. A
 * change is queued first and announced after, and an adapter's rescan request is remembered until
 * that rescan begins, so that repeated requests add no further events.
 */
#include "events/queues.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>

#include "trace.h"
#include "vek/process.h"

namespace ESXI_Vaduderez {

// Placeholder 1 is the adapter's name even when the source is another object.
PI::CEvent MakeEvent(const ModelObject& source, const std::string& adapter_name, PI::_EVT_ID id, PI::_SEVERITY severity)
{
    PI::CEvent event;
    event.m_SourceID = source.m_ID;
    event.m_Source = source.m_Name;
    event.m_EventID = id;
    event.m_Severity = severity;
    event.m_Timestamp = VEK::now();
    event.SetPlaceHolder1(adapter_name);
    return event;
}

void EventQueues::PostPrivateEvent(PI::CEvent event)
{
    const std::lock_guard lock(m_PrivateEventsLock);
    m_PrivateEvents.push_back(std::move(event));
}

bool EventQueues::HasPrivateEvents()
{
    const std::lock_guard lock(m_PrivateEventsLock);
    return !m_PrivateEvents.empty();
}

std::vector<PI::CEvent> EventQueues::TakePrivateEvents()
{
    const std::lock_guard lock(m_PrivateEventsLock);
    return std::exchange(m_PrivateEvents, {});
}

std::size_t EventQueues::CountPrivateEvents()
{
    const std::lock_guard lock(m_PrivateEventsLock);
    return m_PrivateEvents.size();
}

// `kept` is an earlier count: with 2 counted and 5 queued now, the last 3 are dropped. That is
// right only if nothing was taken or posted by others in between.
void EventQueues::TakeBackPrivateEvents(std::size_t kept)
{
    const std::lock_guard lock(m_PrivateEventsLock);
    if (kept < m_PrivateEvents.size()) m_PrivateEvents.resize(kept);
}

void EventQueues::SendEventAdapter(const ModelObject& adapter, PI::_EVT_ID id, PI::_SEVERITY severity,
                                   const std::string& text)
{
    PI::CEvent event = MakeEvent(adapter, adapter.m_Name, id, severity);
    if (!text.empty()) event.SetPlaceHolder2(text);
    // Queued before the wake-up, or the worker could wake and find nothing.
    PostPrivateEvent(std::move(event));
    AnnounceChange();
}

void EventQueues::RequestRescan(const ModelObject& adapter)
{
    if (std::ranges::find(m_RequestedRescans, adapter.m_ID) != m_RequestedRescans.end()) {
        // The first request's wake-up is lost if it came before the worker's start, and its rescan with it.
        m_PrivateEvent.Set();
        return;
    }
    // Recorded only once its event is queued: a request without one would hold back every later request.
    m_RequestedRescans.reserve(m_RequestedRescans.size() + 1);
    SendEventAdapter(adapter, PI::EVT_SCAN_CONFIGURATION, PI::SEVERITY_INFORMATION);
    // The place was reserved before the event went out, so this cannot run out of memory and leave
    // the event unrecorded.
    m_RequestedRescans.push_back(adapter.m_ID);
}

void EventQueues::BeginRescan(ObjectID adapter) { std::erase(m_RequestedRescans, adapter); }

void EventQueues::AnnounceChange()
{
    // Set before the wake-up, so that the woken pass finds it.
    m_ChangeAwaitsPass = true;
    m_PrivateEvent.Set();
}

void EventQueues::PublishEvents(std::vector<PI::CEvent>& events)
{
    static_assert(std::is_nothrow_move_constructible_v<PI::CEvent>);
    const auto lock = TracedLock(m_ProcessedEventLock, "Before m_ProcessedEventLock.Enter (sg)",
                                 "After m_ProcessedEventLock.Enter (sg)");
    // Only this step can fail for memory. The moves behind it cannot throw, so the events go over
    // all together or stay with the caller.
    m_Events.reserve(m_Events.size() + events.size());
    std::ranges::move(events, std::back_inserter(m_Events));
    events.clear();
}

PI::_ERROR_CODE EventQueues::GetEvents(PI::COperation& operation)
{
    const TracedCall call("ENTER GetEvents()", "LEAVE GetEvents() -> %d");
    const std::lock_guard lock(m_ProcessedEventLock);
    // Each event is handed out once; whatever the operation held before is replaced.
    operation.m_Events = std::exchange(m_Events, {});
    return PI::ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
