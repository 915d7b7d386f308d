#pragma once

#include <array>
#include <optional>
#include <vector>

#include "model/model_object.h"
#include "pi/xml_document.h"
#include "storagecore/lu_cache.h"

namespace ESXI_Vaduderez {

/// A device whose identification LEDs are lit.
struct CLocateDevice {
    std::int32_t m_AdapterNumber = PI::kNotAssigned;
    std::int32_t m_DeviceNumber = PI::kNotAssigned;
    std::int32_t m_LogicalDriveNumber = PI::kNotAssigned;
};

/// A volume on an array. Its name is a copy of its label.
class CVizirAzidodaZeviLogicalDrive : public Device {
public:
    CVizirAzidodaZeviLogicalDrive() { m_Number = 0; }

    PI::_ERROR_CODE Scan();
    PI::_ICON_ID GetStatusIcon(const std::vector<CLocateDevice>& located) const;

    /// Of the present activity, as the storage core gave it. Nothing while the drive is idle.
    std::optional<std::uint8_t> Progress() const;

    // Set by the topology scan
    std::string m_Location;
    std::uint16_t m_ArrayNumber = kInvalidArrayNumber;
    std::string m_ArrayName;
    PI::_PROPERTY_VALUE m_BlockSizeValue = kNoValue;
    PI::_PROPERTY_VALUE m_RAIDLevel = kNoValue;
    PI::CXMLDocument m_Configuration;

    // Identity and layout
    std::string m_Label;
    std::uint16_t m_NumberInArray = 0;  ///< Its place on the array, from 0.
    std::uint16_t m_SplitMirrorNumber = 0;
    std::uint8_t m_BootPriority = 0;
    SA_RAID_LEVEL m_RAIDLevelCode{};
    std::uint32_t m_RAIDInfo = 0;       ///< The number of parity groups.
    std::uint32_t m_BasicInfoLow = 0;   ///< An SA_VOLUME_KIND.
    std::uint32_t m_BasicInfoHigh = 0;  ///< An SA_ACCELERATOR.
    std::uint64_t m_SizeMB = 0;
    std::uint64_t m_StripSizeBlocks = 0;
    PI::_PROPERTY_VALUE m_StripSize = kNoValue;
    std::array<std::uint64_t, 3> m_Geometry{};    ///< Cylinders, heads, sectors per track.
    std::array<std::uint32_t, 2> m_RAIDGroups{};  ///< How many mirror groups, and how many parity groups.

    // Acceleration
    SA_ACCELERATOR m_Accelerator{};
    PI::_PROPERTY_VALUE m_AcceleratorValue = kNoValue;
    std::uint32_t m_LUCacheNumber = 0;
    std::array<std::uint32_t, 4> m_LUCacheInfo{};  ///< Algorithm, actual and requested write policy, line size.
    _SA_LU_CACHE_STATISTICS m_LUCacheStats{};
    std::array<std::uint32_t, 2> m_LUCacheStatus{};  ///< Code and state.

    // Condition
    std::uint32_t m_StatusInfo = 0;  ///< See ld_status.
    PI::_PROPERTY_VALUE m_Status = kNoValue;
    PI::_PROPERTY_VALUE m_AdditionalStatus = kNoValue;
    SA_HEALTH m_Health{};
    PI::_PROPERTY_VALUE m_HealthValue = kNoValue;
    std::uint32_t m_EncryptionInfo = 0;  ///< See ld_encryption.
    bool m_Secured = false;

    // Background work. The worker rescans the adapter in every pass while the activity is not idle.
    PI::_PROPERTY_VALUE m_Activity = PI::VAL_IDLE;
    std::uint16_t m_ParityInitType = 0;
    PI::_PROPERTY_VALUE m_ParityInitTypeValue = kNoValue;
    std::uint8_t m_ParityInitProgress = 0;  ///< Per cent, like the next three.
    std::uint8_t m_RebuildProgress = 0;
    std::uint8_t m_TransformationProgress = 0;
    std::uint8_t m_RekeyProgress = 0;
    std::uint64_t m_BlocksLeftToRecover = 0;
    std::vector<std::int32_t> m_SurfaceScanStatus;  ///< Property values.
};

}  // namespace ESXI_Vaduderez
