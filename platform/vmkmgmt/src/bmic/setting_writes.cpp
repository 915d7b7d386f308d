// Writes of the controller's settings, and of the LU caches.
#include "event_kinds.h"
#include "handlers.h"
#include "sim/incidents.h"
#include "wire/surface.h"

namespace sim {
namespace {

using Cache = wire::CACHE_CONFIG_STATUS;
using LuCacheRequest = wire::LU_CACHE_CREATE;

// A mode that is not in the table is given as its decimal number, since SetPowerMode stores
// whatever mode it is sent.
std::string NameOf(std::uint32_t power_mode)
{
    using enum wire::PowerMode;
    constexpr std::pair<wire::PowerMode, const char*> kNames[] = {
        {kMinimum, "Minimum"}, {kBalanced, "Balanced"}, {kMaximum, "Maximum"}};
    for (const auto& [mode, name] : kNames) {
        if (power_mode == static_cast<std::uint32_t>(mode)) return name;
    }
    return std::to_string(power_mode);
}

Reply SetControllerCache(Controller& controller, const Command& command)
{
    const wire::View request = ViewOf(command.payload);
    Cache& cache = controller.settings.cache;
    const unsigned total = cache.get(Cache::total_size);
    const unsigned read = request.get(Cache::read_size);
    // Everything is checked before the first write, so a refused request leaves the cache as it
    // was. The two shares may add up to less than the total, but not to more.
    if (!request.holds(Cache::dwTotalStructureLength) || read + request.get(Cache::write_size) > total) return Refuse();

    // Only the fields named in the call are taken over; sizes and other facts about the controller
    // in the request are ignored.
    const auto copy = [&](auto... fields) { (cache.set(fields, request.get(fields)), ...); };
    copy(Cache::read_size, Cache::write_size, Cache::no_battery_write_cache_disabled, Cache::wait_for_cache_room);
    // Adding half the total rounds to the nearest percent: 200 of 300 gives (20000 + 150) / 300 =
    // 67, where plain division gives 66. The check above keeps the result within 100, and a total
    // of 0 would divide by zero.
    if (total != 0) cache.set(Cache::read_percent, static_cast<std::uint8_t>((read * 100 + total / 2) / total));

    const std::size_t offset = request.get(Cache::uncached_bitmap_offset);
    // Without an offset, the bitmap is read from the start of the request up to the end of the
    // short field.
    const wire::View uncached = offset != 0 ? request.sub(offset) : request.sub(0, Cache::uncached_drives.end);
    // A set bit means not cached, hence the negation. Each logical drive is assigned, so one whose
    // bit is clear has its caching turned on.
    for (auto& [number, volume] : controller.logical_drives) volume.cached = !uncached.test_bit(number);
    return {};
}

Reply Pair(Controller& controller, std::uint16_t cache_number, const LuCacheRequest& request)
{
    const std::uint16_t data_number = request.get(LuCacheRequest::data_drive);
    LogicalDrive& cache = controller.logical_drives.at(cache_number);
    LogicalDrive* data = Find(controller.logical_drives, data_number);
    // Neither side may have a partner yet, and the data drive must not be a cache itself. That
    // also keeps a cache from being paired with itself.
    if (cache.lu_cache || !data || data->is_lu_cache || data->lu_cache) return Refuse();

    // Both halves start with the same record, which names the data drive as partner; the data
    // drive's own copy is then turned round. For cache 5 and data drive 2, both first say 2, then
    // the data drive says 5.
    cache.lu_cache = data->lu_cache = LuCache{.partner = data_number,
                                              .algorithm = request.get(LuCacheRequest::algorithm),
                                              .write_policy = request.get(LuCacheRequest::write_policy),
                                              .line_blocks = request.get(LuCacheRequest::line_size_blocks),
                                              .status = LuCache::kCaching};
    data->lu_cache->partner = cache_number;
    LogStateChange(controller, cache_number);
    return {};
}

/// A cache that stops writing back first flushes what it holds. Both halves of the pairing change alike.
void ChangePolicy(Controller& controller, LuCache& pairing, std::uint8_t policy)
{
    const bool flushes = policy == LuCache::kWriteThrough && pairing.dirty_lines != 0;
    pairing.write_policy = policy;
    // The status changes only if a flush starts or one was under way. Going back to writing back
    // during a flush returns it to caching; any other status is kept.
    if (flushes || pairing.status == LuCache::kFlushing)
        pairing.status = flushes ? LuCache::kFlushing : LuCache::kCaching;
    // Each half must be present and name the other, as nothing is tested here. Pair and Unpair
    // keep that so by setting and clearing both.
    LuCache& other = *controller.logical_drives.at(pairing.partner).lu_cache;
    const std::uint16_t partner = other.partner;
    // The copy brings along the wrong partner, as it would make the other half point to itself.
    // Its own partner is saved before and put back after.
    other = pairing;
    other.partner = partner;
}

Reply SetLuCache(Controller& controller, const Command& command)
{
    // The index carries the operation and the drive number together, so it is compared with the
    // value built from both.
    const auto asks_for = [&](std::uint16_t what) { return command.index == wire::LuCacheIndex(what, command.drive); };
    const auto request = ViewOf(command.payload).as<LuCacheRequest>();
    LogicalDrive* cache = Find(controller.logical_drives, command.drive);
    if (!cache || !cache->is_lu_cache) return Refuse();
    // Pair logs the state change itself, so this returns before the common log call below.
    if (asks_for(wire::lu_cache::kCreate)) return Pair(controller, command.drive, request);

    if (asks_for(wire::lu_cache::kForceDestroy)) {
        // Destroying a cache that has no partner is no error: Unpair does nothing, and the command
        // still succeeds.
        Unpair(controller, command.drive);
    } else if (asks_for(wire::lu_cache::kModify) && cache->lu_cache) {
        ChangePolicy(controller, *cache->lu_cache, request.get(LuCacheRequest::write_policy));
    } else {
        return Refuse();
    }
    LogStateChange(controller, command.drive);
    return {};
}

}  // namespace

// Callers change the settings first, so the new pending mode shows up as the next one. A typical
// text is "Power Mode:Balanced Next Mode:Maximum Warning:None D-State:D0 P-Rate:100".
void LogPowerMode(Controller& controller)
{
    using R = wire::POWER_MODE;
    const R& power = controller.settings.power;
    const unsigned warnings = power.get(R::warnings);
    // Always awake, and at full speed.
    LogAs(controller, events::kPowerModeChanged,
          "Power Mode:" + NameOf(power.get(R::current_mode)) + " Next Mode:" + NameOf(power.get(R::pending_mode)) +
              " Warning:" + (warnings == 0 ? "None" : std::to_string(warnings)) + " D-State:D0 P-Rate:100");
}

// Either half may be named, and a number that is missing or has no partner is ignored. Data is
// lost only when the cache is the half named, so callers that drop a cache must name the cache.
void Unpair(Controller& controller, std::uint16_t logical_drive)
{
    LogicalDrive* volume = Find(controller.logical_drives, logical_drive);
    if (!volume || !volume->lu_cache) return;
    if (LogicalDrive* partner = Find(controller.logical_drives, volume->lu_cache->partner)) {
        // The writes that a cache has not passed on yet are lost, and the logical drive holds no whole data any more.
        if (volume->is_lu_cache && volume->lu_cache->dirty_lines != 0) partner->sectors.clear();
        partner->lu_cache.reset();
    }
    // This goes last, because the partner's number and the dirty lines are read from it above.
    volume->lu_cache.reset();
}

Reply SetControllerParameters(Controller& controller, const Command& command)
{
    using R = wire::CONTROLLER_PARAMETERS;
    const wire::View request = ViewOf(command.payload);
    if (!request.holds(R::dwTotalStructureLength)) return Refuse();
    R& parameters = controller.settings.parameters;
    const std::uint32_t length = parameters.get(R::dwTotalStructureLength);
    parameters.view().sub(0, length).assign(request.bytes());
    // The copy has overwritten the length with the caller's. The controller's own is put back, as
    // it bounds the next write and is what readers are told.
    parameters.set(R::dwTotalStructureLength, length);

    if (controller.IsModern() && request.holds(R::pending_connector_modes)) {
        for (std::size_t number = 0; number < controller.connectors.size(); ++number) {
            Connector& connector = controller.connectors[number];
            const Mode mode = request.get(R::pending_connector_modes, number);
            // Asking for the mode that a connector already has cancels a change that was pending.
            connector.pending_mode = mode != connector.mode ? std::optional(mode) : std::nullopt;
        }
    }
    return {};
}

// The drive field decides which cache is meant. For the controller's own cache only index 0 is
// accepted.
Reply SetCache(Controller& controller, const Command& command)
{
    if (DriveField(command) == wire::kLuCacheDrive) return SetLuCache(controller, command);
    return command.index == 0 ? SetControllerCache(controller, command) : Refuse();
}

// Both values are stored as sent and come back through SenseSurfaceStatus.
Reply SetSurfaceDelay(Controller& controller, const Command& command)
{
    const wire::View request = ViewOf(command.payload);
    controller.settings.surface_scan_priority = request.get(wire::SURFACE_DELAY::scan_priority);
    controller.settings.parallel_surface_scans = request.get(wire::SURFACE_DELAY::parallel_scans);
    return {};
}

Reply SetMnpDelay(Controller& controller, const Command& command)
{
    controller.settings.mnp_delay = ViewOf(command.payload).get(wire::MNP_DELAY::analysis_delay);
    return {};
}

Reply SetPowerMode(Controller& controller, const Command& command)
{
    using R = wire::POWER_MODE;
    const wire::View request = ViewOf(command.payload);
    R& power = controller.settings.power;
    if (!controller.IsModern()) return Refuse();
    if (command.index == wire::power::kSetMode) {
        const std::uint32_t mode = request.get(wire::SET_POWER_MODE::mode);
        // Repeating a request succeeds without an event, so the log holds real changes only. The
        // mode asked for becomes pending; the current mode is not touched here.
        if (power.get(R::pending_mode) == mode) return {};
        power.set(R::pending_mode, mode);
        LogPowerMode(controller);
    } else if (command.index == wire::power::kSetSurvivalMode) {
        const std::uint8_t survival = request.get(wire::SET_SURVIVAL_MODE::survival_mode);
        if (power.get(R::survival_mode) == survival) return {};
        power.set(R::survival_mode, survival);
        LogAs(controller, survival != 0 ? events::kSurvivalModeOn : events::kSurvivalModeOff);
    } else {
        return Refuse();
    }
    return {};
}

}  // namespace sim
