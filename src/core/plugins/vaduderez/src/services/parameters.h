// What the host hands in with a setting or an operation, and the parameters that an operation is offered with.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "pi/property.h"
#include "storagecore/types.h"

namespace ESXI_Vaduderez {

using DriveNumbers = std::vector<std::uint16_t>;

/// A property with the value that PI::CProperty::SetValue makes of the arguments.
template <class... Value>
PI::CProperty MakeProperty(PI::_PROPERTY_ID id, bool settable, const Value&... value)
{
    PI::CProperty property(id, settable);
    property.SetValue(value...);
    return property;
}

/// The last property with this id, or of this type. Null when there is none.
const PI::CProperty* FindParameter(const std::vector<PI::CProperty>& properties, PI::_PROPERTY_ID id);
const PI::CProperty* FindParameter(const std::vector<PI::CProperty>& properties, PI::_PROPERTY_TYPE type);

/// Whether there is a property, and it has another type. Its getters would hand out a value that the host never meant.
bool IsMistyped(const PI::CProperty* property, PI::_PROPERTY_TYPE type);

/// Its value; `absent` for null.
template <class Value>
Value ValueOr(const PI::CProperty* property, Value absent)
{
    if (property) property->GetValue(absent);
    return absent;
}
/// VAL_NULL for null and for a property that is no choice.
PI::_PROPERTY_VALUE ChoiceOf(const PI::CProperty* property);
/// Empty for null and for a property that is no list of numbers.
std::vector<std::uint64_t> ListOf(const PI::CProperty* property);

// The host's numbers are wider than the storage core's. Cut short, one could name another array or drive, so these two
// give nothing for a number that no controller has.

std::optional<std::uint16_t> ToArrayNumber(std::uint64_t number);
std::optional<DriveNumbers> ToDriveNumbers(std::span<const std::uint64_t> numbers);

}  // namespace ESXI_Vaduderez
