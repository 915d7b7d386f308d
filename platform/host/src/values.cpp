/*
 * Shows the values of properties as text and turns a user's text back into values. ValueText
 * formats by the property's type and adds the unit. For the way back, ParseValue first asks
 * AcceptedValues whether the property can be set at all, then parses by type. The same
 * descriptions of what is accepted serve in the messages of the Errors, so what the user is told
 * matches what is checked.
 */
#include "values.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace host {
namespace {

using namespace PI;

std::string ChoiceText(std::int32_t value) { return CatalogText(value == VAL_NULL ? VAL_UNKNOWN : value); }

std::string FloatText(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string BareValueText(const CProperty& property)
{
    const auto& data = property.m_ValueData;
    switch (property.m_Type) {
        case TYPE_STRING:
        case TYPE_MULTI_STRING: return property.GetValue(nullptr);
        case TYPE_CHOICE: return ChoiceText(data.m_Choice.m_Value);
        case TYPE_BOOL: return CatalogText(data.m_Bool.m_Value ? VAL_YES : VAL_NO);
        case TYPE_LONG: return std::to_string(data.m_Long.m_Value);
        case TYPE_SIGNED_LONG: return std::to_string(data.m_SignedLong.m_Value);
        case TYPE_RANGE: return std::to_string(data.m_Range.m_Value);
        case TYPE_FLOAT: return FloatText(data.m_Float.m_Value);
        case TYPE_MULTI_VALUE: return Join(data.m_MultiValue.m_Selected, ", ", ChoiceText);
        case TYPE_MULTI_LONG:
            return Join(data.m_MultiLong.m_Values, ", ", [](std::uint64_t value) { return std::to_string(value); });
        case TYPE_XML: return "(XML document)";
        case TYPE_UNSET: break;
    }
    // Reached for TYPE_UNSET, and for a type value that the switch does not list.
    return {};
}

/// A setting can read as invalid, but cannot be made so.
std::vector<std::int32_t> SettableChoices(const CProperty& property)
{
    // This is a copy, so the property keeps its full list of allowed choices.
    std::vector<std::int32_t> choices = property.m_ValueData.m_Choice.m_Allowed;
    std::erase(choices, VAL_INVALID);
    return choices;
}

std::int32_t ParseInRange(const std::string& text, const CProperty& property)
{
    const CRangeData& range = property.m_ValueData.m_Range;
    const auto number = ToNumber(text);
    // std::cmp_less and std::cmp_greater compare by value whatever the signs of the types. With a
    // plain <, a minimum of -1 would turn into the largest 64-bit number and 5 would be refused.
    // ToNumber takes no sign, so a typed "-1" ends in this Error too.
    if (!number || std::cmp_less(*number, range.m_Minimum) || std::cmp_greater(*number, range.m_Maximum)) {
        throw Error(Quoted(text) + " is not a number from " + AcceptedValues(property));
    }
    return static_cast<std::int32_t>(*number);
}

}  // namespace

const CProperty* FindProperty(const std::vector<CProperty>& properties, _PROPERTY_ID id)
{
    // The first property with the ID wins. The pointer refers into the caller's vector and lasts
    // only until that vector is changed or destroyed.
    const auto found = std::ranges::find(properties, id, &CProperty::m_ID);
    return found == properties.end() ? nullptr : &*found;
}

std::string ValueText(const CProperty& property)
{
    // An array's number comes with the unit of bytes.
    const bool has_unit = property.m_Unit != UNITS_UNDEFINED && property.m_ID != PROP_ARRAY_NUMBER;
    return BareValueText(property) + (has_unit ? " " + CatalogText(property.m_Unit) : "");
}

std::string AcceptedValues(const CProperty& property)
{
    if (!property.m_Settable) return {};
    const CRangeData& range = property.m_ValueData.m_Range;
    switch (property.m_Type) {
        case TYPE_CHOICE: return ChoiceNames(SettableChoices(property));
        case TYPE_RANGE: return std::to_string(range.m_Minimum) + " to " + std::to_string(range.m_Maximum);
        case TYPE_LONG: return "a number";
        case TYPE_STRING: return "a text";
        default: return {};
    }
}

void ParseValue(const std::string& text, CProperty& property)
{
    // The empty text covers three cases: a property that is not settable, a type that cannot be
    // parsed here, and a choice with nothing left to choose from.
    if (AcceptedValues(property).empty()) throw Error(PropertyIDToString(property.m_ID) + " cannot be set");
    auto& data = property.m_ValueData;
    // A text that ParseChoice, ParseInRange or ParseNumber refuses throws before the value is
    // stored, so the property then keeps its old one.
    switch (property.m_Type) {
        case TYPE_CHOICE: data.m_Choice.m_Value = ParseChoice(text, SettableChoices(property)); break;
        case TYPE_RANGE: data.m_Range.m_Value = ParseInRange(text, property); break;
        case TYPE_LONG: property.SetValue(ParseNumber(text)); break;
        // Only TYPE_STRING gets here, since the check above has turned away the other types.
        default: property.SetValue(text); break;
    }
}

std::string ChoiceNames(std::span<const std::int32_t> choices) { return Join(choices, "|", PropertyValueToString); }

std::int32_t ParseChoice(const std::string& text, std::span<const std::int32_t> choices)
{
    for (const std::int32_t choice : choices) {
        // The first choice that fits wins, so where two share a catalog text, the earlier one in
        // the list is taken.
        if (SameName(text, PropertyValueToString(choice)) || SameName(text, CatalogText(choice))) return choice;
    }
    throw Error(Quoted(text) + " is not one of " + ChoiceNames(choices));
}

}  // namespace host
