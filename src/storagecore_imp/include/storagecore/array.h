// The properties and the status of an array: the logical drives that share the same data drives. What cannot be read,
// or is asked of an array that does not exist, is 0; a number is then kInvalidNumber.
#pragma once

#include "storagecore/types.h"

/// One of the array_type bits, or a mask of several.
using SA_ARRAY_TYPE = std::uint32_t;

namespace array_type {
inline constexpr SA_ARRAY_TYPE kData = 0x1;
inline constexpr SA_ARRAY_TYPE kLuCache = 0x2;
inline constexpr SA_ARRAY_TYPE kSplitMirrorPrimary = 0x10;
inline constexpr SA_ARRAY_TYPE kSplitMirrorBackup = 0x20;
inline constexpr SA_ARRAY_TYPE kSplitMirrorOrphan = 0x40;
inline constexpr SA_ARRAY_TYPE kAll = 0xFF;
}  // namespace array_type

/// array_status bits. 0 means that the array could not be read.
using SA_ARRAY_STATUS = std::uint32_t;

namespace array_status {
inline constexpr SA_ARRAY_STATUS kOk = 0x1;  ///< Only ever alone.
inline constexpr SA_ARRAY_STATUS kLogicalDriveFailed = 0x2;
inline constexpr SA_ARRAY_STATUS kDataDriveFailed = 0x4;  ///< Or missing.
inline constexpr SA_ARRAY_STATUS kSpareFailed = 0x8;
inline constexpr SA_ARRAY_STATUS kDataDriveErasing = 0x10;
inline constexpr SA_ARRAY_STATUS kLogicalDriveErasing = 0x20;
inline constexpr SA_ARRAY_STATUS kGaps = 0x40;
inline constexpr SA_ARRAY_STATUS kSpareTooSmall = 0x80;
inline constexpr SA_ARRAY_STATUS kSpareActive = 0x100;
inline constexpr SA_ARRAY_STATUS kInitializing = 0x200;
inline constexpr SA_ARRAY_STATUS kRecovering = 0x400;
inline constexpr SA_ARRAY_STATUS kTransforming = 0x800;
inline constexpr SA_ARRAY_STATUS kRekeying = 0x1000;
inline constexpr SA_ARRAY_STATUS kTransformationStaged = 0x2000;   ///< Of an editable array only.
inline constexpr SA_ARRAY_STATUS kLogicalDriveNotLocked = 0x4000;  ///< Of an editable array only.
inline constexpr SA_ARRAY_STATUS kUnsupportedBlockSize = 0x8000;
inline constexpr SA_ARRAY_STATUS kLogicalDriveOffline = 0x10000;
inline constexpr SA_ARRAY_STATUS kVolatileKeyOperation = 0x20000;
inline constexpr SA_ARRAY_STATUS kLuCacheFlushing = 0x40000;
inline constexpr SA_ARRAY_STATUS kDegraded = 0x80000;
inline constexpr SA_ARRAY_STATUS kNeedsAttention = 0x100000;
inline constexpr SA_ARRAY_STATUS kSedOperationPending = 0x200000;
inline constexpr SA_ARRAY_STATUS kForeignSed = 0x400000;
}  // namespace array_status

/// The parts of SA_GetArrayPhysicalDriveCounts. A missing drive counts as a data drive and as a failed one.
namespace drive_counts {
constexpr std::uint32_t Pack(std::uint32_t data, std::uint32_t spares, std::uint32_t transient, std::uint32_t failed)
{
    return (data & 0xFF) | (spares & 0xFF) << 8 | (transient & 0xFF) << 16 | (failed & 0xFF) << 24;
}
constexpr std::uint8_t Data(std::uint32_t counts) { return counts & 0xFF; }
constexpr std::uint8_t Spares(std::uint32_t counts) { return counts >> 8 & 0xFF; }
constexpr std::uint8_t Transient(std::uint32_t counts) { return counts >> 16 & 0xFF; }
constexpr std::uint8_t Failed(std::uint32_t counts) { return static_cast<std::uint8_t>(counts >> 24); }
}  // namespace drive_counts

