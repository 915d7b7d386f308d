// Logical drives in the editable configuration: label, initialization, accelerator, lock and LU cache.
//
// Each change runs its check first, and changes nothing unless that answers kAllowed. A getter gives 0 for a logical
// drive that is absent.
#pragma once

#include "storagecore/features.h"

using SA_EDITABLE_LOGICAL_DRIVE_TYPE = SA_VOLUME_KIND;

/// editable_ld_info bits.
using SA_EDITABLE_LOGICAL_DRIVE_FLAGS = std::uint32_t;

namespace editable_ld_info {
inline constexpr std::uint32_t kNew = 0x1;
inline constexpr std::uint32_t kLocked = 0x2;
inline constexpr std::uint32_t kRapidInitialization = 0x4;
inline constexpr std::uint32_t kOpoInitialization = 0x8;
inline constexpr std::uint32_t kTransformationQueued = 0x10;
inline constexpr std::uint32_t kEncodeQueued = 0x20;
inline constexpr std::uint32_t kRaidLevelMissing = 0x40;
inline constexpr std::uint32_t kStripSizeMissing = 0x80;
inline constexpr std::uint32_t kSizeMissing = 0x100;
inline constexpr std::uint32_t kArrayMissing = 0x200;
inline constexpr std::uint32_t kEncrypted = 0x400;
inline constexpr std::uint32_t kVolatileKeys = 0x800;
inline constexpr std::uint32_t kVolatileKeyBackup = 0x1000;
inline constexpr std::uint32_t kLuCachePairingMissing = 0x2000;
}  // namespace editable_ld_info

/// initialization_method bits.
using SA_INITIALIZATION_METHOD = std::uint8_t;

namespace initialization_method {
inline constexpr SA_INITIALIZATION_METHOD kDefault = 0;
inline constexpr SA_INITIALIZATION_METHOD kRapid = 0x1;
inline constexpr SA_INITIALIZATION_METHOD kOpo = 0x2;  ///< Over-provisioning optimization of SSDs.
}  // namespace initialization_method

/// In units of lu_cache_info::kLineSizeUnit.
enum class SA_LU_CACHE_LINE_SIZE : std::uint8_t { kUnknown = 0, k64KiB = 1, k128KiB = 2, k256KiB = 4 };

enum class SA_GET_EDITABLE_LABEL : std::uint8_t {
    kSuccess = 1,
    kNoConfiguration = 2,  ///< Or no such logical drive in it.
    kNullArgument = 3,
    kBufferTooSmall = 4,
};

enum class SA_CAN_SET_LABEL : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoSuchLogicalDrive = 3,
    kNotPlaced = 5,
    kBadCharacter = 6,
    kEmpty = 7,
    kTooLong = 8,
    kLuCacheDrive = 9,
    kInitializing = 10,
    kNotADataDrive = 11,
};

/// When both methods are refused, the answer is the two reasons ORed.
enum class SA_CAN_SET_INITIALIZATION : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kLocked = 3,
    kNotPlaced = 4,
    kNoRaidLevel = 5,
    kRapidNotSupported = 6,
    kOpoNotSupported = 8,
    kNotSolidState = 9,
    kNotTheOnlyLogicalDrive = 10,
    kLuCacheDrive = 12,
    kHasLuCache = 13,
    kNvmeArray = 14,
    kEncryptionLocked = 15,
};

enum class SA_CAN_SET_ACCELERATOR : std::uint8_t {
    kAllowed = 1,
    kNoSuchLogicalDrive = 2,
    kNoConfiguration = 3,
    kNotPlaced = 4,
    kOthersDoNotBypass = 5,
    kNotSupported = 6,
    kOthersBypass = 7,
    kNotSolidState = 8,
    kUnchanged = 9,
    kTransforming = 11,
    kRecovering = 12,
    kLuCache = 13,
    kInitializing = 14,
    kSplitMirror = 16,
    kFailed = 17,
    kEncryptionLocked = 18,
};

enum class SA_CAN_LOCK_LOGICAL_DRIVE : std::uint8_t {
    kAllowed = 1,
    kAlreadyLocked = 2,
    kNoConfiguration = 3,
    kNotPlaced = 4,
    kNoRaidLevel = 5,
    kNoStripSize = 6,
    kNoSize = 7,
    kLuCacheNotPaired = 8,
};

enum class SA_CAN_SET_LU_CACHE : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNotADataDrive = 3,
    kNotACacheDrive = 4,
    kCacheNotPlaced = 5,
    kCacheHasNoRaidLevel = 6,
    kDataNotPlaced = 7,
    kDataUsesIoBypass = 8,
    kUnchanged = 9,
    kCacheAlreadyPaired = 10,
    kPolicyNotSupported = 11,
    kBadPolicy = 12,
    kDataTooLarge = 13,
    kDataTooSmall = 14,
    kCacheDriveNotReady = 16,
    kDataAlreadyPaired = 17,
    kBadBlockSize = 18,
    kOnBootConnector = 19,
    kCacheLargerThanData = 20,
    kCacheNotWorking = 21,
    kEncryptionLocked = 22,
    kSedEncryptionDiffers = 23,
};

