// The status words of the controller and of its enclosures, and the health that follows from them.
#include <algorithm>

#include "storagecore/array.h"
#include "storagecore/controller.h"
#include "storagecore/controller_status.h"
#include "storagecore/logical_drive.h"
#include "storagecore/logical_drive_status.h"
#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storc_cda_main/cached.h"
#include "storc_common/flag_if.h"
#include "storc_common/flag_table.h"

namespace {

using namespace controller_status;
using Identify = wire::IDENTIFY_CONTROLLER;
using Cache = wire::CACHE_CONFIG_STATUS;
using Enclosure = wire::SENSE_BUS_PARAMETERS;

constexpr std::uint32_t kCacheWarnings =
    kFirstCacheWarning | kSecondCacheWarning | kThirdCacheWarning | kFourthCacheWarning;
constexpr std::uint32_t kCacheErrors = kOtherCacheError | kCacheHoldsDriveData;

constexpr FlagRow kCacheWarningBits[] = {
    {Cache::first_warning, kFirstCacheWarning},
    {Cache::second_warning, kSecondCacheWarning},
    {Cache::third_warning, kThirdCacheWarning},
};

/// The reasons for a disabled cache that are a problem of the whole controller.
constexpr std::uint16_t kCacheProblemCodes[] = {0, 17, 18};

SA_CACHE_STATUS StatusOf(const Cache& cache)
{
    using enum SA_CACHE_STATUS;
    if (cache.get(Cache::enabled)) return kOk;
    if (cache.get(Cache::temporarily_disabled)) return kTemporarilyDisabled;
    return cache.get(Cache::permanently_disabled) ? kPermanentlyDisabled : kNotConfigured;
}

/// Everything that the status word says about the cache.
std::uint32_t CacheSummary(PCDA cda, const Identify& identify, const Cache& cache)
{
    const bool holds_drive_data = identify.get(Identify::cache_retention) &&
                                  identify.get(Identify::cache_retention_enabled) && cache.get(Cache::holds_data) &&
                                  SA_GetControllerLogicalDriveCounts(cda) != 0;
    std::uint32_t summary = ToUnderlying(StatusOf(cache)) << kCacheStatusShift;
    if (IsCacheDisabled(summary))
        summary |= static_cast<std::uint8_t>(cache.get(Cache::error_code)) << kCacheErrorShift;
    return summary | static_cast<std::uint32_t>(CollectFlags(cache.view(), kCacheWarningBits)) |
           FlagIf((cache.get(Cache::status_flags) & Cache::kOtherErrorFlags) != 0, kOtherCacheError) |
           FlagIf(holds_drive_data, kCacheHoldsDriveData);
}

SA_CONTROLLER_STATUS OverallStatus(const Identify& identify, const Locked<Cache>& cache, std::uint32_t cache_summary)
{
    using enum SA_CONTROLLER_STATUS;
    if (identify.get(Identify::disk_needs_firmware_downgrade)) return kDiskNeedsFirmwareDowngrade;
    if (cache.ValueOr(Cache::incompatible_module, false)) return kIncompatibleCacheModule;
    if (IsCacheDisabled(cache_summary) && !(cache_summary & kCacheHoldsDriveData) &&
        std::ranges::count(kCacheProblemCodes, cache->get(Cache::error_code)) != 0) {
        return kCacheProblem;
    }
    return identify.get(Identify::bad_zmr_mode) ? kBadZmrMode : kOk;
}

std::uint32_t LogicalDriveSummary(PCDA cda, const Identify& identify)
{
    using enum wire::LogicalDriveStatus;
    if (SA_GetControllerLogicalDriveCounts(cda) == 0) return kLogicalDrivesFine;

    std::uint32_t summary = FlagIf(identify.get(Identify::drives_misplaced), kDrivesMisplaced) |
                            FlagIf(identify.get(Identify::drive_positions_changed), kDrivePositionsChanged);
    for (const std::uint16_t number : Enumerate(SA_EnumerateControllerLogicalDrives, cda)) {
        const auto status = ld_status::Code(SA_GetLogicalDriveStatusInfo(cda, number));
        if (status == kWrongDriveReplaced || status == kDriveBadlyConnected) summary |= kDrivesMisplaced;
        if (cda->ld_record_list[number].configuration_too_new) return summary | kConfigurationTooNew;
    }
    return summary != 0 ? summary : kLogicalDrivesFine;
}

// Each state of an enclosure's part carries its share of the overall state in the two lowest bits.
constexpr std::uint32_t kEnclosureWarning = ToUnderlying(SA_ENCLOSURE_STATE::kWarning);
constexpr std::uint32_t kEnclosureFailed = ToUnderlying(SA_ENCLOSURE_STATE::kFailed);
constexpr std::uint32_t kFanDegraded = 0x04 | kEnclosureWarning;
constexpr std::uint32_t kFanFailed = 0x08 | kEnclosureFailed;
constexpr std::uint32_t kFansNotReported = 0x0C;
constexpr std::uint32_t kTemperatureWarning = 0x10 | kEnclosureWarning;
constexpr std::uint32_t kTemperatureCritical = 0x20 | kEnclosureFailed;
constexpr std::uint32_t kTemperatureNotReported = 0x30;
constexpr std::uint32_t kPowerSuppliesNotReported = 0x40;
constexpr std::uint32_t kPowerSupplyFailed = 0x80 | kEnclosureWarning;
constexpr std::uint32_t kCablingFault = 0x100 | kEnclosureWarning;
constexpr std::uint32_t kPathFailed = 0x200 | kEnclosureWarning;

std::uint32_t FanState(const Enclosure& enclosure)
{
    if (!enclosure.get(Enclosure::reports_fans)) return kFansNotReported;
    if (enclosure.get(Enclosure::fan_failed)) return kFanFailed;
    return FlagIf(enclosure.get(Enclosure::fan_degraded), kFanDegraded);
}

std::uint32_t TemperatureState(const Enclosure& enclosure)
{
    if (!enclosure.get(Enclosure::reports_temperature)) return kTemperatureNotReported;
    if (enclosure.get(Enclosure::temperature_critical)) return kTemperatureCritical;
    return FlagIf(enclosure.get(Enclosure::temperature_warning), kTemperatureWarning);
}

std::uint32_t PowerSupplyState(const Enclosure& enclosure)
{
    if (!enclosure.get(Enclosure::reports_power_supplies)) return kPowerSuppliesNotReported;
    return FlagIf(enclosure.get(Enclosure::power_supply_failed), kPowerSupplyFailed);
}

std::uint32_t PathState(const Enclosure& enclosure)
{
    if (enclosure.get(Enclosure::failed_paths) != 0) return kPathFailed;
    return FlagIf(enclosure.get(Enclosure::present_paths) != 0 && enclosure.get(Enclosure::cabling_faults) != 0,
                  kCablingFault);
}

}  // namespace

