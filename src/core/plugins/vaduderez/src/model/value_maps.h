// Between the storage core's codes and the host's property values.
#pragma once

#include "model/model_object.h"
#include "model/value_map.h"
#include "storagecore/controller_settings.h"

namespace ESXI_Vaduderez {

inline constexpr auto raidLevelMap = MakeValueMap<SA_RAID_LEVEL, PI::_PROPERTY_VALUE>({
    {SA_RAID_LEVEL::kRaid0, PI::VAL_RAID0},
    {SA_RAID_LEVEL::kRaid1, PI::VAL_RAID1},
    {SA_RAID_LEVEL::kRaid10, PI::VAL_RAID10},
    {SA_RAID_LEVEL::kRaid5, PI::VAL_RAID5},
    {SA_RAID_LEVEL::kRaid50, PI::VAL_RAID50},
    {SA_RAID_LEVEL::kRaid6, PI::VAL_RAID6},
    {SA_RAID_LEVEL::kRaid60, PI::VAL_RAID60},
    {SA_RAID_LEVEL::kTripleMirror, PI::VAL_RAID1_TRIPLE},
    {SA_RAID_LEVEL::kStripedTripleMirror, PI::VAL_RAID10_TRIPLE},
});

/// By the size of a strip in bytes.
inline constexpr auto stripSizeMap = MakeValueMap<std::uint64_t, PI::_PROPERTY_VALUE>({
    {16 << 10, PI::VAL_16K},
    {32 << 10, PI::VAL_32K},
    {64 << 10, PI::VAL_64K},
    {128 << 10, PI::VAL_128K},
    {256 << 10, PI::VAL_256K},
    {512 << 10, PI::VAL_512K},
    {1 << 20, PI::VAL_1M},
});

inline constexpr auto acceleratorMap = MakeValueMap<SA_ACCELERATOR, PI::_PROPERTY_VALUE>({
    {SA_ACCELERATOR::kNotSet, PI::VAL_UNKNOWN},
    {SA_ACCELERATOR::kNone, PI::VAL_NONE},
    {SA_ACCELERATOR::kControllerCache, PI::VAL_CONTROLLER_CACHE},
    {SA_ACCELERATOR::kIoBypass, PI::VAL_IO_BYPASS},
    {SA_ACCELERATOR::kLuCache, PI::VAL_LU_CACHE},
});

inline constexpr auto spareTypeMap = MakeValueMap<PI::_PROPERTY_VALUE, SA_SPARE_TYPE>({
    {PI::VAL_AUTOREPLACE, SA_SPARE_TYPE::kAutoReplace},
    {PI::VAL_DEDICATED, SA_SPARE_TYPE::kDedicated},
});

/// Only the usages that a drive's status does not tell.
inline constexpr auto physicalDriveUsageMap = MakeValueMap<SA_PHYSICAL_DRIVE_USAGE, PI::_PROPERTY_VALUE>({
    {SA_PHYSICAL_DRIVE_USAGE::kTransientData, PI::VAL_TRANSIENT_DATA_DRIVE},
    {SA_PHYSICAL_DRIVE_USAGE::kTransientUnassigned, PI::VAL_TRANSIENT_UNASSIGNED},
    {SA_PHYSICAL_DRIVE_USAGE::kNotConfigurable, PI::VAL_CANNOT_BE_CONFIGURED},
});

// The adapter's settings, in ascending order of their property values: the host is offered them in that order.

inline constexpr auto driveWriteCacheMap = MakeValueMap<PI::_PROPERTY_VALUE, SA_DRIVE_WRITE_CACHE_POLICY>({
    {PI::VAL_ENABLED, SA_DRIVE_WRITE_CACHE_POLICY::kEnabled},
    {PI::VAL_DISABLED, SA_DRIVE_WRITE_CACHE_POLICY::kDisabled},
    {PI::VAL_DEFAULT, SA_DRIVE_WRITE_CACHE_POLICY::kDefault},
    {PI::VAL_INVALID, SA_DRIVE_WRITE_CACHE_POLICY::kInvalid},
});

inline constexpr auto rebuildPriorityMap = MakeValueMap<PI::_PROPERTY_VALUE, SA_REBUILD_PRIORITY>({
    {PI::VAL_LOW, SA_REBUILD_PRIORITY::kLow},
    {PI::VAL_HIGH, SA_REBUILD_PRIORITY::kHigh},
    {PI::VAL_MEDIUM, SA_REBUILD_PRIORITY::kMedium},
    {PI::VAL_MEDIUM_HIGH, SA_REBUILD_PRIORITY::kMediumHigh},
    {PI::VAL_INVALID, SA_REBUILD_PRIORITY::kUnavailable},
});

inline constexpr auto expandPriorityMap = MakeValueMap<PI::_PROPERTY_VALUE, SA_EXPAND_PRIORITY>({
    {PI::VAL_LOW, SA_EXPAND_PRIORITY::kLow},
    {PI::VAL_HIGH, SA_EXPAND_PRIORITY::kHigh},
    {PI::VAL_MEDIUM, SA_EXPAND_PRIORITY::kMedium},
    {PI::VAL_INVALID, SA_EXPAND_PRIORITY::kUnavailable},
});

inline constexpr auto surfaceScanPriorityMap = MakeValueMap<PI::_PROPERTY_VALUE, std::uint16_t>({
    {PI::VAL_DISABLED, 0},
    {PI::VAL_IDLE, 2},
    {PI::VAL_HIGH, 1},
    {PI::VAL_INVALID, kMaxSurfaceScanPriority + 1},
});

inline constexpr auto spareActivationModeMap = MakeValueMap<PI::_PROPERTY_VALUE, SA_SPARE_ACTIVATION_MODE>({
    {PI::VAL_INVALID, SA_SPARE_ACTIVATION_MODE::kUnavailable},
    {PI::VAL_FAILURE, SA_SPARE_ACTIVATION_MODE::kOnFailure},
    {PI::VAL_PREDICTIVE, SA_SPARE_ACTIVATION_MODE::kPredictive},
});

inline constexpr auto controllerModeMap = MakeValueMap<PI::_PROPERTY_VALUE, SA_CONTROLLER_MODE>({
    {PI::VAL_RAID, SA_CONTROLLER_MODE::kRaid},
    {PI::VAL_MIXED, SA_CONTROLLER_MODE::kMixed},
    {PI::VAL_HBA, SA_CONTROLLER_MODE::kHba},
});

/// The mode of a connector, in which the storage core also takes a new mode for the whole controller.
inline constexpr auto connectorModeMap = MakeValueMap<SA_CONNECTOR_MODE, PI::_PROPERTY_VALUE>({
    {SA_CONNECTOR_MODE::kRaid, PI::VAL_RAID},
    {SA_CONNECTOR_MODE::kHba, PI::VAL_HBA},
    {SA_CONNECTOR_MODE::kMixed, PI::VAL_MIXED},
});

/// The host knows two sizes of block. Whatever is not the small one counts as the large one.
constexpr PI::_PROPERTY_VALUE BlockSizeValue(std::uint64_t bytes)
{
    constexpr std::uint64_t kSmallBlock = 512;
    return bytes == kSmallBlock ? PI::VAL_512B : PI::VAL_4K;
}

constexpr PI::_PROPERTY_VALUE HealthValue(SA_HEALTH health)
{
    switch (health) {
        case SA_HEALTH::kOk: return PI::VAL_OK;
        case SA_HEALTH::kWarning: return PI::VAL_WARNING;
        case SA_HEALTH::kCritical: return PI::VAL_CRITICAL;
    }
    return kNoValue;
}

/// A roll-up is the OR of several healths. The worst of them counts.
constexpr PI::_PROPERTY_VALUE HealthRollupValue(std::uint8_t rollup)
{
    if (rollup & ToUnderlying(SA_HEALTH::kCritical)) return PI::VAL_CRITICAL;
    if (rollup & ToUnderlying(SA_HEALTH::kWarning)) return PI::VAL_WARNING;
    return rollup == 0 ? PI::VAL_OK : kNoValue;
}

}  // namespace ESXI_Vaduderez
