// The settings and counters of an LU cache: a logical drive on SSDs that caches another one. What cannot be read is 0.
#pragma once

#include "storagecore/types.h"

/// The parts of SA_GetLogicalDriveLUCacheInfo.
namespace lu_cache_info {
inline constexpr std::uint32_t kLineSizeUnit = 65536;

constexpr std::uint32_t Pack(std::uint32_t algorithm, std::uint32_t actual_write_policy,
                             std::uint32_t requested_write_policy, std::uint32_t line_size)
{
    return algorithm | actual_write_policy << 3 | requested_write_policy << 5 | line_size << 8;
}
constexpr std::uint8_t Algorithm(std::uint32_t info) { return info & 0x7; }
constexpr std::uint8_t ActualWritePolicy(std::uint32_t info) { return info >> 3 & 0x3; }
constexpr std::uint8_t RequestedWritePolicy(std::uint32_t info) { return info >> 5 & 0x3; }
/// 1, 2 or 4 times kLineSizeUnit bytes; 0 for any other size.
constexpr std::uint8_t LineSize(std::uint32_t info) { return info >> 8 & 0x7; }
}  // namespace lu_cache_info

/// The parts of SA_GetLogicalDriveLUCacheStatusInfo.
namespace lu_cache_status {
inline constexpr std::uint8_t kOk = 0x1;
inline constexpr std::uint8_t kFlushing = 0x20;
inline constexpr std::uint8_t kOutOfServiceMask = 0x84;

constexpr std::uint32_t Pack(std::uint32_t code, std::uint32_t state) { return code | state << 8; }
constexpr std::uint8_t Code(std::uint32_t info) { return info & 0xFF; }
constexpr std::uint8_t State(std::uint32_t info) { return info >> 8 & 0x7; }
}  // namespace lu_cache_status

struct _SA_LU_CACHE_STATISTICS {
    struct Counters {
        std::uint64_t hits;
        std::uint64_t misses[3];     ///< By cause.
        std::uint64_t other_misses;  ///< Left as it was by a controller that does not count them.
        std::uint64_t total_misses;
    };

    Counters reads;
    Counters writes;
};

SC_BEGIN_INTERFACE

/// The cache of a data drive, or the data drive of a cache; or kInvalidLDNumber.
std::uint16_t SA_GetLogicalDriveLUCacheNumber(PCDA cda, std::uint16_t ld_number);
/// See lu_cache_info.
std::uint32_t SA_GetLogicalDriveLUCacheInfo(PCDA cda, std::uint16_t ld_number);
/// See lu_cache_status.
std::uint32_t SA_GetLogicalDriveLUCacheStatusInfo(PCDA cda, std::uint16_t ld_number);
std::uint64_t SA_GetLogicalDriveLUCacheDirtyLinesCount(PCDA cda, std::uint16_t ld_number);
/// False leaves `*statistics` as it was.
bool SA_GetLogicalDriveLUCacheStats(PCDA cda, std::uint16_t ld_number, _SA_LU_CACHE_STATISTICS* statistics);

SC_END_INTERFACE
