// How a value of the model goes into a field of a record.
#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "model/model_object.h"

namespace ESXI_Vaduderez::records {

inline void Set(std::string& field, const std::string& text) { field = text; }

/// A property value goes by its name, which is empty for kNoValue.
inline void Set(std::string& field, PI::_PROPERTY_VALUE value) { field = PI::PropertyValueToString(value); }

/// A number that is wider than its field keeps its low bits.
template <std::integral Field>
void Set(Field& field, std::integral auto number)
{
    field = static_cast<Field>(number);
}

/// The field stays unset for a 0, an empty text and kNoValue.
template <class Value>
void SetIfPresent(auto& field, const Value& value)
{
    if (value != Value{}) Set(field, value);
}

/// For the number of an array or an enclosure. The field stays unset for kInvalidNumber.
inline void SetIfValid(std::int32_t& field, std::uint16_t number)
{
    if (number != kInvalidNumber) field = number;
}

inline void Append(std::vector<std::string>& field, std::int32_t value)
{
    field.push_back(PI::PropertyValueToString(value));
}

constexpr PI::_PROPERTY_VALUE YesOrNo(bool yes) { return yes ? PI::VAL_YES : PI::VAL_NO; }

/// Where the record of a device starts: all is unset but the fields that say whose it is.
template <class Record>
void Reset(Record& record, const Device& device)
{
    record = {};
    Set(record.ObjectID, device.m_ID);
    Set(record.AdapterNumber, device.m_AdapterIndex);
    Set(record.Host, PI::kLoopbackHost);
}

}  // namespace ESXI_Vaduderez::records
