// The values of properties, shown and parsed.
#pragma once

#include <span>

#include "pi/property.h"
#include "text.h"

namespace host {

/// The property with this id, or null.
const PI::CProperty* FindProperty(const std::vector<PI::CProperty>& properties, PI::_PROPERTY_ID id);

/// With catalog texts for choices, and with the unit.
std::string ValueText(const PI::CProperty& property);

/// What a settable property accepts. Empty for any other.
std::string AcceptedValues(const PI::CProperty& property);

/// Gives a settable property the value that the user wrote.
void ParseValue(const std::string& text, PI::CProperty& property);

/// "LOW|HIGH"
std::string ChoiceNames(std::span<const std::int32_t> choices);

/// The choice with this name or this catalog text.
std::int32_t ParseChoice(const std::string& text, std::span<const std::int32_t> choices);

}  // namespace host
