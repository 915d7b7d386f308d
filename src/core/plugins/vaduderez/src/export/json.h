#pragma once

#include <string>

#include "plugin_state.h"

namespace ESXI_Vaduderez {

/// Replaces `text` with the document of the whole model, or empties it and gives ERR_GENERAL.
/// The caller holds the data lock.
PI::_ERROR_CODE GetJSON(const PluginState& state, std::string& text);

}  // namespace ESXI_Vaduderez
