// Logical drives in the editable configuration: their place, RAID level, strip size and size.
//
// A new one is given these four in that order, and then locked (storagecore/editable_logical_drive_settings.h); a new
// level takes back the strip size and the size, a new strip size the size. A change to one that exists on the
// controller queues a transformation. Each change runs its check first, and changes nothing unless that answers
// kAllowed.
#pragma once

#include "storagecore/types.h"

enum class SA_CAN_CREATE_LOGICAL_DRIVE : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoRoom = 4,
    kLimitReached = 5,
    kEncryptionLocked = 7,
};

enum class SA_CAN_DELETE_LOGICAL_DRIVE : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoSuchLogicalDrive = 3,
    kHoldsNewLogicalDrive = 6,
    kMoveNotSupported = 7,
    kControllerNotReady = 8,
    kCacheNotUsable = 9,
    kCannotTransform = 10,
    kNotEnoughMemory = 11,
    kQueueFull = 12,
    kLuCacheExists = 13,
    kLuCacheNotLast = 15,
    kLuCacheWritesBack = 16,
    kLuCacheFlushing = 17,
    kNoBackupPower = 18,
    kSedLocked = 19,
};

enum class SA_CAN_SET_ARRAY : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoSuchLogicalDrive = 3,
    kNoSuchArray = 4,
    kNoDataDrives = 5,
    kNoRoom = 6,
    kSpaceNotYetFree = 7,  ///< A logical drive lies there until the commit has transformed it.
    kAlreadyPlaced = 8,
    kLocked = 9,
    kLogicalDriveNotLocked = 10,
    kHoldsNewLogicalDrive = 11,
    kArrayNotReady = 12,
    kNotSupported = 14,
    kWrongArrayType = 15,
    kDriveCountDiffers = 16,
    kControllerNotReady = 17,
    kCacheNotUsable = 18,
    kNotEnoughMemory = 19,
    kUnchanged = 20,
    kQueueFull = 21,
    kLuCacheExists = 22,
    kNoCacheLinesLeft = 23,
    kTooSmall = 24,
    kBlockSizeDiffers = 25,
    kNoBackupPower = 26,
    kStripeTooLarge = 27,
    kRaid0WithAutoReplaceSpares = 28,
    kSedLocked = 29,
};

enum class SA_CAN_SET_RAID_LEVEL : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kLocked = 3,
    kNotPlaced = 4,
    kLevelNotSupported = 6,
    kInvalidRaidLevel = 7,
    kUnchanged = 8,
    kStripeTooLarge = 9,  ///< For the parity, or for the transformation memory.
    kNoRoom = 10,
    kNotSupported = 12,
    kControllerNotReady = 13,
    kCacheNotUsable = 14,
    kWrongArrayType = 15,
    kCannotTransform = 16,
    kQueueFull = 17,
    kLuCacheExists = 18,
    kHoldsNewLogicalDrive = 19,
    kNoBackupPower = 20,
    kRaid0WithAutoReplaceSpares = 21,
};

enum class SA_GET_STRIP_RANGE : std::uint8_t {
    kSuccess = 1,
    kNoConfiguration = 2,
    kNotPlaced = 3,
    kNoRaidLevel = 4,
    kNoRange = 5,
    kLuCacheDrive = 6,
};

enum class SA_CAN_SET_STRIP : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kLocked = 3,
    kNotPlaced = 4,
    kNoRaidLevel = 5,
    kUnchanged = 6,  ///< Also for an LU cache, whose strip follows from its line size.
    kOutOfRange = 7,
    kNotAPowerOfTwo = 8,
    kNotSupported = 10,
    kControllerNotReady = 11,
    kCacheNotUsable = 12,
    kWrongArrayType = 13,
    kCannotTransform = 14,
    kNoRoom = 15,
    kStripeTooLarge = 16,  ///< For the parity, or for the transformation memory.
    kQueueFull = 17,
    kLuCacheExists = 18,
    kHoldsNewLogicalDrive = 19,
    kNoBackupPower = 20,
};

enum class SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE : std::uint8_t {
    kBlocks = 0,
    kBytes = 1,
    kStripBlocks = 2,
    kStripBytes = 3,
    kBlockSize = 16,
    kMaxBytes = 32,  ///< From its offset to the end of the drives.
    kMaxBlocks = 33,
    kMaxBlocksPerDrive = 34,
    kMinBlocks = 35,
    kMinBytes = 36,
    kMaxExtendedBytes = 37,  ///< With the logical drives behind it pushed to the end.
    kMaxExtendedBlocks = 38,
    kCurrentBytes = 39,  ///< On the controller; the minimum for a new one.
    kCurrentBlocks = 40,
};

enum class SA_GET_EDITABLE_SIZE : std::uint8_t {
    kSuccess = 1,
    kNoConfiguration = 2,  ///< Also for a type without a name, and without a place for the result.
    kNotPlaced = 3,
    kNoRaidLevel = 4,
    kNoStripSize = 5,
    kNoSize = 6,
};

