// The LU cache: a logical drive on SSDs that caches another one.
#pragma once

#include "unconfirmed_values.h"
#include "wire/record.h"

namespace wire {

/// Reply to SENSE CACHE with lu_cache::kSense, and the data of the writes that create, modify and destroy a cache.
struct LU_CACHE_CREATE : Record<512> {
    static constexpr U8<3> algorithm{};
    static constexpr U8<4> write_policy{};
    static constexpr U16<5> data_drive{};
    static constexpr U32<7> line_size_blocks{};
    static constexpr Bits<13, 0, 2> requested_write_policy{};
    static constexpr Bits<14, 0, 3> state{};
    static constexpr U8<75> version{};

    static constexpr std::uint8_t kVersion = 3;
};

/// Reply to SENSE CACHE with lu_cache::kStatistics.
struct LU_CACHE_STATISTICS : Record<112> {
    static constexpr U16<0> version{};
    static constexpr U8<3> status{};
    static constexpr Bit<3, 4> not_caching{};
    static constexpr U32<4> dirty_lines_low{};
    static constexpr U32<108> dirty_lines_high{};

    static constexpr U64<8> read_hits{};
    static constexpr Array<std::uint64_t, 16, 3> read_misses{};  ///< by cause
    static constexpr U64<40> write_hits{};
    static constexpr Array<std::uint64_t, 48, 3> write_misses{};  ///< by cause

    // From kVersionWithTotals on
    static constexpr U64<76> total_read_misses{};
    static constexpr U64<84> total_write_misses{};
    static constexpr U64<92> other_read_misses{};
    static constexpr U64<100> other_write_misses{};

    static constexpr std::uint16_t kVersionWithTotals = 99;
};

/// What a cache with one algorithm takes of the controller's memory, and how large it can be.
struct LU_CACHE_LIMITS : Record<unconfirmed::kLuCacheLimitsSize> {
    static constexpr U8<unconfirmed::kLuCacheBytesPerLineOffset> bBytesPerCacheLine{};
    static constexpr U32<unconfirmed::kLuCacheReservedBytesOffset> reserved_bytes{};
    static constexpr U8<unconfirmed::kLuCacheLinesExponentOffset> cache_lines_exponent{};
    static constexpr U8<unconfirmed::kLuCacheDataLinesExponentOffset> data_lines_exponent{};  ///< of the cached drive

    // Two exponents that stand for no power of two
    static constexpr std::uint8_t kNoLines = 0;
    static constexpr std::uint8_t kUnlimited = 0x40;
};

/// Reply to SENSE CACHE with lu_cache::kRamInformation.
struct LU_CACHE_RAM_INFO : Record<39> {
    static constexpr Array<std::uint32_t, unconfirmed::kLuCacheRamBytesOffset, 2>
        ram_bytes{};                                                                         ///< the total is their sum
    static constexpr Array<LU_CACHE_LIMITS, unconfirmed::kLuCacheLimitsOffset, 4> limits{};  ///< by algorithm
};

}  // namespace wire
