// Splitting a backup off a mirrored array, and making it an array of its own or joining the two again.
//
// Each change runs its check first, takes effect at once, and re-initializes the data area when anything was sent.
// Arrays may then have other numbers. What was done before a failure stands.
#pragma once

#include "storagecore/types.h"

enum class SA_CAN_SPLIT_MIRROR : std::uint8_t {
    kAllowed = 0,
    kArrayNotOk = 1,
    kNotSupported = 2,
    kNotMirrored = 4,  ///< Also when two-way and three-way mirrors are mixed.
    kTooManyLogicalDrives = 5,
    kEncryptionInTheWay = 6,
    kTripleMirrorNotSupported = 7,
    kWrongArrayType = 8,
    kEncryptionLocked = 9,
    kFirmwareActivationRunning = 10,
    kHasLuCache = 11,
    kLuCacheExists = 12,
    kSedLocked = 13,
};

enum class SA_CAN_ACTIVATE_BACKUP : std::uint8_t {
    kAllowed = 0,
    kControllerNotOk = 1,
    kNotSupported = 2,
    kArrayNotOk = 3,
    kNotABackup = 4,
    kFirmwareActivationRunning = 5,
    kLuCacheExists = 6,
};

enum class SA_CAN_JOIN_MIRROR : std::uint8_t {
    kAllowed = 0,
    kArrayNotOk = 1,  ///< It or its backup.
    kNotSupported = 2,
    kLuCacheArray = 4,
    kNotAPrimary = 5,
    kNoBackup = 7,
    kControllerNotOk = 9,
    kFirmwareActivationRunning = 10,
    kLuCacheExists = 11,
    kSedLocked = 12,
    kSedEncryptionDiffers = 13,
};

/// Whose data survives a join. That of the other half is lost.
enum class SA_JOIN_MODE : std::uint8_t { kKeepBackup = 240, kKeepPrimary = 241 };

SC_BEGIN_INTERFACE

SA_CAN_SPLIT_MIRROR SA_CanCreateArraySplitMirrorBackup(PCDA cda, std::uint16_t array_number);
/// Gives the backup's array number, or kInvalidArrayNumber. The backup's logical drives are hidden from the host.
std::uint16_t SA_CreateArraySplitMirrorBackup(PCDA cda, std::uint16_t array_number);

SA_CAN_ACTIVATE_BACKUP SA_CanActivateArraySplitMirrorBackup(PCDA cda, std::uint16_t backup_array_number);
/// True when every logical drive of the backup has become an ordinary one.
bool SA_ActivateArraySplitMirrorBackup(PCDA cda, std::uint16_t backup_array_number);

/// Both take the primary array.
SA_CAN_JOIN_MIRROR SA_CanJoinArraySplitMirror(PCDA cda, std::uint16_t array_number);
bool SA_JoinArraySplitMirror(PCDA cda, std::uint16_t array_number, SA_JOIN_MODE mode);

SC_END_INTERFACE
