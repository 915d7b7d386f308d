// A controller's event log: fetching its events one by one, or having a thread do so.
#pragma once

#include "storagecore/types.h"
#include "wire/event.h"

/// Travels as the controller wrote it: `event.get(_ControllerEvent::message)`.
using wire::_ControllerEvent;

/// A controller whose log never runs dry must not hold its reader for ever: one pass takes at most so many events, and
/// the rest wait in the log for the next pass.
inline constexpr std::size_t kMostEventsPerPass = 1024;

/// Runs on the queue's thread, and must not call a queue function of the same controller. The event is freed as soon
/// as the sink returns.
using SA_EVENT_SINK = void (*)(PCDA cda, const _ControllerEvent* event, void* context);

enum class SA_START_EVENT_QUEUE : std::uint8_t {
    kSuccess = 0,
    kInvalidFilter = 1,
    kAlreadyStarted = 2,
    kFailed = 3,
};

/// After kJoinFailed the queue is released all the same.
enum class SA_STOP_EVENT_QUEUE : std::uint8_t { kSuccess = 0, kNoQueue = 1, kJoinFailed = 2 };

enum class SA_SWITCH_EVENT_QUEUE : std::uint8_t { kSuccess = 0, kNoQueue = 1, kAlreadySo = 2 };

SC_BEGIN_INTERFACE

/// Takes the next event off the controller's log; free it with _SA_free. Null when none is pending, on failure, and
/// for a filter above 3. Takes no lock: an event goes to whoever fetches it first.
_ControllerEvent* SA_GetNextControllerEvent(PCDA cda, std::uint8_t filter, bool get_serial_log_data);

// The event queue polls the log, drops from the data area what an event makes stale, and then tells its sink. These
// functions wait for a polling pass to end, so call them without holding the data area's lock.

/// The queue starts to poll, once a second, when it has an event sink.
SA_START_EVENT_QUEUE SA_StartEventQueue(PCDA cda, std::uint8_t filter);
/// May take up to one refresh period.
SA_STOP_EVENT_QUEUE SA_StopEventQueue(PCDA cda);
SA_SWITCH_EVENT_QUEUE SA_PauseEventQueue(PCDA cda);
SA_SWITCH_EVENT_QUEUE SA_ResumeEventQueue(PCDA cda);

// These three give false on success, and true when there is no queue. A null sink unregisters.
bool SA_SetEventQueueRefreshPeriod(PCDA cda, std::uint32_t milliseconds);
bool SA_RegisterEventSink(PCDA cda, SA_EVENT_SINK sink, void* context);
bool SA_RegisterSerialLogSink(PCDA cda, SA_EVENT_SINK sink, void* context);

SC_END_INTERFACE
