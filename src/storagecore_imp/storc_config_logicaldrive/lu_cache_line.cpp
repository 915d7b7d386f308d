// The line size of an LU cache, and the strip size that follows from it.
#include <algorithm>

#include "storc_common/raid_table.h"
#include "storc_config_array/conditions.h"
#include "storc_config_logicaldrive/lu_cache.h"
#include "storc_config_logicaldrive/size_limits.h"
#include "syscore/debug.h"

namespace {

// Ties a line size to the bit that SupportsLineSize looks for in the controller's LU cache
// capabilities.
struct LineSizeRow {
    SA_LU_CACHE_LINE_SIZE size;
    std::uint16_t capability;
};

// The rows must stay in ascending order: SmallestLuCacheLine takes the first one that works, and
// would return a larger line than needed if they were shuffled.
constexpr LineSizeRow kLineSizes[] = {
    {SA_LU_CACHE_LINE_SIZE::k64KiB, lu_cache_support::kLines64KiB},
    {SA_LU_CACHE_LINE_SIZE::k128KiB, lu_cache_support::kLines128KiB},
    {SA_LU_CACHE_LINE_SIZE::k256KiB, lu_cache_support::kLines256KiB},
};

// Matches on the size in bytes rather than on the enum value, so that a size worked out from a
// block count can be looked up too. Null means that the byte count is not a listed line size.
const LineSizeRow* FindLineSize(std::uint64_t bytes)
{
    const auto* row =
        std::ranges::find(kLineSizes, bytes, [](const LineSizeRow& each) { return LineBytes(each.size); });
    return row == std::end(kLineSizes) ? nullptr : row;
}

/// The drive itself if it is a cache, or else its cache; or null.
EDITABLE_LOGICAL_DRIVE* FindCache(PCDA cda, std::uint16_t ld_number)
{
    EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    return !drive || drive->IsLuCache() ? drive : PartnerOf(cda, *drive);
}

// The cast loses nothing for a listed line: the largest, 256 KiB, is 512 blocks of 512 bytes, and
// a strip is never larger than its line.
std::uint32_t InBlocks(const EDITABLE_LOGICAL_DRIVE& cache, std::uint64_t bytes)
{
    return static_cast<std::uint32_t>(BytesToBlocks(bytes, cache.block_size_bytes));
}

// `cache` is a copy, so the staged drive stays as it is until the caller applies the returned
// layout. The check and the setter both plan through here and therefore judge and apply the same
// shape. The strip must be known to be non-zero beforehand, as a zero would go straight into the
// plan.
ArrayLayout Plan(PCDA cda, const EDITABLE_ARRAY& array, EDITABLE_LOGICAL_DRIVE cache, std::uint32_t line_bytes)
{
    cache.lu_cache_line_size_blocks = InBlocks(cache, line_bytes);
    cache.strip_size_blocks =
        InBlocks(cache, __SA_GetEditableLUCacheStripSizeFromStripe(cda, array, cache, line_bytes));
    return PlanReshaping(StagedLayout(cda, array), cache);
}

// A cache whose size is not chosen yet cannot exceed anything. Otherwise its size is held against
// the tighter of two limits, both of which depend on the line size asked for.
bool ExceedsCapacity(PCDA cda, const EDITABLE_LOGICAL_DRIVE& cache, std::uint32_t line_blocks)
{
    return cache.flags.Has(LogicalDriveFlag::kSizeSet) &&
           cache.drive_size_blocks >
               std::min(_SA_GetAvailableEditableLUCacheLines(cda, cache.lu_cache_algorithm, line_blocks),
                        LuCacheDataCapacity(cda, cache.lu_cache_algorithm, line_blocks));
}

}  // namespace

bool SupportsLineSize(PCDA cda, SA_LU_CACHE_LINE_SIZE size)
{
    const LineSizeRow* row = FindLineSize(LineBytes(size));
    return row && (SA_ControllerSupportsLUCache(cda) & row->capability) != 0;
}

// Without parity the strip is the whole line. With parity a full stripe must equal one line
// exactly, so the strip is doubled from the controller's minimum until strip times usable drives
// gives the line. With a 16 KiB minimum and a 256 KiB line, 4 usable drives give 64 KiB, while 3
// never match and give 0. Callers must treat 0 as "no strip fits".
std::uint64_t __SA_GetEditableLUCacheStripSizeFromStripe(PCDA cda, const EDITABLE_ARRAY& array,
                                                         const EDITABLE_LOGICAL_DRIVE& cache, std::uint32_t line_bytes)
{
    if (!IsParityLevel(cache.RAID_level)) return line_bytes;
    const std::uint64_t smallest = SA_GetControllerStripSizeSupport(cda, SA_STRIP_SIZE_LIMIT::kLuCacheMin);
    const std::uint64_t largest = SA_GetControllerStripSizeSupport(cda, SA_STRIP_SIZE_LIMIT::kLuCacheMax);
    // Doubling zero stays zero, so a missing minimum would keep the loop below from ending.
    if (!SA_ASSERT(smallest > 0, "min_lu_stripsize > 0", "Unable to get min lu cache strip size support")) return 0;
    for (std::uint64_t strip = smallest; strip <= largest; strip *= 2) {
        if (strip * UsableDrives(array, cache) == line_bytes) return strip;
    }
    return 0;
}

