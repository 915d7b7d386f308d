// The controller's cache with its battery, and the LU caches.
#include "handlers.h"

namespace sim {
namespace {

using Cache = wire::CACHE_CONFIG_STATUS;

constexpr std::uint16_t kBatteryChargeLow = 1;
constexpr std::uint16_t kBatteryFailed = 5;

// Lays the battery's state over a cache record. Without a battery the record stays as the settings
// have it; a charged one only fills in the counts; a charging or failed one also turns the cache
// off.
void DescribeBattery(Battery battery, Cache& cache)
{
    if (battery == Battery::kNone) return;
    cache.set(Cache::backup_source_count, 1);
    cache.set(Cache::present_backup_sources, 1);
    // There is one backup source at most, so these comparisons serve as counts of 1 or 0.
    cache.set(Cache::charged_backup_sources, battery == Battery::kCharged);
    cache.set(Cache::failed_backup_sources, battery == Battery::kFailed);
    if (battery == Battery::kCharged) return;

    cache.set(Cache::enabled, false);
    cache.set(Cache::temporarily_disabled, battery == Battery::kCharging);
    cache.set(Cache::permanently_disabled, battery == Battery::kFailed);
    // Only a charging or a failed battery gets this far, so two codes are enough. A new Battery
    // value would be reported as failed here.
    cache.set(Cache::error_code, battery == Battery::kCharging ? kBatteryChargeLow : kBatteryFailed);
}

void DescribeCachedDrives(const Controller& controller, Cache& cache)
{
    // The record itself says where its bitmap lies: at this offset, or in the fixed field when the
    // offset is 0. Either way it is a view, so the bits set below land in the record.
    const std::size_t offset = cache.get(Cache::uncached_bitmap_offset);
    const auto uncached = offset != 0 ? cache.view().sub(offset, wire::MapBytes(kLogicalDriveNumbers))
                                      : cache.view(Cache::uncached_drives);
    bool any_cached = false;
    for (std::size_t number = 0; number < kLogicalDriveNumbers; ++number) {
        const LogicalDrive* volume = Find(controller.logical_drives, number);
        const bool cached = volume && volume->cached && !volume->io_bypass;
        // The map marks the drives that are not cached, so unused numbers are set as well. If only
        // drive 0 is cached, bit 0 is clear and bits 1 to 63 are set.
        uncached.set_bit(number, !cached);
        any_cached |= cached;
    }
    cache.set(Cache::no_drive_cached, !any_cached);
}

// The volume must have a pairing, as it is read without a check; SenseLuCache makes sure of that.
Reply LuCacheSense(std::uint16_t number, const LogicalDrive& volume)
{
    using R = wire::LU_CACHE_CREATE;
    const LuCache& pairing = *volume.lu_cache;
    R sense;
    sense.set(R::algorithm, pairing.algorithm);
    sense.set(R::write_policy, pairing.write_policy);
    sense.set(R::requested_write_policy, pairing.write_policy);
    // Both halves of a pairing name the data drive. If drive 3 is the cache of drive 1, asking
    // about either gives 1.
    sense.set(R::data_drive, volume.is_lu_cache ? pairing.partner : number);
    sense.set(R::line_size_blocks, pairing.line_blocks);
    sense.set(R::version, R::kVersion);
    return sense;
}

// Status and dirty lines come from the pairing; the hits and misses are constants, with each total
// equal to its single entry.
Reply LuCacheStatistics(const LuCache& pairing)
{
    using R = wire::LU_CACHE_STATISTICS;
    R statistics;
    statistics.set(R::version, R::kVersionWithTotals);
    statistics.set(R::status, pairing.status);
    statistics.set(R::dirty_lines_low, static_cast<std::uint32_t>(pairing.dirty_lines));
    statistics.set(R::dirty_lines_high, static_cast<std::uint32_t>(pairing.dirty_lines >> 32));
    statistics.set(R::read_hits, 9000);
    statistics.set(R::read_misses, 0, 1000);
    statistics.set(R::total_read_misses, 1000);
    statistics.set(R::write_hits, 3000);
    statistics.set(R::write_misses, 0, 500);
    statistics.set(R::total_write_misses, 500);
    return statistics;
}

Reply SenseLuCache(const Controller& controller, const Command& command)
{
    // The index combines the kind of request with the drive number, so one that was built for
    // another drive than the command names matches nothing and is refused.
    const auto asks_for = [&](std::uint16_t what) { return command.index == wire::LuCacheIndex(what, command.drive); };
    // Answered before the drive is looked up, since this belongs to the controller and needs no
    // logical drive.
    if (asks_for(wire::lu_cache::kRamInformation)) return controller.settings.lu_cache_ram;

    const LogicalDrive* volume = Find(controller.logical_drives, command.drive);
    const bool paired = volume && volume->lu_cache;
    // A drive that is missing or unpaired gets a default record, not a refusal.
    if (asks_for(wire::lu_cache::kSense))
        return paired ? LuCacheSense(command.drive, *volume) : wire::LU_CACHE_CREATE{};
    if (!asks_for(wire::lu_cache::kStatistics)) return Refuse();
    return paired ? LuCacheStatistics(*volume->lu_cache) : wire::LU_CACHE_STATISTICS{};
}

}  // namespace

Reply SenseCache(Controller& controller, const Command& command)
{
    if (DriveField(command) == wire::kLuCacheDrive) return SenseLuCache(controller, command);
    if (command.index != 0) return Refuse();

    // A copy is changed, so the stored settings keep their own enabled flag, and it shows again
    // once the battery is charged.
    Cache cache = controller.settings.cache;
    DescribeBattery(controller.battery, cache);
    DescribeCachedDrives(controller, cache);
    return cache;
}

Reply SenseBackupPower(Controller& controller, const Command&)
{
    using R = wire::BACKUP_POWER_SOURCE;
    // Charge in percent, design voltage in mV, degrees Celsius, voltage in mV, current in mA.
    constexpr std::uint16_t kReadings[] = {100, 5400, 28, 5250, 12};
    // A missing battery is the one state that changes this reply; the readings themselves are
    // constants.
    if (controller.battery == Battery::kNone) return Refuse();
    R source;
    source.set(R::summary, 1);
    for (std::size_t i = 0; i < std::size(kReadings); ++i) source.set(R::readings, i, kReadings[i]);
    return source;
}

}  // namespace sim
