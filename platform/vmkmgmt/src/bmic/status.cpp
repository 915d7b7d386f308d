// How logical drives are doing.
#include "handlers.h"
#include "sim/incidents.h"
#include "wire/surface.h"

namespace sim {
namespace {

using State = wire::LOGICAL_DRIVE_STATUS;
using Surface = wire::SURFACE_STATUS;

// Marks an empty drive field of 16 bits; the short 8-bit field uses wire::kNoNumber instead.
constexpr std::uint16_t kNoDrive = 0xFFFF;

/// Where the maps of the status reply lie.
constexpr std::uint16_t kFailedMap = 1088;
// The maps lie 48 bytes apart, which leaves room for 384 drive bits in each.
constexpr std::uint16_t kSparesMap = 1136;
constexpr std::uint16_t kRebuildMap = 1184;
constexpr std::uint16_t kProgressTable = 1232;

/// Where the tables of the surface status lie.
constexpr std::uint32_t kStatusWords = 1536;
// The tables are spaced for 64 entries: 128 bytes of status words at 2 each, 64 of percents at 1,
// and 256 each for durations, dates and times at 4.
constexpr std::uint32_t kPercents = 1664;
constexpr std::uint32_t kDurations = 1728;
constexpr std::uint32_t kDates = 1984;
constexpr std::uint32_t kTimes = 2240;
// The end of the last table, 2240 + 256.
constexpr std::uint32_t kSurfaceLength = 2496;

// The volume is still marked failed although enough of its drives are there again. The status
// reply and EnableLogicalDrive share this test, so a volume reported as ready to enable is also
// accepted.
bool CanBeEnabled(const Controller& controller, const LogicalDrive& volume)
{
    return volume.status == Status::kFailed && HasEnoughDrives(controller, volume);
}

void DescribeFormat(const Controller& controller, State& state)
{
    const bool modern = controller.IsModern();
    state.set(State::dwFixedStructureLength, modern ? State::sed_flags.end : State::dwFixedStructureLength.end);
    // The progress table comes last and holds one byte for each device number, so the reply grows
    // with the controller.
    state.set(State::dwTotalStructureLength, kProgressTable + controller.DeviceNumbers());
    state.set(State::map_bits, controller.DeviceNumbers());
    state.set(State::failed_drives, kFailedMap);
    state.set(State::spares_in_use, kSparesMap);
    state.set(State::short_rebuilding_drive, wire::kNoNumber);
    state.set(State::rebuilding_drive, kNoDrive);
    // For an older controller the offsets below stay zero, and DescribeRebuild takes a zero
    // progress offset to mean that there is no table.
    if (!modern) return;
    state.set(State::rebuilding_drives, kRebuildMap);
    state.set(State::rebuild_progress_offset, kProgressTable);
}

void DescribeDrives(const Controller& controller, const LogicalDrive& volume, State& state)
{
    for (const Numbers* members : {&volume.drives, &volume.spares}) {
        for (const std::uint16_t member : *members) {
            // Locate finds the map through the offset that DescribeFormat stored, so that has to
            // run first. Spares that have failed are marked as well as data drives.
            State::failed_drives.Locate(state.view()).set_bit(member, !Works(controller, member));
        }
    }
    for (const auto& [failed, spare] : volume.active_spares) State::spares_in_use.Locate(state.view()).set_bit(spare);
    state.set(State::missing_drive_count, volume.missing_drives);
}

void DescribeRebuild(const LogicalDrive& volume, State& state)
{
    if (volume.rebuilding.empty()) return;
    wire::StoreDeviceMap(state.view(State::short_rebuilding_drives), MapOf(volume.rebuilding));
    State::rebuilding_drives.Write(state.view(), MapOf(volume.rebuilding));
    // Drives can be due for a rebuild before one is running. They then appear in the maps, but no
    // current drive and no progress is given.
    if (!volume.blocks_left) return;

    const std::uint16_t drive = volume.rebuilding.front();
    state.set(State::rebuilding_drive, drive);
    // A number too large for the short field leaves it at the marker for none; the 16-bit field
    // above still has it.
    if (drive < wire::kNoNumber) state.set(State::short_rebuilding_drive, static_cast<std::uint8_t>(drive));
    // The largest of the three is taken so that the subtraction cannot go below zero nor the
    // divisor be zero. With 1000 blocks per drive and 250 left this gives 75 percent; with 1200
    // left the total becomes 1200 and the result 0.
    const std::uint64_t total = std::max({volume.BlocksPerDrive(), *volume.blocks_left, std::uint64_t{1}});
    const auto percent = static_cast<std::uint8_t>((total - *volume.blocks_left) * 100 / total);
    if (state.get(State::rebuild_progress_offset) != 0)
        state.view().sub(kProgressTable + drive).set(wire::U8<0>{}, percent);
}

// The parity percentage is optional, and its presence is what counts: 0 percent still means
// running. A rapid initialization takes precedence over it, and levels other than 5 and 6 are
// simply complete.
std::uint16_t SurfaceWord(const LogicalDrive& volume)
{
    using namespace wire::surface_word;
    if (volume.raid != Raid::k5 && volume.raid != Raid::k6) return kComplete;
    if (volume.rapid_initialization) return kUsesParity | kRapidInitializationRunning;
    return kUsesParity | (volume.parity_percent ? kParityInitializationRunning : kComplete);
}

// Each volume gets the same made-up pass: it is stamped 12600 seconds into the day, which is
// 03:30, and took 5400 seconds, or an hour and a half.
void DescribeLastPass(std::uint16_t number, Surface& surface)
{
    constexpr std::uint32_t kPassSeconds = 5400;
    constexpr std::uint32_t kSecondOfDay = 12'600;
    using Date = wire::SURFACE_PASS_DATE;
    Date date;
    date.set(Date::year, 2025);
    date.set(Date::month, 6);
    date.set(Date::day, 14);
    Surface::pass_dates.Write(surface.view(), number, date);
    Surface::pass_times.Write(surface.view(), number, kSecondOfDay);
    Surface::pass_durations.Write(surface.view(), number, kPassSeconds);
}

void DescribeFormat(const Controller& controller, Surface& surface)
{
    const bool modern = controller.IsModern();
    surface.set(Surface::dwTotalStructureLength, kSurfaceLength);
    surface.set(Surface::dwFixedStructureLength,
                modern ? Surface::pass_times.end : Surface::dwFixedStructureLength.end);
    surface.set(Surface::max_parallel_scans, modern ? 16 : 1);
    surface.set(Surface::table_entries, kLogicalDriveNumbers);
    surface.set(Surface::initializing_drive, kNoDrive);
    surface.set(Surface::status_words, kStatusWords);
    // An older controller gets only the status words; the offsets of the later tables stay zero.
    if (!modern) return;
    surface.set(Surface::initialization_percents, kPercents);
    surface.set(Surface::pass_durations, kDurations);
    surface.set(Surface::pass_dates, kDates);
    surface.set(Surface::pass_times, kTimes);
}

}  // namespace

Reply SenseLogicalDriveStatus(Controller& controller, const Command& command)
{
    if (command.drive >= kLogicalDriveNumbers) return Refuse();
    State state;
    DescribeFormat(controller, state);
    const LogicalDrive* volume = Find(controller.logical_drives, command.drive);
    state.set(State::status, volume ? StatusOf(controller, *volume) : Status::kNotConfigured);
    // A free number is no error: the reply then has its format and the status for not configured,
    // and nothing more.
    if (!volume) return state;

    if (CanBeEnabled(controller, *volume)) {
        // Exactly one of the two flags is set, and it tells the caller which command
        // EnableLogicalDrive will accept.
        state.set(State::media_exchanged, volume->media_exchanged);
        state.set(State::resumable, !volume->media_exchanged);
    }
    // The 32-bit field stops at its maximum instead of wrapping, and the 64-bit field has the full
    // count. No rebuild is given as 0 in both.
    state.set(State::blocks_left_32, Saturated(volume->blocks_left.value_or(0)));
    state.set(State::blocks_left_64, volume->blocks_left.value_or(0));
    state.set(State::encryption_flags, volume->encryption_flags);
    state.set(State::volatile_key_flags, volume->volatile_key_flags);
    state.set(State::sed_flags, volume->sed_flags);
    DescribeDrives(controller, *volume, state);
    DescribeRebuild(*volume, state);
    return state;
}

Reply SenseSurfaceStatus(Controller& controller, const Command&)
{
    Surface surface;
    DescribeFormat(controller, surface);
    surface.set(Surface::scan_priority, controller.settings.surface_scan_priority);
    surface.set(Surface::parallel_scans, controller.settings.parallel_surface_scans);
    for (const auto& [number, volume] : controller.logical_drives) {
        // A stripe has no redundancy to scan, so its table entries stay zero.
        if (volume.raid == Raid::k0) continue;
        Surface::status_words.Write(surface.view(), number, SurfaceWord(volume));
        // A volume either has a finished pass to show or is still initializing its parity, never
        // both.
        if (!volume.parity_percent) {
            DescribeLastPass(number, surface);
            continue;
        }
        Surface::initialization_percents.Write(surface.view(), number, *volume.parity_percent);
        // The reply has room for one such drive, so if several are initializing, the last one
        // visited stays.
        surface.set(Surface::initializing_drive, number);
        surface.set(Surface::initializing_drive_percent, *volume.parity_percent);
    }
    return surface;
}

Reply SenseMnpStatus(Controller& controller, const Command&)
{
    wire::MNP_STATUS status;
    status.set(wire::MNP_STATUS::analysis_delay, controller.settings.mnp_delay);
    return status;
}

Reply EnableLogicalDrive(Controller& controller, const Command& command)
{
    LogicalDrive* volume = Find(controller.logical_drives, command.drive);
    if (!volume || !CanBeEnabled(controller, *volume)) return Refuse();
    // The command must fit the case: exchanged media need the code that accepts them, and a volume
    // with its old media refuses that code.
    if (volume->media_exchanged != (command.code == Bmic::kAcceptMediaExchange)) return Refuse();

    // Accepting exchanged media gives up the old data. This must come before the flag is cleared
    // below, or the sectors would be kept.
    if (volume->media_exchanged) volume->sectors.clear();
    volume->media_exchanged = false;
    volume->status = Status::kOk;
    LogStateChange(controller, command.drive);
    return {};
}

}  // namespace sim
