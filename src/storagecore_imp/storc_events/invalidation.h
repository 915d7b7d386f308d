#pragma once

#include "storagecore/events.h"

/// Drops from the data area what the event has made stale. Takes `cda_lock`.
void InvalidateForEvent(PCDA cda, const _ControllerEvent& event);
