#pragma once

#include <array>
#include <map>
#include <utility>

#include "model/model_object.h"
#include "storagecore/controller.h"
#include "storagecore/controller_settings.h"
#include "storagecore/controller_status.h"
#include "storagecore/features.h"

namespace ESXI_Vaduderez {

/// A controller.
class CVizirAzidodaZeviAdapter : public ModelObject {
public:
    struct Firmware {
        std::string m_Version;
        std::string m_PendingVersion;  ///< Becomes active with the next reboot.
        std::uint32_t m_BuildNumber = 0;
        std::string m_CompileTimeStamp;
    };

    struct ManufacturnigData {
        std::uint8_t m_Code = 0;
        std::string m_Text1;
        std::string m_Text2;
        std::uint8_t m_Code2 = 0;
        std::uint8_t m_Code3 = 0;
        std::string m_PartNumber;
    };

    struct TemperatureSensor {
        std::uint32_t m_Reading = 0;  ///< Degrees Celsius.
        std::uint32_t m_Value2 = 0;   ///< The highest reading.
        std::uint32_t m_LocationCode = 0;
        std::uint32_t m_SensorNumber = 0;
        std::uint32_t m_Value5 = 0;  ///< Three thresholds.
        std::uint32_t m_Value6 = 0;
        std::uint32_t m_Value7 = 0;
    };

    struct Features {
        struct RAIDLevelInfo {
            SA_RAID_LEVEL m_Level{};
            std::uint32_t m_MaxDrives = 0;
            std::uint32_t m_MinDrives = 0;
        };
    };

    /// The storage core's code and its property value.
    using DriveWriteCache = std::pair<SA_DRIVE_WRITE_CACHE_POLICY, PI::_PROPERTY_VALUE>;

    /// What the host is told of every controller.
    static constexpr const char* kControllerFamily = "VUZI";
    static constexpr std::uint32_t kMaxPhysicalDevices = 255;

    /// The key in m_TemperatureSensors of the sensor on the controller's chip.
    static constexpr std::uint8_t kChipSensor = 1;

    /// The storage core's drive interfaces and strip-size limits. The scan asks about the first of each.
    static constexpr std::array<std::uint8_t, 14> m_PDInterfaceCodes{1, 2, 3, 4, 5, 6, 17, 18, 19, 20, 21, 22, 1, 2};
    static constexpr std::array<std::uint8_t, 13> m_StripSizeCodes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

    /// Reads everything but what the topology scan sets. What cannot be read keeps its getter's fall-back value.
    PI::_ERROR_CODE Scan();
    /// Asks the storage core for the policy of one class of drives.
    DriveWriteCache getDriveWriteCache(SA_DRIVE_WRITE_CACHE_USAGE usage) const;

    /// Degrees Celsius, or 0 without such a sensor.
    std::uint32_t ChipTemperature() const
    {
        const auto sensor = m_TemperatureSensors.find(kChipSensor);
        return sensor == m_TemperatureSensors.end() ? 0 : sensor->second.m_Reading;
    }

    // Set by the topology scan
    std::string m_Location;  ///< The prefix of every child's location.
    std::uint16_t m_LogicalDriveCount = 0;

    // No controller reports these.
    std::string m_SASAddress;
    std::string m_DriverName;
    bool m_TypeMixInLD = false;
    bool m_SSDHDDMixInLD = false;

    // PCI
    std::uint16_t m_VendorID = 0;
    std::uint16_t m_SubVendorID = 0;
    std::uint16_t m_DeviceID = 0;
    std::uint16_t m_SubDeviceID = 0;
    std::uint32_t m_PCIVendorDevice = 0;
    std::uint32_t m_PCISubsystem = 0;
    std::uint8_t m_PCIeGeneration = 0;
    std::uint8_t m_PCIeWidth = 0;
    std::uint16_t m_PCIeSpeed = 0;
    std::uint16_t m_PCIMaxLinkRate = 0;
    std::uint16_t m_PCIMaxLinkWidth = 0;
    std::uint16_t m_PCIGeneration = 0;
    std::uint16_t m_PCIWidth = 0;
    std::string m_PCILocation;  ///< "segment:bus:device.function", which the next four are taken from.
    std::uint64_t m_PCISegment = 0;
    std::uint64_t m_PCIBus = 0;
    std::uint64_t m_PCIDevice = 0;
    std::uint64_t m_PCIFunction = 0;

