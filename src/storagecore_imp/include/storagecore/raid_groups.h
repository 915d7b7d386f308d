// Which physical drives form the mirror groups or the parity groups of a logical drive.
#pragma once

#include "storagecore/types.h"

struct _SA_RAID_GROUP {
    std::uint32_t pd_count;
    std::uint16_t* pd_numbers;  ///< Null while the group is empty.
};

/// A snapshot, which does not follow later changes.
struct _SA_RAID_GROUP_INFO {
    _SA_RAID_GROUP* raid_groups;
    std::uint32_t number_of_raid_groups;
    SA_RAID_LEVEL raid_level;
};

/// The parts of SA_CreateLogicalDriveRaidGroupEnumerator's result.
namespace raid_group_counts {
constexpr std::uint8_t Mirror(std::uint32_t counts) { return counts & 0xFF; }
constexpr std::uint8_t Parity(std::uint32_t counts) { return counts >> 8 & 0xFF; }
}  // namespace raid_group_counts

SC_BEGIN_INTERFACE

/// Gives the number of mirror groups (RAID 1+0, striped triple mirror), or the number of parity groups (RAID 50, 60)
/// shifted left by 8. At any other level and on failure it gives 0, and `*raid_group_info` is null.
std::uint32_t SA_CreateLogicalDriveRaidGroupEnumerator(PCDA cda, std::uint16_t ld_number,
                                                       _SA_RAID_GROUP_INFO** raid_group_info);
/// Accepts null.
void SA_DestroyLogicalDriveRaidGroupEnumerator(_SA_RAID_GROUP_INFO* raid_group_info);

/// Each finds no drives when the groups are of the other sort.
std::uint16_t SA_EnumerateMirrorGroupPhysicalDrives(const _SA_RAID_GROUP_INFO* raid_group_info, std::uint8_t group,
                                                    std::uint16_t previous);
std::uint16_t SA_EnumerateParityGroupPhysicalDrives(const _SA_RAID_GROUP_INFO* raid_group_info, std::uint8_t group,
                                                    std::uint16_t previous);

SC_END_INTERFACE
