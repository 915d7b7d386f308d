// Healing an array: replacing its failed and missing data drives, all at once, by unassigned ones.
#pragma once

#include "storagecore/editable_configuration.h"

/// Of both checks: that of a list passes on the first refusal of one of its drives.
enum class SA_CAN_HEAL : std::uint8_t {
    kAllowed = 1,
    kNoFailedDrives = 2,
    kNotEnoughMemory = 3,
    kNotSupported = 4,
    kArrayBusy = 5,
    kPrimaryNotMirrored = 6,
    kDriveInUse = 7,
    kDriveNotConfigurable = 8,
    kDriveTooSmall = 9,
    kBlockSizeDiffers = 10,
    kDriveTypeDiffers = 11,
    kInvalidDrive = 12,  ///< A number out of range, or a drive of the wrong SED type.
    kTooFewDrives = 13,
    kTooManyDrives = 14,
    kNoSuchArray = 15,
    kControllerNotOk = 16,
    kCacheNotUsable = 17,
    kDuplicateDrive = 18,
    kLuCacheExists = 19,
    kConnectorKindDiffers = 20,
    kCannotTransform = 21,
    kNoBackupPower = 22,
    kLoginNeeded = 23,  ///< Allowed with a login: the controller encrypts, and a plaintext drive has failed.
    kFirmwareActivationRunning = 24,
    kSplitMirrorBackup = 25,
    kNoLogicalDrives = 26,
    kSedLocked = 27,
    kSedTypesMixed = 28,
};

enum class SA_HEAL_RESULT : std::uint8_t {
    kNothingDone = 0,
    kPartlyDone = 1,  ///< The logical drives before the first that failed stay healed.
    kDone = 2,
    kInvalidRole = 3,
    kRoleNotEntitled = 4,
    kWrongPassword = 5,
};

SC_BEGIN_INTERFACE

/// Whether the drive could take the place of a failed one.
SA_CAN_HEAL SA_CanHealArrayWithPhysicalDrive(PCDA cda, std::uint16_t array_number, std::uint16_t pd_number);
/// The list has one drive for each that has failed or is missing.
SA_CAN_HEAL SA_CanHealArray(PCDA cda, std::uint16_t array_number, const std::uint16_t* pd_numbers, std::size_t count);

// A degraded logical drive is rebuilt. One that has failed is created anew, with its label and without its data. The
// data area is re-initialized unless nothing was done. The login counts only where the check asks for one.

SA_HEAL_RESULT SA_HealArray(PCDA cda, std::uint16_t array_number, const std::uint16_t* pd_numbers, std::size_t count);
SA_HEAL_RESULT SA_HealArrayWithLogin(PCDA cda, std::uint16_t array_number, const std::uint16_t* pd_numbers,
                                     std::size_t count, SA_ENCRYPTION_ROLE role, const char* password);
SA_HEAL_RESULT SA_HealArrayWithLoginSafe(PCDA cda, std::uint16_t array_number, const std::uint16_t* pd_numbers,
                                         std::size_t count, SA_ENCRYPTION_ROLE role, const char* password,
                                         std::size_t password_size);

SC_END_INTERFACE
