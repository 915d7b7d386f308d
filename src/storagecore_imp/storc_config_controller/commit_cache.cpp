// The step of a commit that writes the configuration of the controller's cache.
#include "storagecore/features.h"
#include "storagecore/logical_drive.h"
#include "storagecore/update_buffers.h"
#include "storc_common/defaults.h"
#include "storc_common/record_update.h"
#include "storc_config_controller/commit.h"
#include "storc_config_controller/staged_setting.h"
#include "storc_features/capability.h"
#include "syscore/debug.h"

using Cache = wire::CACHE_CONFIG_STATUS;

namespace {

bool UsesCache(SA_ACCELERATOR accelerator)
{
    return accelerator == SA_ACCELERATOR::kControllerCache || accelerator == SA_ACCELERATOR::kLuCache;
}

/// A drive that survived its deletion goes on as it was.
LogicalDriveSet CachedDrives(const Commit& commit)
{
    LogicalDriveSet cached;
    for (const auto& drive : EditableLogicalDrives(commit.cda)) {
        // A new drive that could not be created is left out, even if it was staged to use the
        // cache.
        cached[drive.ld_number] = UsesCache(drive.logical_drive_accelerator) && !commit.IsMissing(drive.ld_number);
    }
    // This loop has to come second. When a new drive was not created because a survivor still
    // holds its number, the survivor's live setting replaces the false entered above.
    for (const auto number : commit.staged.DeletedLogicalDrives()) {
        if (!commit.survivors[number]) continue;
        cached[number] = UsesCache(ld_info::Accelerator(SA_GetLogicalDriveBasicInfo(commit.cda, number)));
    }
    return cached;
}

/// The sizes share one unit, so the shift that turns them into bytes drops out.
void SetReadShare(Cache& cache, unsigned percent)
{
    const unsigned total = cache.get(Cache::total_size);
    // Multiplying first keeps the precision that an early division would lose. If kMaxPercent is
    // 100, a total of 1001 at 25 percent gives 25025 / 100 = 250 for reading. Writing gets the
    // remaining 751, so that the two add up to the total despite the rounding. The cap keeps that
    // subtraction from going below zero.
    const unsigned read_size = total * std::min<unsigned>(percent, kMaxPercent) / kMaxPercent;
    cache.set(Cache::read_size, static_cast<std::uint16_t>(read_size));
    cache.set(Cache::write_size, static_cast<std::uint16_t>(total - read_size));
}

void PutSettings(const EditableState& staged, Cache& cache)
{
    // An unavailable setting leaves the controller's own value in the record. The field says
    // "disabled", so kOff sets it and the other states clear it.
    if (staged.controller_nbwc != SA_SWITCH::kUnavailable) {
        cache.set(Cache::no_battery_write_cache_disabled, staged.controller_nbwc == SA_SWITCH::kOff);
    }
    cache.set(Cache::wait_for_cache_room, staged.controller_wait_for_cache_room == SA_SWITCH::kOn);

    const unsigned current_percent = cache.get(Cache::read_percent);
    // An unknown percentage means that none was staged. The present split then stays, unless it is
    // off the step: with a step of 5, 33 would be rounded up to 35 and the sizes worked out again.
    if (staged.controller_read_cache_percent != kUnknownPercent) {
        SetReadShare(cache, staged.controller_read_cache_percent);
    } else if (current_percent % kCachePercentStep != 0) {
        SetReadShare(cache, RoundUpToPercentStep(current_percent));
    }
}

/// The bitmap of the drives that do not use the cache; nothing when it lies outside the buffer or cannot hold a drive
/// that does. A controller without one has a single word, and no cache for the drives beyond it.
std::optional<wire::MutableView> FindUncachedMap(Cache& cache, const LogicalDriveSet& cached)
{
    const std::size_t offset = cache.get(Cache::uncached_bitmap_offset);
    if (offset == 0) return cache.view(Cache::uncached_drives);

    const std::size_t bits = cache.get(Cache::uncached_bitmap_bits);
    const auto map = cache.view().sub(offset, wire::MapBytes(bits));
    // Shifting drops the drives that the map has a bit for, so whatever is left is a cached drive
    // without one. With 64 bits and drive 70 cached, bit 6 remains and the map is refused. The
    // size test catches a map that runs past the end of the buffer.
    if (map.size() != wire::MapBytes(bits) || (cached >> bits).any()) return std::nullopt;
    return map;
}

/// Whether any drive uses the cache.
bool PutCachedDrives(const LogicalDriveSet& cached, wire::MutableView uncached, Cache& cache)
{
    constexpr std::uint8_t kAllUncached = 0xFF;
    // The word is cleared before the map is filled because they are the same bytes on a controller
    // without a separate bitmap, and there the map must win. With a separate bitmap the word stays
    // zero.
    cache.set(Cache::uncached_drives, 0);
    // A set bit means uncached, so the map starts with every drive uncached, including numbers
    // that name no drive, and the loop clears the bits of the cached ones.
    std::ranges::fill(uncached.bytes(), kAllUncached);
    for (std::size_t number = 0; number < cached.size(); ++number) {
        if (cached[number]) uncached.set_bit(number, false);
    }
    // This goes by the bytes that were written and not by `cached`, so a drive counts only if the
    // map has room for it.
    return std::ranges::any_of(uncached.bytes(), [](std::uint8_t byte) { return byte != kAllUncached; });
}

bool MustNotCacheWrites(const Commit& commit, const Cache& cache)
{
    return cache.get(Cache::backup_source_count) == 0 && commit.staged.controller_nbwc != SA_SWITCH::kOff &&
           !SA_IsEditableControllerLUCacheEnabled(commit.cda);
}

bool PutConfiguration(const Commit& commit, Cache& cache)
{
    const LogicalDriveSet cached = CachedDrives(commit);
    const auto uncached = FindUncachedMap(cache, cached);
    // Refusing here leaves the record as it was read, since no field has been written yet.
    if (!uncached) {
        SC_LOG_ERROR("Invalid cache bitmap (off:%u, bits:%u)\n", cache.get(Cache::uncached_bitmap_offset),
                     cache.get(Cache::uncached_bitmap_bits));
        return false;
    }
    PutSettings(commit.staged, cache);
    const bool in_use = PutCachedDrives(cached, *uncached, cache);
    cache.set(Cache::no_drive_cached, !in_use);
    // This must follow PutSettings, because it overrides the staged percentage: when there are
    // drives and none uses the cache, the whole of it goes to reading. Without any editable drive,
    // the staged split stands.
    if (commit.staged.editable_ld_count != 0 && !in_use) SetReadShare(cache, kMaxPercent);
    if (cache.get(Cache::write_size) != 0 && MustNotCacheWrites(commit, cache)) SetReadShare(cache, kMaxPercent);
    return true;
}

}  // namespace