SA_CONTROLLER_STATUS_INFO SA_GetControllerStatusInfo(PCDA cda)
{
    const auto identify = CachedIdentifyController(cda);
    if (!identify) return ToUnderlying(SA_CONTROLLER_STATUS::kUnreadable);

    const auto cache = CachedCacheConfigStatus(cda);
    const std::uint32_t cache_summary = cache ? CacheSummary(cda, *identify, *cache) : 0;
    return ToUnderlying(OverallStatus(*identify, cache, cache_summary)) | cache_summary |
           FlagIf(identify->get(Identify::cache_warning), kFourthCacheWarning) | LogicalDriveSummary(cda, *identify);
}

SA_HEALTH SA_GetControllerHealth(PCDA cda)
{
    const SA_CONTROLLER_STATUS_INFO info = SA_GetControllerStatusInfo(cda);
    if (Status(info) != SA_CONTROLLER_STATUS::kOk || (info & kCacheErrors) || !AreLogicalDrivesFine(info)) {
        return SA_HEALTH::kCritical;
    }
    const bool cache_is_fine =
        CacheStatus(info) == SA_CACHE_STATUS::kOk || CacheStatus(info) == SA_CACHE_STATUS::kNotConfigured;
    return cache_is_fine && !(info & kCacheWarnings) ? SA_HEALTH::kOk : SA_HEALTH::kWarning;
}

std::uint8_t SA_GetControllerHealthRollup(PCDA cda)
{
    std::uint8_t rollup = ToUnderlying(SA_GetControllerHealth(cda));
    for (const auto array : Enumerate(SA_EnumerateAllArrays, cda)) rollup |= SA_GetArrayHealthRollup(cda, array);
    for (const auto drive : Enumerate(SA_EnumerateControllerLogicalDrives, cda)) {
        rollup |= ToUnderlying(SA_GetLogicalDriveHealth(cda, drive));
    }
    for (const auto drive : Enumerate(SA_EnumerateControllerPhysicalDrives, cda)) {
        rollup |= ToUnderlying(SA_GetPhysicalDriveHealth(cda, drive));
    }
    return rollup;
}

SA_ENCLOSURE_STATUS_INFO SA_GetStorageEnclosureStatusInfo(PCDA cda, std::uint16_t enclosure)
{
    const auto record = FindEnclosure(cda, enclosure);
    if (!record) return 0;
    const Enclosure& reply = record->sense_bus_parameters_buffer;
    return FanState(reply) | TemperatureState(reply) | PowerSupplyState(reply) | PathState(reply);
}
