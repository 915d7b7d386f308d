/*
 * Derives the state of a logical drive from the state of its members, without changing either.
 * Layout does the arithmetic of groups, tolerated losses and space. WorstLoss counts the
 * unreadable members of each group, and HasEnoughDrives and StatusOf compare the highest count
 * with the tolerance, which applies to each group by itself.
 */
#include "sim/machine.h"

#include <algorithm>

#include "handlers.h"

namespace sim {
namespace {

bool IsMirror(Raid raid) { return raid == Raid::k1 || raid == Raid::kTripleMirror; }

/// Whether this member's share of the data can be read, from the member itself or from its spare.
bool HoldsData(const Controller& controller, const LogicalDrive& volume, std::uint16_t member)
{
    // Once a spare stands in, the state of the replaced member no longer matters. A drive being
    // rebuilt works but does not hold its data yet.
    const std::uint16_t* spare = Find(volume.active_spares, member);
    const std::uint16_t holder = spare ? *spare : member;
    return Works(controller, holder) && !Contains(volume.rebuilding, holder);
}

/// The losses of the group that has most.
std::size_t WorstLoss(const Controller& controller, const LogicalDrive& volume)
{
    std::map<std::size_t, std::size_t> losses;
    std::size_t worst = 0;
    for (std::size_t position = 0; position < volume.Width(); ++position) {
        // A position without a drive counts as a loss.
        if (position < volume.drives.size() && HoldsData(controller, volume, volume.drives[position])) continue;
        worst = std::max(worst, ++losses[volume.GroupOf(position)]);
    }
    return worst;
}

}  // namespace

std::size_t Layout::Tolerance() const
{
    if (raid == Raid::k0) return 0;
    return raid == Raid::k1 || raid == Raid::k5 ? 1 : 2;
}

std::size_t Layout::Groups() const
{
    // A RAID 1 of four drives has 4 / 2 = 2 groups. The lower bound of 1 covers layouts with no
    // parity groups set and keeps GroupOf from dividing by zero.
    return std::max<std::size_t>(IsMirror(raid) ? Width() / (Tolerance() + 1) : parity_groups, 1);
}

std::size_t Layout::GroupOf(std::size_t position) const
{
    // The second half of a mirror's drives copies the first; parity groups are runs of neighbours.
    return IsMirror(raid) ? position % Groups() : position * Groups() / Width();
}

// The min stops the unsigned subtraction from wrapping when there are too few drives.
std::size_t Layout::UsableDrives() const { return Width() - std::min(Width(), Groups() * Tolerance()); }

std::uint64_t Layout::BlocksPerDrive() const
{
    const std::uint64_t stripe = std::uint64_t{strip_blocks} * UsableDrives();
    if (stripe == 0) return 0;
    // Full stripes give each drive one strip, and the rest adds at most one more. With strips of
    // 256 and two usable drives, 1100 blocks make 2 * 256 + 76 = 588.
    return blocks / stripe * strip_blocks + std::min<std::uint64_t>(blocks % stripe, strip_blocks);
}

bool Works(const Controller& controller, std::uint16_t device)
{
    const Device* found = Find(controller.devices, device);
    return found && found->Works();
}

bool IsConfigured(const Controller& controller, std::uint16_t device)
{
    return std::ranges::any_of(controller.logical_drives, [&](const auto& entry) {
        const LogicalDrive& volume = entry.second;
        // During an expansion the drives of the old layout are still in use.
        return Contains(volume.drives, device) || Contains(volume.spares, device) ||
               (volume.original && Contains(volume.original->drives, device));
    });
}

bool HasEnoughDrives(const Controller& controller, const LogicalDrive& volume)
{
    return WorstLoss(controller, volume) <= volume.Tolerance();
}

Status StatusOf(const Controller& controller, const LogicalDrive& volume)
{
    if (volume.status != Status::kOk) return volume.status;
    const std::size_t loss = WorstLoss(controller, volume);
    if (loss > volume.Tolerance()) return Status::kFailed;
    if (volume.rapid_initialization) return Status::kRapidParityInitializing;
    // Comes before the test for losses, because a member under rebuild counts as a loss too and
    // would be reported as interim recovery.
    if (!volume.rebuilding.empty()) return volume.blocks_left ? Status::kRecovering : Status::kReadyForRecovery;
    if (loss > 0) return Status::kInterimRecovery;
    if (volume.original) return volume.blocks_left ? Status::kExpanding : Status::kQueuedForExpansion;
    return Status::kOk;
}

}  // namespace sim
