// How large an LU cache, and the drive that it serves, can be.
#include <algorithm>
#include <limits>

#include "storagecore/sizing.h"
#include "storc_config_array/layout.h"
#include "storc_config_controller/editable.h"
#include "storc_config_logicaldrive/lu_cache.h"
#include "syscore/debug.h"

namespace {

using RamInfo = wire::LU_CACHE_RAM_INFO;
using Limits = wire::LU_CACHE_LIMITS;

constexpr std::uint8_t kWriteThroughAlgorithm = 1;
constexpr std::uint8_t kWriteBackAlgorithm = 2;

Locked<RamInfo> CachedRamInfo(PCDA cda) { return Cached(cda, SA_RequestLUCacheRAMInfoBuffer, &CDA::lu_cache_ram_info); }

/// All zero for an algorithm that does not exist.
Limits LimitsOf(const RamInfo& info, std::uint8_t algorithm)
{
    if (algorithm >= RamInfo::limits.count) SC_LOG_ERROR("Invalid cache algorithm %u\n", algorithm);
    return info.get(RamInfo::limits, algorithm);
}

/// The blocks of 2^exponent lines, or as many as can be counted.
std::uint64_t BlocksOfLines(std::uint8_t exponent, std::uint32_t line_blocks)
{
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    if (exponent == Limits::kNoLines || line_blocks == 0) return 0;
    if (exponent >= Limits::kUnlimited || line_blocks > kMost >> exponent) return kMost;
    return std::uint64_t{line_blocks} << exponent;
}

std::uint64_t FreeRam(PCDA cda, const RamInfo& info)
{
    std::uint64_t free = std::uint64_t{info.get(RamInfo::ram_bytes, 0)} + info.get(RamInfo::ram_bytes, 1);
    for (const auto& cache : EditableLogicalDrives(cda)) {
        if (!cache.IsLuCache() || !cache.IsLocked()) continue;
        if (!SA_ASSERT(cache.lu_cache_line_size_blocks > 0, "editable_ld->lu_cache_line_size_blocks > (SA_DWORD)0",
                       "LD missing lu cache line size")) {
            continue;
        }
        const Limits limits = LimitsOf(info, cache.lu_cache_algorithm);
        const std::uint64_t lines = cache.drive_size_blocks / cache.lu_cache_line_size_blocks;
        free =
            SubtractOrZero(free, lines * limits.get(Limits::bBytesPerCacheLine) + limits.get(Limits::reserved_bytes));
    }
    return free;
}

}  // namespace

std::uint8_t DefaultLuCacheAlgorithm(PCDA cda)
{
    const bool writes_back = (SA_ControllerSupportsLUCache(cda) & lu_cache_support::kWriteBack) != 0;
    return writes_back ? kWriteBackAlgorithm : kWriteThroughAlgorithm;
}

std::uint64_t _SA_GetAvailableEditableLUCacheLines(PCDA cda, std::uint8_t algorithm, std::uint32_t line_blocks)
{
    const auto info = CachedRamInfo(cda);
    if (!info) return 0;
    const Limits limits = LimitsOf(*info, algorithm);
    const std::uint8_t bytes_per_line = limits.get(Limits::bBytesPerCacheLine);
    if (!SA_ASSERT(bytes_per_line > 0, "lu_limits->bBytesPerCacheLine > 0", "Unknown bytes per cache line")) return 0;

    const std::uint64_t lines =
        SubtractOrZero(FreeRam(cda, *info), limits.get(Limits::reserved_bytes)) / bytes_per_line;
    return __SA_GetLogicalDriveAdjustedSize(
        std::min(lines * line_blocks, BlocksOfLines(limits.get(Limits::cache_lines_exponent), line_blocks)));
}

std::uint64_t LuCacheDataCapacity(PCDA cda, std::uint8_t algorithm, std::uint32_t line_blocks)
{
    const auto info = CachedRamInfo(cda);
    if (!info) return 0;
    const std::uint8_t exponent = LimitsOf(*info, algorithm).get(Limits::data_lines_exponent);
    return __SA_GetLogicalDriveAdjustedSize(BlocksOfLines(exponent, line_blocks));
}
