// What can be done to a physical drive at once, without an editable configuration. Every action runs its check first.
#pragma once

#include "storagecore/types.h"

/// A copy of the states of all identification LEDs, to be changed and written back. It has no lock.
struct _SA_IDENTIFICATION_LED_INFO;

enum class SA_CAN_REQUERY_DEVICE : std::uint8_t {
    kAllowed = 1,
    kNotSupported = 2,
    kNoSuchDevice = 3,
    kFirmwareActivationRunning = 4,
};

enum class SA_CAN_DISABLE_DRIVE : std::uint8_t { kAllowed = 0, kNoSuchDrive = 1, kFirmwareActivationRunning = 2 };

enum class SA_CAN_REENABLE_DRIVE : std::uint8_t {
    kAllowed = 0,
    kNotSupported = 1,
    kFirmwareActivationRunning = 2,
    kNoSuchDrive = 3,
    kNotFailed = 4,
};

enum class SA_REENABLE_DRIVE_RESULT : std::uint8_t { kDone = 1, kNotDone = 2 };

enum class SA_CAN_REFRESH_DRIVE_SECURITY : std::uint8_t {
    kAllowed = 0,
    kNoSuchDrive = 1,
    kNotSupported = 2,
    kFirmwareActivationRunning = 3,
    kNotSelfEncrypting = 4,
};

enum class SA_CAN_REFRESH_ALL_SECURITY : std::uint8_t {
    kAllowed = 0,
    kNotSupported = 1,
    kFirmwareActivationRunning = 2,
    kNoSelfEncryptingDrive = 3,
};

enum class SA_MNP_RESET_MODE : std::uint8_t { kWithSignature = 1, kPlain = 2 };

enum class SA_CAN_RESET_MNP_STATISTICS : std::uint8_t {
    kAllowed = 1,
    kInvalidMode = 2,
    kNoStatistics = 3,  ///< Not a stamped drive, or numbered above 255, where the command does not reach.
    kDriveUnfit = 4,
};

SC_BEGIN_INTERFACE

// To locate a drive: get the record, set the drive's state, write the record, destroy it.

/// Null only when out of memory. After a failed read the record has no drives, and cannot be written.
/// A device numbered above 255 always starts dark in it: one can be lit, but the next record written darkens it again.
_SA_IDENTIFICATION_LED_INFO* SA_GetIdentificationLEDInfo(PCDA cda);
/// Accepts null.
void SA_DestroyIdentificationLEDInfo(_SA_IDENTIFICATION_LED_INFO* info);
/// The drives that are lit.
std::uint16_t SA_EnumerateIdentificationLEDPhysicalDrives(const _SA_IDENTIFICATION_LED_INFO* info,
                                                          std::uint16_t previous);
/// The seconds for which the drive stays lit; 0 when it is dark.
std::uint32_t SA_GetPhysicalDriveIdentificationLEDStatus(const _SA_IDENTIFICATION_LED_INFO* info,
                                                         std::uint16_t pd_number);
std::uint32_t SA_GetRemainingIdentificationLEDDurationSeconds(const _SA_IDENTIFICATION_LED_INFO* info);
/// Changes only the record.
void SA_SetPhysicalDriveIdentificationLEDStatus(_SA_IDENTIFICATION_LED_INFO* info, std::uint16_t pd_number, bool on);
/// Lights every drive that is lit in the record for `seconds` from now, and darkens the others.
bool SA_WriteIdentificationLEDStatus(_SA_IDENTIFICATION_LED_INFO* info, std::uint32_t seconds);

/// Has the controller query a device again; kInvalidPDNumber stands for all devices.
SA_CAN_REQUERY_DEVICE SA_CanRequeryPhysicalDevice(PCDA cda, std::uint16_t pd_number);
bool SA_RequeryPhysicalDevice(PCDA cda, std::uint16_t pd_number);

/// Has the controller treat the drive as failed. Success re-initializes the data area.
SA_CAN_DISABLE_DRIVE SA_CanDisablePhysicalDrive(PCDA cda, std::uint16_t pd_number);
bool SA_DoDisablePhysicalDrive(PCDA cda, std::uint16_t pd_number);

/// Success re-initializes the data area.
SA_CAN_REENABLE_DRIVE SA_CanReenablePhysicalDrive(PCDA cda, std::uint16_t pd_number);
SA_REENABLE_DRIVE_RESULT SA_DoReenablePhysicalDrive(PCDA cda, std::uint16_t pd_number);

/// Has the controller read the state of self-encrypting drives again.
SA_CAN_REFRESH_DRIVE_SECURITY SA_CanRefreshPhysicalDriveSecurityStatus(PCDA cda, std::uint16_t pd_number);
bool SA_DoRefreshPhysicalDriveSecurityStatus(PCDA cda, std::uint16_t pd_number);
SA_CAN_REFRESH_ALL_SECURITY SA_CanRefreshAllPhysicalDrivesSecurityStatus(PCDA cda);
bool SA_DoRefreshAllPhysicalDrivesSecurityStatus(PCDA cda);

SA_CAN_RESET_MNP_STATISTICS SA_CanResetPhysicalDriveMNPStatistics(PCDA cda, std::uint16_t pd_number,
                                                                  SA_MNP_RESET_MODE mode);
bool SA_DoResetPhysicalDriveMNPStatistics(PCDA cda, std::uint16_t pd_number, SA_MNP_RESET_MODE mode);

SC_END_INTERFACE
