#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pi/export.h"
#include "pi/value_class.h"
#include "pi/xml_document.h"

namespace PI {

/// Which of a property's holders has its value.
enum _PROPERTY_TYPE : std::uint32_t {
    TYPE_UNSET = 1,
    TYPE_STRING = 2,         ///< CStringData
    TYPE_CHOICE = 3,         ///< CChoiceData
    TYPE_BOOL = 4,           ///< CBoolData
    TYPE_LONG = 5,           ///< CLongData
    TYPE_SIGNED_LONG = 6,    ///< CSignedLongData
    TYPE_RANGE = 7,          ///< CRangeData
    TYPE_MULTI_VALUE = 8,    ///< CMultiValueData
    TYPE_FLOAT = 9,          ///< CFloatData
    TYPE_MULTI_LONG = 10,    ///< CMultiLongData
    TYPE_XML = 11,           ///< CXMLData
    TYPE_MULTI_STRING = 12,  ///< CMultiStringData
};

/// One of several values, usually _PROPERTY_VALUE numbers.
class PI_API CChoiceData {
public:
    PI_VALUE_CLASS(CChoiceData);
    bool operator==(const CChoiceData&) const = default;

    std::int32_t m_Value = 1;
    std::vector<std::int32_t> m_Allowed;
};

/// A number between two inclusive bounds. A step of 0 marks a range that was never set.
class PI_API CRangeData {
public:
    PI_VALUE_CLASS(CRangeData);
    bool operator==(const CRangeData&) const = default;

    std::int32_t m_Value = 1;
    std::int32_t m_Minimum = -1;
    std::int32_t m_Maximum = -1;
    std::uint32_t m_Step = 0;
};

/// A text. The lengths tell the host what a settable text may be; the library does not enforce them.
class PI_API CStringData {
public:
    PI_VALUE_CLASS(CStringData);
    bool operator==(const CStringData&) const = default;

    std::string m_Value;
    std::uint64_t m_MinLength = 0;
    std::uint64_t m_MaxLength = 0;
};

/// A flag.
class PI_API CBoolData {
public:
    PI_VALUE_CLASS(CBoolData);
    bool operator==(const CBoolData&) const = default;

    bool m_Value = false;
};

/// An unsigned number.
class PI_API CLongData {
public:
    PI_VALUE_CLASS(CLongData);
    bool operator==(const CLongData&) const = default;

    std::uint64_t m_Value = 0;
};

/// A signed number.
class PI_API CSignedLongData {
public:
    PI_VALUE_CLASS(CSignedLongData);
    bool operator==(const CSignedLongData&) const = default;

    std::int64_t m_Value = 0;
};

/// Several values that apply at once, out of a list of possible ones.
class PI_API CMultiValueData {
public:
    PI_VALUE_CLASS(CMultiValueData);
    bool operator==(const CMultiValueData&) const = default;

    std::vector<std::int32_t> m_Selected;
    std::vector<std::int32_t> m_Possible;
};

/// A floating-point number.
class PI_API CFloatData {
public:
    PI_VALUE_CLASS(CFloatData);
    bool operator==(const CFloatData&) const = default;

    float m_Value = 0.0F;
};

/// A list of unsigned numbers, such as object identifiers.
class PI_API CMultiLongData {
public:
    PI_VALUE_CLASS(CMultiLongData);
    bool operator==(const CMultiLongData&) const = default;

    std::vector<std::uint64_t> m_Values;
};

/// An XML document.
class PI_API CXMLData {
public:
    PI_VALUE_CLASS(CXMLData);
    bool operator==(const CXMLData&) const = default;

    CXMLDocument m_Document;
};

/// A list of texts, of which some are selected.
class PI_API CMultiStringData {
public:
    static constexpr std::uint32_t kAllSelected = 0xFFFFFFFF;

    PI_VALUE_CLASS(CMultiStringData);
    bool operator==(const CMultiStringData&) const = default;

    std::vector<std::string> m_Values;
    std::uint32_t m_Selection = kAllSelected;  ///< Entry i is selected by bit i modulo 32.
};

}  // namespace PI
