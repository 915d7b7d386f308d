#include "storc_common/defaults.h"

#include "storc_cda_main/cached.h"
#include "storc_common/text_result.h"
#include "storc_config_controller/editable_records.h"
#include "syscore/debug.h"

using Cache = wire::CACHE_CONFIG_STATUS;

std::uint8_t _SA_GetControllerMaxWriteCachePercent(PCDA cda, WriteCacheBasis basis)
{
    constexpr std::uint8_t kWhole = 100;
    const auto cache = CachedCacheConfigStatus(cda);
    if (!cache || !cache->get(Cache::cache_present) || cache->get(Cache::total_size) == 0) return kUnknownPercent;

    const unsigned total = cache->get(Cache::total_size);
    const unsigned unprotected = cache->get(Cache::non_battery_backed_size);
    const bool plausible =
        SA_ASSERT(total >= unprotected, "total_cache_size >= non_battery_cache_size",
                  "Total cache size (%u) is smaller than non-battery backed cache size (%u)", total, unprotected);
    if (basis == WriteCacheBasis::kEditableConfiguration) {
        if (!cda->editable_configuration) return kUnknownPercent;
        if (cda->editable_configuration->controller_nbwc == SA_SWITCH::kOff) return kWhole;
    }
    return plausible ? static_cast<std::uint8_t>((total - unprotected) * kWhole / total) : kUnknownPercent;
}

bool _SA_GetLogicalDriveDefaultLabel(std::uint16_t ld_number, char* buffer, std::size_t size)
{
    if (!buffer || size < kMinDefaultLabelBufferLength) return false;
    TextResult label(buffer, size);
    label.Append("Logical Drive ");
    label.AppendNumber(static_cast<std::uint16_t>(ld_number + 1));
    return true;
}
