#pragma once

// The records in which host and plug-in describe storage to each other. They only hold data and check nothing.
// RAID levels and stripe sizes are _PROPERTY_VALUE numbers, and units are _UNITS numbers. The members named m_Aux...
// are copied and compared, and mean nothing to the library.

#include <cstdint>
#include <string>
#include <vector>

#include "pi/export.h"
#include "pi/ids.h"
#include "pi/property.h"
#include "pi/value_class.h"
#include "vek/xml.h"

namespace PI {

/// One segment of a physical drive.
class PI_API CDrive {
public:
    PI_VALUE_CLASS(CDrive);

    /// Segments are identified and ordered by their drive, then their start. The other members play no part.
    bool operator==(const CDrive& other) const;
    bool operator<(const CDrive& other) const;

    std::uint64_t m_ObjectID = 0;  ///< The physical drive.
    std::uint64_t m_StartAddress = 0;
    std::uint64_t m_UsedSize = 0;
    std::vector<CProperty> m_Properties;
    std::uint64_t m_LogicalDrive = 0;  ///< A logical drive that the segment belongs to.
    std::uint64_t m_LogicalOwner = 0;
    bool m_IsConfigurable = true;  ///< Whether a configuration may use the segment.
};

/// One span of drive segments.
class PI_API CContainer {
public:
    PI_VALUE_CLASS(CContainer);
    bool operator==(const CContainer&) const = default;

    std::vector<CDrive> m_Drives;
};

/// A logical drive, as it is configured or as the host requests it.
class PI_API CLogicalDrive {
public:
    static constexpr std::int32_t kNoArray = -1;

    // Assignment copies m_ArrayNumber too: a record that kept its own would name another array once a list shifts.
    PI_VALUE_CLASS(CLogicalDrive);

    /// Reads a "LogicalDriveConfiguration" document, and never fails: a number that is missing or unreadable becomes
    /// 0, even the units and an entry of the identifier lists. A segment is configurable unless the document says 0.
    explicit CLogicalDrive(const VEK::XML::xml_document& document);

    /// Ignores the array number, the hot spares and the associated logical drives.
    bool operator==(const CLogicalDrive& other) const;

    std::uint32_t m_RaidLevel = 0;
    std::vector<CProperty> m_Properties;
    std::uint32_t m_StripeSize = 0;
    std::int32_t m_ArrayNumber = kNoArray;
    std::uint64_t m_Size = 0;  ///< In m_Units.
    std::uint32_t m_Units = UNITS_BLOCK;
    std::uint64_t m_SpanCount = 0;
    std::uint64_t m_SpanSize = 0;  ///< Drives per span.
    std::uint32_t m_AuxValue = 1;
    std::int64_t m_AuxSignedValue = -1;
    std::vector<CContainer> m_Containers;
    std::vector<std::uint64_t> m_GlobalHotSpares;  ///< Object identifiers, like the two lists below.
    std::vector<std::uint64_t> m_DedicatedHotSpares;
    std::vector<std::uint64_t> m_AssociatedLogicalDrives;
};

/// An array.
class PI_API CArray {
public:
    PI_VALUE_CLASS(CArray);

    /// Reads an "ArrayConfiguration" document as leniently as CLogicalDrive reads its own, except that a logical
    /// drive whose identifier is missing, unreadable or 0 is left out.
    explicit CArray(const VEK::XML::xml_document& document);

    bool operator==(const CArray&) const = default;

    std::vector<CProperty> m_Properties;
    std::uint32_t m_AuxValue = 0;
    std::uint64_t m_Size = 0;  ///< In m_Units.
    std::uint32_t m_Units = UNITS_BLOCK;
    std::vector<CContainer> m_Containers;
    std::vector<std::uint64_t> m_LogicalDrives;  ///< Object identifiers.
};

/// What one RAID level allows on an adapter.
class PI_API CLevel {
public:
    PI_VALUE_CLASS(CLevel);
    bool operator==(const CLevel&) const = default;

    std::uint32_t m_RaidLevel = 0;
    std::vector<std::int32_t> m_StripeSizes;
    std::uint32_t m_DefaultStripeSize = 0;
    std::vector<CProperty> m_Properties;
    std::uint32_t m_MinDrives = 0;
    std::uint32_t m_MaxDrives = 0;
    std::uint64_t m_AuxValue = 0;
    std::uint64_t m_MinSize = 0;  ///< Of a logical drive, in m_Units.
    std::uint64_t m_MaxSize = 0;  ///< Likewise; all ones for no limit.
    std::uint32_t m_Units = UNITS_BLOCK;
    std::uint32_t m_SpanValue1 = 0;  ///< Nested levels only: the fewest drives of a span, 3 for RAID 50 and 4 for 60.
    std::uint32_t m_SpanValue2 = 0;  ///< Nested levels only: 8 for RAID 50 and 60.
    bool m_AuxFlag = true;
    std::uint32_t m_AuxValue2 = 0;
};

/// One possible change of a logical drive's RAID level.
class PI_API CMigration {
public:
    PI_VALUE_CLASS(CMigration);
    bool operator==(const CMigration&) const = default;

    std::uint32_t m_SourceRaidLevel = 0;
    std::uint32_t m_TargetRaidLevel = 0;
    std::uint32_t m_AuxValue = 0;
    std::vector<CProperty> m_Properties;
};

/// A partition. The host and the plug-in that exchange one agree on what its members mean.
class PI_API CPartition {
public:
    PI_VALUE_CLASS(CPartition);
    bool operator==(const CPartition&) const = default;

    std::uint64_t m_Number1 = 0;
    std::uint64_t m_Number2 = 0;
    std::uint32_t m_Number3 = 1;
    std::string m_Text1;
    std::string m_Text2;
};

}  // namespace PI
