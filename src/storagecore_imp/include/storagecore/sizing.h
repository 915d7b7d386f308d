// The arithmetic of laying a logical drive over an array. Sizes, strips and offsets are in blocks.
#pragma once

#include "storagecore/types.h"

inline constexpr std::uint8_t kDefaultSectorsPerTrack = 32;
inline constexpr std::uint8_t kHeadsPerCylinder = 255;
inline constexpr std::uint16_t kMaxCylinders = 65535;

/// What __SA_GetLogicalDriveMaxUsableSize makes of the blocks behind the last whole strip of each drive.
enum class SA_PARTIAL_STRIP : std::uint8_t { kOnOneDrive = 0, kOnEveryDrive = 1, kUnused = 2 };

SC_BEGIN_INTERFACE

/// `parity_groups` must be 0 at a level without groups.
bool __SA_IsValidRAIDForArray(std::uint16_t data_drives, SA_RAID_LEVEL level, std::uint8_t parity_groups);
/// How many drives' worth of blocks hold data. All of them for a code that is no RAID level.
std::uint16_t __SA_GetUsableDriveCount(std::uint16_t data_drives, SA_RAID_LEVEL level, std::uint8_t parity_groups);
/// The blocks that a logical drive takes on each of its drives; 0 without a strip or a usable drive.
std::uint64_t __SA_GetLogicalDriveUsageBlocks(std::uint64_t size, std::uint32_t strip, std::uint16_t usable_drives);
/// The largest logical drive that fits into `blocks_per_drive`.
std::uint64_t __SA_GetLogicalDriveMaxUsableSize(std::uint64_t blocks_per_drive, std::uint32_t strip,
                                                std::uint16_t usable_drives,
                                                SA_PARTIAL_STRIP mode = SA_PARTIAL_STRIP::kOnOneDrive);
/// Rounds down to whole cylinders, except a size that kMaxCylinders cannot exceed.
std::uint64_t __SA_GetLogicalDriveAdjustedSize(std::uint64_t size,
                                               std::uint8_t sectors_per_track = kDefaultSectorsPerTrack);
/// Rounds up.
std::uint64_t __SA_ConvertDriveSizeInBlocks(std::uint64_t size, std::uint32_t block_size,
                                            std::uint32_t target_block_size);
/// Rounds up to a multiple of the alignment.
std::uint64_t _SA_GetNextLogicalDriveAlignedOffset(std::uint64_t block, std::uint32_t alignment_size_blocks);

/// Whether the controller can hold a whole stripe while it computes the parity.
bool __SA_IsFullStripeSizeSafe(PCDA cda, std::uint16_t data_drives, SA_RAID_LEVEL level, std::uint8_t parity_groups,
                               std::uint64_t strip_bytes);

SC_END_INTERFACE
