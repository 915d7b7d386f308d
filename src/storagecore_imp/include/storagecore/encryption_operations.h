// The actions of controller-based encryption that take effect at once. Each runs only when its check allows it.
//
// A `Safe` form takes each text with the size of its buffer; the plain form takes terminated texts. A check that is
// given no password only asks whether the action is possible. The action itself refuses to run without one.
#pragma once

#include "storagecore/editable_configuration.h"

/// The bits of SA_GetEncryptionUserCapabilities: what a role may do.
namespace role_capability {
inline constexpr std::uint32_t kSetMasterKey = 0x2;
inline constexpr std::uint32_t kChangeSettings = 0x10;  ///< The mode, on and off, and plaintext volumes.
inline constexpr std::uint32_t kSetKeyCache = 0x20;
inline constexpr std::uint32_t kRekey = 0x40;  ///< Also to encrypt a logical drive, and to crypto-erase one.
inline constexpr std::uint32_t kLockFirmware = 0x80;
inline constexpr std::uint32_t kSetBootPassword = 0x2000;
inline constexpr std::uint32_t kImportForeignKey = 0x8000;
inline constexpr std::uint32_t kSetCryptoOfficerPassword = 0x80000;
inline constexpr std::uint32_t kSetUserPassword = 0x100000;
inline constexpr std::uint32_t kManageVolatileKeys = 0x800000;
}  // namespace role_capability

/// The parts of SA_GetControllerEncryptionKeyCacheStatus, and of the word that an editable configuration stages.
namespace key_cache {
inline constexpr std::uint64_t kEnabled = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kSecondFlag = std::uint64_t{1} << 62;
inline constexpr unsigned kSecondSizeShift = 16;

constexpr std::uint16_t FirstSize(std::uint64_t word) { return static_cast<std::uint16_t>(word); }
constexpr std::uint16_t SecondSize(std::uint64_t word) { return static_cast<std::uint16_t>(word >> kSecondSizeShift); }
}  // namespace key_cache

enum class SA_REKEY_MODE : std::uint8_t { kDiscardData = 0, kKeepData = 1 };

enum class SA_CAN_CLEAR_ENCRYPTION : std::uint8_t {
    kAllowed = 1,
    kNotSupported = 2,
    kNotConfigured = 3,
    kKeyNeeded = 4,  ///< A logical drive is encrypted.
    kLogicalDriveBusy = 5,
    kKeyRefused = 6,  ///< It is invalid, or none is wanted.
    kFirmwareActivationRunning = 7,
    kKeyWithoutSize = 8,
};

enum class SA_CAN_REKEY_CONTROLLER : std::uint8_t {
    kAllowed = 1,
    kNotConfigured = 2,
    kRoleNotPermitted = 3,
    kEncryptionOff = 4,
    kNotRemoteMode = 5,
    kNothingEncrypted = 6,
    kRekeyBlocked = 7,
    kLogicalDriveFailed = 8,  ///< Or it cannot be read.
    kSplitMirror = 9,
    kLuCacheFailed = 10,
    kParityInitializing = 11,
    kVolatileKeys = 12,
    kWrongPassword = 13,
    kNotSupported = 14,
    kFirmwareActivationRunning = 15,
    kPasswordWithoutSize = 16,
};

enum class SA_CAN_REKEY_VOLUME : std::uint8_t {
    kAllowed = 1,
    kNotFound = 2,
    kNotConfigured = 3,
    kEncryptionOff = 4,
    kExpressMode = 5,
    kNotEncrypted = 6,
    kVolatileKeys = 7,
    kNotDataDrive = 8,
    kLuCacheFailed = 9,
    kLogicalDriveNotOk = 10,
    kCacheNotOk = 11,
    kControllerNotOk = 12,
    kLocked = 13,
    kInvalidRole = 14,
    kRoleNotPermitted = 15,
    kWrongPassword = 16,
    kNotSupported = 17,
    kFirmwareActivationRunning = 19,
    kNoBackupPower = 20,
    kPasswordWithoutSize = 21,
};

