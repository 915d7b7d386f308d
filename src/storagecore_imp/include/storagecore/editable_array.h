// Arrays in the editable configuration, and closing the gaps of a live one.
//
// Each change runs its check first, and changes nothing unless that answers kAllowed. Editable arrays are numbered
// without holes, so deleting one renumbers those after it. A query about something absent gives 0 or kInvalidNumber.
#pragma once

#include "storagecore/array.h"

/// What becomes of the parity groups of RAID 50 and 60 when drives join or leave.
enum class SA_PARITY_GROUP_MODE : std::uint8_t { kKeepCount = 1, kKeepWidth = 2, kEither = 3 };

/// The bits of SA_GetEditableArrayFlags.
namespace editable_array_info {
inline constexpr std::uint32_t kNew = 0x1;
inline constexpr std::uint32_t kIoBypass = 0x2;
inline constexpr std::uint32_t kLuCache = 0x4;
inline constexpr std::uint32_t kOnBootConnector = 0x8;
inline constexpr std::uint32_t kSedEncrypted = 0x10;
}  // namespace editable_array_info

enum class SA_CAN_CREATE_ARRAY : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kLimitReached = 3,
    kNoUnassignedDrive = 4,
    kEncryptionLocked = 6,
};

enum class SA_CAN_CREATE_LU_CACHE_ARRAY : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kLimitReached = 3,
    kNoSuitableDrive = 4,
    kAlreadyExists = 5,
    kNotSupported = 6,
    kCacheNotReady = 7,
    kArrayTransforming = 8,
    kEncryptionLocked = 9,
};

enum class SA_CAN_DELETE_ARRAY : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoSuchArray = 3,
    kHoldsNewLogicalDrive = 4,
    kLuCacheWritesBack = 7,
    kLuCacheFlushing = 8,
    kSedLocked = 9,
};

enum class SA_CAN_ADD_DATA_DRIVES : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoSuchArray = 3,
    kBadParityGroupMode = 4,
    kEmptyList = 5,
    kDuplicateDrive = 6,
    kNoSuchDrive = 7,
    kDriveInUse = 8,
    kDriveTooSmall = 9,
    kDriveTypeDiffers = 10,
    kBlockSizeDiffers = 11,
    kTooManyDrives = 12,
    kDriveNotConfigurable = 13,
    kLogicalDriveNotLocked = 14,
    kNotSupported = 16,
    kWrongArrayType = 17,
    kControllerNotReady = 18,
    kCacheNotUsable = 19,
    kCannotTransform = 20,
    kNotEnoughMemory = 21,
    kQueueFull = 22,
    kInvalidRaidLevel = 23,
    kLuCacheExists = 25,
    kHoldsNewLogicalDrive = 26,
    kNotSolidState = 27,
    kNoBackupPower = 28,
    kConnectorKindDiffers = 29,
    kPredictiveFailure = 30,
    kStripeTooLarge = 31,
    kSedTypeDiffers = 32,
    kSedNotUsable = 33,
    kSedLocked = 34,
    kSedChangesBlocked = 35,
};

enum class SA_CAN_REMOVE_DATA_DRIVES : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoSuchArray = 3,
    kBadParityGroupMode = 4,
    kEmptyList = 5,
    kDuplicateDrive = 6,
    kNotADataDrive = 7,
    kLogicalDriveNotLocked = 8,
    kStripeTooLarge = 9,
    kNotSupported = 10,
    kWrongArrayType = 11,
    kNoRoom = 12,
    kControllerNotReady = 13,
    kCacheNotUsable = 14,
    kCannotTransform = 15,
    kNotEnoughMemory = 16,
    kQueueFull = 17,
    kInvalidRaidLevel = 18,
    kLuCacheExists = 19,
    kSpareUnfit = 20,
    kNoBackupPower = 21,
    kSedTypesMixed = 22,
};

