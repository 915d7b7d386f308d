// The settings of the controller's cache and of the drives' own write caches.
#include <algorithm>
#include <bit>

#include "storagecore/features.h"
#include "storc_common/defaults.h"
#include "storc_common/drive_write_cache.h"
#include "storc_prop_controller/settings.h"
#include "syscore/debug.h"

namespace {

using Cache = wire::CACHE_CONFIG_STATUS;
using Policy = SA_DRIVE_WRITE_CACHE_POLICY;
using Usage = SA_DRIVE_WRITE_CACHE_USAGE;

/// All three sizes count the same units, so the size shift cancels out.
std::uint8_t ReadPercent(PCDA cda, unsigned read, unsigned write, unsigned total)
{
    if (total == 0 || read + write != total) return kUnknownPercent;
    const std::uint8_t percent = RoundUpToPercentStep(read * kWholeCache / total);
    if (SA_GetControllerNBWC(cda) != SA_SWITCH::kOn) return percent;
    const std::uint8_t minimum = MinimumReadCachePercent(cda, WriteCacheBasis::kController);
    return minimum == kNoCachePercentLimit ? percent : std::max(percent, minimum);
}

/// Empty when they cannot be read. The caller holds the lock.
DriveWriteCachePolicies LivePolicies(PCDA cda)
{
    const auto parameters = CachedControllerParameters(cda);
    return parameters ? parameters->view(Parameters::drive_write_cache_policies).bytes() : DriveWriteCachePolicies{};
}

}  // namespace

std::uint8_t SA_GetControllerReadCachePercent(PCDA cda)
{
    const CdaLock lock(cda);
    if (!lock) return kUnknownPercent;
    if (cda->valid_bits.Has(CachedItem::kReadCachePercent)) return cda->read_cache_percent;

    cda->read_cache_percent = kUnknownPercent;
    const auto cache = CachedCacheConfigStatus(cda);
    if (!cache || !HasLogicalDrives(cda)) return kUnknownPercent;
    cda->read_cache_percent =
        ReadPercent(cda, cache->get(Cache::read_size), cache->get(Cache::write_size), cache->get(Cache::total_size));
    if (cda->read_cache_percent != kUnknownPercent) {
        SA_ASSERT(cda->read_cache_percent <= kWholeCache, "cda->read_cache_percent <= 100",
                  "Invalid read cache percent");
        cda->valid_bits.Set(CachedItem::kReadCachePercent);
    }
    return cda->read_cache_percent;
}

std::uint8_t SA_GetControllerPreviousReadCachePercent(PCDA cda)
{
    const auto cache = CachedCacheConfigStatus(cda);
    if (!cache || !SA_ControllerSupportsPreviousCacheRatioSettings(cda)) return kUnknownPercent;
    if (!cache->get(Cache::has_previous_ratio)) return SA_GetControllerReadCachePercent(cda);
    return ReadPercent(cda, cache->get(Cache::previous_read_size), cache->get(Cache::previous_write_size),
                       cache->get(Cache::total_size));
}

std::uint16_t SA_GetControllerNonBatteryBackedReadCachePercentLimits(PCDA cda)
{
    return ReadCachePercentLimits(cda, WriteCacheBasis::kController);
}

SA_SWITCH SA_GetControllerNBWC(PCDA cda)
{
    const CdaLock lock(cda);
    if (!HasLogicalDrives(cda) || !SA_ControllerSupportsNBWC(cda)) return SA_SWITCH::kUnavailable;
    return OffIfSet(CachedCacheConfigStatus(cda), Cache::no_battery_write_cache_disabled);
}

SA_SWITCH SA_GetControllerWaitForCacheRoom(PCDA cda)
{
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsWaitForCacheRoom(cda)) return SA_SWITCH::kUnavailable;
    return OnIfSet(CachedCacheConfigStatus(cda), Cache::wait_for_cache_room);
}

std::uint32_t SA_GetControllerWCBT(PCDA cda)
{
    const auto parameters = ParametersIf(cda, HasLogicalDrives);
    if (!parameters) return 0;
    const std::uint32_t threshold = parameters->get(Parameters::write_cache_bypass_threshold);
    return threshold != 0 ? threshold : kDefaultWriteCacheBypassThreshold;
}

bool SA_IsControllerLUCacheEnabled(PCDA cda) { return SA_GetControllerCacheArrayCount(cda) != 0; }

SA_BACKUP_POWER_SOURCE_TYPE SA_GetControllerBackupPowerSourceType(PCDA cda)
{
    using enum SA_BACKUP_POWER_SOURCE_TYPE;
    const auto cache = CachedCacheConfigStatus(cda);
    if (cache.ValueOr(Cache::dwFixedStructureLength, 0) <= Cache::backup_source_type.offset) return kUnknown;
    const auto type = static_cast<SA_BACKUP_POWER_SOURCE_TYPE>(cache->get(Cache::backup_source_type));
    return type <= kIntelligentBattery ? type : kUnknown;
}

std::uint32_t SA_GetControllerBackupPowerSourceCounts(PCDA cda)
{
    constexpr std::uint32_t kCountsAreValid = 0x1000000;
    const auto cache = CachedCacheConfigStatus(cda);
    if (!cache) return 0;
    return kCountsAreValid | cache->get(Cache::backup_source_count) |
           std::popcount(cache->get(Cache::present_backup_sources)) << 8 |
           std::popcount(cache->get(Cache::failed_backup_sources)) << 16;
}

std::uint8_t _SA_GetControllerDriveWriteCacheTypeCount(PCDA cda)
{
    constexpr std::uint8_t kTypesWithoutNvme = 4;
    const bool nvme = (SA_ControllerSupportsAdditionalRAIDInfo(cda) & additional_raid_info::kNvme) != 0;
    return nvme ? kMaxDriveWriteCacheTypes : kTypesWithoutNvme;
}

SA_DRIVE_WRITE_CACHE_POLICY SA_GetControllerDriveWriteCachePolicy(PCDA cda, std::uint8_t drive_type,
                                                                  SA_DRIVE_WRITE_CACHE_USAGE usage)
{
    const CdaLock lock(cda);
    if (SA_ControllerSupportsDriveWriteCacheForAllDrives(cda)) {
        return PolicyOfDriveType(cda, LivePolicies(cda), drive_type, usage);
    }
    if (drive_type >= kMaxDriveWriteCacheTypes || usage > Usage::kHba) return Policy::kInvalid;
    return usage == Usage::kConfigured ? SA_GetControllerDriveWriteCache(cda) : Policy::kDefault;
}

SA_DRIVE_WRITE_CACHE_POLICY SA_GetControllerDriveWriteCache(PCDA cda)
{
    const CdaLock lock(cda);
    if (SA_ControllerSupportsDriveWriteCacheForAllDrives(cda))
        return CommonPolicyOfConfiguredDrives(cda, LivePolicies(cda));
    const auto parameters = ParametersIf(cda, HasLogicalDrives, SA_ControllerSupportsDriveWriteCache);
    if (!parameters) return Policy::kInvalid;
    return parameters->get(Parameters::drive_write_cache) ? Policy::kEnabled : Policy::kDisabled;
}