enum class SA_CAN_RESTORE_VOLATILE_KEY : std::uint8_t {
    kAllowed = 1,
    kNotFound = 2,
    kInvalidRole = 3,
    kRoleNotPermitted = 4,
    kWrongPassword = 5,
    kNotDataDrive = 6,
    kNotConfigured = 7,
    kEncryptionOff = 8,
    kNotRemoteMode = 9,
    kNotEncrypted = 10,
    kNoVolatileKeys = 11,
    kNoBackup = 12,
    kKeyNotMissing = 13,
    kKeyOperationRunning = 14,
    kNotSupported = 15,
    kFirmwareActivationRunning = 16,
};

enum class SA_CAN_IMPORT_FOREIGN_KEY : std::uint8_t {
    kAllowed = 1,
    kInvalidKey = 2,
    kNotConfigured = 3,
    kEncryptionOff = 4,
    kNotLocalMode = 5,
    kNothingForeign = 6,
    kLocked = 7,
    kChangesBlocked = 8,
    kInvalidRole = 9,
    kRoleNotPermitted = 10,
    kWrongPassword = 11,
    kNotSupported = 12,
    kFirmwareActivationRunning = 13,
    kKeyWithoutSize = 14,
    kPasswordWithoutSize = 15,
};

enum class SA_IMPORT_FOREIGN_KEY_RESULT : std::uint8_t { kNotImported = 0, kImported = 1, kNoPassword = 2 };

enum class SA_CAN_RESET_PASSWORD : std::uint8_t {
    kAllowed = 1,
    kNoEncryption = 2,
    kNotConfigured = 3,
    kNoRecoveryQuestion = 4,
    kExpressMode = 5,
    kInvalidAnswer = 6,
    kInvalidPassword = 7,
    kNotSupported = 8,
    kFirmwareActivationRunning = 9,
    kAnswerWithoutSize = 10,
    kPasswordWithoutSize = 11,
};

enum class SA_CAN_RESCAN_REMOTE_KEYS : std::uint8_t {
    kAllowed = 1,
    kNotConfigured = 2,
    kNotRemoteMode = 3,
    kEncryptionOff = 4,
    kLocked = 5,
    kChangesBlocked = 6,
    kFirmwareActivationRunning = 7,
    kUefiKeyServer = 8,
};

enum class SA_CAN_CRYPTO_ERASE : std::uint8_t {
    kAllowed = 1,
    kNotFound = 2,
    kInvalidRole = 3,
    kNotConfigured = 4,
    kEncryptionOff = 5,
    kExpressMode = 6,
    kForeignKey = 7,
    kNotEncryptedOrBusy = 8,
    kLocked = 9,
    kLogicalDriveNotOk = 10,
    kArrayBusy = 11,
    kLogicalDriveResumable = 12,
    kNotDataDrive = 13,
    kRoleNotPermitted = 14,
    kWrongPassword = 15,
    kNotSupported = 16,
    kFirmwareActivationRunning = 18,
    kPasswordWithoutSize = 19,
};

enum class SA_CAN_UNLOCK_CONTROLLER : std::uint8_t {
    kAllowed = 1,
    kNoEncryption = 2,
    kNotSupported = 3,
    kEncryptionOff = 4,
    kFirmwareActivationRunning = 5,
    kControllerNotOk = 6,
    kNotConfigured = 7,
    kNoBootPassword = 8,
    kNotLocked = 9,
    kNoAttemptsLeft = 10,
    kInvalidPassword = 11,
};

SC_BEGIN_INTERFACE

// The getters give 0 for what is not there or cannot be read.

