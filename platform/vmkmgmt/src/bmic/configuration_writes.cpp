// Creating, changing, healing, labelling and deleting logical drives. A write that would cost data is objected to.
#include "handlers.h"
#include "sim/builders.h"
#include "sim/incidents.h"

namespace sim {
namespace {

using Config = wire::LOGICAL_DRIVE_CONFIG;

// The drive count must be a multiple of the mirror copies or of the parity groups. With a
// Tolerance() of 2, a mirrored level needs a multiple of 3, so 6 drives pass and 4 do not.
bool IsWellFormed(const Layout& layout)
{
    constexpr Raid kLevels[] = {Raid::k0, Raid::k1, Raid::k5, Raid::k6, Raid::kTripleMirror};
    if (std::ranges::count(kLevels, layout.raid) == 0 || layout.BlocksPerDrive() == 0) return false;
    const bool mirrored = layout.raid == Raid::k1 || layout.raid == Raid::kTripleMirror;
    const std::size_t multiple = mirrored ? layout.Tolerance() + 1 : layout.Groups();
    // LayoutIn gets missing_drives by subtracting the drives in the map from the stated count, so
    // any mismatch is caught here. A count of 3 with 4 drives in the map wraps to 65535, which is
    // not 0 either.
    return layout.missing_drives == 0 && layout.drives.size() % multiple == 0;
}

// Two layouts collide only if their block ranges meet and they share a drive. The ranges are half
// open: one from 0 with 100 blocks per drive and another from 100 may lie side by side, because
// 100 < 0 + 100 is false.
bool Overlap(const Layout& one, const Layout& other)
{
    return one.offset < other.offset + other.BlocksPerDrive() && other.offset < one.offset + one.BlocksPerDrive() &&
           std::ranges::find_first_of(one.drives, other.drives) != one.drives.end();
}

/// What is wrong with putting a logical drive there; empty when nothing is.
std::string FlawOf(const Controller& controller, std::uint16_t number, const Layout& layout)
{
    // The text returned is the end of a sentence that ObjectTo begins with the logical drive's
    // number, so a new flaw must be worded to follow it.
    if (!IsWellFormed(layout)) return "has a drive map, level, strip and size that do not go together";
    for (const std::uint16_t member : layout.drives) {
        const Device* drive = Find(controller.devices, member);
        const std::string name = "drive " + std::to_string(member);
        if (!drive || !drive->IsDrive()) return "names " + name + ", which is none";
        if (drive->block_size != layout.block_size) return "has another block size than " + name;
        // The minimum keeps the unsigned subtraction from wrapping. With 1000 usable blocks and an
        // offset of 1200 the room is 1000 - 1000 = 0, not a huge number.
        const std::uint64_t room = drive->UsableBlocks() - std::min(drive->UsableBlocks(), layout.offset);
        if (layout.BlocksPerDrive() > room) return "passes the end of " + name;
    }
    for (const auto& [other_number, other] : controller.logical_drives) {
        // The logical drive's own number is skipped, or a change in place would collide with the
        // blocks it already holds.
        if (other_number == number || !Overlap(layout, other)) continue;
        return "overlaps logical drive " + std::to_string(other_number);
    }
    const LogicalDrive* before = Find(controller.logical_drives, number);
    // This also holds when Create replaces a failed logical drive, as the old entry is still in
    // the map at that time.
    return before && layout.blocks < before->blocks ? "would shrink" : "";
}

/// Takes over all that a record says besides the layout.
Reply Accept(Controller& controller, const Command& command, const Config& config)
{
    // The entry must exist, since at() throws otherwise. Create therefore stores the new logical
    // drive before it comes here, and the other callers have looked it up.
    LogicalDrive& volume = controller.logical_drives.at(command.drive);
    volume.record.assign(config.bytes.begin(), config.bytes.end());
    volume.signature = config.get(Config::signature);
    volume.sibling_signature = config.get(Config::sibling_signature);
    volume.spares = NumbersOf(Config::spare_drives.Read(config.view()));
    volume.auto_replace_spares = config.get(Config::auto_replace_spares);
    volume.io_bypass = config.get(Config::io_bypass);
    volume.hidden = config.get(Config::hidden);
    volume.is_backup = config.get(Config::split_mirror_backup);
    volume.is_lu_cache = config.get(Config::is_lu_cache);
    if (config.get(Config::sed_encryption)) EncryptWithSeds(controller, volume);

    // A drive has left when it is neither a data drive nor a spare. This reads the new spare list,
    // so the spares must have been assigned above.
    const auto left = [&](std::uint16_t drive) {
        return !Contains(volume.drives, drive) && !Contains(volume.spares, drive);
    };
    // An active spare is a pair of drives, and the pair goes as soon as either of them has left.
    std::erase_if(volume.active_spares, [&](const auto& use) { return left(use.first) || left(use.second); });
    std::erase_if(volume.rebuilding, left);
    LogStateChange(controller, command.drive);
    return {};
}

// The number is taken by value because ClearConfiguration passes the key of the very map entry
// that is erased here; a reference to it would dangle when the change is logged.
void Delete(Controller& controller, std::uint16_t number)
{
    Unpair(controller, number);
    controller.logical_drives.erase(number);
    LogStateChange(controller, number);
}

/// Also in place of a logical drive that has failed.
Reply Create(Controller& controller, const Command& command, const Config& config)
{
    // The logical drive is built beside the map, so a request that is turned down below leaves the
    // controller as it was.
    LogicalDrive volume{LayoutIn(config)};
    if (const std::string flaw = FlawOf(controller, command.drive, volume); !flaw.empty())
        return ObjectTo(command, flaw);
    // A flaw in the request is objected to with a reason, while a drive that does not work gets a
    // plain refusal. FlawOf has already made sure that each number names a drive.
    if (!std::ranges::all_of(volume.drives, [&](std::uint16_t drive) { return Works(controller, drive); }))
        return Refuse();

    Unpair(controller, command.drive);
    Christen(controller, volume);
    // A new logical drive is encrypted from the start if the controller has encryption enabled.
    volume.encryption_flags = controller.settings.identify.get(wire::IDENTIFY_CONTROLLER::encryption_enabled);
    if (config.get(Config::rapid_initialization)) {
        volume.rapid_initialization = true;
        // Initialization counts the blocks of one drive, whereas a transformation counts the
        // blocks of the whole logical drive.
        volume.blocks_left = volume.BlocksPerDrive();
    }
    // This adds the number or overwrites the failed logical drive under it with all its state. It
    // must come before Accept, which looks the entry up.
    controller.logical_drives[command.drive] = std::move(volume);
    return Accept(controller, command, config);
}

/// The data is copied for one logical drive at a time; the others wait until they are stepped.
void StartTransformation(const Controller& controller, LogicalDrive& volume, const Layout& target)
{
    // A transformation that waits has an original but no blocks left to copy; one that runs has
    // both.
    const auto is_running = [](const auto& entry) { return entry.second.original && entry.second.blocks_left; };
    // The original is saved before the layout is overwritten, and only once, so a second change
    // made during a transformation keeps the state from before the first.
    if (!volume.original) volume.original = volume;
    if (std::ranges::none_of(controller.logical_drives, is_running)) volume.blocks_left = target.blocks;
    // Only the layout part is assigned; the label, the spares and the other state of the logical
    // drive stay.
    static_cast<Layout&>(volume) = target;
}

/// A change of drives that leaves some of a degraded logical drive's in place must replace just those that it has lost.
Reply Heal(Controller& controller, const Command& command, const Config& config)
{
    LogicalDrive& volume = controller.logical_drives.at(command.drive);
    const Layout target = LayoutIn(config);
    const auto works = [&](std::uint16_t drive) { return Works(controller, drive); };
    // This is the present layout with the target's drives and none missing. If the target differs
    // from it, something besides the drives was changed, such as the level or the size.
    Layout whole = volume;
    whole.drives = target.drives;
    whole.missing_drives = 0;
    // The width is compared on its own because whole has taken over the target's drives and cannot
    // show that their number changed. With drives 1, 2, 3 and 2 lost, a target of 1, 3, 7 passes,
    // but 1, 2, 7 is objected to since it drops the working drive 3.
    if (target != whole || target.Width() != volume.Width() ||
        std::ranges::any_of(Without(volume.drives, target.drives), works)) {
        return ObjectTo(command, "would lose a working drive or change its shape while it is degraded");
    }
    if (!std::ranges::all_of(target.drives, works)) return Refuse();

    // Only the newcomers are rebuilt: going from 1, 2, 3 to 1, 3, 7 adds 7. This has to happen
    // before the next line replaces the old drive list.
    std::ranges::copy(Without(target.drives, volume.drives), std::back_inserter(volume.rebuilding));
    static_cast<Layout&>(volume) = target;
    return Accept(controller, command, config);
}

// A change counts as healing if the logical drive is degraded and its drives change but some stay.
// From 1, 2, 3 to 1, 3, 7 only 2 is dropped, so it heals; to 7, 8, 9 all are dropped, so
// ChangeConfiguration starts a transformation instead.
bool IsBeingHealed(const Controller& controller, const LogicalDrive& volume, const Layout& target)
{
    const auto is_lost = [&](std::uint16_t drive) { return !Works(controller, drive); };
    return (volume.missing_drives != 0 || std::ranges::any_of(volume.drives, is_lost)) &&
           target.drives != volume.drives && Without(volume.drives, target.drives) != volume.drives;
}

// Only spares that are new in the record are tested, against the data drives of all logical
// drives, its own included. Removing a data drive from the added ones changes the list, and that
// is the sign.
bool AddsDataDriveAsSpare(const Controller& controller, const LogicalDrive& volume, const Config& config)
{
    const Numbers added = Without(NumbersOf(Config::spare_drives.Read(config.view())), volume.spares);
    return std::ranges::any_of(controller.logical_drives,
                               [&](const auto& entry) { return Without(added, entry.second.drives) != added; });
}

}  // namespace

// The numbers come out ascending and without duplicates, so two lists read from equal maps compare
// equal.
Numbers NumbersOf(const wire::DeviceMap& map)
{
    Numbers numbers;
    for (std::uint16_t number = 0; number < map.size(); ++number) {
        if (map[number]) numbers.push_back(number);
    }
    return numbers;
}

Layout LayoutIn(const Config& config)
{
    const bool grouped = config.get(Config::layout) == wire::DriveLayout::kParityGroups;
    const std::uint32_t start = config.get(Config::start_block_32);
    Layout layout{.raid = static_cast<Raid>(config.get(Config::fault_tolerance)),
                  .parity_groups = grouped ? config.get(Config::parity_groups) : std::uint8_t{0},
                  .drives = NumbersOf(Config::data_drives.Read(config.view())),
                  .offset = start == wire::kSee64BitField ? config.get(Config::start_block_64) : start,
                  .blocks = config.get(Config::size_blocks_64),
                  .block_size = config.get(Config::block_size),
                  .strip_blocks = config.get(Config::strip_size_blocks)};
    // A record that states 4 data drives but has 3 in its map yields 1 missing drive, which lets
    // the record of a degraded logical drive match the layout held for it.
    layout.missing_drives = static_cast<std::uint16_t>(config.get(Config::data_drive_count) - layout.drives.size());
    return layout;
}

Reply ObjectTo(const Command& command, const std::string& flaw)
{
    return Object("logical drive " + std::to_string(command.drive) + " " + flaw);
}

// Both writers check this before they read the record, so the number is in range and the payload
// reaches at least to the end of the last field named here.
bool CarriesConfiguration(const Command& command)
{
    return command.drive < kLogicalDriveNumbers &&
           command.payload.size() >= Config::wMaximumPhysicalDevicesSupported.end;
}

Reply SetConfiguration(Controller& controller, const Command& command)
{
    if (!CarriesConfiguration(command)) return Refuse();
    const auto config = ViewOf(command.payload).as<Config>();
    const LogicalDrive* volume = Find(controller.logical_drives, command.drive);
    // A record without data drives is the request to delete, which makes sense only for a logical
    // drive that exists.
    if (config.get(Config::data_drive_count) == 0) {
        if (!volume) return Refuse();
        Delete(controller, command.drive);
        return {};
    }
    if (!volume) return Create(controller, command, config);

    // Only the layout and the signature decide whether this is the same logical drive. Everything
    // else in the record may differ and is then taken over by Accept.
    const bool same = LayoutIn(config) == *volume && config.get(Config::signature) == volume->signature;
    if (same && AddsDataDriveAsSpare(controller, *volume, config)) {
        return ObjectTo(command, "would have a data drive as its spare");
    }
    if (same) return Accept(controller, command, config);
    if (StatusOf(controller, *volume) == Status::kFailed) return Create(controller, command, config);
    return ObjectTo(command, "would be created anew over its own data");
}

Reply ChangeConfiguration(Controller& controller, const Command& command)
{
    LogicalDrive* volume = Find(controller.logical_drives, command.drive);
    // The null test must stand before StatusOf, which gets the dereferenced pointer.
    if (!CarriesConfiguration(command) || !volume || StatusOf(controller, *volume) == Status::kFailed) return Refuse();
    const auto config = ViewOf(command.payload).as<Config>();
    if (const Layout target = LayoutIn(config); target != *volume) {
        if (const std::string flaw = FlawOf(controller, command.drive, target); !flaw.empty()) {
            return ObjectTo(command, flaw);
        }
        // Healing is tried first, because a transformation would keep the degraded layout as the
        // original to copy from.
        if (IsBeingHealed(controller, *volume, target)) return Heal(controller, command, config);
        StartTransformation(controller, *volume, target);
    }
    return Accept(controller, command, config);
}

Reply LabelLogicalDrive(Controller& controller, const Command& command)
{
    LogicalDrive* volume = Find(controller.logical_drives, command.drive);
    if (!volume) return Refuse();
    volume->label = ViewOf(command.payload).get(wire::LABEL_LOGICAL_DRIVE::label);
    LogStateChange(controller, command.drive);
    return {};
}

Reply ClearConfiguration(Controller& controller, const Command& command)
{
    using R = wire::CLEAR_CONFIGURATION;
    const auto request = ViewOf(command.payload).as<R>();
    switch (request.get(R::kind)) {
        // Delete erases the first entry, so begin() is asked anew in each round instead of keeping
        // an iterator.
        case wire::ClearKind::kAllLogicalDrives:
            while (!controller.logical_drives.empty()) Delete(controller, controller.logical_drives.begin()->first);
            break;
        case wire::ClearKind::kDriveMetadata: {
            Device* drive = Find(controller.devices, request.get(R::target));
            if (!drive || !drive->IsDrive()) return Refuse();
            drive->invalid_metadata = false;
            break;
        }
        // Only the parameters go back to the factory state; the other settings and the logical
        // drives stay.
        case wire::ClearKind::kNvram:
            controller.settings.parameters = FactorySettings(controller.kind).parameters;
            break;
        default: return Refuse();
    }
    return {};
}

}  // namespace sim
