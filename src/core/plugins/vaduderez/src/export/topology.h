#pragma once

#include <vector>

#include "plugin_state.h"

namespace ESXI_Vaduderez {

/// Replaces the list with a copy of every object, with its properties and operations: the plug-in first, then kind by
/// kind. An adapter's two information operations come already executed. Takes the data lock.
PI::_ERROR_CODE GetTopology(PluginState& state, std::vector<PI::CObject>& objects);

}  // namespace ESXI_Vaduderez
