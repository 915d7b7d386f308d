/*
 * Computes in blocks how small and how large a staged logical drive may be, and reports these
 * limits in the unit that is asked for. Room on each physical drive becomes a logical size by way
 * of the largest strip, is rounded down to cylinders and is then capped by the LU cache pairing.
 * The checks in size.cpp use the same functions, so a change here moves both what is reported and
 * what is accepted. The limit functions take no lock themselves; SA_GetEditableLogicalDriveSize
 * takes it before it calls them.
 */
#include "storc_config_logicaldrive/size_limits.h"

#include <algorithm>

#include "storagecore/editable_logical_drive.h"
#include "storagecore/logical_drive.h"
#include "storagecore/sizing.h"
#include "storc_config_array/conditions.h"
#include "storc_config_logicaldrive/lu_cache.h"

namespace {

/// The size that `blocks_per_drive` hold with any strip of up to `strip_bytes`.
std::uint64_t SizeThatFits(const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive,
                           std::uint64_t blocks_per_drive, std::uint64_t strip_bytes)
{
    // The largest strip gives the most cautious answer, because a longer strip can leave more of
    // each drive's end outside whole stripes. Of 1,000 blocks per drive, strips of 512 fill 512
    // and strips of 128 fill 896.
    const auto strip = static_cast<std::uint32_t>(BytesToBlocks(strip_bytes, array.common_block_size));
    const std::uint64_t size = __SA_GetLogicalDriveMaxUsableSize(blocks_per_drive, strip, UsableDrives(array, drive));
    return __SA_GetLogicalDriveAdjustedSize(size, drive.sectors_per_track);
}

// For an LU cache drive the strip may also be as long as the largest cache line, so the larger of
// the two counts. Where that line is not supported, the 0 leaves the reported limit in force.
std::uint64_t LargestStripBytes(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    if (!drive.IsLuCache()) return SA_GetControllerStripSizeSupport(cda, SA_STRIP_SIZE_LIMIT::kMax);
    constexpr auto kLargestLine = SA_LU_CACHE_LINE_SIZE::k256KiB;
    return std::max<std::uint64_t>(SA_GetControllerStripSizeSupport(cda, SA_STRIP_SIZE_LIMIT::kLuCacheMax),
                                   SupportsLineSize(cda, kLargestLine) ? LineBytes(kLargestLine) : 0);
}

// Caps either side of a pairing: a data drive by what its cache can cover, a cache drive by its
// data drive and the lines still available. A drive outside a pairing keeps its size.
std::uint64_t WithinLuCacheLimits(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive, std::uint64_t size)
{
    if (!drive.IsLuCache()) {
        if (!IsPaired(drive)) return size;
        return std::min(size, LuCacheDataCapacity(cda, drive.lu_cache_algorithm, drive.lu_cache_line_size_blocks));
    }
    const EDITABLE_LOGICAL_DRIVE* data = PartnerOf(cda, drive);
    // A data drive without a chosen size sets no cap; the 0 that WithStrip leaves in a new drive
    // would otherwise shrink the cache to nothing.
    if (data && data->flags.Has(LogicalDriveFlag::kSizeSet)) size = std::min(size, data->drive_size_blocks);
    return std::min(
        size, _SA_GetAvailableEditableLUCacheLines(cda, drive.lu_cache_algorithm, drive.lu_cache_line_size_blocks));
}

// Raises the size for both sides of a pairing, cache and data drive alike. The raised value is not
// rounded to cylinders again.
std::uint64_t AtLeastLuCacheMinimum(const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive,
                                    std::uint64_t size)
{
    if (!drive.IsLuCache() && !IsPaired(drive)) return size;
    return std::max(size, BytesToBlocks(kMinLuCacheBytes, array.common_block_size));
}

}  // namespace

// With cylinders of 8,160 blocks, for example, the 32,768 blocks round down to 32,640, which is 4
// cylinders.
std::uint64_t MinimumSize(const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive)
{
    return AtLeastLuCacheMinimum(array, drive,
                                 __SA_GetLogicalDriveAdjustedSize(kMinLogicalDriveBlocks, drive.sectors_per_track));
}

std::uint64_t MaximumSize(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive)
{
    // An offset beyond the end of the drives must give no room; a plain unsigned subtraction would
    // wrap to a huge number.
    const std::uint64_t room = SubtractOrZero(array.common_drive_size_blocks, drive.physical_drive_offset_block);
    return WithinLuCacheLimits(cda, drive, SizeThatFits(array, drive, room, LargestStripBytes(cda, drive)));
}

