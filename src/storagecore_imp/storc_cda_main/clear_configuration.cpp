// Clearing a configuration, and the cache settings that are reset with it.
#include "storagecore/update_buffers.h"
#include "storc_cda_main/internal.h"
#include "storc_common/defaults.h"
#include "storc_common/record_update.h"
#include "syscore/commands.h"
#include "syscore/debug.h"

using Cache = wire::CACHE_CONFIG_STATUS;

namespace {

/// The sizes share one unit, so the shift that turns them into bytes drops out of every share.
void LimitWriteCache(Cache& cache, std::uint8_t max_write_percent)
{
    const unsigned total = cache.get(Cache::total_size);
    if (max_write_percent == kUnknownPercent || total == 0) return;
    if (cache.get(Cache::write_size) * kWholeCache / total <= max_write_percent) return;

    const unsigned read_size = total * RoundUpToPercentStep(kWholeCache - max_write_percent) / kWholeCache;
    cache.set(Cache::read_size, static_cast<std::uint16_t>(read_size));
    cache.set(Cache::write_size, static_cast<std::uint16_t>(total - read_size));
}

void RebalanceCache(PCDA cda, RecordUpdate<Cache>& cache)
{
    LimitWriteCache(*cache, _SA_GetControllerMaxWriteCachePercent(cda, WriteCacheBasis::kController));
    cache->set(Cache::no_battery_write_cache_disabled, false);
    cache->set(Cache::wait_for_cache_room, false);
    cache.SendIfChanged(std::bind_front(SA_UpdateCacheConfigStatus, cda), {.failed = "Set cache config failed\n"});
}

}  // namespace

bool SA_ClearConfiguration(PCDA cda, wire::ClearKind kind, std::uint32_t target, bool register_disks)
{
    wire::CLEAR_CONFIGURATION request;
    request.set(wire::CLEAR_CONFIGURATION::kind, kind);
    request.set(wire::CLEAR_CONFIGURATION::target, target);
    if (!BmicWrite(cda, {wire::Bmic::kClearConfiguration}, request.view())) return false;

    RecordUpdate cache(SA_GetCacheConfigStatusBufferForUpdate(cda));
    if (register_disks) SC_ExecuteRegNewDiskMessage(cda->descriptor.get());
    if (SA_ASSERT(cache, "update_buffer != ((void *)0)", "Failed to get cache config status buffer")) {
        RebalanceCache(cda, cache);
    }
    return true;
}
