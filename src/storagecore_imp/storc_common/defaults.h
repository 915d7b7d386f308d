// Limits and default values that the live and the staged configuration share.
#pragma once

#include "storagecore/types.h"

inline constexpr std::uint8_t kWholeCache = 100;  ///< In percent.

/// Whose "write caching without backup power" setting _SA_GetControllerMaxWriteCachePercent goes by.
enum class WriteCacheBasis : std::uint8_t { kController = 0, kEditableConfiguration = 1 };

/// The largest share of the cache that may hold writes; kUnknownPercent when it cannot be told.
std::uint8_t _SA_GetControllerMaxWriteCachePercent(PCDA cda, WriteCacheBasis basis);

/// The least that must be left to reading so that all writes fit the protected part, or kNoCachePercentLimit.
std::uint8_t MinimumReadCachePercent(PCDA cda, WriteCacheBasis basis);
/// That minimum | 100 << 8; both are kNoCachePercentLimit when it cannot be told.
std::uint16_t ReadCachePercentLimits(PCDA cda, WriteCacheBasis basis);
/// To a multiple of kCachePercentStep.
std::uint8_t RoundUpToPercentStep(unsigned percent);

inline constexpr std::size_t kMinDefaultLabelBufferLength = 20;

/// "Logical Drive 1" for drive 0. False, with the buffer untouched, when that is null or too small.
bool _SA_GetLogicalDriveDefaultLabel(std::uint16_t ld_number, char* buffer, std::size_t size);
