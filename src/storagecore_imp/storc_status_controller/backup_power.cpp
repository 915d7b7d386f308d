// What keeps the cache's contents when the power fails.
#include <algorithm>
#include <bit>

#include "storagecore/controller_status.h"
#include "storagecore/features.h"
#include "storc_cda_main/bmic.h"
#include "storc_cda_main/cached.h"

namespace {

using Cache = wire::CACHE_CONFIG_STATUS;
using Source = wire::BACKUP_POWER_SOURCE;
using GreenBackup = wire::GREEN_BACKUP_STATUS;

/// The reasons for a disabled cache that pass once the sources are charged.
constexpr std::uint16_t kChargingCodes[] = {1, 12};

bool IsCharging(const Cache& cache)
{
    const int charged = std::popcount(cache.get(Cache::charged_backup_sources));
    if (cache.get(Cache::backup_source_count) > charged) return true;
    if (cache.get(Cache::temporarily_disabled) || cache.get(Cache::permanently_disabled)) {
        return std::ranges::count(kChargingCodes, cache.get(Cache::error_code)) != 0;
    }
    return cache.get(Cache::dwFixedStructureLength) > Cache::present_backup_sources.offset &&
           charged < std::popcount(cache.get(Cache::present_backup_sources));
}

}  // namespace

SA_BACKUP_POWER_SOURCE_STATUS SA_GetControllerBackupPowerSourceStatus(PCDA cda)
{
    using enum SA_BACKUP_POWER_SOURCE_STATUS;
    const auto cache = CachedCacheConfigStatus(cda);
    if (cache.ValueOr(Cache::backup_source_count, 0) == 0) return kNotPresent;
    if (cache->get(Cache::failed_backup_sources) != 0) return kFailed;
    return IsCharging(*cache) ? kCharging : kCharged;
}

SA_GET_BACKUP_POWER_RESULT SA_GetControllerBackupPowerSourceInfo(PCDA cda, _SA_BACKUP_POWER_SOURCE_INFO* info)
{
    using enum SA_GET_BACKUP_POWER_RESULT;
    if (!info) return kNoRecord;
    const auto cache = CachedCacheConfigStatus(cda);
    if (cache.ValueOr(Cache::backup_source_count, 0) == 0) return kNoSource;
    if (!SA_ControllerSupportsBackupPowerSourceInfo(cda)) return kUnsupported;
    Source source;
    if (!BmicRead(cda, {wire::Bmic::kSenseBackupPower}, source.view())) return kReadFailed;

    *info = {.first_value = source.get(Source::first_value),
             .design_voltage = source.get(Source::design_voltage),
             .temperature = source.get(Source::temperature),
             .voltage = source.get(Source::voltage),
             .current = source.get(Source::current),
             .summary = source.get(Source::summary)};
    for (std::size_t i = 0; i < info->further_values.size(); ++i) {
        info->further_values[i] = source.get(Source::further_values, i);
    }
    return kFilled;
}

SA_GET_GREEN_BACKUP_RESULT SA_GetControllerGreenBackupInfo(PCDA cda, _GREEN_BACKUP_INFO* info)
{
    using enum SA_GET_GREEN_BACKUP_RESULT;
    if (!info) return kNoRecord;
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsGreenBackupInfo(cda)) return kUnsupported;
    const auto cache = CachedCacheConfigStatus(cda);
    if (!cache) return kUnreadable;

    const GreenBackup status = cache->get(Cache::green_backup);
    *info = {status.get(GreenBackup::first_byte),  status.get(GreenBackup::first_word),
             status.get(GreenBackup::first_dword), status.get(GreenBackup::second_dword),
             status.get(GreenBackup::second_byte), status.get(GreenBackup::third_byte),
             status.get(GreenBackup::second_word), status.get(GreenBackup::fourth_byte)};
    return kFilled;
}
