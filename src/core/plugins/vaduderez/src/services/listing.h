// The one property listing and the one operation listing, which every kind of object feeds with its table.
#pragma once

#include <concepts>
#include <span>
#include <string>
#include <vector>

#include "services/handlers.h"

namespace ESXI_Vaduderez {

/// How the host is to show a property.
struct Presentation {
    PI::_UNITS unit = PI::UNITS_UNDEFINED;
    std::int32_t display = -1;
    PI::_PROPERTY_ID title = PI::PROP_UNDEFINED;  ///< The label to show in place of the property's own.
    bool changing = false;                        ///< A reading that changes on its own.
    bool settable = false;
};

inline constexpr Presentation kInternal{.display = 0};  ///< For keys and documents.
inline constexpr Presentation kSettable{.settable = true};
inline constexpr Presentation kMegabytes{.unit = PI::UNITS_MEGABYTE};
constexpr Presentation Changing(PI::_UNITS unit = PI::UNITS_UNDEFINED) { return {.unit = unit, .changing = true}; }

template <class Object>
struct PropertyRow {
    /// Sets the value, and with it the type. False leaves the property out.
    using Getter = bool(const PluginState& state, const Object& object, PI::CProperty& property);

    PI::_PROPERTY_ID id;
    Getter* get;
    PI::_HELP_ID help = PI::HELP_NONE;
    Presentation presentation{};
};

/// A property that still lacks its value.
PI::CProperty Describe(PI::_PROPERTY_ID id, PI::_HELP_ID help, const Presentation& presentation);

/// A PropertyListing over a table.
template <class Object, std::size_t Size>
PI::_ERROR_CODE ListProperties(const PropertyRow<Object> (&rows)[Size], const PluginState& state, const Object& object,
                               std::vector<PI::CProperty>& properties, PI::_PROPERTY_ID filter)
{
    properties.clear();
    if (filter == kAllProperties) properties.reserve(Size);
    for (const PropertyRow<Object>& row : rows) {
        if (filter != kAllProperties && filter != row.id) continue;
        PI::CProperty property = Describe(row.id, row.help, row.presentation);
        if (row.get(state, object, property)) properties.push_back(std::move(property));
    }
    return PI::ERR_SUCCESS;
}

template <class Object>
struct OperationRow {
    /// Adds the operation's parameters. False leaves the operation out.
    using Preparation = bool(const PluginState& state, const Object& object, PI::COperation& operation);

    /// The id; the kind; attributes 1, 2 and 6; the flag; attributes 5 and 3; the confirmation. The numbers tell the
    /// host how to offer the operation, and mean nothing to the plug-in.
    PI::_OPERATION_DESCRIPTION description;
    Preparation* prepare = nullptr;
};

/// An OperationListing over a table.
template <class Object, std::size_t Size>
PI::_ERROR_CODE ListOperations(const OperationRow<Object> (&rows)[Size], const PluginState& state, const Object& object,
                               std::vector<PI::COperation>& operations)
{
    operations.clear();
    for (const OperationRow<Object>& row : rows) {
        PI::COperation operation(row.description);
        if (!row.prepare || row.prepare(state, object, operation)) operations.push_back(std::move(operation));
    }
    return PI::ERR_SUCCESS;
}

// Setting a value from a getter. All of these give true.

/// Integers of every width go out as unsigned 64-bit numbers, and negative ones sign-extended.
template <class Value>
bool Show(PI::CProperty& property, const Value& value)
{
    if constexpr (std::integral<Value> && !std::same_as<Value, bool>) {
        property.SetValue(static_cast<std::uint64_t>(value));
    } else if constexpr (std::same_as<Value, PI::CXMLDocument>) {
        property.SetValue(value.Get());
    } else {
        property.SetValue(value);
    }
    return true;
}
bool ShowChoice(PI::CProperty& property, PI::_PROPERTY_VALUE value, std::span<const PI::_PROPERTY_VALUE> choices,
                PI::_ICON_ID icon = PI::ICON_NONE);
/// A range from 0 to 100, into which the value is clamped.
bool ShowPercentage(PI::CProperty& property, std::int32_t percent);

// The getters that most rows need. A path is a pointer to a member, or several that lead into a nested record.

template <auto... Path, class Object>
bool Always(const PluginState&, const Object& object, PI::CProperty& property)
{
    return Show(property, (object.*....*Path));
}

/// Leaves out a 0, an empty text and an empty list.
template <auto... Path, class Object>
bool IfSet(const PluginState&, const Object& object, PI::CProperty& property)
{
    const auto& value = (object.*....*Path);
    return value != std::remove_cvref_t<decltype(value)>{} && Show(property, value);
}

/// For the number of an array or an enclosure, which may be kInvalidNumber.
template <auto Member, class Object>
bool IfValid(const PluginState&, const Object& object, PI::CProperty& property)
{
    return object.*Member != kInvalidNumber && Show(property, object.*Member);
}

template <std::uint64_t Number, class Object>
bool Constant(const PluginState&, const Object&, PI::CProperty& property)
{
    return Show(property, Number);
}

/// The value need not be one of the choices.
template <const auto& Choices, auto... Path, class Object>
bool Choice(const PluginState&, const Object& object, PI::CProperty& property)
{
    return ShowChoice(property, (object.*....*Path), Choices);
}

template <const auto& Choices, auto... Path, class Object>
bool ChoiceIfSet(const PluginState&, const Object& object, PI::CProperty& property)
{
    const PI::_PROPERTY_VALUE value = (object.*....*Path);
    return value > kNoValue && ShowChoice(property, value, Choices);
}

// Choices that several kinds of object offer.
inline constexpr std::array kHealthChoices{PI::VAL_OK, PI::VAL_WARNING, PI::VAL_CRITICAL};
inline constexpr std::array kModeChoices{PI::VAL_HBA, PI::VAL_RAID, PI::VAL_MIXED};

}  // namespace ESXI_Vaduderez
