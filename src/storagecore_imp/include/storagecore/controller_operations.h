// The controller's settings and actions that take effect at once, without an editable configuration.
//
// Each action runs its check first, and sends nothing unless that answers kAllowed. It is true when the controller
// took the write.
#pragma once

#include "storagecore/controller.h"
#include "storagecore/controller_settings.h"

/// For each operation that was asked about, either its own bit or the bit of a reason against it.
using SA_CLEAR_CONFIGURATION_RESULT = std::uint32_t;

// The operations
inline constexpr std::uint32_t kClearConfigurationRemoveLogicalDrives = 0x1;
inline constexpr std::uint32_t kClearConfigurationRemoveEncryption = 0x4;
inline constexpr std::uint32_t kClearConfigurationClearNVRAM = 0x8;
inline constexpr std::uint32_t kClearConfigurationClearPhysicalDriveCCM = 0x10;  ///< Allowed: for at least one drive.
inline constexpr std::uint32_t kClearConfigurationDisableSEDEncryption = 0x20;

namespace clear_refusal {
inline constexpr std::uint32_t kNoLogicalDrives = 0x100;
inline constexpr std::uint32_t kHbaMode = 0x200;  ///< Current or pending.
inline constexpr std::uint32_t kEncryptionNotSupported = 0x800;
inline constexpr std::uint32_t kNoEncryptionConfiguration = 0x1000;
inline constexpr std::uint32_t kEncryptedLogicalDrives = 0x4000;
inline constexpr std::uint32_t kEncryptionChanging = 0x8000;
inline constexpr std::uint32_t kNvramNotSupported = 0x40000;
inline constexpr std::uint32_t kNoPhysicalDrives = 0x80000;
inline constexpr std::uint32_t kDriveNotMasked = 0x100000;
inline constexpr std::uint32_t kEncryptionLocked = 0x200000;
inline constexpr std::uint32_t kCommandNotSupported = 0x400000;
inline constexpr std::uint32_t kSedNotSupported = 0x1000000;
inline constexpr std::uint32_t kSedOff = 0x2000000;
inline constexpr std::uint32_t kSedBusy = 0x4000000;
inline constexpr std::uint32_t kSedLocked = 0x8000000;
inline constexpr std::uint32_t kSedLogicalDrives = 0x10000000;
inline constexpr std::uint32_t kFirmwareActivationRunning = 0x80000000;  ///< Only ever alone.
}  // namespace clear_refusal

enum class SA_CAN_SET_I2C_ADDRESS : std::uint8_t {
    kAllowed = 1,
    kUnchanged = 2,
    kNoI2cInterface = 3,
    kNotSupported = 4,
    kFirmwareActivationRunning = 5,
};

enum class SA_CAN_CHANGE_OOB : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNotSupported = 3,
    kInvalidInterface = 4,
    kInvalidFirstInterfaceSettings = 5,
    kInvalidSecondInterfaceSettings = 6,
    kFirmwareActivationRunning = 7,
    kControllerNotOk = 8,
};

enum class SA_CAN_SET_BOOTABLE_VOLUME : std::uint8_t {
    kAllowed = 1,
    kNotSupported = 2,
    kInvalidPrecedence = 3,
    kInvalidType = 4,
    kLogicalDriveUnfit = 5,
    kPhysicalDriveUnfit = 6,
    kRemoteVolumeUnfit = 7,
    kFirmwareActivationRunning = 8,
};

enum class SA_CAN_CLEAR_BOOTABLE_VOLUME : std::uint8_t {
    kAllowed = 1,
    kNotSupported = 2,
    kInvalidPrecedence = 3,
    kFirmwareActivationRunning = 4,
};

enum class SA_CAN_CHANGE_CONTROLLER_MODE : std::uint8_t {
    kAllowed = 1,
    kInvalidMode = 2,
    kNotSupported = 4,
    kAlreadyPending = 8,
    kLogicalDrivesExist = 16,
    kEncryptionConfigured = 32,
    kLogicalDrivesAndEncryption = 48,
    kFirmwareActivationRunning = 64,
};

/// Not the numbers of SA_POWER_MODE, in which the modes are reported.
enum class SA_REQUESTED_POWER_MODE : std::uint8_t { kMinimum = 1, kBalanced = 2, kMaximum = 4 };

enum class SA_CAN_CHANGE_POWER_MODE : std::uint8_t {
    kAllowed = 1,
    kNotSupported = 2,
    kAlreadyPending = 3,
    kFirmwareActivationRunning = 4,
};

enum class SA_CAN_SET_BOOTABLE_DRIVE_COUNT : std::uint8_t {
    kAllowed = 1,
    kUnchanged = 2,
    kFirmwareActivationRunning = 3,
};

