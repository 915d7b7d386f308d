// The document's own texts for property values. Its readers rely on their spelling, so they are not the catalog's.
#pragma once

#include "model/value_map.h"
#include "pi/ids.h"
#include "storagecore/controller_settings.h"

namespace ESXI_Vaduderez::json {

template <std::size_t Size>
constexpr auto MakeTexts(const std::pair<PI::_PROPERTY_VALUE, const char*> (&rows)[Size])
{
    return MakeValueMap(rows);
}

inline constexpr auto kHealthTexts = MakeTexts({
    {PI::VAL_OK, "OK"},
    {PI::VAL_WARNING, "Warning"},
    {PI::VAL_CRITICAL, "Critical"},
});

// Adapters, ports and enclosures

inline constexpr auto kStatusTexts = MakeTexts({
    {PI::VAL_OK, "OK"},
    {PI::VAL_WARNING, "Warning"},
    {PI::VAL_FAILED, "Failed"},
});

inline constexpr auto kModeTexts = MakeTexts({
    {PI::VAL_HBA, "HBA"},
    {PI::VAL_RAID, "RAID"},
    {PI::VAL_MIXED, "Mixed"},
});

inline constexpr auto kRebuildPriorityTexts = MakeValueMap<SA_REBUILD_PRIORITY, const char*>({
    {SA_REBUILD_PRIORITY::kLow, "Low"},
    {SA_REBUILD_PRIORITY::kMedium, "Medium"},
    {SA_REBUILD_PRIORITY::kMediumHigh, "Medium-High"},
    {SA_REBUILD_PRIORITY::kHigh, "High"},
    {SA_REBUILD_PRIORITY::kUnavailable, "Invalid"},
});

inline constexpr auto kExpandPriorityTexts = MakeTexts({
    {PI::VAL_LOW, "Low"},
    {PI::VAL_MEDIUM, "Medium"},
    {PI::VAL_HIGH, "High"},
    {PI::VAL_INVALID, "Invalid"},
});

inline constexpr auto kDriveWriteCacheTexts = MakeTexts({
    {PI::VAL_DEFAULT, "Default"},
    {PI::VAL_ENABLED, "Enabled"},
    {PI::VAL_DISABLED, "Disabled"},
    {PI::VAL_INVALID, "Invalid"},
});

inline constexpr auto kEncryptionModeTexts = MakeTexts({
    {PI::VAL_CONTROLLER_BASED_ENCRYPTION, "ControllerBasedEncryption"},
    {PI::VAL_SED_BASED_ENCRYPTION, "SedBasedEncryption"},
});

inline constexpr auto kSpareActivationTexts = MakeTexts({
    {PI::VAL_FAILURE, "Failure"},
    {PI::VAL_PREDICTIVE, "Predictive"},
    {PI::VAL_INVALID, "Invalid"},
});

// Physical drives

inline constexpr auto kDriveStatusTexts = MakeTexts({
    {PI::VAL_OPERATIONAL, "Operational"},
    {PI::VAL_OPERATIONAL_SMART, "Operational SMART Error"},
    {PI::VAL_FAILED, "Failed"},
    {PI::VAL_UNCONFIGURED_FAILED, "Failed"},
    {PI::VAL_FAILED_SMART, "Failed SMART Error"},
    {PI::VAL_REBUILDING, "Rebuilding"},
    {PI::VAL_REBUILDING_SMART, "Rebuilding SMART Error"},
    {PI::VAL_DEDICATED_HOTSPARE, "Dedicated Hotspare"},
    {PI::VAL_DEDICATED_HOTSPARE_SMART, "Dedicated Hotspare SMART Error"},
    {PI::VAL_AUTO_REPLACE_HOTSPARE, "Auto replace hotspare"},
    {PI::VAL_AUTO_REPLACE_HOTSPARE_SMART, "Auto replace hotspare smart"},
    {PI::VAL_AVAILABLE, "Available"},
    {PI::VAL_AVAILABLE_SMART, "Available SMART Error"},
    {PI::VAL_OFFLINE, "Offline"},
    {PI::VAL_OFFLINE_SMART, "Offline - SMART Error"},
    {PI::VAL_MIGRATING, "Migrating"},
    {PI::VAL_MIGRATING_SMART, "Migrating / SMART Error"},
    {PI::VAL_COPY_BACK, "Copyback"},
    {PI::VAL_COPY_BACK_SMART, "Copyback / SMART Error"},
    {PI::VAL_HBA, "HBA"},
    {PI::VAL_HBA_SMART, "HBA smart"},
});

inline constexpr auto kDriveAdditionalStatusTexts = MakeTexts({
    {PI::VAL_ERASING_OFFLINE, "ErasingOffline"},
    {PI::VAL_INVALID_DRIVE_SIZE, "InvalidDriveSize"},
    {PI::VAL_FIRMWARE_UPDATE_REQUIRED, "FirmwareUpdateRequired"},
    {PI::VAL_EXPOSED_TO_OS, "ExposedToOs"},
    {PI::VAL_MASKED_WITH_INVALID_CCM, "MaskedWithInvalidCcm"},
    {PI::VAL_UNSUPPORTED_FOR_CONFIG, "UnsupportedForConfig"},
    {PI::VAL_REBUILD_QUEUED, "RebuildQueued"},
});

inline constexpr auto kUsageTexts = MakeTexts({
    {PI::VAL_TRANSIENT_DATA_DRIVE, "Transient data drive"},
    {PI::VAL_TRANSIENT_UNASSIGNED, "Transient unassigned"},
    {PI::VAL_CANNOT_BE_CONFIGURED, "Cannot be configured"},
});

inline constexpr auto kInterfaceTexts = MakeTexts({
    {PI::VAL_SATA, "SATA"},
    {PI::VAL_SAS, "SAS"},
    {PI::VAL_NVME, "NVME"},
});

inline constexpr auto kMediaTexts = MakeTexts({
    {PI::VAL_HDD, "HDD"},
    {PI::VAL_SSD, "SSD"},
});

// Logical drives

inline constexpr auto kRaidLevelTexts = MakeTexts({
    {PI::VAL_RAID0, "RAID-0"},
    {PI::VAL_RAID1, "RAID-1"},
    {PI::VAL_RAID5, "RAID-5"},
    {PI::VAL_RAID6, "RAID-6"},
    {PI::VAL_RAID10, "RAID-10"},
    {PI::VAL_RAID50, "RAID-50"},
    {PI::VAL_RAID60, "RAID-60"},
    {PI::VAL_RAID1_TRIPLE, "RAID-1T"},
    {PI::VAL_RAID10_TRIPLE, "RAID-10T"},
});

inline constexpr auto kStripSizeTexts = MakeTexts({
    {PI::VAL_16K, "16 (KB)"},
    {PI::VAL_32K, "32 (KB)"},
    {PI::VAL_64K, "64 (KB)"},
    {PI::VAL_128K, "128 (KB)"},
    {PI::VAL_256K, "256 (KB)"},
    {PI::VAL_512K, "512 (KB)"},
    {PI::VAL_1M, "1 (MB)"},
});

inline constexpr auto kLogicalDriveStatusTexts = MakeTexts({
    {PI::VAL_OPERATIONAL, "Operational"},
    {PI::VAL_DEGRADED, "Degraded"},
    {PI::VAL_FAILED, "Failed"},
    {PI::VAL_PARTIALLY_DEGRADED, "Partially Degraded"},
});

inline constexpr auto kAcceleratorTexts = MakeTexts({
    {PI::VAL_UNKNOWN, "Unknown"},
    {PI::VAL_NONE, "None"},
    {PI::VAL_LU_CACHE, "LU Cache"},
    {PI::VAL_CONTROLLER_CACHE, "Controller cache"},
    {PI::VAL_IO_BYPASS, "IO Bypass"},
});

// Arrays and batteries

inline constexpr auto kArrayStatusTexts = MakeTexts({
    {PI::VAL_OPERATIONAL, "Operational"},
    {PI::VAL_DEGRADED, "Degraded"},
    {PI::VAL_FAILED, "Failed"},
});

inline constexpr auto kSpareTypeTexts = MakeTexts({
    {PI::VAL_AUTOREPLACE, "Autoreplace"},
    {PI::VAL_DEDICATED, "Dedicated"},
});

inline constexpr auto kBatteryStatusTexts = MakeTexts({
    {PI::VAL_NORMAL, "Normal"},
    {PI::VAL_CHARGING, "Charging"},
    {PI::VAL_FAILED, "Failed"},
});

}  // namespace ESXI_Vaduderez::json
