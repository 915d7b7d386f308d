/*
 * Plays out what happens to a simulated controller: drives fail, leave and return, rebuilds and
 * transformations advance, the machine reboots and time passes. Changes that can affect a logical
 * drive run inside WithStateChanges, which compares statuses before and after and logs the
 * differences. A lost drive is taken out of rebuilding and active_spares; a returning member joins
 * the rebuilding queue, whose front is the drive that blocks_left counts for. Rebuilds and
 * transformations move only through their step functions, while AdvanceTime affects just the clock
 * and the identification LEDs.
 */
#include "sim/incidents.h"

#include "event_kinds.h"
#include "handlers.h"
#include "sim/builders.h"
#include "wire/drive_commands.h"

namespace sim {
namespace {

using namespace events;

// Gives the place of the drive by its first working path, as in "Port=CN1 Box=1 Bay=4". The drive
// must still be in the device map, since at throws for an unknown number, and it needs at least
// one path.
void LogDriveEvent(Controller& controller, const EventKind& kind, std::uint16_t number)
{
    const Device& drive = controller.devices.at(number);
    const Path& path = drive.paths[ActivePath(drive.paths)];
    LogAs(controller, kind,
          "Port=" + ConnectorName(path.connector) + " Box=" + std::to_string(path.box) +
              " Bay=" + std::to_string(drive.bay));
}

/// A code that has no state of its own, as a machine file may give, is unknown.
std::string NameOf(Status status)
{
    // There is no default case, so a compiler can warn when a new enumerator has no name here. The
    // texts can differ from the enumerators: kInterimRecovery is logged as DEGRADED, kRecovering
    // as REBUILDING.
    switch (status) {
        case Status::kOk: return "OK";
        case Status::kFailed: return "FAILED";
        case Status::kNotConfigured: return "NOT_CONFIGURED";
        case Status::kInterimRecovery: return "DEGRADED";
        case Status::kReadyForRecovery: return "READY_FOR_REBUILD";
        case Status::kRecovering: return "REBUILDING";
        case Status::kWrongDriveReplaced: return "WRONG_DRIVE_REPLACED";
        case Status::kDriveBadlyConnected: return "DRIVE_IMPROPERLY_CONNECTED";
        case Status::kOverheating: return "HARDWARE_IS_OVERHEATING";
        case Status::kOverheated: return "HARDWARE_HAS_OVERHEATING";
        case Status::kExpanding: return "TRANSFORMING";
        case Status::kNotYetAvailable: return "NOT_AVAILABLE";
        case Status::kQueuedForExpansion: return "QUEUED_FOR_TRANSFORMATION";
        case Status::kScsiIdConflict: return "DISABLED_FROM_SCSI_ID_CONFLICT";
        case Status::kEjected: return "EJECTED";
        case Status::kErasing: return "ERASING";
        case Status::kUnused: return "NOT_USED";
        case Status::kReadyForPredictiveSpareRebuild: return "READY_TO_PERFORM_PREDICTIVE_SPARE_REBUILD";
        case Status::kRapidParityInitializing: return "RPI_IN_PROGRESS";
        case Status::kRapidParityInitializationQueued: return "RPI_QUEUED";
        case Status::kEncryptionKeyMissing: return "ENCRYPTION_VOLUME_WITHOUT_KEY";
        case Status::kRejected: return "VOLUME_REJECTED_IN_ENCRYPTING_MODE";
        case Status::kEncryptionMigrating: return "ENCRYPTION_MIGRATION";
        case Status::kRekeying: return "ENCRYPTED_VOLUME_REKEYING";
        case Status::kEncryptedWhileEncryptionOff: return "ENCRYPTED_VOLUME_ENCRYPTION_OFF";
        case Status::kEncodeRequested: return "VOLUME_ENCODE_REQUEST";
        case Status::kRekeyRequested: return "ENCRYPTED_VOLUME_REKEY_REQUESTED";
        case Status::kNotSupported: return "NOT_SUPPORTED";
        case Status::kNeedsAttention: return "NEEDS_ATTENTION";
        case Status::kNeedsAttentionToo: return "NEEDS_ATTENTION_TOO";
        case Status::kSedFailed: return "SED_FAILED";
        case Status::kOffline: return "OFFLINE";
    }
    return "UNKNOWN";
}

/// Makes a change, then logs each logical drive whose status it has changed, and makes failures last.
void WithStateChanges(Controller& controller, const std::function<void()>& change)
{
    // Statuses are worked out from the drives, so they have to be taken before the change.
    std::map<std::uint16_t, Status> before;
    for (auto& [number, volume] : controller.logical_drives) {
        before[number] = StatusOf(controller, volume);
        // Stores a failure that so far was only worked out. Without this, a change that brings a
        // drive back could make a failed logical drive look healthy again, and StartUsing, which
        // reads the stored status, would queue a rebuild on it.
        if (before[number] == Status::kFailed) volume.status = Status::kFailed;
    }
    change();
    for (auto& [number, volume] : controller.logical_drives) {
        // Failure is stored first, so that StatusOf on the next line already sees it. The changes
        // made in this file add no logical drives, so before has an entry for each number.
        if (!HasEnoughDrives(controller, volume)) volume.status = Status::kFailed;
        if (StatusOf(controller, volume) != before[number]) LogStateChange(controller, number);
    }
}

void StopUsing(Controller& controller, std::uint16_t drive)
{
    for (auto& [number, volume] : controller.logical_drives) {
        // Has to come before the erase, while the front is still the drive in progress. With a
        // queue of 7 and 9, losing 7 drops the progress, so 9 starts from the full count; losing 9
        // leaves the progress of 7 alone.
        if (!volume.rebuilding.empty() && volume.rebuilding.front() == drive) volume.blocks_left.reset();
        std::erase(volume.rebuilding, drive);
        std::erase_if(volume.active_spares, [&](const auto& entry) { return entry.second == drive; });
    }
}

// The common path for a drive that fails, goes offline or is pulled. The drive's event is logged
// first, so that the log shows the cause ahead of the state changes that follow from it.
void Lose(Controller& controller, std::uint16_t drive, Failure failure, const EventKind& event)
{
    LogDriveEvent(controller, event, drive);
    WithStateChanges(controller, [&] {
        controller.devices.at(drive).failure = failure;
        StopUsing(controller, drive);
    });
}

// Must run within WithStateChanges, which stores the failed status that is tested here. A
// returning drive that is merely a spare is not queued; ActivateSpare picks it when it is needed.
void StartUsing(Controller& controller, std::uint16_t drive, bool is_replacement)
{
    for (auto& [number, volume] : controller.logical_drives) {
        if (!Contains(volume.drives, drive)) continue;
        if (volume.status == Status::kFailed) {
            // A failed logical drive is not rebuilt. It just remembers that a member was
            // exchanged, and |= keeps an earlier mark when the same drive comes back.
            volume.media_exchanged |= is_replacement;
        } else {
            // Joins at the back, so a rebuild in progress keeps its place and its count.
            volume.rebuilding.push_back(drive);
        }
    }
}

bool IsLargeEnough(const Device& drive, const Layout& layout)
{
    // An exact fit is enough: an offset of 1000 and 5000 blocks per drive need 6000 usable blocks.
    return layout.offset + layout.BlocksPerDrive() <= drive.UsableBlocks();
}

/// A spare may stand in for only one drive, but does so for all logical drives on it.
bool CanStandIn(const Controller& controller, const LogicalDrive& volume, std::uint16_t spare, std::uint16_t member)
{
    // If spare 9 stands in for drive 3 on one logical drive, it may do so for drive 3 on another,
    // but not for drive 4.
    for (const auto& [number, other] : controller.logical_drives) {
        for (const auto& [failed, active] : other.active_spares) {
            if (active == spare && failed != member) return false;
        }
    }
    return Works(controller, spare) && IsLargeEnough(controller.devices.at(spare), volume);
}

void ActivateSpare(const Controller& controller, LogicalDrive& volume)
{
    for (const std::uint16_t member : volume.drives) {
        if (Works(controller, member) || volume.active_spares.contains(member)) continue;
        for (const std::uint16_t spare : volume.spares) {
            if (!CanStandIn(controller, volume, spare, member)) continue;
            volume.active_spares[member] = spare;
            volume.rebuilding.push_back(spare);
            return;
        }
    }
}

/// An auto-replace spare becomes a member for good, once every logical drive of the array is rebuilt onto it.
void PromoteSpare(Controller& controller, std::uint16_t spare, std::uint16_t member)
{
    // Checks the whole array before anything is altered. While one logical drive with this member
    // still waits for the spare, the function returns, and the rebuild that finishes last makes
    // the change for all.
    for (const auto& [number, volume] : controller.logical_drives) {
        const bool rebuilt = volume.active_spares.contains(member) && !Contains(volume.rebuilding, spare);
        if (Contains(volume.drives, member) && !rebuilt) return;
    }
    // Where the member or the spare does not occur, these steps do nothing. Replacing 2 by 5 in
    // drives 1, 2, 3 gives 1, 5, 3, and sorting gives 1, 3, 5. The member number is passed by
    // value, because the caller reads it from the very map entry that is erased here.
    for (auto& [number, volume] : controller.logical_drives) {
        std::erase(volume.spares, spare);
        volume.active_spares.erase(member);
        std::ranges::replace(volume.drives, member, spare);
        std::ranges::sort(volume.drives);
    }
}

// Needs a queue that is not empty. The finished drive is either a replaced member, which is a key
// of active_spares, or a spare, which is a value there; the two lookups tell the cases apart.
void FinishRebuild(Controller& controller, LogicalDrive& volume)
{
    const std::uint16_t drive = volume.rebuilding.front();
    std::erase(volume.rebuilding, drive);
    // A replacement has its data back, and frees the spare that stood in for it.
    if (const std::uint16_t* spare = Find(volume.active_spares, drive)) {
        // The spare may still be queued for the same member. It is removed before the map entry
        // goes, as the pointer leads into that entry.
        std::erase(volume.rebuilding, *spare);
        volume.active_spares.erase(drive);
    }
    const auto use =
        std::ranges::find_if(volume.active_spares, [&](const auto& entry) { return entry.second == drive; });
    // Without auto-replace the spare keeps standing in until a replacement for the member is
    // rebuilt.
    if (volume.auto_replace_spares && use != volume.active_spares.end()) PromoteSpare(controller, drive, use->first);
}

/// Works off `percent` of `total` blocks, and tells whether that was all.
bool Step(LogicalDrive& volume, std::uint64_t total, unsigned percent)
{
    // No stored count means that the work has not begun, so it starts from the whole total.
    const std::uint64_t left = volume.blocks_left.value_or(total);
    // Rounds up, so that 1 percent of 50 blocks is 1 block and not 0. With a total of 1000 and 30
    // percent, 700, 400 and 100 blocks remain, and the fourth step finishes. A percentage of 0
    // makes no progress.
    const std::uint64_t step = (total * percent + 99) / 100;
    volume.blocks_left = step < left ? std::optional(left - step) : std::nullopt;
    return !volume.blocks_left;
}

}  // namespace

void LogEvent(Controller& controller, Event event) { controller.events.push_back(std::move(event)); }

void LogAs(Controller& controller, const EventKind& kind, const std::string& details)
{
    // The parentheses make a std::string first; without them two character pointers would be
    // added, which does not compile.
    const std::string text = details.empty() ? kind.text : kind.text + (", " + details);
    LogEvent(controller, {kind.event_class, kind.subclass, kind.detail, text});
}

void LogStateChange(Controller& controller, std::uint16_t logical_drive)
{
    const LogicalDrive* volume = Find(controller.logical_drives, logical_drive);
    // A logical drive that is no longer in the map is logged as not configured, so this also works
    // after a deletion.
    const Status status = volume ? StatusOf(controller, *volume) : Status::kNotConfigured;
    const std::string details = "logical drive " + std::to_string(logical_drive) + ", new state=" + NameOf(status);
    // Skips a repeat of the latest event only. The same state is logged again once another event
    // has come between.
    if (controller.events.empty() || !controller.events.back().message.ends_with(details)) {
        LogAs(controller, kStateChange, details);
    }
}

void FailDrive(Controller& controller, std::uint16_t drive)
{
    Lose(controller, drive, Failure::kTimeout, kDriveFailed);
}

// The drive stays present, so BringDriveOnline can take it back.
void TakeDriveOffline(Controller& controller, std::uint16_t drive)
{
    Lose(controller, drive, Failure::kDisabled, kDriveOffline);
}

void PullDrive(Controller& controller, std::uint16_t drive)
{
    // Comes first, because logging and marking the failure need the device entry that may be
    // erased below.
    Lose(controller, drive, Failure::kHotRemoved, kDriveRemoved);
    controller.devices.at(drive).present = false;
    // A drive that is still configured keeps its entry, from which InsertDrive later takes the
    // paths and the bay.
    if (!IsConfigured(controller, drive)) controller.devices.erase(drive);
}

void BringDriveOnline(Controller& controller, std::uint16_t drive)
{
    Device& device = controller.devices.at(drive);
    // Does nothing for a drive that is absent or already works; an unknown number throws in the
    // line above.
    if (!device.present || device.Works()) return;
    LogDriveEvent(controller, kDriveOnline, drive);
    WithStateChanges(controller, [&] {
        device.failure = Failure::kNone;
        // It is the same drive and no replacement, but as a member it is still rebuilt unless the
        // logical drive has failed.
        StartUsing(controller, drive, false);
    });
}

void InsertDrive(Controller& controller, std::uint16_t number, Device drive)
{
    bool is_replacement = true;
    if (const Device* old = Find(controller.devices, number)) {
        // Compares before an empty serial number is filled in. A drive given without one thus
        // counts as a replacement for "ABC" and becomes "ABCR".
        is_replacement = old->serial != drive.serial;
        if (drive.serial.empty()) drive.serial = old->serial + "R";
        drive.paths = old->paths;
        drive.bay = old->bay;
        // Comes last in this block, since PullDrive may erase the entry that old points to.
        if (old->present) PullDrive(controller, number);
    }
    for (const auto& [unused, volume] : controller.logical_drives) {
        // One logical drive that needs more room is enough to mark the drive. It is still added,
        // but does not work and so is not used.
        if (Contains(volume.drives, number) && !IsLargeEnough(drive, volume)) drive.failure = Failure::kTooSmall;
    }
    WithStateChanges(controller, [&] {
        if (AddDevice(controller, number, std::move(drive)).Works()) StartUsing(controller, number, is_replacement);
        // Logged once the device is in the map, where LogDriveEvent looks it up, and ahead of the
        // state changes, which are logged when this function returns.
        LogDriveEvent(controller, kDriveInserted, number);
    });
}

void TripSmart(Controller& controller, std::uint16_t drive)
{
    // Only a warning: the failure field is left alone and no rebuild is queued.
    controller.devices.at(drive).smart_tripped = true;
    LogDriveEvent(controller, kFailureImminent, drive);
}

void StepRebuild(Controller& controller, std::uint16_t logical_drive, unsigned percent)
{
    LogicalDrive& volume = controller.logical_drives.at(logical_drive);
    if (StatusOf(controller, volume) == Status::kFailed) return;
    WithStateChanges(controller, [&] {
        // Spares get their turn when no drive is queued. A spare chosen here receives its first
        // step in the same call.
        if (volume.rebuilding.empty()) ActivateSpare(controller, volume);
        if (volume.rebuilding.empty()) return;
        if (Step(volume, volume.BlocksPerDrive(), percent)) FinishRebuild(controller, volume);
    });
}

void StepTransformation(Controller& controller, std::uint16_t logical_drive, unsigned percent)
{
    LogicalDrive& volume = controller.logical_drives.at(logical_drive);
    WithStateChanges(controller, [&] {
        // The original layout is there while a transformation runs, and without it no step is
        // made. The total is the size of the logical drive, not the share of one drive as in a
        // rebuild.
        if (volume.original && Step(volume, volume.blocks, percent)) volume.original.reset();
    });
}

void Reboot(Controller& controller)
{
    using Parameters = wire::CONTROLLER_PARAMETERS;
    Settings& settings = controller.settings;
    const auto activate = [](auto& record, auto pending, auto current) { record.set(current, record.get(pending)); };
    // Read before the pending mode overwrites it, for the comparison at the end.
    const std::uint32_t power_mode = settings.power.get(wire::POWER_MODE::current_mode);
    activate(settings.power, wire::POWER_MODE::pending_mode, wire::POWER_MODE::current_mode);
    activate(settings.parameters, Parameters::pending_pcie_ordering, Parameters::current_pcie_ordering);
    activate(settings.parameters, Parameters::pending_sanitize_lock, Parameters::current_sanitize_lock);
    activate(settings.out_of_band, wire::OOB_MESSAGE_INTERFACE::pending, wire::OOB_MESSAGE_INTERFACE::active);
    settings.active_discovery = settings.pending_discovery;

    const bool in_parameters = settings.identify.get(wire::IDENTIFY_CONTROLLER::mode_in_parameters);
    const Mode of_all = settings.parameters.get(Parameters::hba_mode_pending) ? Mode::kHba : Mode::kRaid;
    bool modes_changed = false;
    for (Connector& connector : controller.connectors) {
        // A connector's own pending mode comes first, then the mode for all if the controller
        // keeps it in its parameters; otherwise the connector stays as it is.
        const Mode mode = connector.pending_mode.value_or(in_parameters ? of_all : connector.mode);
        modes_changed |= mode != connector.mode;
        connector.mode = mode;
        // Cleared so that a later reboot does not apply it again. One event covers all the
        // connectors that changed.
        connector.pending_mode.reset();
    }
    if (modes_changed) LogAs(controller, kConnectorModesChanged);
    if (settings.power.get(wire::POWER_MODE::current_mode) != power_mode) LogPowerMode(controller);
}

void AdvanceTime(Controller& controller, std::uint32_t seconds)
{
    controller.clock += seconds;
    // Calculated in 64 bits, as seconds times ticks could exceed 32. The cap at led_duration makes
    // the result fit the 32-bit field again.
    const std::uint64_t elapsed =
        controller.led_elapsed + std::uint64_t{seconds} * wire::IDENTIFICATION_LEDS::kTicksPerSecond;
    controller.led_elapsed = static_cast<std::uint32_t>(std::min<std::uint64_t>(elapsed, controller.led_duration));
    if (controller.led_elapsed < controller.led_duration) return;
    for (auto& [number, device] : controller.devices) device.led_lit = false;
}

}  // namespace sim