    // Identity
    std::string m_ProductID;
    std::string m_FamilyID;
    std::string m_VendorText;
    std::string m_SlotNumber;
    std::string m_WWN;
    std::string m_SerialNumber;
    std::string m_HardwareRevision;
    std::string m_DriverVersion;
    SA_ADAPTER_TYPE m_AdapterType{};
    PI::_PROPERTY_VALUE m_HardwareType = kNoValue;
    Firmware m_Firmware;
    ManufacturnigData m_ManufacturingData;
    std::uint64_t m_MemorySizeMB = 0;
    std::uint64_t m_FlashSizeMB = 0;
    std::uint64_t m_TotalCacheSize = 0;

    // Settings
    PI::_PROPERTY_VALUE m_CurrentMode = kNoValue;
    PI::_PROPERTY_VALUE m_PendingMode = kNoValue;
    SA_EXPAND_PRIORITY m_ExpandPriority{};
    PI::_PROPERTY_VALUE m_ExpandPriorityValue = kNoValue;
    SA_REBUILD_PRIORITY m_RebuildPriority{};
    PI::_PROPERTY_VALUE m_RebuildPriorityValue = kNoValue;
    std::uint16_t m_SurfaceScanPriority = 0;
    PI::_PROPERTY_VALUE m_SurfaceScanPriorityValue = kNoValue;
    SA_SPARE_ACTIVATION_MODE m_SpareActivationMode{};
    PI::_PROPERTY_VALUE m_SpareActivationModeValue = kNoValue;
    DriveWriteCache m_ConfiguredDriveWriteCache;
    DriveWriteCache m_UnconfiguredDriveWriteCache;
    DriveWriteCache m_HBADriveWriteCache;
    PI::_PROPERTY_VALUE m_EncryptionMode = kNoValue;
    SA_SWITCH m_SurvivalPowerMode{};
    SA_SWITCH m_DPO{};  ///< Degraded performance optimization.
    SA_SWITCH m_ElevatorSort{};
    SA_SWITCH m_IRP{};   ///< Inconsistency repair policy.
    SA_SWITCH m_NBWC{};  ///< Write caching without backup power.
    SA_QUEUE_DEPTH m_QueueDepth{};
    SA_NOTIFY_ON_ANY_BROADCAST m_NotifyOnAnyBroadcast{};
    std::uint32_t m_WCBT = 0;      ///< Write-cache bypass threshold.
    std::uint8_t m_PSSCount = 0;   ///< Parallel surface scans.
    std::uint8_t m_FLS = 0;        ///< Flexible latency scheduler.
    std::uint16_t m_MNPDelay = 0;  ///< Monitor-and-performance delay.
    std::uint8_t m_ReadCachePercent = 0;
    std::uint8_t m_SanitizeLock = 0;
    std::uint8_t m_OSBootableDriveCount = 0;
    std::uint32_t m_SpinUpParameter1 = 0;
    std::uint32_t m_SpinUpParameter2 = 0;
    std::uint64_t m_ControllerTime = 0;

    // Out-of-band management. The values and flags are the parts of m_OOBSetting for interface 1 and for 2.
    bool m_OOBConfigured = false;
    std::uint8_t m_OOBInterface = 0;
    std::uint8_t m_OOBSetting = 0;
    std::uint8_t m_OOBExtra = 0;
    std::uint8_t m_OOB1Value = 0;
    bool m_OOB1Flag = false;
    std::uint8_t m_OOB2Value = 0;
    bool m_OOB2Flag1 = false;
    bool m_OOB2Flag2 = false;
    bool m_OOB2Flag3 = false;

