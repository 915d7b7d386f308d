#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pi/export.h"
#include "pi/ids.h"
#include "pi/presentation.h"
#include "pi/property_data.h"
#include "pi/value_class.h"

namespace PI {

/// The codes of CProperty::m_ValueFormat that the library knows. A plug-in may store others after setting the value.
inline constexpr std::uint32_t kFormatPlain = 0;
inline constexpr std::uint32_t kFormatInteger = 1;
inline constexpr std::uint32_t kFormatEncoded = 4;  ///< A text that is accepted only when it begins with "ENC1(".

/// One row of a plug-in's property table. CPluginHelper::GenerateCProperty copies it into the CProperty members of
/// the same names.
struct _PROPERTY_DESCRIPTION {
    _PROPERTY_ID m_ID = PROP_UNDEFINED;
    std::uint32_t m_HelpID = kNone;
    std::uint32_t m_DescValue1 = kNone;
    std::uint32_t m_DescValue2 = kNone;
    std::int32_t m_DescValue3 = -1;
    _PROPERTY_TYPE m_Type = TYPE_UNSET;
    _UNITS m_Unit = UNITS_UNDEFINED;
    bool m_DescFlag = true;
    bool m_Settable = false;
};

/// One typed value: a property of an object or of a configuration record, or a parameter of an operation.
///
/// A property has a holder for every type, and m_Type names the one in use. A setter writes its own holder, the type
/// and the value format; the other holders keep what they had. A getter never fails: if the property has another type
/// or lacks its data, the getter writes a trace line, hands out what its own holder has, and still returns success.
class PI_API CProperty {
public:
    PI_VALUE_CLASS(CProperty);
    CProperty(_PROPERTY_ID id, bool settable) : m_ID(id), m_SecondID(id), m_Settable(settable) {}

    /// Compares the attributes and the holder in use. A property without a value is unequal even to itself.
    bool operator==(const CProperty& other) const;

    /// Stores a text without the white space around it. While the format is kFormatEncoded it stays so: an encoded
    /// text is stored as it is, and any other as the empty text.
    _ERROR_CODE SetValue(const std::string& text);
    /// As above. A null pointer throws std::logic_error and changes nothing.
    _ERROR_CODE SetValue(const char* text);
    _ERROR_CODE SetValue(bool value);
    _ERROR_CODE SetValue(std::uint64_t value);
    _ERROR_CODE SetValue(std::int64_t value);
    _ERROR_CODE SetValue(float value);
    /// Stores a choice; `value` is not checked against the list. This is the only setter that can fail: an empty list
    /// gives ERR_INVALID_PARAMETER and changes nothing.
    _ERROR_CODE SetValue(std::int32_t value, const std::vector<std::int32_t>& allowed);
    /// Stores a range, with `value` clamped to the bounds.
    _ERROR_CODE SetValue(std::int32_t value, std::int32_t minimum, std::int32_t maximum, std::uint32_t step);
    _ERROR_CODE SetValue(const std::vector<std::int32_t>& selected, const std::vector<std::int32_t>& possible);
    _ERROR_CODE SetValue(const std::vector<std::uint64_t>& values);
    /// Stores a copy of the document; CXMLDocument tells what a copy loses.
    _ERROR_CODE SetValue(const VEK::XML::xml_document& document);
    /// Stores a list of texts. Entry i is selected by bit i modulo 32.
    _ERROR_CODE SetValue(const std::vector<std::string>& texts, std::uint32_t selection);

    /// The text or, of a list of texts, the selected entries joined by ", ".
    _ERROR_CODE GetValueString(std::string& text) const;
    _ERROR_CODE GetValue(std::string& text) const;
    /// The same text as a result. `result` may be null.
    std::string GetValue(_ERROR_CODE* result) const;

    _ERROR_CODE GetValue(bool& value) const;
    _ERROR_CODE GetValue(std::uint64_t& value) const;
    _ERROR_CODE GetValue(std::int64_t& value) const;
    _ERROR_CODE GetValue(float& value) const;

    _ERROR_CODE GetValueChoice(std::int32_t& value) const;
    _ERROR_CODE GetValue(std::int32_t& value, std::vector<std::int32_t>& allowed) const;

    /// The value as stored, which lies outside the bounds if it was written straight into the holder.
    _ERROR_CODE GetValueRange(std::int32_t& value) const;
    /// The value clamped to the bounds.
    _ERROR_CODE GetValueRangeNormalized(std::int32_t& value) const;
    _ERROR_CODE GetValue(std::int32_t& value, std::int32_t& minimum, std::int32_t& maximum, std::uint32_t& step) const;

    _ERROR_CODE GetValue(std::vector<std::int32_t>& selected, std::vector<std::int32_t>& possible) const;
    /// `may_be_empty` only decides whether an empty list is traced as missing data.
    _ERROR_CODE GetValue(std::vector<std::uint64_t>& values, bool may_be_empty) const;
    /// Replaces the content of `document`.
    _ERROR_CODE GetValue(VEK::XML::xml_document& document) const;

    /// All the texts, selected or not. The reference is valid until the property is changed or destroyed.
    const std::vector<std::string>& GetValueMultiString(std::uint32_t& selection) const;
    _ERROR_CODE GetValue(std::vector<std::string>& texts, std::uint32_t& selection) const;
    _ERROR_CODE GetValue(std::vector<std::string>& texts) const;

    _PROPERTY_ID m_ID = PROP_UNDEFINED;
    std::uint32_t m_SecondID = kNone;  ///< The catalog label to show: m_ID, unless the plug-in puts a title here.
    std::uint32_t m_DescValue1 = kNone;
    std::uint32_t m_DescValue2 = kNone;
    std::int32_t m_DescValue3 = -1;    ///< The display value of the plug-in's description.
    std::uint32_t m_HelpID = kNone;    ///< A _HELP_ID.
    std::uint32_t m_AuxValue = kNone;  ///< Free for the plug-in, which puts the _ICON_ID of a status here.
    _PROPERTY_TYPE m_Type = TYPE_UNSET;
    std::uint32_t m_ValueFormat = kFormatPlain;
    bool m_Settable = false;  ///< Whether the host may change the property.
    _UNITS m_Unit = UNITS_UNDEFINED;
    bool m_DescFlag = true;  ///< Clear for a reading that changes on its own, such as a temperature or a progress.

    struct {
        CChoiceData m_Choice;
        CRangeData m_Range;
        CStringData m_String;
        CBoolData m_Bool;
        CLongData m_Long;
        CSignedLongData m_SignedLong;
        CMultiValueData m_MultiValue;
        CFloatData m_Float;
        CMultiLongData m_MultiLong;
        CXMLData m_XML;
        CMultiStringData m_MultiString;
    } m_ValueData;
};

}  // namespace PI
