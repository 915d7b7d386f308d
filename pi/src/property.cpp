#include "pi/property.h"

#include <algorithm>
#include <boost/algorithm/string/trim.hpp>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "loop_counter.h"
#include "vek/trace.h"

namespace PI {
namespace {

constexpr std::string_view kEncodedPrefix = "ENC1(";

/// Unlike std::clamp, this is defined for a minimum above the maximum.
std::int32_t Clamp(std::int32_t value, const CRangeData& range)
{
    return value < range.m_Minimum ? range.m_Minimum : std::min(value, range.m_Maximum);
}

/// The last step of every setter.
_ERROR_CODE Become(CProperty& property, _PROPERTY_TYPE type, std::uint32_t format = kFormatPlain)
{
    property.m_Type = type;
    property.m_ValueFormat = format;
    return ERR_SUCCESS;
}

/// The first step of every getter.
void TraceProblems(const CProperty& property, _PROPERTY_TYPE served, bool lacks_data = false)
{
    if (property.m_Type != served) {
        VEKTrace(VEK::kTraceProperty, "Property %d has type=%d but should have %d!")
            << property.m_ID << property.m_Type << served;
    }
    if (lacks_data) VEKTrace(VEK::kTraceProperty, "Property %d has no or invalid data!") << property.m_ID;
}

std::string JoinSelected(const std::vector<std::string>& texts, std::uint32_t selection)
{
    constexpr int kSelectionBits = std::numeric_limits<decltype(selection)>::digits;
    std::string joined;
    std::size_t index = 0;
    const loopnamespace::IncrementCounterPassthrough next_index(index);
    for (const std::string& text : texts) {
        next_index();
        if ((selection >> (index % kSelectionBits) & 1U) == 0) continue;
        if (!joined.empty()) joined += ", ";
        joined += text;
    }
    return joined;
}

auto Attributes(const CProperty& p)
{
    return std::tie(p.m_ID, p.m_SecondID, p.m_DescValue1, p.m_DescValue2, p.m_DescValue3, p.m_HelpID, p.m_AuxValue,
                    p.m_Type, p.m_ValueFormat, p.m_Settable, p.m_Unit, p.m_DescFlag);
}

}  // namespace

bool CProperty::operator==(const CProperty& other) const
{
    if (Attributes(*this) != Attributes(other)) return false;
    const auto& ours = m_ValueData;
    const auto& theirs = other.m_ValueData;
    switch (m_Type) {
        case TYPE_STRING: return ours.m_String == theirs.m_String;
        case TYPE_CHOICE: return ours.m_Choice == theirs.m_Choice;
        case TYPE_BOOL: return ours.m_Bool == theirs.m_Bool;
        case TYPE_LONG: return ours.m_Long == theirs.m_Long;
        case TYPE_SIGNED_LONG: return ours.m_SignedLong == theirs.m_SignedLong;
        case TYPE_RANGE: return ours.m_Range == theirs.m_Range;
        case TYPE_MULTI_VALUE: return ours.m_MultiValue == theirs.m_MultiValue;
        case TYPE_FLOAT: return ours.m_Float == theirs.m_Float;
        case TYPE_MULTI_LONG: return ours.m_MultiLong == theirs.m_MultiLong;
        case TYPE_XML: return ours.m_XML == theirs.m_XML;
        case TYPE_MULTI_STRING: return ours.m_MultiString == theirs.m_MultiString;
        default: return false;
    }
}

// Setters

_ERROR_CODE CProperty::SetValue(const std::string& text)
{
    if (m_ValueFormat == kFormatEncoded) {
        m_ValueData.m_String.m_Value = text.starts_with(kEncodedPrefix) ? text : std::string();
        return Become(*this, TYPE_STRING, kFormatEncoded);
    }
    m_ValueData.m_String.m_Value = boost::trim_copy(text);
    return Become(*this, TYPE_STRING);
}

_ERROR_CODE CProperty::SetValue(const char* text)
{
    if (!text) throw std::logic_error("a property cannot take its text from a null pointer");
    return SetValue(std::string(text));
}

_ERROR_CODE CProperty::SetValue(bool value)
{
    m_ValueData.m_Bool.m_Value = value;
    return Become(*this, TYPE_BOOL);
}

_ERROR_CODE CProperty::SetValue(std::uint64_t value)
{
    m_ValueData.m_Long.m_Value = value;
    return Become(*this, TYPE_LONG, kFormatInteger);
}

_ERROR_CODE CProperty::SetValue(std::int64_t value)
{
    m_ValueData.m_SignedLong.m_Value = value;
    return Become(*this, TYPE_SIGNED_LONG, kFormatInteger);
}

_ERROR_CODE CProperty::SetValue(float value)
{
    m_ValueData.m_Float.m_Value = value;
    return Become(*this, TYPE_FLOAT);
}

_ERROR_CODE CProperty::SetValue(std::int32_t value, const std::vector<std::int32_t>& allowed)
{
    if (allowed.empty()) return ERR_INVALID_PARAMETER;
    m_ValueData.m_Choice.m_Allowed = allowed;
    m_ValueData.m_Choice.m_Value = value;
    return Become(*this, TYPE_CHOICE);
}

_ERROR_CODE CProperty::SetValue(std::int32_t value, std::int32_t minimum, std::int32_t maximum, std::uint32_t step)
{
    CRangeData& range = m_ValueData.m_Range;
    range.m_Minimum = minimum;
    range.m_Maximum = maximum;
    range.m_Step = step;
    range.m_Value = Clamp(value, range);
    return Become(*this, TYPE_RANGE);
}

_ERROR_CODE CProperty::SetValue(const std::vector<std::int32_t>& selected, const std::vector<std::int32_t>& possible)
{
    m_ValueData.m_MultiValue.m_Selected = selected;
    m_ValueData.m_MultiValue.m_Possible = possible;
    return Become(*this, TYPE_MULTI_VALUE);
}

_ERROR_CODE CProperty::SetValue(const std::vector<std::uint64_t>& values)
{
    m_ValueData.m_MultiLong.m_Values = values;
    return Become(*this, TYPE_MULTI_LONG, kFormatInteger);
}

_ERROR_CODE CProperty::SetValue(const VEK::XML::xml_document& document)
{
    m_ValueData.m_XML.m_Document = CXMLDocument(document);
    return Become(*this, TYPE_XML);
}

_ERROR_CODE CProperty::SetValue(const std::vector<std::string>& texts, std::uint32_t selection)
{
    m_ValueData.m_MultiString.m_Values = texts;
    m_ValueData.m_MultiString.m_Selection = selection;
    return Become(*this, TYPE_MULTI_STRING);
}

// Getters

_ERROR_CODE CProperty::GetValueString(std::string& text) const
{
    if (m_Type == TYPE_MULTI_STRING) {
        std::uint32_t selection = 0;
        const std::vector<std::string>& texts = GetValueMultiString(selection);
        text = JoinSelected(texts, selection);
    } else {
        TraceProblems(*this, TYPE_STRING);
        text = m_ValueData.m_String.m_Value;
    }
    return ERR_SUCCESS;
}

_ERROR_CODE CProperty::GetValue(std::string& text) const { return GetValueString(text); }

std::string CProperty::GetValue(_ERROR_CODE* result) const
{
    std::string text;
    const _ERROR_CODE code = GetValueString(text);
    if (result) *result = code;
    return text;
}

_ERROR_CODE CProperty::GetValue(bool& value) const
{
    TraceProblems(*this, TYPE_BOOL);
    value = m_ValueData.m_Bool.m_Value;
    return ERR_SUCCESS;
}

_ERROR_CODE CProperty::GetValue(std::uint64_t& value) const
{
    TraceProblems(*this, TYPE_LONG);
    value = m_ValueData.m_Long.m_Value;
    return ERR_SUCCESS;
}

_ERROR_CODE CProperty::GetValue(std::int64_t& value) const
{
    TraceProblems(*this, TYPE_SIGNED_LONG);
    value = m_ValueData.m_SignedLong.m_Value;
    return ERR_SUCCESS;
}

_ERROR_CODE CProperty::GetValue(float& value) const
{
    TraceProblems(*this, TYPE_FLOAT);
    value = m_ValueData.m_Float.m_Value;
    return ERR_SUCCESS;
}

_ERROR_CODE CProperty::GetValueChoice(std::int32_t& value) const
{
    TraceProblems(*this, TYPE_CHOICE, m_ValueData.m_Choice.m_Allowed.empty());
    value = m_ValueData.m_Choice.m_Value;
    return ERR_SUCCESS;
}

_ERROR_CODE CProperty::GetValue(std::int32_t& value, std::vector<std::int32_t>& allowed) const
{
    allowed = m_ValueData.m_Choice.m_Allowed;
    return GetValueChoice(value);
}

_ERROR_CODE CProperty::GetValueRange(std::int32_t& value) const
{
    TraceProblems(*this, TYPE_RANGE, m_ValueData.m_Range.m_Step == 0);
    value = m_ValueData.m_Range.m_Value;
    return ERR_SUCCESS;
}

_ERROR_CODE CProperty::GetValueRangeNormalized(std::int32_t& value) const
{
    GetValueRange(value);
    value = Clamp(value, m_ValueData.m_Range);
    return ERR_SUCCESS;
}

_ERROR_CODE CProperty::GetValue(std::int32_t& value, std::int32_t& minimum, std::int32_t& maximum,
                                std::uint32_t& step) const
{
    GetValueRange(value);
    minimum = m_ValueData.m_Range.m_Minimum;
    maximum = m_ValueData.m_Range.m_Maximum;
    step = m_ValueData.m_Range.m_Step;
    return ERR_SUCCESS;
}

_ERROR_CODE CProperty::GetValue(std::vector<std::int32_t>& selected, std::vector<std::int32_t>& possible) const
{
    const CMultiValueData& lists = m_ValueData.m_MultiValue;
    TraceProblems(*this, TYPE_MULTI_VALUE, lists.m_Selected.empty() || lists.m_Possible.empty());
    selected = lists.m_Selected;
    possible = lists.m_Possible;
    return ERR_SUCCESS;
}

_ERROR_CODE CProperty::GetValue(std::vector<std::uint64_t>& values, bool may_be_empty) const
{
    TraceProblems(*this, TYPE_MULTI_LONG, !may_be_empty && m_ValueData.m_MultiLong.m_Values.empty());
    values = m_ValueData.m_MultiLong.m_Values;
    return ERR_SUCCESS;
}

_ERROR_CODE CProperty::GetValue(VEK::XML::xml_document& document) const
{
    TraceProblems(*this, TYPE_XML);
    m_ValueData.m_XML.m_Document.CopyTo(document);
    return ERR_SUCCESS;
}

const std::vector<std::string>& CProperty::GetValueMultiString(std::uint32_t& selection) const
{
    TraceProblems(*this, TYPE_MULTI_STRING, m_ValueData.m_MultiString.m_Values.empty());
    selection = m_ValueData.m_MultiString.m_Selection;
    return m_ValueData.m_MultiString.m_Values;
}

_ERROR_CODE CProperty::GetValue(std::vector<std::string>& texts, std::uint32_t& selection) const
{
    texts = GetValueMultiString(selection);
    return ERR_SUCCESS;
}

_ERROR_CODE CProperty::GetValue(std::vector<std::string>& texts) const
{
    std::uint32_t selection = 0;
    return GetValue(texts, selection);
}

}  // namespace PI
