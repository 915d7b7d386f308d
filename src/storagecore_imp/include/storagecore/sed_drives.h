// Self-encrypting drives under a controller that manages them: taking them into ownership, importing those of another
// controller, reverting them to their factory state, and encrypting arrays with them.
//
// Credentials are passed as in storagecore/sed_encryption.h. A check that is given none asks only whether the action is
// possible; the action needs them. An import's second key is optional.
#pragma once

#include "storagecore/sed_encryption.h"

// Selections of drives: fetch one, add drives one at a time, send it and destroy it. Each belongs to one caller.
struct SA_SED_OWNERSHIP_SELECTION;
struct SA_SED_IMPORT_SELECTION;
struct SA_SED_REVERT_SELECTION;

enum class SA_GET_SED_OWNERSHIP_RESULT : std::uint8_t {
    kCreated = 0,
    kNotSupported = 1,
    kOutOfMemory = 2,
    kOff = 3,
    kBlocked = 4,
    kNullArgument = 5,
};

enum class SA_CAN_TAKE_SED_OWNERSHIP : std::uint8_t {
    kAllowed = 0,
    kNullRecord = 1,
    kNotSelfEncrypting = 2,
    kOff = 3,
    kDriveBlocked = 4,
    kNotInFactoryState = 5,
    kAlreadySelected = 6,
    kInvalidDrive = 7,
    kDriveFailed = 8,
    kDriveInUse = 9,
    kShingled = 10,
    kMultiLun = 11,
};

/// kFailed also when a drive is no longer one that the check allows: then nothing is sent.
enum class SA_UPDATE_SED_DRIVES_RESULT : std::uint8_t { kSent = 0, kNullRecord = 1, kNoneSelected = 2, kFailed = 3 };

enum class SA_GET_SED_IMPORT_RESULT : std::uint8_t {
    kCreated = 0,
    kNotSupported = 1,
    kOutOfMemory = 2,
    kOff = 3,
    kNoForeignDrive = 4,
    kBlocked = 5,
    kNullArgument = 6,
};

enum class SA_CAN_IMPORT_SED : std::uint8_t {
    kAllowed = 0,
    kNullRecord = 1,
    kInvalidDrive = 2,
    kNotSelfEncrypting = 3,
    kOff = 4,
    kNotForeign = 5,
    kAlreadySelected = 6,
    kDriveInUse = 7,
};

enum class SA_UPDATE_SED_IMPORT_RESULT : std::uint8_t {
    kSent = 0,
    kNullRecord = 1,
    kNoneSelected = 2,
    kInvalidMasterKey = 3,
    kInvalidSecondKey = 4,
    kFailed = 5,  ///< Also when a drive is no longer one that the check allows: then nothing is sent.
};

enum class SA_CAN_IMPORT_FOREIGN_SEDS : std::uint8_t {
    kAllowed = 0,
    kNotSupported = 1,
    kOff = 2,
    kNoForeignDrive = 3,
    kBusy = 4,
    kInvalidMasterKey = 5,
    kInvalidSecondKey = 6,
    kLocked = 7,
};

enum class SA_CAN_IMPORT_SED_ARRAY : std::uint8_t {
    kAllowed = 0,
    kNotSupported = 1,
    kNotEncrypted = 2,
    kNoForeignDrive = 3,
    kInvalidMasterKey = 4,
    kInvalidSecondKey = 5,
    kOff = 6,
    kAllDrivesFailed = 7,
    kLocked = 8,
};

enum class SA_GET_SED_REVERT_RESULT : std::uint8_t {
    kCreated = 0,
    kNullArgument = 1,
    kNotSupported = 2,
    kOff = 3,
    kBlocked = 4,
    kOutOfMemory = 5,
};

enum class SA_CAN_REVERT_SED : std::uint8_t {
    kAllowed = 0,
    kNullRecord = 1,
    kNotSelfEncrypting = 2,
    kInFactoryState = 3,
    kNotOwned = 4,
    kAlreadySelected = 5,
    kDriveInUse = 6,
    kInvalidDrive = 7,
    kDriveFailed = 8,
    kForeign = 9,
};

enum class SA_CAN_REVERT_SED_WITH_PSID : std::uint8_t {
    kAllowed = 0,
    kNotSupported = 1,
    kInvalidDrive = 2,
    kDriveFailed = 3,
    kNotSelfEncrypting = 4,
    kDriveInUse = 5,
    kInvalidPsid = 6,
    kBlocked = 7,
    kShingled = 8,
    kMultiLun = 9,
};

enum class SA_CAN_ENABLE_ARRAY_SED : std::uint8_t {
    kAllowed = 0,
    kNoConfiguration = 1,
    kInvalidArray = 2,
    kControllerEncryptionOn = 3,
    kNotSupported = 4,
    kOff = 5,
    kLocked = 6,
    kAlreadyEncrypted = 7,
    kNotSelfEncrypting = 8,
    kTypesMixed = 9,
    kDriveNotUsable = 10,
    kSharedSpare = 11,
    kHasLuCache = 12,
    kArrayNotOk = 13,
};