enum class SA_CAN_SET_SCAN_DURATION : std::uint8_t {
    kAllowed = 0,
    kNotSupported = 1,
    kUnchanged = 2,
    kTooLong = 3,
    kUnreadable = 4,
};

/// Not the numbers of SA_PCIE_ORDERING, in which the orderings are reported.
enum class SA_REQUESTED_PCIE_ORDERING : std::uint8_t { kStrict = 0, kRelaxed = 1 };

enum class SA_CAN_CHANGE_PCIE_ORDERING : std::uint8_t {
    kAllowed = 1,
    kNotSupported = 2,
    kAlreadyPending = 3,
    kInvalidOrdering = 4,
};

enum class SA_CAN_SET_EVENT_LOG_POLICY : std::uint8_t {
    kAllowed = 0,
    kNotSupported = 1,
    kInvalidPolicy = 2,
    kUnchanged = 3,
};

enum class SA_SET_EVENT_LOG_POLICY_RESULT : std::uint8_t { kWritten = 0, kNotWritten = 1 };

SC_BEGIN_INTERFACE

/// Takes seconds since the epoch, and sets the clock to the local time of that moment.
bool SA_SetControllerTime(PCDA cda, std::uint64_t time);

SA_CAN_SET_I2C_ADDRESS SA_CanSetControllerI2CAddress(PCDA cda, std::uint8_t address);
bool SA_SetControllerI2CAddress(PCDA cda, std::uint8_t address);

SA_CAN_CHANGE_OOB SA_CanChangeControllerOOBConfiguration(PCDA cda, const SA_OOB_CONFIGURATION* configuration);
/// Takes effect with the next reboot. Clears, in the caller's record, the settings that the interface does not have.
bool SA_DoChangeControllerOOBConfiguration(PCDA cda, SA_OOB_CONFIGURATION* configuration);

/// `operations` is a mask of kClearConfiguration bits.
SA_CLEAR_CONFIGURATION_RESULT SA_CanClearConfiguration(PCDA cda, std::uint32_t operations);
/// Runs those of the operations that the check allows, and gives those that succeeded. The keys stay while logical
/// drives that were to be removed are still there. Re-initializes the data area when anything was sent.
std::uint32_t SA_DoClearConfiguration(PCDA cda, std::uint32_t operations);

SA_CAN_SET_BOOTABLE_VOLUME SA_CanSetBootableVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence, SA_BOOT_DEVICE_TYPE type,
                                                   std::uint16_t number);
bool SA_DoSetBootableVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence, SA_BOOT_DEVICE_TYPE type, std::uint16_t number);
SA_CAN_CLEAR_BOOTABLE_VOLUME SA_CanClearBootableVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence);
bool SA_DoClearBootableVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence);
/// For a device that changes its role. True also when it is neither of the two boot volumes.
bool _SA_ClearBootVolume(PCDA cda, SA_BOOT_DEVICE_TYPE type, std::uint16_t number);

// The three changes below take effect with the next reboot.

/// The controller's mode is the one that all its connectors are given.
SA_CAN_CHANGE_CONTROLLER_MODE SA_CanChangeControllerMode(PCDA cda, SA_CONNECTOR_MODE mode);
/// Re-initializes the data area once the check has passed.
bool SA_DoChangeControllerMode(PCDA cda, SA_CONNECTOR_MODE mode);

SA_CAN_CHANGE_POWER_MODE SA_CanChangePowerMode(PCDA cda, SA_REQUESTED_POWER_MODE mode);
bool SA_DoChangePowerMode(PCDA cda, SA_REQUESTED_POWER_MODE mode);

SA_CAN_CHANGE_PCIE_ORDERING SA_CanChangeControllerPCIeOrdering(PCDA cda, SA_REQUESTED_PCIE_ORDERING ordering);
bool SA_DoChangeControllerPCIeOrdering(PCDA cda, SA_REQUESTED_PCIE_ORDERING ordering);

SA_CAN_SET_BOOTABLE_DRIVE_COUNT SA_CanSetControllerOSBootableDriveCount(PCDA cda, std::uint8_t count);
/// Re-initializes the data area, even when the check refuses.
bool SA_SetControllerOSBootableDriveCount(PCDA cda, std::uint8_t count);

SA_CAN_SET_SCAN_DURATION SA_CanSetControllerExpanderMinimumScanDuration(PCDA cda, std::uint16_t seconds);
bool SA_SetControllerExpanderMinimumScanDuration(PCDA cda, std::uint16_t seconds);

SA_CAN_SET_EVENT_LOG_POLICY SA_CanSetControllerPersistentEventLogPolicy(PCDA cda, SA_EVENT_LOG_POLICY policy);
SA_SET_EVENT_LOG_POLICY_RESULT SA_SetControllerPersistentEventLogPolicy(PCDA cda, SA_EVENT_LOG_POLICY policy);

SC_END_INTERFACE
