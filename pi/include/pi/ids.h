#pragma once

// The identifiers of the plug-in interface: their enumerations and their symbolic names. The texts that an operator
// reads come from CLanguageSupport::ResolveString, under the same numbers.

#include <string>

#include "pi/export.h"
#include "vek/ids/enumerations.h"

namespace PI {

// Each lookup gives the empty name for a number that is no such identifier. The reference stays valid while the
// library is loaded, and any thread may call at any time.

/// The name of a result code: "PLUGIN_BUSY" for ERR_PLUGIN_BUSY.
PI_API const std::string& ErrorCodeToString(int code);

/// The name of an operation. Two ids share the name "ADD_SERVER".
PI_API const std::string& OperationIDToString(int id);

/// The name of a property or caption. Some names stand under two ids.
PI_API const std::string& PropertyIDToString(int id);

/// The name of a property value. That of VAL_NULL is empty.
PI_API const std::string& PropertyValueToString(int value);

/// The name of an event. Some names keep the "EVT_" of their enumerator.
PI_API const std::string& EventIDToString(int id);

/// The property value that has exactly this name, or `default_value` if none has. The empty name gives VAL_NULL.
PI_API int StringToPropertyValue(const std::string& name, int default_value);

}  // namespace PI
