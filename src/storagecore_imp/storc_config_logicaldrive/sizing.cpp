/*
 * Does the block arithmetic behind RAID layouts: which drive counts a level accepts, how much they
 * hold, and how sizes and offsets are rounded. The functions keep no state and work from their
 * arguments and the RAID rule table. Sizes convert both ways, from blocks per drive to a logical
 * size and back, with the usable drive count as the factor. A zero that would end up as a divisor
 * is caught first, and each function then has its own fallback.
 */
#include "storagecore/sizing.h"

#include <algorithm>

#include "storc_common/raid_table.h"
#include "syscore/debug.h"

bool __SA_IsValidRAIDForArray(std::uint16_t data_drives, SA_RAID_LEVEL level, std::uint8_t parity_groups)
{
    const RaidRule* rule = FindRaidRule(level);
    if (!rule) return false;
    if (rule->has_groups) {
        // The group count is tested before it divides, as a count of 0 must not reach the
        // remainder. With 2 groups, 8 drives make 4 per group, and min_drives applies to each
        // group.
        return parity_groups >= kMinParityGroups && data_drives % parity_groups == 0 &&
               data_drives / parity_groups >= rule->min_drives;
    }
    return parity_groups == 0 && data_drives >= rule->min_drives && data_drives <= rule->max_drives &&
           data_drives % rule->copies == 0;
}

std::uint16_t __SA_GetUsableDriveCount(std::uint16_t data_drives, SA_RAID_LEVEL level, std::uint8_t parity_groups)
{
    const RaidRule* rule = FindRaidRule(level);
    if (!rule) return data_drives;
    const int parity_drives = rule->parity_drives * (rule->has_groups ? parity_groups : 1);
    // Mirrored copies divide the count and parity is then taken off: 8 drives with 2 copies leave
    // 4, and 6 drives in 2 groups with 1 parity drive each also leave 4. The clamp keeps too few
    // drives from wrapping to a large unsigned count.
    return static_cast<std::uint16_t>(std::max(data_drives / rule->copies - parity_drives, 0));
}

std::uint64_t __SA_GetLogicalDriveUsageBlocks(std::uint64_t size, std::uint32_t strip, std::uint16_t usable_drives)
{
    const std::uint64_t stripe = std::uint64_t{strip} * usable_drives;
    if (stripe == 0) return 0;
    // The fullest drive decides. With strips of 128 on 3 usable drives, 1,000 blocks are 2 stripes
    // of 384 and 232 more, so that drive holds 256 + 128 = 384.
    return size / stripe * strip + std::min<std::uint64_t>(size % stripe, strip);
}

std::uint64_t __SA_GetLogicalDriveMaxUsableSize(std::uint64_t blocks_per_drive, std::uint32_t strip,
                                                std::uint16_t usable_drives, SA_PARTIAL_STRIP mode)
{
    if (!SA_ASSERT(strip > 0, "strip_size_blocks > 0", "0 strip size")) return 0;
    const std::uint64_t partial_strip = blocks_per_drive % strip;
    const std::uint64_t whole_stripes = (blocks_per_drive - partial_strip) * usable_drives;
    // For 1,000 blocks per drive, strips of 128 and 3 usable drives, 104 blocks are left over on
    // each. The modes then give 2,792 on one drive, 3,000 on every drive and 2,688 unused.
    switch (mode) {
        case SA_PARTIAL_STRIP::kOnOneDrive: return whole_stripes + partial_strip;
        case SA_PARTIAL_STRIP::kOnEveryDrive: return blocks_per_drive * usable_drives;
        case SA_PARTIAL_STRIP::kUnused: return whole_stripes;
    }
    return 0;
}

std::uint64_t __SA_GetLogicalDriveAdjustedSize(std::uint64_t size, std::uint8_t sectors_per_track)
{
    if (!SA_ASSERT(sectors_per_track > 0, "sectors_per_track > 0", "Invalid sectors/track")) {
        sectors_per_track = kDefaultSectorsPerTrack;
    }
    const std::uint64_t cylinder = std::uint64_t{sectors_per_track} * kHeadsPerCylinder;
    // Rounds down to whole cylinders, but returns sizes from kMaxCylinders cylinders upwards
    // unchanged. With cylinders of 8,160 blocks, 20,000 becomes 16,320.
    return size >= cylinder * kMaxCylinders ? size : size - size % cylinder;
}

std::uint64_t __SA_ConvertDriveSizeInBlocks(std::uint64_t size, std::uint32_t block_size,
                                            std::uint32_t target_block_size)
{
    if (!SA_ASSERT(target_block_size > 0, "target_block_size > 0", "Invalid target blocksize")) return 0;
    // Rounds up so that no data is cut off: 1,001 blocks of 512 bytes need 126 blocks of 4,096.
    return (size * block_size + target_block_size - 1) / target_block_size;
}

std::uint64_t _SA_GetNextLogicalDriveAlignedOffset(std::uint64_t block, std::uint32_t alignment_size_blocks)
{
    if (!SA_ASSERT(alignment_size_blocks > 0, "alignment_size_blocks > 0", "Zero alignment size")) return block;
    const std::uint64_t excess = block % alignment_size_blocks;
    // Rounds up and leaves an aligned block where it is: with an alignment of 256, 1,000 moves to
    // 1,024 and 1,024 stays.
    return excess == 0 ? block : block + (alignment_size_blocks - excess);
}
