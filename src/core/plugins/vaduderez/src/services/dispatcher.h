// The six requests that address one object. Each holds the data lock throughout, and gives ERR_INVALID_OBJECT_ID for
// an identifier that the model does not have.
#pragma once

#include <vector>

#include "plugin_state.h"

namespace ESXI_Vaduderez {

/// ERR_GENERAL when the object has no property to list.
PI::_ERROR_CODE GetProperties(PluginState& state, ObjectID id, std::vector<PI::CProperty>& properties);
/// ERR_GENERAL when the object lacks the property. Found or not, it raises the object's change counter.
PI::_ERROR_CODE GetProperty(PluginState& state, ObjectID id, PI::CProperty& property);
PI::_ERROR_CODE SetProperty(PluginState& state, ObjectID id, const PI::CProperty& property);

PI::_ERROR_CODE GetOperations(PluginState& state, ObjectID id, std::vector<PI::COperation>& operations);
/// Refuses a busy plug-in, adapter or drive.
PI::_ERROR_CODE CheckOperation(PluginState& state, ObjectID id, PI::COperation& operation);
/// Does not ask whether the object is busy.
PI::_ERROR_CODE ExecuteOperation(PluginState& state, ObjectID id, PI::COperation& operation);

}  // namespace ESXI_Vaduderez