enum class SA_CAN_SWAP_DATA_DRIVE : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoSuchArray = 3,
    kWrongArrayType = 4,
    kNotADataDrive = 5,
    kNoSuchDrive = 6,
    kDriveTypeDiffers = 7,
    kBlockSizeDiffers = 8,
    kDriveTooSmall = 9,
    kDriveNotConfigurable = 10,
    kDriveInUse = 11,
    kControllerNotReady = 12,
    kCacheNotUsable = 13,
    kCannotTransform = 14,
    kNotEnoughMemory = 15,
    kStripeTooLarge = 16,
    kNotSupported = 17,
    kQueueFull = 18,
    kLuCacheExists = 19,
    kSpareUnfit = 20,
    kNoBackupPower = 21,
    kConnectorKindDiffers = 22,
    kPredictiveFailure = 23,
    kSedTypeDiffers = 24,
    kSedNotUsable = 25,
};

enum class SA_CAN_SET_IO_BYPASS : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoSuchArray = 3,
    kUnchanged = 4,
    kNotSupported = 5,
    kNotSolidState = 6,
    kNoDataDrives = 7,
    kTransforming = 8,
    kRecovering = 9,
    kInitializing = 10,
    kLuCacheArray = 11,
    kHasLuCache = 12,
    kLogicalDriveFailed = 13,
    kSplitMirror = 14,
    kEncryptionLocked = 15,
};

enum class SA_CAN_CLOSE_ARRAY_GAPS : std::uint8_t {
    kAllowed = 1,
    kNoSuchArray = 2,  ///< Also when a logical drive could not be read: it may be what fills the gap.
    kNoGaps = 3,
    kWrongArrayType = 4,
    kArrayBusy = 5,
    kCannotTransform = 6,
    kControllerNotReady = 7,
    kCacheNotUsable = 8,
    kNotEnoughMemory = 9,
    kNotSupported = 10,
    kLuCacheExists = 11,
    kNoBackupPower = 12,
    kFirmwareActivationRunning = 13,
    kSedLocked = 14,
};

/// How far a change of all the logical drives of a live array came. What was done stands.
enum class SA_ARRAY_CHANGE_RESULT : std::uint8_t { kNothingDone = 0, kPartlyDone = 1, kDone = 2 };

SC_BEGIN_INTERFACE

// Enumeration, in list order unless the name says otherwise. The "r" forms go backwards.

std::uint16_t SA_EnumerateEditableArrays(PCDA cda, std::uint16_t previous);
std::uint16_t SA_EnumerateEditableArrayDataDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous);
std::uint16_t SA_EnumerateEditableArraySpareDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous);
std::uint16_t SA_EnumerateEditableArrayLogicalDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous);
std::uint16_t SA_EnumerateEditableArrayLogicalDrivesByOffset(PCDA cda, std::uint16_t array_number,
                                                             std::uint16_t previous);
std::uint16_t SA_rEnumerateEditableArrayLogicalDrivesByOffset(PCDA cda, std::uint16_t array_number,
                                                              std::uint16_t previous);
std::uint16_t SA_EnumerateArrayLogicalDrivesByOffset(PCDA cda, std::uint16_t array_number, std::uint16_t previous);
std::uint16_t SA_rEnumerateArrayLogicalDrivesByOffset(PCDA cda, std::uint16_t array_number, std::uint16_t previous);
/// The unassigned drives that are like the array's own, and no smaller.
std::uint16_t SA_EnumerateEditableArrayAddablePhysicalDrives(PCDA cda, std::uint16_t array_number,
                                                             std::uint16_t previous);

// Queries

