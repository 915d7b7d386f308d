#pragma once

// The enumerations of the plug-in interface. They live in the base library because libvekx, which lies below
// libmorvane, speaks of events and states too. Each enumerator is spelt as its label: PI::OBJ_LOGICAL_DRIVE.

#include <cstdint>

#include "vek/ids/row_forms.h"

#define VEK_ENUMERATOR(id, enumerator, name) enumerator = (id),
#define VEK_CATALOG_ROW(id, label, text)

namespace PI {

/// What an event record reports.
enum _EVT_ID : std::int32_t {
#include "vek/ids/events.def"
};

/// How serious an event is. Any other value counts as debug.
enum _SEVERITY : std::uint32_t {
    SEVERITY_INFORMATION = 2,
    SEVERITY_WARNING = 3,
    SEVERITY_ERROR = 4,
};

/// The kind of a managed object; OBJ_UNDEFINED while none is set.
enum _OBJECT_TYPE : std::int32_t {
#include "vek/ids/object_types.def"
};

/// The outcome of a call. ERR_SUCCESS is 0; every other code is a failure.
enum _ERROR_CODE : std::int32_t {
#include "vek/ids/result_codes.def"
};

/// The unit of a property's number; UNITS_UNDEFINED where it has none.
enum _UNITS : std::int32_t {
#include "vek/ids/units.def"
};

/// What a property describes; PROP_UNDEFINED while nothing is set.
enum _PROPERTY_ID : std::int32_t {
#include "vek/ids/properties.def"
};

/// A state or a setting that a property holds; VAL_UNDEFINED while none is set.
enum _PROPERTY_VALUE : std::int32_t {
#include "vek/ids/property_values.def"
};

/// What the host can ask of an object; OP_UNDEFINED while nothing is set.
enum _OPERATION_ID : std::int32_t {
#include "vek/ids/operations.def"
};

/// The question that the host puts to its user before an operation.
enum _CONFIRMATION_ID : std::int32_t {
#include "vek/ids/confirmations.def"
};

}  // namespace PI

#undef VEK_ENUMERATOR
#undef VEK_CATALOG_ROW
