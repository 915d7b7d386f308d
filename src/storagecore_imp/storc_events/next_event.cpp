#include "storagecore/events.h"
#include "storc_cda_main/bmic.h"
#include "syscore/debug.h"

_ControllerEvent* SA_GetNextControllerEvent(PCDA cda, std::uint8_t filter, bool get_serial_log_data)
{
    if (filter > wire::kHighestEventFilter) return nullptr;
    auto event = syscore::Allocate<_ControllerEvent>();
    if (!SA_ASSERT(event, "next_event != NULL", "Failed to allocate memory for next controller event")) return nullptr;
    if (!BmicRead(cda, {wire::Bmic::kNextEvent, wire::NextEventIndex(filter, get_serial_log_data)}, event->view())) {
        return nullptr;
    }

    const std::uint16_t event_class = event->get(_ControllerEvent::event_class_code);
    SA_ASSERT(get_serial_log_data || event_class != wire::kSerialLogEventClass,
              "get_serial_log_data == kTrue || next_event->event_class_code != 11",
              "We got an unexpected serial log event when we did not request it");
    const bool none_pending = event_class == 0 && event->get(_ControllerEvent::event_subclass_code) == 0 &&
                              event->get(_ControllerEvent::event_detail_code) == 0;
    return none_pending ? nullptr : event.release();
}
