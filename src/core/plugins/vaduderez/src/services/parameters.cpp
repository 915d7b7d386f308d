#include "services/parameters.h"

#include <algorithm>

namespace ESXI_Vaduderez {

using namespace PI;

namespace {

template <class Key>
const CProperty* FindLast(const std::vector<CProperty>& properties, Key CProperty::*member, Key key)
{
    const auto found = std::ranges::find(properties.rbegin(), properties.rend(), key, member);
    return found == properties.rend() ? nullptr : &*found;
}

}  // namespace

const CProperty* FindParameter(const std::vector<CProperty>& properties, _PROPERTY_ID id)
{
    return FindLast(properties, &CProperty::m_ID, id);
}

const CProperty* FindParameter(const std::vector<CProperty>& properties, _PROPERTY_TYPE type)
{
    return FindLast(properties, &CProperty::m_Type, type);
}

bool IsMistyped(const CProperty* property, _PROPERTY_TYPE type) { return property && property->m_Type != type; }

_PROPERTY_VALUE ChoiceOf(const CProperty* property)
{
    std::int32_t value = VAL_NULL;
    if (property && property->m_Type == TYPE_CHOICE) property->GetValueChoice(value);
    return static_cast<_PROPERTY_VALUE>(value);
}

std::vector<std::uint64_t> ListOf(const CProperty* property)
{
    std::vector<std::uint64_t> values;
    if (property && property->m_Type == TYPE_MULTI_LONG) property->GetValue(values, true);
    return values;
}

std::optional<std::uint16_t> ToArrayNumber(std::uint64_t number)
{
    if (number >= kMaxArraysSupported) return std::nullopt;
    return static_cast<std::uint16_t>(number);
}

std::optional<DriveNumbers> ToDriveNumbers(std::span<const std::uint64_t> numbers)
{
    DriveNumbers drives;
    for (const std::uint64_t number : numbers) {
        if (number >= kMaxPhysicalDrivesSupported) return std::nullopt;
        drives.push_back(static_cast<std::uint16_t>(number));
    }
    return drives;
}

}  // namespace ESXI_Vaduderez
