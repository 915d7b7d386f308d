#include "storc_config_array/layout.h"

#include <algorithm>

#include "storagecore/sizing.h"
#include "storc_common/raid_table.h"
#include "storc_config_controller/editable.h"

namespace {

std::uint64_t AlignedEnd(const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive)
{
    return _SA_GetNextLogicalDriveAlignedOffset(drive.EndBlock(), array.alignment_size_blocks);
}

void SetBlocksPerDrive(const EDITABLE_ARRAY& array, EDITABLE_LOGICAL_DRIVE& drive)
{
    drive.physical_drive_blocks_per_drive =
        __SA_GetLogicalDriveUsageBlocks(drive.drive_size_blocks, drive.strip_size_blocks, UsableDrives(array, drive));
}

/// Lays the drives from position `first` on one behind the other, starting at `offset`.
void LayOut(ArrayLayout& layout, std::size_t first, std::uint64_t offset)
{
    const auto drives = layout.Drives().subspan(first);
    for (EDITABLE_LOGICAL_DRIVE& drive : drives) {
        drive.physical_drive_offset_block = offset;
        offset = AlignedEnd(layout.array, drive);
    }
    layout.first_affected = first;
    layout.affected_count = drives.size();
}

SA_RAID_LEVEL LevelAfterGrowing(SA_RAID_LEVEL level, unsigned added, bool supports_raid6)
{
    using enum SA_RAID_LEVEL;
    const RaidRule* rule = FindRaidRule(level);
    if (!rule || rule->copies == 1) return level;
    if (added % rule->copies == 0) return level == kRaid1 || level == kRaid10 ? kRaid10 : kStripedTripleMirror;
    const bool too_few_for_raid6 = level == kRaid1 && added == 1;
    return supports_raid6 && !too_few_for_raid6 ? kRaid6 : kRaid5;
}

SA_RAID_LEVEL LevelAfterShrinking(SA_RAID_LEVEL level, std::uint16_t remaining)
{
    using enum SA_RAID_LEVEL;
    if (level == kRaid10 && __SA_IsValidRAIDForArray(remaining, kRaid1, 0)) return kRaid1;
    if (level == kStripedTripleMirror && __SA_IsValidRAIDForArray(remaining, kTripleMirror, 0)) return kTripleMirror;
    return level;
}

/// The group count of a drive with several groups when `before` data drives become `after`; 0 when none fits.
std::uint8_t Regroup(const EDITABLE_LOGICAL_DRIVE& drive, std::uint16_t before, std::uint16_t after,
                     SA_PARITY_GROUP_MODE mode)
{
    const int change = after - before;
    const int groups = drive.num_parity_groups;
    const int width = before / groups;
    const auto is_valid = [&](int count) {
        return count > 0 && __SA_IsValidRAIDForArray(after, drive.RAID_level, static_cast<std::uint8_t>(count));
    };

    if (mode != SA_PARITY_GROUP_MODE::kKeepWidth && change % groups == 0 && is_valid(groups)) {
        return drive.num_parity_groups;
    }
    if (mode != SA_PARITY_GROUP_MODE::kKeepCount && width != 0 && change % width == 0 &&
        is_valid(groups + change / width)) {
        return static_cast<std::uint8_t>(groups + change / width);
    }
    return 0;
}

ArrayLayout::Problem Restripe(EDITABLE_LOGICAL_DRIVE& drive, std::uint16_t before, std::uint16_t after,
                              SA_PARITY_GROUP_MODE mode, bool supports_raid6)
{
    using enum ArrayLayout::Problem;
    drive.RAID_level = after > before ? LevelAfterGrowing(drive.RAID_level, after - before, supports_raid6)
                                      : LevelAfterShrinking(drive.RAID_level, after);
    if (drive.num_parity_groups >= kMinParityGroups) {
        if (mode < SA_PARITY_GROUP_MODE::kKeepCount || mode > SA_PARITY_GROUP_MODE::kEither) return kBadParityGroupMode;
        drive.num_parity_groups = Regroup(drive, before, after, mode);
    }
    return __SA_IsValidRAIDForArray(after, drive.RAID_level, drive.num_parity_groups) ? kNone : kInvalidRaidLevel;
}

}  // namespace

std::size_t ArrayLayout::PositionOf(std::uint16_t ld_number) const
{
    const auto drives = Drives();
    return static_cast<std::size_t>(std::ranges::find(drives, ld_number, &EDITABLE_LOGICAL_DRIVE::ld_number) -
                                    drives.begin());
}

std::uint64_t ArrayLayout::NextOffset() const { return Drives().empty() ? 0 : AlignedEnd(array, Drives().back()); }

std::uint64_t ArrayLayout::FreeBlocksPerDrive() const
{
    return SubtractOrZero(array.common_drive_size_blocks, NextOffset());
}

bool ArrayLayout::Fits() const
{
    return std::ranges::all_of(Affected(),
                               [&](const auto& drive) { return drive.EndBlock() <= array.common_drive_size_blocks; });
}

bool ArrayLayout::AffectsExistingDrives() const
{
    return !std::ranges::all_of(Affected(), &EDITABLE_LOGICAL_DRIVE::IsNew);
}

