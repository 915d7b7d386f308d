// The spares of an array: staged in the editable configuration, or changed on the controller at once.
//
// Each change runs its check first, and changes nothing unless that answers kAllowed. A spare is added with the type
// that the array's spares already have when the type is given as SA_SPARE_TYPE::kNone.
#pragma once

#include "storagecore/types.h"

enum class SA_CAN_ADD_EDITABLE_SPARE : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kDriveNotUnassigned = 3,
    kDriveNotConfigurable = 4,
    kNoDataDrives = 5,
    kDriveTypeDiffers = 6,
    kBlockSizeDiffers = 7,
    kDriveTooSmall = 8,
    kTooManySpares = 9,
    kTypeNeeded = 10,
    kInvalidType = 11,
    kOnlyRaid0 = 12,
    kAutoReplaceWithRaid0 = 13,
    kTypeDiffers = 14,
    kArrayNotOk = 15,
    kSpareFailed = 16,
    kDriveInUse = 17,
    kAlreadySpare = 18,
    kAutoReplaceNotSupported = 20,
    kWrongArrayType = 21,
    kConnectorKindDiffers = 22,
    kPredictiveFailure = 23,
    kEncryptionLocked = 24,
    kSedTypeDiffers = 25,
    kSedNotUsable = 26,
    kSedLocked = 27,
    kSedChangesBlocked = 28,
    kSharedAcrossSedEncryption = 29,  ///< Of the arrays that would share it, only some are SED-encrypted.
};

enum class SA_CAN_REMOVE_EDITABLE_SPARE : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNotASpare = 3,
    kArrayNotOk = 4,  ///< Also when there is no such array.
    kWrongArrayType = 6,
    kEncryptionLocked = 7,
};

enum class SA_CAN_ADD_SPARE : std::uint8_t {
    kAllowed = 1,
    kNoSuchArray = 2,
    kDriveNotUnassigned = 3,
    kDriveTypeDiffers = 4,
    kBlockSizeDiffers = 5,
    kDriveTooSmall = 6,
    kTooManyDrives = 7,
    kTooManySpares = 8,
    kTypeNeeded = 9,
    kInvalidType = 10,
    kOnlyRaid0 = 11,
    kAutoReplaceWithRaid0 = 12,
    kTypeDiffers = 13,
    kArrayNotOk = 14,
    kDriveInUse = 15,
    kAlreadySpare = 16,
    kAutoReplaceNotSupported = 17,
    kWrongArrayType = 18,
    kConnectorKindDiffers = 19,
    kPredictiveFailure = 20,
    kDriveNotConfigurable = 21,
    kFirmwareActivationRunning = 22,
    kSedTypeDiffers = 23,
    kSedNotUsable = 24,
    kSharedAcrossSedEncryption = 25,
    kSedLocked = 26,
};

enum class SA_CAN_REMOVE_SPARE : std::uint8_t {
    kAllowed = 1,
    kNotASpare = 2,
    kArrayNotOk = 3,
    kWrongArrayType = 4,
    kFirmwareActivationRunning = 5,
    kSedLocked = 6,
};

enum class SA_CAN_CHANGE_SPARE_TYPE : std::uint8_t {
    kAllowed = 0,
    kNoSpares = 1,
    kUnchanged = 2,
    kInvalidType = 3,
    kAutoReplaceNotSupported = 4,
    kSharedSpare = 5,
    kAutoReplaceWithRaid0 = 6,
    kFirmwareActivationRunning = 7,
    kArrayNotOk = 8,
};

/// Each logical drive of an array keeps the spares in its own record, so a change can get part of the way.
enum class SA_SPARE_CHANGE_RESULT : std::uint8_t { kDone = 1, kNothingDone = 2, kPartlyDone = 3 };

SC_BEGIN_INTERFACE

// An editable array

SA_CAN_ADD_EDITABLE_SPARE SA_CanAddEditableArraySpareDrive(PCDA cda, std::uint16_t array_number, SA_SPARE_TYPE type,
                                                           std::uint16_t pd_number);
bool SA_AddEditableArraySpareDrive(PCDA cda, std::uint16_t array_number, SA_SPARE_TYPE type, std::uint16_t pd_number);

SA_CAN_REMOVE_EDITABLE_SPARE SA_CanRemoveEditableArraySpareDrive(PCDA cda, std::uint16_t array_number,
                                                                 std::uint16_t pd_number);
/// The drive becomes unassigned unless another array has it as a spare too.
bool SA_RemoveEditableArraySpareDrive(PCDA cda, std::uint16_t array_number, std::uint16_t pd_number);

// A live array. Adding and removing also drop the failed spares, and re-initialize the data area unless nothing was
// done.

SA_CAN_ADD_SPARE SA_CanAddArraySpareDrive(PCDA cda, std::uint16_t array_number, SA_SPARE_TYPE type,
                                          std::uint16_t pd_number);
SA_SPARE_CHANGE_RESULT SA_AddArraySpareDrive(PCDA cda, std::uint16_t array_number, SA_SPARE_TYPE type,
                                             std::uint16_t pd_number);

SA_CAN_REMOVE_SPARE SA_CanRemoveArraySpareDrive(PCDA cda, std::uint16_t array_number, std::uint16_t pd_number);
SA_SPARE_CHANGE_RESULT SA_RemoveArraySpareDrive(PCDA cda, std::uint16_t array_number, std::uint16_t pd_number);

SA_CAN_CHANGE_SPARE_TYPE SA_CanChangeArraySpareType(PCDA cda, std::uint16_t array_number, SA_SPARE_TYPE type);
SA_SPARE_CHANGE_RESULT SA_ChangeArraySpareType(PCDA cda, std::uint16_t array_number, SA_SPARE_TYPE type);

SC_END_INTERFACE