/// As the controller reports it, and read anew each time.
std::uint64_t SA_GetEncryptionPasswordStatus(PCDA cda, SA_ENCRYPTION_ROLE role);
/// role_capability bits.
std::uint32_t SA_GetEncryptionUserCapabilities(PCDA cda, SA_ENCRYPTION_ROLE role);
/// Gives `buffer`, which stays empty unless it has at least 257 bytes.
char* SA_GetEncryptionRecoveryQuestion(PCDA cda, char* buffer, std::size_t size);
/// See key_cache.
std::uint64_t SA_GetControllerEncryptionKeyCacheStatus(PCDA cda);
std::uint32_t SA_GetControllerEncryptionKMSAction(PCDA cda);
/// The data drives, missing ones too, of all arrays that hold an encrypted logical drive.
std::uint16_t SA_GetControllerEncryptionPhysicalDriveCount(PCDA cda);

/// Asks the controller. Always false in express mode, whose password nobody knows.
bool SA_VerifyEncryptionPasswordSafe(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password, std::size_t size);
bool SA_VerifyEncryptionPassword(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password);

/// The master key is wanted when a logical drive is encrypted, and must be null otherwise.
SA_CAN_CLEAR_ENCRYPTION SA_CanClearEncryptionConfigurationSafe(PCDA cda, const char* key, std::size_t key_size);
SA_CAN_CLEAR_ENCRYPTION SA_CanClearEncryptionConfiguration(PCDA cda, const char* key);
bool SA_ClearEncryptionConfigurationSafe(PCDA cda, const char* key, std::size_t key_size);
bool SA_ClearEncryptionConfiguration(PCDA cda, const char* key);
/// Without the check. Re-initializes the data area when it succeeds.
bool _SA_ClearEncryptionConfiguration(PCDA cda, const char* key, std::size_t key_size);

SA_CAN_REKEY_CONTROLLER SA_CanRekeyControllerSafe(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password,
                                                  std::size_t size);
SA_CAN_REKEY_CONTROLLER SA_CanRekeyController(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password);
bool SA_RekeyControllerSafe(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password, std::size_t size);
bool SA_RekeyController(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password);

SA_CAN_REKEY_VOLUME SA_CanRekeyEncryptionVolumeKeySafe(PCDA cda, std::uint16_t ld_number, SA_REKEY_MODE mode,
                                                       SA_ENCRYPTION_ROLE role, const char* password, std::size_t size);
SA_CAN_REKEY_VOLUME SA_CanRekeyEncryptionVolumeKey(PCDA cda, std::uint16_t ld_number, SA_REKEY_MODE mode,
                                                   SA_ENCRYPTION_ROLE role, const char* password);
/// Refuses a mode that has no name.
bool SA_RekeyEncryptionVolumeKeySafe(PCDA cda, std::uint16_t ld_number, SA_REKEY_MODE mode, SA_ENCRYPTION_ROLE role,
                                     const char* password, std::size_t size);
bool SA_RekeyEncryptionVolumeKey(PCDA cda, std::uint16_t ld_number, SA_REKEY_MODE mode, SA_ENCRYPTION_ROLE role,
                                 const char* password);

/// The answer for the first encrypted logical drive of the array that is refused.
SA_CAN_REKEY_VOLUME SA_CanRekeyArrayEncryptionVolumeKeySafe(PCDA cda, std::uint16_t array_number, SA_REKEY_MODE mode,
                                                            SA_ENCRYPTION_ROLE role, const char* password,
                                                            std::size_t size);
SA_CAN_REKEY_VOLUME SA_CanRekeyArrayEncryptionVolumeKey(PCDA cda, std::uint16_t array_number, SA_REKEY_MODE mode,
                                                        SA_ENCRYPTION_ROLE role, const char* password);
/// Stops at the first logical drive that fails.
bool SA_RekeyArrayEncryptionVolumeKeySafe(PCDA cda, std::uint16_t array_number, SA_REKEY_MODE mode,
                                          SA_ENCRYPTION_ROLE role, const char* password, std::size_t size);
bool SA_RekeyArrayEncryptionVolumeKey(PCDA cda, std::uint16_t array_number, SA_REKEY_MODE mode, SA_ENCRYPTION_ROLE role,
                                      const char* password);