std::size_t ArrayLayout::FurtherTransformations() const
{
    return static_cast<std::size_t>(
        std::ranges::count_if(Affected(), [](const auto& drive) { return !drive.IsNew() && !drive.IsTransforming(); }));
}

bool IsSizable(const EDITABLE_LOGICAL_DRIVE& drive)
{
    const RaidRule* rule = FindRaidRule(drive.RAID_level);
    return rule && (!rule->has_groups || drive.num_parity_groups != 0);
}

std::uint16_t UsableDrives(const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive)
{
    return __SA_GetUsableDriveCount(array.data_drive_count, drive.RAID_level, drive.num_parity_groups);
}

ArrayLayout PlanReshaping(ArrayLayout layout, const EDITABLE_LOGICAL_DRIVE& changed)
{
    const std::size_t position = layout.PositionOf(changed.ld_number);
    EDITABLE_LOGICAL_DRIVE& drive = layout.Drives()[position];
    const EDITABLE_LOGICAL_DRIVE before = std::exchange(drive, changed);
    SetBlocksPerDrive(layout.array, drive);

    if (drive.EndBlock() != before.EndBlock() || drive.drive_size_blocks != before.drive_size_blocks) {
        LayOut(layout, position, drive.physical_drive_offset_block);
    } else {
        layout.first_affected = position;
        layout.affected_count = 1;
    }
    return layout;
}

ArrayLayout PlanArrival(ArrayLayout layout, EDITABLE_LOGICAL_DRIVE drive)
{
    EDITABLE_ARRAY& array = layout.array;
    if (!drive.IsNew() && drive.block_size_bytes != array.common_block_size) {
        drive.drive_size_blocks =
            __SA_ConvertDriveSizeInBlocks(drive.drive_size_blocks, drive.block_size_bytes, array.common_block_size);
        SetBlocksPerDrive(array, drive);
    }
    drive.block_size_bytes = array.common_block_size;
    drive.editable_array_number = array.editable_array_number;
    if (drive.IsNew()) array.flags.Set(ArrayFlag::kHasNewLogicalDrive);

    // There is always a slot: the array lacks at least this one of the logical-drive numbers.
    const std::uint64_t offset = layout.NextOffset();
    const std::size_t position = array.logical_drive_count++;
    array.logical_drives[position] = drive.ld_number;
    layout.slots[position] = drive;
    LayOut(layout, position, offset);
    return layout;
}

ArrayLayout PlanDeparture(ArrayLayout layout, std::uint16_t ld_number)
{
    EDITABLE_ARRAY& array = layout.array;
    const std::size_t position = layout.PositionOf(ld_number);
    const auto rest = layout.Drives().subspan(position);
    const std::uint64_t offset = rest.front().physical_drive_offset_block;

    std::shift_left(rest.begin(), rest.end(), 1);
    const auto numbers = std::span(array.logical_drives).first(array.logical_drive_count);
    std::shift_left(std::ranges::find(numbers, ld_number), numbers.end(), 1);
    --array.logical_drive_count;
    array.flags.Assign(ArrayFlag::kHasNewLogicalDrive,
                       std::ranges::any_of(layout.Drives(), &EDITABLE_LOGICAL_DRIVE::IsNew));
    LayOut(layout, position, offset);
    return layout;
}

ArrayLayout PlanRestriping(ArrayLayout layout, const EDITABLE_ARRAY& array, SA_PARITY_GROUP_MODE mode,
                           bool supports_raid6)
{
    const std::uint16_t before = std::exchange(layout.array, array).data_drive_count;
    for (EDITABLE_LOGICAL_DRIVE& drive : layout.Drives()) {
        layout.problem = Restripe(drive, before, array.data_drive_count, mode, supports_raid6);
        if (layout.problem != ArrayLayout::Problem::kNone) return layout;
        SetBlocksPerDrive(array, drive);
    }
    LayOut(layout, 0, 0);
    return layout;
}

ArrayLayout PlanReplacement(ArrayLayout layout, const EDITABLE_ARRAY& array)
{
    layout.array = array;
    layout.first_affected = 0;
    layout.affected_count = array.logical_drive_count;
    return layout;
}

ArrayLayout StagedLayout(PCDA cda, const EDITABLE_ARRAY& array)
{
    ArrayLayout layout{.array = array};
    const auto drives = layout.Drives();
    // An insertion sort, since drives with equal offsets must keep their order and nothing here may allocate.
    auto end = drives.begin();
    for (const std::uint16_t number : array.LogicalDrives()) {
        *end = *FindEditableLogicalDrive(cda, number);
        const auto place = std::ranges::upper_bound(drives.begin(), end, end->physical_drive_offset_block, {},
                                                    &EDITABLE_LOGICAL_DRIVE::physical_drive_offset_block);
        std::rotate(place, end, end + 1);
        ++end;
    }
    return layout;
}

void ApplyLayout(PCDA cda, const ArrayLayout& layout)
{
    *FindEditableArray(cda, layout.array.editable_array_number) = layout.array;
    for (const auto& drive : layout.Affected()) *FindEditableLogicalDrive(cda, drive.ld_number) = drive;
    if (layout.AffectsExistingDrives()) _SA_RefreshEditableLogicalDriveTransformationFlags(cda);
}
