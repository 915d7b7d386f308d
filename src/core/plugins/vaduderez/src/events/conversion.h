// From a controller's event record to the host's event.
#pragma once

#include <string>

#include "pi/event.h"
#include "storagecore/events.h"

namespace ESXI_Vaduderez {

/// Gives `event` the id, severity and placeholders of the record. False for a record that is not to be reported.
bool ConvertVaduEvtDetailToPIEvt(const _ControllerEvent& record, PI::CEvent& event);

/// The value behind the `occurrence`-th appearance of `keyword`, counted from 1, or the empty text. The keyword is part
/// of a regular expression, matches in any case, and must follow white space. The empty one reads the message's first
/// word. Each keyword's expression is compiled once and kept: the keywords are the program's own, never a message's.
std::string FindStringValueAfter(const std::string& keyword, const std::string& message, int occurrence);

/// Writes the record's codes and message to the trace.
void TraceRecord(const _ControllerEvent& record);

inline std::string MessageOf(const _ControllerEvent& record)
{
    return std::string(record.get(_ControllerEvent::message));
}

}  // namespace ESXI_Vaduderez