    // Condition
    SA_CONTROLLER_STATUS_INFO m_StatusInfo = 0;
    PI::_PROPERTY_VALUE m_Status = kNoValue;  ///< The controller's own, or the worst of the objects below it.
    PI::_PROPERTY_VALUE m_CacheStatus = kNoValue;
    PI::_PROPERTY_VALUE m_AdditionalStatus = kNoValue;
    SA_HEALTH m_Health{};
    PI::_PROPERTY_VALUE m_HealthValue = kNoValue;
    std::uint8_t m_HealthRollup = 0;
    PI::_PROPERTY_VALUE m_HealthRollupValue = kNoValue;
    SA_REBOOT_REASONS m_RebootRequired = 0;
    SA_BACKUP_POWER_SOURCE_TYPE m_BackupPowerSourceType{};
    SA_BACKUP_POWER_SOURCE_STATUS m_BackupPowerSourceStatus{};
    std::map<std::uint8_t, TemperatureSensor> m_TemperatureSensors;  ///< By location code.

    // Capabilities, as storagecore/features.h describes them
    std::map<PI::_PROPERTY_VALUE, Features::RAIDLevelInfo> m_RAIDLevels;
    std::uint32_t m_AdditionalRAIDInfo = 0;
    std::uint32_t m_StripSizeSupport = 0;
    std::uint32_t m_Transformations = 0;
    std::uint32_t m_OnlineFirmwareActivation = 0;
    std::uint32_t m_SEDSupport = 0;
    std::uint8_t m_MaxPSSCount = 0;
    std::uint16_t m_PhyRates = 0;
    std::uint64_t m_EncryptionEnabledFeatures = 0;
    std::array<std::uint16_t, 4> m_KeyCacheSupport{};  ///< Lowest bits first.
    bool m_IsSoftwareRAID = false;
    bool m_SupportsRarivIDUMode = false;
    bool m_SupportsMixedMode = false;
    bool m_SupportsQueueDepth = false;
    bool m_SupportsOPO = false;
    bool m_SupportsIRP = false;
    bool m_SupportsDPO = false;
    bool m_SupportsParityRAID = false;
    bool m_SupportsNWayRAID = false;
    bool m_SupportsNVMe = false;
    bool m_SupportsRapidRebuild = false;
    bool m_SupportsRapidInitialization = false;
    bool m_SupportsDriveErase = false;
    bool m_SupportsDriveSanitize = false;
    bool m_SupportsPDInterface = false;
    bool m_SupportsPowerModeNone = false;
    bool m_SupportsSurvivalPowerMode = false;
    bool m_SupportsWCBT = false;
    bool m_SupportsPSS = false;
    bool m_SupportsNBWC = false;
    bool m_SupportsFLS = false;
    bool m_SupportsEncryption = false;
    bool m_SupportsCarrierAuthentication = false;
    bool m_SupportsCacheOperations = false;
    bool m_SupportsDriveWriteCache = false;
    bool m_SupportsDriveWriteCacheForAllDrives = false;
    bool m_SupportsClearConfigurationBMIC = false;
    bool m_SupportsAutoReplaceSpares = false;
    bool m_SupportsPredictiveSpareRebuild = false;
    bool m_SupportsSplitMirrorBackup = false;
    bool m_SupportsResyncAndRollback = false;
    bool m_SupportsHealArray = false;
    bool m_SupportsSanitizeLock = false;
    bool m_SupportsNotifyOnAnyBroadcast = false;
    bool m_SupportsPersistentKeyCache = false;
    bool m_SupportsBootConnectors = false;
    bool m_SupportsOFASoftReset = false;

    // Inventory
    std::uint16_t m_InternalConnectorCount = 0;
    std::uint16_t m_ExternalConnectorCount = 0;
    std::uint16_t m_ConnectorCounts = 0;
    std::uint16_t m_TotalConnectorCount = 0;
    std::uint16_t m_UnassignedDriveCount = 0;
    std::uint16_t m_DataDriveCount = 0;
    std::uint16_t m_CacheDriveCount = 0;
    std::uint16_t m_SpareDriveCount = 0;
    std::uint16_t m_HBADriveCount = 0;
    std::uint16_t m_DriveCount = 0;
    std::uint16_t m_ArrayCount = 0;
    std::uint16_t m_DataArrayCount = 0;
    std::uint16_t m_CacheArrayCount = 0;
    std::uint16_t m_OfflineArrayCount = 0;
};

}  // namespace ESXI_Vaduderez
