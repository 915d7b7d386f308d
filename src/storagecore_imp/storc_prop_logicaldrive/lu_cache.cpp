#include "storagecore/lu_cache.h"

#include "storc_prop_logicaldrive/common.h"

namespace {

using Config = wire::LOGICAL_DRIVE_CONFIG;
using Sense = wire::LU_CACHE_CREATE;
using Statistics = wire::LU_CACHE_STATISTICS;

/// Only the array model knows which drive of a pair is the cache, and the sense is read by the cache's number.
Locked<Sense> FindSense(PCDA cda, std::uint16_t ld_number)
{
    return {cda, [&] { return CachedArrayModel(cda) ? CachedLuCacheSense(cda, ld_number).get() : nullptr; }};
}

Locked<Statistics> FindStatistics(PCDA cda, std::uint16_t ld_number)
{
    return {cda, [&] {
                return IsLogicalDriveNumber(cda, ld_number) ? CachedLuCacheStatistics(cda, ld_number).get() : nullptr;
            }};
}

std::uint32_t LineSizeCode(std::uint64_t bytes)
{
    for (const std::uint32_t code : {1U, 2U, 4U}) {
        if (bytes == std::uint64_t{code} * lu_cache_info::kLineSizeUnit) return code;
    }
    return 0;
}

template <class Hits, class Misses, class Other, class Total>
void ReadCounters(const Statistics& reply, Hits hits, Misses misses, Other other_misses, Total total_misses,
                  _SA_LU_CACHE_STATISTICS::Counters& counters)
{
    counters.hits = reply.get(hits);
    counters.total_misses = 0;
    for (std::size_t cause = 0; cause < std::size(counters.misses); ++cause) {
        counters.misses[cause] = reply.get(misses, cause);
        counters.total_misses += counters.misses[cause];
    }
    if (reply.get(Statistics::version) < Statistics::kVersionWithTotals) return;
    counters.other_misses = reply.get(other_misses);
    counters.total_misses = reply.get(total_misses);
}

}  // namespace

std::uint16_t SA_GetLogicalDriveLUCacheNumber(PCDA cda, std::uint16_t ld_number)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    if (!drive || !IsLogicalDriveNumber(cda, ld_number)) return kInvalidLDNumber;
    if (!drive->configuration.get(Config::lu_cache_paired)) return kInvalidLDNumber;
    const std::uint16_t partner = drive->configuration.get(Config::lu_cache_partner);
    return FindLogicalDrive(cda, partner) ? partner : kInvalidLDNumber;
}

std::uint32_t SA_GetLogicalDriveLUCacheInfo(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    if (!IsLogicalDriveNumber(cda, ld_number)) return 0;
    const auto config = CachedConfiguration(cda, ld_number);
    if (!config) return 0;

    const auto sense = FindSense(cda, ld_number);
    const std::uint64_t line_blocks = sense.ValueOr(Sense::line_size_blocks, 0);
    return lu_cache_info::Pack(config->get(Config::lu_cache_algorithm), config->get(Config::lu_cache_write_policy),
                               sense.ValueOr(Sense::requested_write_policy, 0),
                               LineSizeCode(line_blocks * config->get(Config::block_size)));
}

std::uint32_t SA_GetLogicalDriveLUCacheStatusInfo(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    if (!IsLogicalDriveNumber(cda, ld_number)) return 0;
    const std::uint8_t code = CachedLuCacheStatistics(cda, ld_number).ValueOr(Statistics::status, 0);
    return lu_cache_status::Pack(code, FindSense(cda, ld_number).ValueOr(Sense::state, 0));
}

std::uint64_t SA_GetLogicalDriveLUCacheDirtyLinesCount(PCDA cda, std::uint16_t ld_number)
{
    constexpr unsigned kHalfBits = 32;
    const auto reply = FindStatistics(cda, ld_number);
    if (!reply) return 0;
    return std::uint64_t{reply->get(Statistics::dirty_lines_high)} << kHalfBits |
           reply->get(Statistics::dirty_lines_low);
}

bool SA_GetLogicalDriveLUCacheStats(PCDA cda, std::uint16_t ld_number, _SA_LU_CACHE_STATISTICS* statistics)
{
    if (!statistics) return false;
    const auto reply = FindStatistics(cda, ld_number);
    if (!reply) return false;
    ReadCounters(*reply, Statistics::read_hits, Statistics::read_misses, Statistics::other_read_misses,
                 Statistics::total_read_misses, statistics->reads);
    ReadCounters(*reply, Statistics::write_hits, Statistics::write_misses, Statistics::other_write_misses,
                 Statistics::total_write_misses, statistics->writes);
    return true;
}