enum class SA_CAN_SET_LINE_SIZE : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoSuchCache = 3,
    kLocked = 4,
    kNoRaidLevel = 5,
    kBadLineSize = 6,
    kNotSupported = 7,
    kUnchanged = 8,
    kCacheTooLarge = 9,
    kNoStripFits = 10,
    kEncryptionLocked = 11,
};

enum class SA_LU_CACHE_CHANGE_RESULT : std::uint8_t { kRefused = 1, kDone = 2 };

SC_BEGIN_INTERFACE

SA_EDITABLE_LOGICAL_DRIVE_FLAGS SA_GetEditableLogicalDriveFlags(PCDA cda, std::uint16_t ld_number);
SA_EDITABLE_LOGICAL_DRIVE_TYPE SA_GetEditableLogicalDriveType(PCDA cda, std::uint16_t ld_number);

/// Needs a buffer of kMinVolumeLabelBufferLength.
SA_GET_EDITABLE_LABEL SA_GetEditableLogicalDriveLabel(PCDA cda, std::uint16_t ld_number, char* buffer,
                                                      std::size_t size);
/// Up to 64 printable ASCII characters. `length` may take in zeros behind them.
SA_CAN_SET_LABEL SA_CanSetEditableLogicalDriveLabel(PCDA cda, std::uint16_t ld_number, const char* label,
                                                    std::size_t length);
bool SA_SetEditableLogicalDriveLabel(PCDA cda, std::uint16_t ld_number, const char* label, std::size_t length);

SA_CAN_SET_INITIALIZATION SA_CanSetEditableLogicalDriveInitializationMethod(PCDA cda, std::uint16_t ld_number,
                                                                            SA_INITIALIZATION_METHOD method);
bool SA_SetEditableLogicalDriveInitializationMethod(PCDA cda, std::uint16_t ld_number, SA_INITIALIZATION_METHOD method);

SA_ACCELERATOR SA_GetEditableLogicalDriveAccelerator(PCDA cda, std::uint16_t ld_number);
/// SA_ACCELERATOR::kLuCache cannot be asked for: it comes with SA_SetEditableLogicalDriveLUCache.
SA_CAN_SET_ACCELERATOR SA_CanSetEditableLogicalDriveAccelerator(PCDA cda, std::uint16_t ld_number,
                                                                SA_ACCELERATOR accelerator);
bool SA_SetEditableLogicalDriveAccelerator(PCDA cda, std::uint16_t ld_number, SA_ACCELERATOR accelerator);

/// Declares a new logical drive complete, and gives it the best accelerator that it can have if it has none.
SA_CAN_LOCK_LOGICAL_DRIVE SA_CanLockEditableLogicalDrive(PCDA cda, std::uint16_t ld_number);
bool SA_LockEditableLogicalDrive(PCDA cda, std::uint16_t ld_number);

// LU cache

/// The cache of a data drive, or the data drive of a cache; or kInvalidLDNumber.
std::uint16_t SA_GetEditableLogicalDriveLUCacheNumber(PCDA cda, std::uint16_t ld_number);
SA_LU_CACHE_WRITE_POLICY SA_GetEditableLogicalDriveLUCacheWritePolicy(PCDA cda, std::uint16_t ld_number);
/// Pairs the two, or changes the policy of a pair.
SA_CAN_SET_LU_CACHE SA_CanSetEditableLogicalDriveLUCache(PCDA cda, std::uint16_t data_ld_number,
                                                         std::uint16_t cache_ld_number,
                                                         SA_LU_CACHE_WRITE_POLICY policy);
SA_LU_CACHE_CHANGE_RESULT SA_SetEditableLogicalDriveLUCache(PCDA cda, std::uint16_t data_ld_number,
                                                            std::uint16_t cache_ld_number,
                                                            SA_LU_CACHE_WRITE_POLICY policy);

/// These three take either drive of a pair.
SA_LU_CACHE_LINE_SIZE SA_GetEditableLogicalDriveLUCacheLineSize(PCDA cda, std::uint16_t ld_number);
SA_CAN_SET_LINE_SIZE SA_CanSetEditableLogicalDriveLUCacheLineSize(PCDA cda, std::uint16_t ld_number,
                                                                  SA_LU_CACHE_LINE_SIZE line_size);
SA_LU_CACHE_CHANGE_RESULT SA_SetEditableLogicalDriveLUCacheLineSize(PCDA cda, std::uint16_t ld_number,
                                                                    SA_LU_CACHE_LINE_SIZE line_size);

SC_END_INTERFACE