enum class SA_SIZE_UNIT : std::uint8_t { kBlocks = 0, kBytes = 1 };

enum class SA_CAN_SET_SIZE : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kLocked = 3,
    kNotPlaced = 4,
    kNoRaidLevel = 5,
    kNoStripSize = 6,
    kBadUnit = 7,
    kTooSmall = 8,
    kTooLarge = 9,
    kStripeTooLarge = 10,
    kWouldShrink = 11,
    kUnchanged = 12,
    kControllerNotReady = 13,
    kCacheNotUsable = 14,
    kCannotTransform = 15,
    kWrongArrayType = 16,
    kNotSupported = 17,
    kNotEnoughMemory = 18,
    kQueueFull = 19,
    kLuCacheExists = 20,
    kNoBackupPower = 21,
};

enum class SA_GET_PARITY_GROUP_COUNTS : std::uint8_t {
    kSuccess = 1,
    kNoConfiguration = 2,
    kNoSuchArray = 3,
    kNoDataDrives = 4,
    kNullArgument = 5,
};

SC_BEGIN_INTERFACE

std::uint16_t SA_EnumerateEditableLogicalDrives(PCDA cda, std::uint16_t previous);
/// See raid_info. The level is SA_RAID_LEVEL::kUnknown until one is chosen.
std::uint32_t SA_GetEditableLogicalDriveRAIDInfo(PCDA cda, std::uint16_t ld_number);
/// kInvalidArrayNumber until it is placed.
std::uint16_t SA_GetEditableLogicalDriveArray(PCDA cda, std::uint16_t ld_number);

SA_CAN_CREATE_LOGICAL_DRIVE SA_CanCreateEditableLogicalDrive(PCDA cda);
/// The lowest free number, or kInvalidLDNumber.
std::uint16_t SA_CreateEditableLogicalDrive(PCDA cda);

/// The logical drives behind it move down.
SA_CAN_DELETE_LOGICAL_DRIVE SA_CanDeleteEditableLogicalDrive(PCDA cda, std::uint16_t ld_number);
bool SA_DeleteEditableLogicalDrive(PCDA cda, std::uint16_t ld_number);

/// Places a new logical drive, or moves an existing one, behind the array's last.
SA_CAN_SET_ARRAY SA_CanSetEditableLogicalDriveArray(PCDA cda, std::uint16_t ld_number, std::uint16_t array_number);
bool SA_SetEditableLogicalDriveArray(PCDA cda, std::uint16_t ld_number, std::uint16_t array_number);

/// `*count` gives the room in `values` and takes the number listed. A level without groups has the one value 0.
SA_GET_PARITY_GROUP_COUNTS SA_GetEditableArrayParityGroupCountValues(PCDA cda, std::uint16_t array_number,
                                                                     SA_RAID_LEVEL level, std::size_t* count,
                                                                     std::uint8_t* values, std::uint8_t* default_value);
SA_CAN_SET_RAID_LEVEL SA_CanSetEditableLogicalDriveRAIDLevel(PCDA cda, std::uint16_t ld_number, SA_RAID_LEVEL level,
                                                             std::uint8_t parity_groups);
/// `with_defaults` also gives a new logical drive the default strip size and the largest size.
bool SA_SetEditableLogicalDriveRAIDLevel(PCDA cda, std::uint16_t ld_number, SA_RAID_LEVEL level,
                                         std::uint8_t parity_groups, bool with_defaults);

/// As exponents of two, in bytes; all 0 on failure. Each output may be null.
SA_GET_STRIP_RANGE SA_GetEditableLogicalDriveStripSizeRange(PCDA cda, std::uint16_t ld_number, std::uint8_t* minimum,
                                                            std::uint8_t* maximum, std::uint8_t* default_value);
SA_CAN_SET_STRIP SA_CanSetEditableLogicalDriveStripSize(PCDA cda, std::uint16_t ld_number, std::uint32_t blocks);
bool SA_SetEditableLogicalDriveStripSize(PCDA cda, std::uint16_t ld_number, std::uint32_t blocks);

/// `*size` is 0 on failure.
SA_GET_EDITABLE_SIZE SA_GetEditableLogicalDriveSize(PCDA cda, std::uint16_t ld_number,
                                                    SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE type, std::uint64_t* size);
/// The size is rounded down to whole cylinders. The logical drives behind this one move up.
SA_CAN_SET_SIZE SA_CanSetEditableLogicalDriveSize(PCDA cda, std::uint16_t ld_number, SA_SIZE_UNIT unit,
                                                  std::uint64_t size);
bool SA_SetEditableLogicalDriveSize(PCDA cda, std::uint16_t ld_number, SA_SIZE_UNIT unit, std::uint64_t size);

SC_END_INTERFACE
