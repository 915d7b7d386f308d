// What staging needs to know about LU caches. The caller holds `cda_lock`.
#pragma once

#include "storagecore/editable_logical_drive_settings.h"
#include "storagecore/lu_cache.h"
#include "storc_config_controller/editable_records.h"

/// The least size of a cache, and of a drive that has one.
inline constexpr std::uint64_t kMinLuCacheBytes = std::uint64_t{16} << 30;

inline bool IsPaired(const EDITABLE_LOGICAL_DRIVE& drive) { return drive.lu_cache_ld_number != kInvalidLDNumber; }

inline SA_LU_CACHE_WRITE_POLICY PolicyOf(const EDITABLE_LOGICAL_DRIVE& drive)
{
    return static_cast<SA_LU_CACHE_WRITE_POLICY>(drive.lu_cache_policy);
}

/// A cache without a data drive or without a write policy.
inline bool LacksPairing(const EDITABLE_LOGICAL_DRIVE& drive)
{
    return drive.IsLuCache() && (!IsPaired(drive) || PolicyOf(drive) == SA_LU_CACHE_WRITE_POLICY::kNone);
}

/// The cache of a data drive, or the data drive of a cache; or null.
EDITABLE_LOGICAL_DRIVE* PartnerOf(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive);

// A cache on the controller

/// It writes back, so deleting it would lose what it has not yet passed on.
bool MayHoldUnwrittenData(PCDA cda, std::uint16_t ld_number);
bool IsFlushing(PCDA cda, std::uint16_t ld_number);

// Lines

constexpr std::uint32_t LineBytes(SA_LU_CACHE_LINE_SIZE size)
{
    return ToUnderlying(size) * lu_cache_info::kLineSizeUnit;
}

/// False also for a code that is no line size.
bool SupportsLineSize(PCDA cda, SA_LU_CACHE_LINE_SIZE size);
/// The strip, in bytes, with which a line fills one stripe of the cache; 0 when there is none.
std::uint64_t __SA_GetEditableLUCacheStripSizeFromStripe(PCDA cda, const EDITABLE_ARRAY& array,
                                                         const EDITABLE_LOGICAL_DRIVE& cache, std::uint32_t line_bytes);

struct LuCacheLine {
    std::uint32_t bytes = 0;
    std::uint64_t strip_bytes = 0;
};

/// The smallest supported line for which there is a strip; zeros when there is none.
LuCacheLine SmallestLuCacheLine(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& cache);

// Capacities, in blocks

std::uint8_t DefaultLuCacheAlgorithm(PCDA cda);
/// The largest cache whose lines the controller's memory can keep track of, beside those of the locked caches.
std::uint64_t _SA_GetAvailableEditableLUCacheLines(PCDA cda, std::uint8_t algorithm, std::uint32_t line_blocks);
/// The largest drive that a cache can serve.
std::uint64_t LuCacheDataCapacity(PCDA cda, std::uint8_t algorithm, std::uint32_t line_blocks);