// The answer depends on the RAID level in `cache`, which sets the number of usable drives. If the
// smallest strip is 64 KiB and a parity level leaves 2 usable drives, a 64 KiB line is passed over
// and 128 KiB is taken. A zero strip in the result means that no supported line suits the level.
LuCacheLine SmallestLuCacheLine(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& cache)
{
    for (const LineSizeRow& row : kLineSizes) {
        if (!SupportsLineSize(cda, row.size)) continue;
        const std::uint64_t strip = __SA_GetEditableLUCacheStripSizeFromStripe(cda, array, cache, LineBytes(row.size));
        if (strip != 0) return {LineBytes(row.size), strip};
    }
    return {};
}

SA_LU_CACHE_LINE_SIZE SA_GetEditableLogicalDriveLUCacheLineSize(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return SA_LU_CACHE_LINE_SIZE::kUnknown;
    // Widened to 64 bits before the multiplication, so that the product cannot wrap.
    const LineSizeRow* row = FindLineSize(std::uint64_t{drive->block_size_bytes} * drive->lu_cache_line_size_blocks);
    // A drive that is not a cache may have no line size at all, so an unlisted size is reported
    // for caches alone. The caller gets kUnknown either way.
    SA_ASSERT(row || !drive->IsLuCache(), "!(editable_ld->flags & kEditableLDLUCache) || cache_line_size != 0",
              "Unknown cache line size");
    return row ? row->size : SA_LU_CACHE_LINE_SIZE::kUnknown;
}

SA_CAN_SET_LINE_SIZE SA_CanSetEditableLogicalDriveLUCacheLineSize(PCDA cda, std::uint16_t ld_number,
                                                                  SA_LU_CACHE_LINE_SIZE line_size)
{
    using enum SA_CAN_SET_LINE_SIZE;
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    const EDITABLE_LOGICAL_DRIVE* cache = FindCache(cda, ld_number);
    const EDITABLE_ARRAY* array = ArrayOf(cda, cache);
    if (!array) return kNoSuchCache;
    // Has to come before InBlocks, which converts with this block size.
    if (cache->block_size_bytes == 0) {
        SC_LOG_ERROR("Unexpected 0 blocksize for ld %u\n", cache->ld_number);
        return kNoSuchCache;
    }
    if (cache->IsLocked()) return kLocked;
    if (!cache->flags.Has(LogicalDriveFlag::kLevelSet)) return kNoRaidLevel;

    const std::uint32_t bytes = LineBytes(line_size);
    const std::uint32_t blocks = InBlocks(*cache, bytes);
    if (!FindLineSize(bytes) || blocks == 0) return kBadLineSize;
    if (!SupportsLineSize(cda, line_size)) return kNotSupported;
    if (blocks == cache->lu_cache_line_size_blocks) return kUnchanged;
    if (ExceedsCapacity(cda, *cache, blocks)) return kCacheTooLarge;
    // Asked before Plan is called, because Plan stores the strip without looking at it.
    if (__SA_GetEditableLUCacheStripSizeFromStripe(cda, *array, *cache, bytes) == 0) return kNoStripFits;
    return Plan(cda, *array, *cache, bytes).Fits() ? kAllowed : kCacheTooLarge;
}

SA_LU_CACHE_CHANGE_RESULT SA_SetEditableLogicalDriveLUCacheLineSize(PCDA cda, std::uint16_t ld_number,
                                                                    SA_LU_CACHE_LINE_SIZE line_size)
{
    const StagedChange change(__func__, SA_CanSetEditableLogicalDriveLUCacheLineSize, cda, ld_number, line_size);
    if (!change) return SA_LU_CACHE_CHANGE_RESULT::kRefused;

    // The check has already found the cache and its array, which is why neither pointer is tested
    // again here.
    const EDITABLE_LOGICAL_DRIVE& cache = *FindCache(cda, ld_number);
    SA_ASSERT(cache.block_size_bytes > 0, "editable_ld->block_size_bytes > 0", "Invalid 0 blocksize for LU cache LD");
    ApplyLayout(cda, Plan(cda, *ArrayOf(cda, &cache), cache, LineBytes(line_size)));
    // The data drive carries its own copy of the line size, first set when the two were paired. It
    // has to follow the cache, or the two ends of the pair would disagree.
    if (auto* data = PartnerOf(cda, cache)) data->lu_cache_line_size_blocks = cache.lu_cache_line_size_blocks;
    return SA_LU_CACHE_CHANGE_RESULT::kDone;
}