SC_BEGIN_INTERFACE

// Taking drives in their factory state into ownership

SA_GET_SED_OWNERSHIP_RESULT SA_GetPhysicalDriveSEDEncryptionTakeOwnershipForUpdate(
    PCDA cda, SA_SED_OWNERSHIP_SELECTION** selection);
SA_CAN_TAKE_SED_OWNERSHIP SA_CanPhysicalDriveSEDEncryptionTakeOwnership(const SA_SED_OWNERSHIP_SELECTION* selection,
                                                                        std::uint16_t pd_number);
SA_SED_RESULT SA_DoPhysicalDriveSEDEncryptionTakeOwnership(SA_SED_OWNERSHIP_SELECTION* selection,
                                                           std::uint16_t pd_number);
SA_UPDATE_SED_DRIVES_RESULT SA_UpdatePhysicalDriveSEDEncryptionTakeOwnershipInfo(
    const SA_SED_OWNERSHIP_SELECTION* selection);
void SA_DestroyPhysicalDriveSEDEncryptionTakeOwnershipForUpdate(SA_SED_OWNERSHIP_SELECTION* selection);

// Importing drives, with the master key of the controller that owned them

SA_GET_SED_IMPORT_RESULT SA_GetPhysicalDriveSEDEncryptionImportForUpdate(PCDA cda, SA_SED_IMPORT_SELECTION** selection);
SA_CAN_IMPORT_SED SA_CanPhysicalDriveSEDEncryptionImport(const SA_SED_IMPORT_SELECTION* selection,
                                                         std::uint16_t pd_number);
SA_SED_RESULT SA_DoPhysicalDriveSEDEncryptionImport(SA_SED_IMPORT_SELECTION* selection, std::uint16_t pd_number);
SA_UPDATE_SED_IMPORT_RESULT SA_UpdatePhysicalDriveSEDEncryptionImportInfo(const SA_SED_IMPORT_SELECTION* selection,
                                                                          const char* master_key,
                                                                          std::size_t master_key_size,
                                                                          const char* second_key,
                                                                          std::size_t second_key_size);
void SA_DestroyPhysicalDriveSEDEncryptionImportForUpdate(SA_SED_IMPORT_SELECTION* selection);

/// Every foreign drive at once.
SA_CAN_IMPORT_FOREIGN_SEDS SA_CanImportControllerForeignSED(PCDA cda, const char* master_key,
                                                            std::size_t master_key_size, const char* second_key,
                                                            std::size_t second_key_size);
SA_SED_RESULT SA_DoImportControllerForeignSED(PCDA cda, const char* master_key, std::size_t master_key_size,
                                              const char* second_key, std::size_t second_key_size);

/// The array's data drives and spares, as far as they have not failed.
SA_CAN_IMPORT_SED_ARRAY SA_CanImportForeignSEDArray(PCDA cda, std::uint16_t array_number, const char* master_key,
                                                    std::size_t master_key_size, const char* second_key,
                                                    std::size_t second_key_size);
/// False when the array was imported, and true when it was not.
bool SA_DoImportForeignSEDArray(PCDA cda, std::uint16_t array_number, const char* master_key,
                                std::size_t master_key_size, const char* second_key, std::size_t second_key_size);

// Reverting drives to their factory state. It destroys their data.

SA_GET_SED_REVERT_RESULT SA_GetPhysicalDriveSEDEncryptionRevertForUpdate(PCDA cda, SA_SED_REVERT_SELECTION** selection);
SA_CAN_REVERT_SED SA_CanPhysicalDriveSEDEncryptionRevert(const SA_SED_REVERT_SELECTION* selection,
                                                         std::uint16_t pd_number);
SA_SED_ERROR SA_DoPhysicalDriveSEDEncryptionRevert(SA_SED_REVERT_SELECTION* selection, std::uint16_t pd_number);
SA_UPDATE_SED_DRIVES_RESULT SA_UpdatePhysicalDriveSEDEncryptionRevertInfo(const SA_SED_REVERT_SELECTION* selection);
void SA_DestroyPhysicalDriveSEDEncryptionRevertForUpdate(SA_SED_REVERT_SELECTION* selection);

/// With the PSID that is printed on the drive, whoever owns it.
SA_CAN_REVERT_SED_WITH_PSID SA_CanRevertPhysicalDriveSEDEncryptionPSID(PCDA cda, std::uint16_t pd_number,
                                                                       const char* psid, std::size_t size);
SA_SED_ERROR SA_DoRevertPhysicalDriveSEDEncryptionPSID(PCDA cda, std::uint16_t pd_number, const char* psid,
                                                       std::size_t size);

// Encrypting an array of the editable configuration, with the logical drives that it has and those that it gets

SA_CAN_ENABLE_ARRAY_SED SA_CanEnableEditableArraySEDEncryption(PCDA cda, std::uint16_t array_number);
SA_SED_ERROR SA_DoEnableEditableArraySEDEncryption(PCDA cda, std::uint16_t array_number);

SC_END_INTERFACE