/// `block`, rounded up to where a logical drive of the live array, or of the editable one, may start.
std::uint64_t SA_GetNextLogicalDriveAlignedOffset(PCDA cda, std::uint16_t array_number, std::uint64_t block);
std::uint64_t SA_GetNextEditableLogicalDriveAlignedOffset(PCDA cda, std::uint16_t array_number, std::uint64_t block);
/// Where the next logical drive would start. On a full array that may lie just past the end of the drives.
std::uint64_t SA_GetEditableArrayNextLogicalDriveOffset(PCDA cda, std::uint16_t array_number);
std::uint64_t SA_GetEditableArraySize(PCDA cda, std::uint16_t array_number, SA_ARRAY_SIZE_TYPE type);
/// editable_array_info bits.
std::uint32_t SA_GetEditableArrayFlags(PCDA cda, std::uint16_t array_number);
/// Goes by the first spare.
SA_SPARE_TYPE SA_GetEditableArraySpareType(PCDA cda, std::uint16_t array_number);

// Staged changes. The two creations give the new array's number, or kInvalidArrayNumber.

SA_CAN_CREATE_ARRAY SA_CanCreateEditableArray(PCDA cda);
std::uint16_t SA_CreateEditableArray(PCDA cda);

/// The creation also gives the controller's cache the smallest read share that it may have.
SA_CAN_CREATE_LU_CACHE_ARRAY SA_CanCreateEditableLUCacheArray(PCDA cda);
std::uint16_t SA_CreateEditableLUCacheArray(PCDA cda);

/// With its logical drives. A drive that a logical drive has yet to be moved off does not become free.
SA_CAN_DELETE_ARRAY SA_CanDeleteEditableArray(PCDA cda, std::uint16_t array_number);
bool SA_DeleteEditableArray(PCDA cda, std::uint16_t array_number);

/// A mirror that cannot take the new number of drives becomes RAID 5 or 6.
SA_CAN_ADD_DATA_DRIVES SA_CanAddEditableArrayDataDrives(PCDA cda, std::uint16_t array_number,
                                                        const std::uint16_t* pd_numbers, std::size_t count,
                                                        SA_PARITY_GROUP_MODE mode);
bool SA_AddEditableArrayDataDrives(PCDA cda, std::uint16_t array_number, const std::uint16_t* pd_numbers,
                                   std::size_t count, SA_PARITY_GROUP_MODE mode);

/// A striped mirror that is left with one set of drives becomes a plain one.
SA_CAN_REMOVE_DATA_DRIVES SA_CanRemoveEditableArrayDataDrives(PCDA cda, std::uint16_t array_number,
                                                              const std::uint16_t* pd_numbers, std::size_t count,
                                                              SA_PARITY_GROUP_MODE mode);
bool SA_RemoveEditableArrayDataDrives(PCDA cda, std::uint16_t array_number, const std::uint16_t* pd_numbers,
                                      std::size_t count, SA_PARITY_GROUP_MODE mode);

SA_CAN_SWAP_DATA_DRIVE SA_CanSwapEditableArrayDataDrive(PCDA cda, std::uint16_t array_number,
                                                        std::uint16_t old_pd_number, std::uint16_t new_pd_number);
bool SA_SwapEditableArrayDataDrive(PCDA cda, std::uint16_t array_number, std::uint16_t old_pd_number,
                                   std::uint16_t new_pd_number);

SA_CAN_SET_IO_BYPASS SA_CanSetEditableArrayIOBypass(PCDA cda, std::uint16_t array_number, bool on);
bool SA_SetEditableArrayIOBypass(PCDA cda, std::uint16_t array_number, bool on);

// A live array

/// One bit for each kind among its data drives and spares: 1 for plain drives, 2 and 4 for the self-encrypting ones.
std::uint8_t _SA_GetArrayCommonSEDType(PCDA cda, std::uint16_t array_number);

SA_CAN_CLOSE_ARRAY_GAPS SA_CanCloseArrayGaps(PCDA cda, std::uint16_t array_number);
/// Takes effect at once, and stops at the first logical drive that cannot be moved. Re-initializes the data area unless
/// nothing was done.
SA_ARRAY_CHANGE_RESULT SA_CloseArrayGaps(PCDA cda, std::uint16_t array_number);

SC_END_INTERFACE
