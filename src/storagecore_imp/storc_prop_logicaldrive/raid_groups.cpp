#include "storagecore/raid_groups.h"

#include "storagecore/array.h"
#include "storc_cda_main/long_replies.h"
#include "storc_common/raid_table.h"
#include "storc_prop_logicaldrive/common.h"
#include "storc_prop_logicaldrive/mirror_pairs.h"
#include "syscore/debug.h"

namespace {

constexpr const char* kCreate = "SA_CreateLogicalDriveRaidGroupEnumerator";
constexpr std::uint32_t kDrivesPerMirrorPair = 2;
constexpr std::uint32_t kDrivesPerTripleMirror = 3;

struct DestroyGroups {
    void operator()(_SA_RAID_GROUP_INFO* info) const { SA_DestroyLogicalDriveRaidGroupEnumerator(info); }
};
using OwnedGroups = std::unique_ptr<_SA_RAID_GROUP_INFO, DestroyGroups>;

bool HasMirrorGroups(SA_RAID_LEVEL level)
{
    return level == SA_RAID_LEVEL::kRaid10 || level == SA_RAID_LEVEL::kStripedTripleMirror;
}

std::uint32_t GroupCount(std::uint32_t raid, std::uint32_t drive_count)
{
    if (raid_info::Level(raid) == SA_RAID_LEVEL::kRaid10) return drive_count / kDrivesPerMirrorPair;
    if (raid_info::Level(raid) == SA_RAID_LEVEL::kStripedTripleMirror) return drive_count / kDrivesPerTripleMirror;
    SA_ASSERT_IN(kCreate, raid_info::ParityGroups(raid) > 0, "((raid_info & 0xFF00) >> 8 ) > 0",
                 "Failed to determine npg for logical drive");
    return raid_info::ParityGroups(raid);
}

OwnedGroups AllocateGroups(SA_RAID_LEVEL level, std::uint32_t count)
{
    if (!SA_ASSERT_IN(kCreate, count > 0, "(*raid_group_info)->number_of_raid_groups > 0",
                      "Failed to get number of raid groups")) {
        return nullptr;
    }
    OwnedGroups info(syscore::Allocate<_SA_RAID_GROUP_INFO>().release());
    if (!SA_ASSERT_IN(kCreate, info, "*raid_group_info != ((void *)0)", "Failed to allocate raid group info")) {
        return nullptr;
    }
    syscore::OwnedArray<_SA_RAID_GROUP> groups(count);
    if (!SA_ASSERT_IN(kCreate, groups, "(*raid_group_info)->raid_groups != ((void *)0)",
                      "Failed to allocate raid groups")) {
        return nullptr;
    }
    *info = {groups.release(), count, level};
    return info;
}

/// False when the group already holds `room` drives.
bool Append(_SA_RAID_GROUP& group, std::uint32_t room, std::uint16_t drive)
{
    if (group.pd_count >= room) return false;
    if (!group.pd_numbers) group.pd_numbers = syscore::OwnedArray<std::uint16_t>(room).release();
    if (!SA_ASSERT_IN(kCreate, group.pd_numbers, "raid_group->pd_numbers != ((void *)0)",
                      "Failed to allocate drives for raid group")) {
        return false;
    }
    group.pd_numbers[group.pd_count++] = drive;
    return true;
}

/// The table gives each drive's partner.
bool FillPairs(std::span<_SA_RAID_GROUP> groups, const DeviceSet& drives, std::uint32_t drive_count, wire::View table)
{
    SA_ASSERT_IN(kCreate, drive_count / groups.size() == kDrivesPerMirrorPair, "pd_count_per_group == 2",
                 "Invalid raid group count for RAID 10");
    const syscore::OwnedArray<std::uint16_t> scratch(drive_count);
    if (!SA_ASSERT_IN(kCreate, scratch, "pd_scratch_list", "Failed to allocate pd list")) return false;

    std::uint16_t* paired_end = scratch.begin();
    auto group = groups.begin();
    for (const std::uint16_t drive : drives) {
        if (std::find(scratch.begin(), paired_end, drive) != paired_end) continue;
        // The scratch list has room for two drives of every group, so one test covers both.
        if (!SA_ASSERT_IN(kCreate, group != groups.end(),
                          "group_i < (*raid_group_info)->number_of_raid_groups && pd_scratch_count <= "
                          "array_data_pd_count-2",
                          "Internal error")) {
            return false;
        }
        const auto partner = MirrorPairEntry(table, drive);
        if (!partner) return false;
        for (const std::uint16_t member : {drive, *partner}) {
            if (!Append(*group, kDrivesPerMirrorPair, member)) return false;
            *paired_end++ = member;
        }
        ++group;
    }
    return true;
}

/// The table gives each drive's group.
bool FillGroups(std::span<_SA_RAID_GROUP> groups, const DeviceSet& drives, std::uint32_t drive_count, wire::View table)
{
    const auto room = static_cast<std::uint32_t>(drive_count / groups.size());
    for (const std::uint16_t drive : drives) {
        const auto group = MirrorPairEntry(table, drive);
        if (!group || *group >= groups.size() || !Append(groups[*group], room, drive)) return false;
    }
    return true;
}

std::uint16_t NextInGroup(const _SA_RAID_GROUP_INFO& info, std::uint8_t index, std::uint16_t previous)
{
    if (index >= info.number_of_raid_groups) return kInvalidPDNumber;
    const _SA_RAID_GROUP& group = info.raid_groups[index];
    if (!group.pd_numbers) return kInvalidPDNumber;
    const std::uint16_t next = NextInList({group.pd_numbers, group.pd_count}, previous);
    // A drive that the controller names as its own partner would come again for ever.
    return next == previous ? kInvalidPDNumber : next;
}

}  // namespace