SA_COMMIT_ERRORS __SA_CommitEditableControllerCacheConfig(Commit& commit)
{
    if (!commit.staged.flags.Has(ConfigurationFlag::kWriteCacheConfiguration)) return commit_error::kNone;
    // This comes before the next test because unknown capabilities are a failure, while a
    // controller known not to state cache operations just has nothing to be written.
    if (!CapabilitiesAreKnown(commit.cda)) return commit_error::kCacheConfiguration;
    if (!_SA_ControllerStatesCacheOperations(commit.cda)) return commit_error::kNone;

    RecordUpdate cache(SA_GetCacheConfigStatusBufferForUpdate(commit.cda));
    if (!SA_ASSERT(cache, "update_buffer != NULL", "Failed to get cache config status buffer")) {
        return commit_error::kCacheConfiguration;
    }
    // The record is edited in place in the update buffer, so a refused configuration returns
    // before anything is sent.
    if (!PutConfiguration(commit, *cache)) return commit_error::kCacheConfiguration;
    constexpr UpdateTexts kTexts{.unchanged = "No changes for cache config\n",
                                 .sending = "Setting cache config\n",
                                 .failed = "Set cache config failed\n"};
    const bool done = cache.SendIfChanged(std::bind_front(SA_UpdateCacheConfigStatus, commit.cda), kTexts);
    return done ? commit_error::kNone : commit_error::kCacheConfiguration;
}
