#pragma once

#include "plugin_state.h"

namespace ESXI_Vaduderez {

/// One pass of the worker, on its thread and with no lock held. True when the host is to be told.
bool RunPass(PluginState& state, bool woken_by_private_event);

}  // namespace ESXI_Vaduderez
