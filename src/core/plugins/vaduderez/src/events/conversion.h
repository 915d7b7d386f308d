// From a controller's event record to the host's event.
#pragma once

#include <string>

#include "pi/event.h"
#include "storagecore/events.h"

namespace ESXI_Vaduderez {

/// Gives `event` the id, severity and placeholders of the record. False for a record that is not to be reported.
bool ConvertVaduEvtDetailToPIEvt(const _ControllerEvent& record, PI::CEvent& event);

/// The value that follows an occurrence of `keyword` in a record's message, counted from 1.
std::string FindStringValueAfter(const std::string& message, const std::string& keyword, int occurrence);

}  // namespace ESXI_Vaduderez