/// The bits of SA_GetArrayMediaInterfaceType.
namespace array_media {
inline constexpr std::uint8_t kSolidState = 0x1;
inline constexpr std::uint8_t kRotating = 0x2;
inline constexpr std::uint8_t kSas = 0x4;
inline constexpr std::uint8_t kSata = 0x8;
inline constexpr std::uint8_t kNvme = 0x10;

inline constexpr std::uint8_t kMediaMask = 0x3;
inline constexpr std::uint8_t kInterfaceMask = 0x1C;
}  // namespace array_media

/// Raw sizes over all data drives, each counted as large as the smallest. Only the space behind the last logical drive
/// is free.
enum class SA_ARRAY_SIZE_TYPE : std::uint8_t {
    kTotalBlocks = 1,
    kTotalBytes = 2,
    kFreeBlocks = 3,
    kFreeBytes = 4,
    kBlockSize = 5,
};

/// kIoBypass when every logical drive uses it.
enum class SA_ARRAY_ACCELERATION_MODE : std::uint8_t { kUnavailable = 0, kIoBypass = 1, kOther = 2 };

SC_BEGIN_INTERFACE

// Enumeration. Physical drives come in ascending order, logical drives in the order in which they lie on the array.

std::uint16_t SA_EnumerateArrays(PCDA cda, SA_ARRAY_TYPE type_mask, std::uint16_t previous);
std::uint16_t SA_EnumerateAllArrays(PCDA cda, std::uint16_t previous);
/// Data drives and spares.
std::uint16_t SA_EnumerateArrayPhysicalDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous);
std::uint16_t SA_EnumerateArrayDataDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous);
std::uint16_t SA_EnumerateArraySpareDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous);
/// The spares that have taken over.
std::uint16_t SA_EnumerateArraySharedActiveSpareDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous);
std::uint16_t SA_EnumerateArrayLogicalDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous);

// Properties

SA_ARRAY_TYPE SA_GetArrayType(PCDA cda, std::uint16_t array_number);
std::uint32_t SA_GetArrayLogicalDriveCount(PCDA cda, std::uint16_t array_number);
/// See drive_counts.
std::uint32_t SA_GetArrayPhysicalDriveCounts(PCDA cda, std::uint16_t array_number);
std::uint64_t SA_GetArraySize(PCDA cda, std::uint16_t array_number, SA_ARRAY_SIZE_TYPE type);
/// array_media bits, of the first data drive that works.
std::uint8_t SA_GetArrayMediaInterfaceType(PCDA cda, std::uint16_t array_number);
/// The logical block size of the first data drive that works.
std::uint64_t SA_GetArrayPhysicalDriveBlockSize(PCDA cda, std::uint16_t array_number);
SA_SPARE_TYPE SA_GetArraySpareType(PCDA cda, std::uint16_t array_number);
SA_ARRAY_ACCELERATION_MODE SA_GetArrayAccelerationMode(PCDA cda, std::uint16_t array_number);
/// The array that holds the other half of a split mirror.
std::uint16_t SA_GetArraySplitMirrorNumber(PCDA cda, std::uint16_t array_number);

// Status

SA_ARRAY_STATUS SA_GetArrayStatusInfo(PCDA cda, std::uint16_t array_number);
SA_HEALTH SA_GetArrayHealth(PCDA cda, std::uint16_t array_number);
/// The SA_HEALTH values of the array and of all its logical and physical drives, ORed: 3 is a warning and a critical.
std::uint8_t SA_GetArrayHealthRollup(PCDA cda, std::uint16_t array_number);

// The same questions about the editable configuration

SA_ARRAY_STATUS SA_GetEditableArrayStatusInfo(PCDA cda, std::uint16_t array_number);
/// See drive_counts. It counts no transient drives.
std::uint32_t SA_GetEditableArrayPhysicalDriveCounts(PCDA cda, std::uint16_t array_number);
SA_PHYSICAL_DRIVE_USAGE SA_GetEditablePhysicalDriveUsageInfo(PCDA cda, std::uint16_t pd_number);
/// The drives that have blocks to configure, in use or not.
std::uint16_t SA_EnumerateEditablePhysicalDrives(PCDA cda, std::uint16_t previous);
bool _SA_EditableArrayHasFailedSEDLogicalDrive(PCDA cda, std::uint16_t array_number);
bool _SA_EditableArrayHasLockedSEDPhysicalDrive(PCDA cda, std::uint16_t array_number);

SC_END_INTERFACE
