#include "storc_common/defaults.h"

#include "storc_cda_main/cached.h"
#include "storc_common/text_result.h"
#include "storc_config_controller/editable_records.h"
#include "syscore/debug.h"

using Cache = wire::CACHE_CONFIG_STATUS;

std::uint8_t _SA_GetControllerMaxWriteCachePercent(PCDA cda, WriteCacheBasis basis)
{
    const auto cache = CachedCacheConfigStatus(cda);
    if (!cache || !cache->get(Cache::cache_present) || cache->get(Cache::total_size) == 0) return kUnknownPercent;

    const unsigned total = cache->get(Cache::total_size);
    const unsigned unprotected = cache->get(Cache::non_battery_backed_size);
    const bool plausible =
        SA_ASSERT(total >= unprotected, "total_cache_size >= non_battery_cache_size",
                  "Total cache size (%u) is smaller than non-battery backed cache size (%u)", total, unprotected);
    if (basis == WriteCacheBasis::kEditableConfiguration) {
        if (!cda->editable_configuration) return kUnknownPercent;
        if (cda->editable_configuration->controller_nbwc == SA_SWITCH::kOff) return kWholeCache;
    }
    return plausible ? static_cast<std::uint8_t>((total - unprotected) * kWholeCache / total) : kUnknownPercent;
}

std::uint8_t MinimumReadCachePercent(PCDA cda, WriteCacheBasis basis)
{
    const std::uint8_t most_writes = _SA_GetControllerMaxWriteCachePercent(cda, basis);
    return most_writes == kUnknownPercent ? kNoCachePercentLimit : RoundUpToPercentStep(kWholeCache - most_writes);
}

std::uint16_t ReadCachePercentLimits(PCDA cda, WriteCacheBasis basis)
{
    const std::uint8_t minimum = MinimumReadCachePercent(cda, basis);
    const std::uint8_t maximum = minimum == kNoCachePercentLimit ? kNoCachePercentLimit : kWholeCache;
    return static_cast<std::uint16_t>(minimum | maximum << 8);
}

std::uint8_t RoundUpToPercentStep(unsigned percent)
{
    return static_cast<std::uint8_t>((percent + kCachePercentStep - 1) / kCachePercentStep * kCachePercentStep);
}

bool _SA_GetLogicalDriveDefaultLabel(std::uint16_t ld_number, char* buffer, std::size_t size)
{
    if (!buffer || size < kMinDefaultLabelBufferLength) return false;
    TextResult label(buffer, size);
    label.Append("Logical Drive ");
    label.AppendNumber(static_cast<std::uint16_t>(ld_number + 1));
    return true;
}