SA_CAN_RESTORE_VOLATILE_KEY SA_CanRestoreLogicalDriveVolatileKeySafe(PCDA cda, std::uint16_t ld_number,
                                                                     SA_ENCRYPTION_ROLE role, const char* password,
                                                                     std::size_t size);
SA_CAN_RESTORE_VOLATILE_KEY SA_CanRestoreLogicalDriveVolatileKey(PCDA cda, std::uint16_t ld_number,
                                                                 SA_ENCRYPTION_ROLE role, const char* password);
bool SA_RestoreLogicalDriveVolatileKeySafe(PCDA cda, std::uint16_t ld_number, SA_ENCRYPTION_ROLE role,
                                           const char* password, std::size_t size);
bool SA_RestoreLogicalDriveVolatileKey(PCDA cda, std::uint16_t ld_number, SA_ENCRYPTION_ROLE role,
                                       const char* password);

/// `key` is the master key of the controller that the logical drives came from. The check can do without it.
SA_CAN_IMPORT_FOREIGN_KEY SA_CanImportForeignEncryptionKeySafe(PCDA cda, const char* key, std::size_t key_size,
                                                               SA_ENCRYPTION_ROLE role, const char* password,
                                                               std::size_t size);
SA_CAN_IMPORT_FOREIGN_KEY SA_CanImportForeignEncryptionKey(PCDA cda, const char* key, SA_ENCRYPTION_ROLE role,
                                                           const char* password);
SA_IMPORT_FOREIGN_KEY_RESULT SA_ImportForeignEncryptionKeySafe(PCDA cda, const char* key, std::size_t key_size,
                                                               SA_ENCRYPTION_ROLE role, const char* password,
                                                               std::size_t size);
SA_IMPORT_FOREIGN_KEY_RESULT SA_ImportForeignEncryptionKey(PCDA cda, const char* key, SA_ENCRYPTION_ROLE role,
                                                           const char* password);

/// Gives the crypto officer a new password in exchange for the recovery answer. The check can do without either.
SA_CAN_RESET_PASSWORD SA_CanResetEncryptionPasswordSafe(PCDA cda, const char* answer, std::size_t answer_size,
                                                        const char* password, std::size_t size);
SA_CAN_RESET_PASSWORD SA_CanResetEncryptionPassword(PCDA cda, const char* answer, const char* password);
bool SA_ResetEncryptionPasswordSafe(PCDA cda, const char* answer, std::size_t answer_size, const char* password,
                                    std::size_t size);
bool SA_ResetEncryptionPassword(PCDA cda, const char* answer, const char* password);

SA_CAN_RESCAN_REMOTE_KEYS SA_CanRescanEncryptionRemoteKeys(PCDA cda);
bool SA_RescanEncryptionRemoteKeys(PCDA cda);

/// Destroys the logical drive's data by giving it a new key.
SA_CAN_CRYPTO_ERASE SA_CanCryptoEraseLogicalDriveSafe(PCDA cda, std::uint16_t ld_number, SA_ENCRYPTION_ROLE role,
                                                      const char* password, std::size_t size);
SA_CAN_CRYPTO_ERASE SA_CanCryptoEraseLogicalDrive(PCDA cda, std::uint16_t ld_number, SA_ENCRYPTION_ROLE role,
                                                  const char* password);
bool SA_CryptoEraseLogicalDriveSafe(PCDA cda, std::uint16_t ld_number, SA_ENCRYPTION_ROLE role, const char* password,
                                    std::size_t size);
bool SA_CryptoEraseLogicalDrive(PCDA cda, std::uint16_t ld_number, SA_ENCRYPTION_ROLE role, const char* password);

/// The check looks only at the form of the boot password; whether it is the right one shows in the action.
SA_CAN_UNLOCK_CONTROLLER SA_CanUnlockController(PCDA cda, const char* boot_password, std::size_t size);
bool SA_DoUnlockController(PCDA cda, const char* boot_password, std::size_t size);

SC_END_INTERFACE