std::uint32_t SA_CreateLogicalDriveRaidGroupEnumerator(PCDA cda, std::uint16_t ld_number,
                                                       _SA_RAID_GROUP_INFO** raid_group_info)
{
    if (!raid_group_info) return 0;
    *raid_group_info = nullptr;

    const CdaLock lock(cda);
    const std::uint32_t raid = SA_GetLogicalDriveRAIDInfo(cda, ld_number);
    const SA_RAID_LEVEL level = raid_info::Level(raid);
    if (!HasMirrorGroups(level) && !HasParityGroups(level)) return 0;

    const Reply pairs = ReadMirrorPairs(cda, ld_number);
    if (!SA_ASSERT(pairs, "mirror_pair_buffer != ((void *)0)", "Failed to get mirror pair info")) return 0;
    const wire::View table = MirrorPairTable(kCreate, cda, pairs.view());

    const std::uint16_t array_number = SA_GetLogicalDriveArray(cda, ld_number);
    const DeviceSet drives = FindArray(cda, array_number).ValueOr(&ArrayRecord::data_drives, {});
    const std::uint32_t drive_count = drive_counts::Data(SA_GetArrayPhysicalDriveCounts(cda, array_number));
    const std::uint32_t group_count = GroupCount(raid, drive_count);

    OwnedGroups info = AllocateGroups(level, group_count);
    const auto fill = level == SA_RAID_LEVEL::kRaid10 ? FillPairs : FillGroups;
    if (!info || !fill({info->raid_groups, group_count}, drives, drive_count, table)) return 0;

    *raid_group_info = info.release();
    return HasMirrorGroups(level) ? group_count : raid_info::Pack({}, raid_info::ParityGroups(raid));
}

void SA_DestroyLogicalDriveRaidGroupEnumerator(_SA_RAID_GROUP_INFO* raid_group_info)
{
    if (!raid_group_info) return;
    for (const auto& group : std::span(raid_group_info->raid_groups, raid_group_info->number_of_raid_groups)) {
        _SA_free(group.pd_numbers);
    }
    _SA_free(raid_group_info->raid_groups);
    _SA_free(raid_group_info);
}

std::uint16_t SA_EnumerateMirrorGroupPhysicalDrives(const _SA_RAID_GROUP_INFO* raid_group_info, std::uint8_t group,
                                                    std::uint16_t previous)
{
    if (!raid_group_info || !HasMirrorGroups(raid_group_info->raid_level)) return kInvalidPDNumber;
    return NextInGroup(*raid_group_info, group, previous);
}

std::uint16_t SA_EnumerateParityGroupPhysicalDrives(const _SA_RAID_GROUP_INFO* raid_group_info, std::uint8_t group,
                                                    std::uint16_t previous)
{
    if (!raid_group_info || !HasParityGroups(raid_group_info->raid_level)) return kInvalidPDNumber;
    return NextInGroup(*raid_group_info, group, previous);
}
