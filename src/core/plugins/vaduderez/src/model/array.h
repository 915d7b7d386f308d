#pragma once

#include <vector>

#include "model/model_object.h"
#include "pi/xml_document.h"

namespace ESXI_Vaduderez {

/// The logical drives that share the same data drives.
class CVizirAzidodaZeviArray : public Device {
public:
    /// A missing drive counts as a data drive and as a failed one.
    struct DriveCounts {
        std::uint32_t data = 0;
        std::uint32_t spares = 0;
        std::uint32_t transient = 0;
        std::uint32_t failed = 0;
    };

    /// Raw, over all data drives.
    struct Sizes {
        std::uint64_t total_blocks = 0;
        std::uint64_t total_bytes = 0;
        std::uint64_t free_blocks = 0;
        std::uint64_t free_bytes = 0;
        std::uint64_t block_size = 0;
    };

    CVizirAzidodaZeviArray() { m_Name = "Array"; }

    PI::_ERROR_CODE Scan();

    std::string m_Location;
    std::uint32_t m_Type = 0;  ///< An array_type bit.
    std::uint16_t m_LogicalDriveCount = 0;
    /// Ascending. They, and not the array's own number, tell which array this is: that number is only its place among
    /// the controller's arrays, in the order of their lowest-numbered logical drives.
    std::vector<std::uint16_t> m_LogicalDriveNumbers;
    PI::CXMLDocument m_Configuration;
    DriveCounts m_DriveCounts;
    Sizes m_Sizes;
    PI::_PROPERTY_VALUE m_MediaType = kNoValue;
    PI::_PROPERTY_VALUE m_InterfaceType = kNoValue;
    std::uint64_t m_BlockSize = 0;
    SA_SPARE_TYPE m_SpareType{};
    PI::_PROPERTY_VALUE m_SpareTypeValue = kNoValue;

    std::uint32_t m_StatusInfo = 0;  ///< array_status bits.
    PI::_PROPERTY_VALUE m_Status = kNoValue;
    PI::_PROPERTY_VALUE m_AdditionalStatus{-1};  ///< Stays -1 while the array is in order.
    SA_HEALTH m_Health{};
    PI::_PROPERTY_VALUE m_HealthValue = kNoValue;
    std::uint8_t m_HealthRollup = 0;
    PI::_PROPERTY_VALUE m_HealthRollupValue = kNoValue;
};

}  // namespace ESXI_Vaduderez
