// Splitting a mirror in two, and joining the halves again. A request that would cost data is objected to.
#include <set>

#include "handlers.h"
#include "sim/builders.h"
#include "sim/incidents.h"

namespace sim {
namespace {

using Config = wire::LOGICAL_DRIVE_CONFIG;

/// Whether two layouts hold the same blocks in the same place, on whatever drives.
bool HoldSameBlocks(const Layout& one, const Layout& other)
{
    // The RAID level and the drive numbers are left out on purpose, as splitting and joining
    // change both. Whatever is compared here must agree, or blocks would be read from the wrong
    // place.
    return one.offset == other.offset && one.blocks == other.blocks && one.strip_blocks == other.strip_blocks &&
           one.UsableDrives() == other.UsableDrives();
}

/// Whether the drives are exactly one of each set that mirrors itself.
bool AreOneCopy(const LogicalDrive& mirror, const Numbers& drives)
{
    // A multiset keeps repeats, so two drives of one group show up as equal neighbours. With two
    // groups, {0, 1} passes, {0, 0} fails on the repeat and {0} on the size.
    std::multiset<std::size_t> groups;
    for (std::size_t position = 0; position < mirror.drives.size(); ++position) {
        if (Contains(drives, mirror.drives[position])) groups.insert(mirror.GroupOf(position));
    }
    return groups.size() == mirror.Groups() && std::ranges::adjacent_find(groups) == groups.end();
}

// The configuration is taken by value, so clearing the operation and the partner leaves the
// caller's request intact. The stored record then describes a plain volume, not a request that was
// already carried out.
void KeepRecord(LogicalDrive& volume, Config config)
{
    config.set(Config::mirror_operation, wire::MirrorOperation::kNone);
    config.set(Config::mirror_partner, 0);
    volume.record.assign(config.bytes.begin(), config.bytes.end());
    volume.sibling_signature = config.get(Config::sibling_signature);
    volume.spares = NumbersOf(Config::spare_drives.Read(config.view()));
}

/// The record describes what stays, but its hidden bit and its sibling signature are for the new drive.
Reply Split(Controller& controller, const Command& command, const Config& config)
{
    LogicalDrive& primary = controller.logical_drives.at(command.drive);
    const std::uint16_t number = config.get(Config::mirror_partner);
    if (number >= kLogicalDriveNumbers || controller.logical_drives.contains(number)) {
        return ObjectTo(command, "would be split onto a number that is not free");
    }
    const Layout kept = LayoutIn(config);
    LogicalDrive backup = primary;
    backup.raid = Raid::k0;
    backup.drives = Without(primary.drives, kept.drives);
    // A triple mirror must become a mirror, and a mirror a plain stripe. With two groups, a triple
    // mirror of six drives keeps four and gives two away. The drives that stay must all come from
    // the old mirror.
    const bool loses_one_copy = kept.raid == (primary.raid == Raid::kTripleMirror ? Raid::k1 : Raid::k0) &&
                                kept.missing_drives == 0 && Without(kept.drives, primary.drives).empty();
    if (!loses_one_copy || !AreOneCopy(primary, backup.drives) || !HoldSameBlocks(kept, primary)) {
        return ObjectTo(command, "would not be split into whole copies");
    }

    // Only the layout part is replaced; signature, sectors and the rest of the volume stay. It has
    // to follow the checks, which need the old drive positions.
    static_cast<Layout&>(primary) = kept;
    KeepRecord(primary, config);
    KeepRecord(backup, config);
    Christen(controller, backup);
    backup.label.clear();
    backup.hidden = config.get(Config::hidden);
    // KeepRecord has just given the primary its sibling signature from the request. Using that as
    // the backup's signature, and the primary's as its sibling, makes the halves name each other,
    // which Join later checks. Both are set after Christen so that these values stand.
    backup.signature = primary.sibling_signature;
    backup.sibling_signature = primary.signature;
    controller.logical_drives[number] = std::move(backup);
    LogStateChange(controller, command.drive);
    LogStateChange(controller, number);
    return {};
}

/// The drive that the command names keeps its data; the other half's drives are rebuilt from it.
Reply Join(Controller& controller, const Command& command, const Config& config)
{
    LogicalDrive& keeper = controller.logical_drives.at(command.drive);
    const std::uint16_t number = config.get(Config::mirror_partner);
    const LogicalDrive* giver = Find(controller.logical_drives, number);
    // The number alone proves nothing, as it may have been reused; the signature must be the one
    // that the keeper remembers for its sibling.
    if (!giver || giver == &keeper || giver->signature != keeper.sibling_signature) {
        return ObjectTo(command, "would be joined with a drive that is not its other half");
    }
    // A roll back must name the backup and a plain join must name the other half. A plain join
    // that names the backup is objected to, since the backup's data would win.
    if (keeper.is_backup != (config.get(Config::mirror_operation) == wire::MirrorOperation::kRollBack)) {
        return ObjectTo(command, "would keep the data of the wrong half");
    }
    const Layout joined = LayoutIn(config);
    // Drives are compared as sets, so their order does not matter, but none may be added or left
    // out.
    if (MapOf(joined.drives) != (MapOf(keeper.drives) | MapOf(giver->drives)) || joined.missing_drives != 0 ||
        !HoldSameBlocks(joined, keeper)) {
        return ObjectTo(command, "would not be joined into a mirror of both halves");
    }

    static_cast<Layout&>(keeper) = joined;
    KeepRecord(keeper, config);
    keeper.hidden = config.get(Config::hidden);
    keeper.is_backup = config.get(Config::split_mirror_backup);
    // The giver's drives are read before the erase, which destroys the volume that giver points
    // to.
    keeper.rebuilding = giver->drives;
    controller.logical_drives.erase(number);
    LogStateChange(controller, number);
    LogStateChange(controller, command.drive);
    return {};
}

}  // namespace

Reply JoinSplitMirror(Controller& controller, const Command& command)
{
    const LogicalDrive* volume = Find(controller.logical_drives, command.drive);
    // Split and Join fetch the named drive with at() and rely on this check that it exists. A
    // volume that is not fully well is refused, as its halves may differ.
    if (!CarriesConfiguration(command) || !volume || StatusOf(controller, *volume) != Status::kOk) return Refuse();
    const auto config = ViewOf(command.payload).as<Config>();
    switch (config.get(Config::mirror_operation)) {
        case wire::MirrorOperation::kSplit:
            if (volume->raid != Raid::k1 && volume->raid != Raid::kTripleMirror) return Refuse();
            return Split(controller, command, config);
        case wire::MirrorOperation::kJoin:
        case wire::MirrorOperation::kRollBack: return Join(controller, command, config);
        default: return Refuse();
    }
}

}  // namespace sim