std::uint64_t MaximumExtendedSize(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive)
{
    const ArrayLayout layout = StagedLayout(cda, array);
    const auto drives = layout.Drives();
    std::uint64_t room = layout.FreeBlocksPerDrive();
    // Adds the gaps behind the drive, starting with the one before its next neighbour. If it ends
    // at 1,000, the next runs from 1,200 to 2,000 and the last starts at 2,050, the room grows by
    // 200 + 50 = 250 blocks per drive.
    for (std::size_t next = layout.PositionOf(drive.ld_number) + 1; next < drives.size(); ++next) {
        room += SubtractOrZero(drives[next].physical_drive_offset_block, drives[next - 1].EndBlock());
    }
    const std::uint64_t strip_bytes = SA_GetControllerStripSizeSupport(cda, SA_STRIP_SIZE_LIMIT::kMax);
    // The room holds only the growth, so the staged size is added before the LU cache cap, which
    // applies to the whole drive.
    return WithinLuCacheLimits(cda, drive, SizeThatFits(array, drive, room, strip_bytes) + drive.drive_size_blocks);
}

std::uint64_t CurrentSize(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive)
{
    if (drive.IsNew()) return MinimumSize(array, drive);
    return AtLeastLuCacheMinimum(array, drive,
                                 SA_GetLogicalDriveSize(cda, drive.ld_number, SA_LOGICAL_DRIVE_SIZE_TYPE::kBlocks));
}

SA_GET_EDITABLE_SIZE SA_GetEditableLogicalDriveSize(PCDA cda, std::uint16_t ld_number,
                                                    SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE type, std::uint64_t* size)
{
    using enum SA_GET_EDITABLE_SIZE;
    using enum SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE;
    // A null pointer gets the same answer as a missing configuration. From here on the output
    // starts at 0 and stays so on each refusal.
    if (!size) return kNoConfiguration;
    *size = 0;
    const auto give = [&](std::uint64_t value) {
        *size = value;
        return kSuccess;
    };

    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    // Answered before the array is looked up, so a drive that is not yet placed can still tell its
    // block size.
    if (drive && type == kBlockSize) return give(drive->block_size_bytes);
    const EDITABLE_ARRAY* array = ArrayOf(cda, drive);
    if (!array) return kNotPlaced;
    if (!drive->flags.Has(LogicalDriveFlag::kLevelSet)) return kNoRaidLevel;
    if (!drive->flags.Has(LogicalDriveFlag::kStripSet)) return kNoStripSize;

    const auto give_chosen = [&](std::uint64_t value) {
        return drive->flags.Has(LogicalDriveFlag::kSizeSet) ? give(value) : kNoSize;
    };
    // The maxima need a drive that IsSizable accepts; the minima and the current size are given
    // without that test.
    const auto give_maximum = [&](std::uint64_t value) { return IsSizable(*drive) ? give(value) : kNoRaidLevel; };
    // Limits are converted with the array's block size, while the chosen size and the strip use
    // the drive's own.
    const std::uint64_t block_size = array->common_block_size;
    switch (type) {
        case kBlocks: return give_chosen(drive->drive_size_blocks);
        case kBytes: return give_chosen(drive->drive_size_blocks * drive->block_size_bytes);
        case kStripBlocks: return give(drive->strip_size_blocks);
        // Widened before the multiplication, so that the product is formed in 64 bits.
        case kStripBytes: return give(std::uint64_t{drive->strip_size_blocks} * drive->block_size_bytes);
        case kMaxBlocks: return give_maximum(MaximumSize(cda, *array, *drive));
        case kMaxBytes: return give_maximum(MaximumSize(cda, *array, *drive) * block_size);
        // Turns the logical maximum back into blocks on each physical drive, using the drive's own
        // strip rather than the largest one.
        case kMaxBlocksPerDrive:
            return give_maximum(__SA_GetLogicalDriveUsageBlocks(
                MaximumSize(cda, *array, *drive), drive->strip_size_blocks, UsableDrives(*array, *drive)));
        case kMinBlocks: return give(MinimumSize(*array, *drive));
        case kMinBytes: return give(MinimumSize(*array, *drive) * block_size);
        case kMaxExtendedBlocks: return give_maximum(MaximumExtendedSize(cda, *array, *drive));
        case kMaxExtendedBytes: return give_maximum(MaximumExtendedSize(cda, *array, *drive) * block_size);
        case kCurrentBlocks: return give(CurrentSize(cda, *array, *drive));
        case kCurrentBytes: return give(CurrentSize(cda, *array, *drive) * block_size);
        default: return kNoConfiguration;
    }
}
