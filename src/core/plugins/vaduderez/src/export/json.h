#pragma once

#include <string>

#include "plugin_state.h"

namespace ESXI_Vaduderez {

/// Replaces `json` with the document of the whole model. The caller holds the data lock.
PI::_ERROR_CODE GetJSON(const PluginState& state, std::string& json);

}  // namespace ESXI_Vaduderez
