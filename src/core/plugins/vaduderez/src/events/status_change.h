#pragma once

#include "pi/event.h"

namespace ESXI_Vaduderez {

/// Gives `event` the id and severity for a drive's change of status. The changes of physical drives are looked up
/// first, whichever kind of drive is meant. False, with the event untouched, for a change without an event.
bool GetStatusChangeEvent(PI::_PROPERTY_VALUE old_status, PI::_PROPERTY_VALUE new_status, PI::CEvent& event);

}  // namespace ESXI_Vaduderez
