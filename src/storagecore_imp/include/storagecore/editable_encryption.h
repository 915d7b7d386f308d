// Staging controller-based encryption in the editable configuration. A change is stored only when its check allows it.
//
// A `Safe` form takes each text with the size of its buffer; the plain form takes terminated texts. A check that is
// given no text only asks whether one could be staged. The empty text withdraws the one that is staged.
#pragma once

#include "storagecore/controller_settings.h"
#include "storagecore/editable_configuration.h"

// Zero means kEncrypted, so a zero-initialized request asks for encryption and not for plaintext.
enum class SA_VOLUME_ENCRYPTION : std::uint8_t { kEncrypted = 0, kPlaintext = 1 };

// Scale that the on and backup arguments of the change map onto: on without backup is kOn (2), on
// with backup is kOnWithBackup (3). kOff is 1 and not 0, so test against the enumerators, not for
// zero.
enum class SA_VOLATILE_KEY : std::uint8_t { kUnavailable = 0, kOff = 1, kOn = 2, kOnWithBackup = 3 };

enum class SA_GET_RECOVERY_QUESTION : std::uint8_t {
    kCopied = 1,
    kNoConfiguration = 2,
    kNullBuffer = 3,
    kBufferTooSmall = 4
};

// Going from kLocal to kRemote or back answers kNotSupported, not kModeNotOffered. Value 9 is
// unassigned, so keep the explicit numbers when adding an answer.
enum class SA_CAN_CHANGE_ENCRYPTION : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNotSupported = 3,  ///< Encryption at all, or a change between local and remote key management.
    kHbaModePending = 4,
    kEncryptedLogicalDrive = 5,  ///< It would lose its key.
    kNewLogicalDrive = 6,
    kNoChange = 7,
    kInvalidMode = 8,
    kLogicalDriveNotOk = 10,
    kModeNotOffered = 11,
    kClearingNotOffered = 12,
    kLocked = 13,
    kSedEncryptionOn = 14,
};

// The numbers belong to this enum alone: 5 is kExpressMode here but kInvalidKey in
// SA_CAN_SET_MASTER_KEY. A logged number can be read only together with its type.
enum class SA_CAN_ALLOW_PLAINTEXT : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoEncryption = 3,
    kInvalidMode = 4,
    kExpressMode = 5,
    kNoChange = 6,
    kNewLogicalDrive = 7,
    kNotSupported = 8,
    kLocked = 9,
};

// kNoEncryption and kEncryptionOff are different states, because switching encryption off keeps
// its configuration; the second can be left through the toggle.
enum class SA_CAN_SET_FIRMWARE_LOCK : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoChange = 3,
    kNoEncryption = 4,
    kExpressMode = 5,
    kEncryptionOff = 6,
    kNotSupported = 7,
};

enum class SA_CAN_TOGGLE_ENCRYPTION : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoEncryption = 3,
    kExpressMode = 4,
    kNoChange = 5,
    kLogicalDriveChangingKeys = 6,
    kNewLogicalDrive = 7,
    kEncryptedLogicalDriveBusy = 8,
    kNotSupported = 9,
    kEncryptedLogicalDrive = 10,
    kBootPasswordActive = 11,
    kLocked = 12,
    kRebootRequired = 13,
};

// kNoEncryption and kExpressMode make the key depend on the mode, so stage kLocal or kRemote
// before the master key.
enum class SA_CAN_SET_MASTER_KEY : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoEncryption = 3,
    kExpressMode = 4,
    kInvalidKey = 5,
    kLogicalDriveKeyMissing = 6,
    kNotSupported = 7,
    kChangeBlocked = 8,
    kKeyWithoutSize = 9,
    kLocked = 10,
};

// kInvalidRole and kNoUserRole are separate answers: the first is about the argument, the second
// about whether there is a user role to set a password for.
enum class SA_CAN_SET_PASSWORD : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoEncryption = 3,
    kExpressMode = 4,
    kInvalidPassword = 5,
    kInvalidRole = 6,
    kNoUserRole = 7,
    kPasswordWithoutSize = 8,
};

// Question and answer are judged in one call, so each has its own answer for a bad text and for a
// missing size. kNothingToWithdraw covers empty texts when no pair is there to take back.
enum class SA_CAN_SET_RECOVERY : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoEncryption = 3,
    kExpressMode = 4,
    kInvalidQuestion = 5,
    kInvalidAnswer = 6,
    kNothingToWithdraw = 7,
    kQuestionWithoutSize = 8,
    kAnswerWithoutSize = 9,
};

// Here kNoEncryption is 2 and kNoConfiguration is 3, the reverse of the enums above. Don't carry
// the raw numbers over from one check to another.
enum class SA_CAN_SET_BOOT_PASSWORD : std::uint8_t {
    kAllowed = 1,
    kNoEncryption = 2,
    kNoConfiguration = 3,
    kInvalidPassword = 4,
    kEncryptionOff = 5,
    kExpressMode = 6,
    kSuspended = 7,
    kNotSupported = 8,
    kPasswordWithoutSize = 9,
    kLocked = 10,
    kUefiKeyServerPending = 11,
};

// kNoConfiguration is 7 here, not 2. Since removal from kSuspended is refused, the way to kNone
// leads through kActive.
enum class SA_CAN_SET_BOOT_PASSWORD_STATE : std::uint8_t {
    kAllowed = 1,
    kExpressMode = 2,
    kNoBootPassword = 3,
    kLocked = 4,
    kNoEncryption = 5,
    kEncryptionOff = 6,
    kNoConfiguration = 7,
    kNoChange = 8,
    kSuspended = 9,  ///< A suspended boot password cannot be removed.
    kNotSupported = 10,
};

// The word carries two sizes and a second flag that depends on other settings: it needs a boot
// password, the cache and the first size. Stage the boot password before a word that has this
// flag.
enum class SA_CAN_SET_KEY_CACHE : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNotSupported = 3,
    kFirstSizeNotSupported = 4,
    kSecondSizeNotSupported = 5,
    kInvalidFirstSize = 6,
    kInvalidSecondSize = 7,
    kNoEncryption = 8,
    kEncryptionOff = 9,
    kNotRemoteMode = 10,
    kLocked = 11,
    kSecondFlagNotSupported = 12,
    kSecondFlagNeedsBootPassword = 13,
    kSecondFlagNeedsCache = 14,
    kSecondFlagNeedsFirstSize = 15,
};

// kRefused is 2, so a result cast to an integer is nonzero in both cases; compare with kStored.
enum class SA_SET_KEY_CACHE_RESULT : std::uint8_t { kStored = 1, kRefused = 2 };

// Encoding a drive and changing its volatile keys exclude each other: kVolatileKeysStaged here has
// its counterpart in kEncodeStaged of SA_CAN_SET_VOLATILE_KEY. Values 13 and 22 are unassigned.
enum class SA_CAN_SET_VOLUME_ENCRYPTION : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoSuchDrive = 3,
    kNoEncryption = 4,
    kExpressMode = 5,
    kNoChange = 6,
    kPlaintextNotAllowed = 7,
    kCannotDecrypt = 8,
    kWithdrawalMustKeepData = 9,
    kEncryptionOff = 10,
    kInvalidRequest = 11,
    kNotDataArray = 12,
    kQueueFull = 14,
    kLogicalDriveNotOk = 15,
    kNotTransformable = 16,
    kControllerNotOk = 17,  ///< Or locked.
    kCacheDisabled = 18,
    kNotEnoughMemory = 19,
    kVolatileKeysStaged = 20,
    kNotSupported = 21,
    kLuCacheNotOk = 23,
};

// Asking for a backup with the keys off is kBackupWithoutKeys; with the keys on, a backup still
// needs remote key management, or the answer is kBackupNeedsRemoteMode.
enum class SA_CAN_SET_VOLATILE_KEY : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNoSuchDrive = 3,
    kBackupWithoutKeys = 4,
    kNoEncryption = 5,
    kEncryptionOff = 6,
    kExpressMode = 7,
    kBackupNeedsRemoteMode = 8,
    kNotEncrypted = 9,
    kNotDataArray = 10,
    kKeyOperationRunning = 11,
    kLogicalDriveNotOk = 12,
    kEncodeStaged = 13,
    kNoChange = 14,
    kNotSupported = 15,
    kLocked = 16,
};

SC_BEGIN_INTERFACE

// The controller's settings

SA_ENCRYPTION_MODE SA_GetEditableControllerEncryption(PCDA cda);
SA_CAN_CHANGE_ENCRYPTION SA_CanChangeEditableControllerEncryption(PCDA cda, SA_ENCRYPTION_MODE mode);
/// Local and remote key management then need a master key; and, coming from another mode, a crypto officer's password.
bool SA_ChangeEditableControllerEncryption(PCDA cda, SA_ENCRYPTION_MODE mode);

SA_SWITCH SA_GetEditableControllerEncryptionPlaintextAllowed(PCDA cda);
// Allow plaintext before asking for a plaintext drive, which is otherwise refused with
// kPlaintextNotAllowed.
SA_CAN_ALLOW_PLAINTEXT SA_CanAllowEditableEncryptionPlaintextVolumes(PCDA cda, bool allow);
bool SA_AllowEditableEncryptionPlaintextVolumes(PCDA cda, bool allow);

SA_SWITCH SA_GetEditableControllerFirmwareLock(PCDA cda);
SA_CAN_SET_FIRMWARE_LOCK SA_CanSetEditableControllerFirmwareLock(PCDA cda, bool locked);
// False carries no reason. To report one, call the check with the same arguments.
bool SA_SetEditableControllerFirmwareLock(PCDA cda, bool locked);

/// Switching encryption off keeps its configuration.
bool SA_GetEditableControllerEncryptionToggle(PCDA cda);
// While encryption is off, the checks for firmware lock, boot password and its state, key cache,
// drive encryption and volatile keys can answer kEncryptionOff, so switch it on before staging
// those.
SA_CAN_TOGGLE_ENCRYPTION SA_CanToggleEditableControllerEncryption(PCDA cda, bool on);
bool SA_ToggleEditableControllerEncryption(PCDA cda, bool on);

SA_BOOT_PASSWORD_STATE SA_GetEditableEncryptionBootPasswordState(PCDA cda);
SA_CAN_SET_BOOT_PASSWORD_STATE SA_CanSetEditableEncryptionBootPasswordState(PCDA cda, SA_BOOT_PASSWORD_STATE state);
bool SA_SetEditableEncryptionBootPasswordState(PCDA cda, SA_BOOT_PASSWORD_STATE state);

/// For the word see key_cache in storagecore/encryption_operations.h.
std::uint64_t SA_GetEditableEncryptionKeyCache(PCDA cda);
// One call takes the whole word. To change a single part, start from the word that the getter
// returns, or the other parts are replaced too.
SA_CAN_SET_KEY_CACHE SA_CanSetEditableEncryptionKeyCache(PCDA cda, std::uint64_t word);
SA_SET_KEY_CACHE_RESULT SA_SetEditableEncryptionKeyCache(PCDA cda, std::uint64_t word);

// Credentials. For their rules see storagecore/encryption_credentials.h.

SA_CAN_SET_MASTER_KEY SA_CanSetEditableControllerEncryptionKeySafe(PCDA cda, const char* key, std::size_t key_size);
SA_CAN_SET_MASTER_KEY SA_CanSetEditableControllerEncryptionKey(PCDA cda, const char* key);
bool SA_SetEditableControllerEncryptionKeySafe(PCDA cda, const char* key, std::size_t key_size);
bool SA_SetEditableControllerEncryptionKey(PCDA cda, const char* key);

// Role 0 is kCryptoOfficer, while kNone is 0xFF; a zero-initialized role therefore addresses the
// crypto officer's password.
SA_CAN_SET_PASSWORD SA_CanSetEditableControllerEncryptionPasswordSafe(PCDA cda, SA_ENCRYPTION_ROLE role,
                                                                      const char* password, std::size_t size);
SA_CAN_SET_PASSWORD SA_CanSetEditableControllerEncryptionPassword(PCDA cda, SA_ENCRYPTION_ROLE role,
                                                                  const char* password);
bool SA_SetEditableControllerEncryptionPasswordSafe(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password,
                                                    std::size_t size);
bool SA_SetEditableControllerEncryptionPassword(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password);

// Nothing returns the size that is needed, so after kBufferTooSmall the caller must pick a larger
// buffer and try again.
SA_GET_RECOVERY_QUESTION SA_GetEditableEncryptionRecoveryQuestion(PCDA cda, char* buffer, std::size_t size);
SA_CAN_SET_RECOVERY SA_CanSetEditableEncryptionQuestionAndAnswerSafe(PCDA cda, const char* question,
                                                                     std::size_t question_size, const char* answer,
                                                                     std::size_t answer_size);
SA_CAN_SET_RECOVERY SA_CanSetEditableEncryptionQuestionAndAnswer(PCDA cda, const char* question, const char* answer);
bool SA_SetEditableEncryptionQuestionAndAnswerSafe(PCDA cda, const char* question, std::size_t question_size,
                                                   const char* answer, std::size_t answer_size);
bool SA_SetEditableEncryptionQuestionAndAnswer(PCDA cda, const char* question, const char* answer);

/// Staging a boot password also makes it active.
SA_CAN_SET_BOOT_PASSWORD SA_CanSetEditableEncryptionBootPasswordSafe(PCDA cda, const char* password, std::size_t size);
// A suspended boot password blocks staging a new one with kSuspended, although a staged one would
// become active.
SA_CAN_SET_BOOT_PASSWORD SA_CanSetEditableEncryptionBootPassword(PCDA cda, const char* password);
bool SA_SetEditableEncryptionBootPasswordSafe(PCDA cda, const char* password, std::size_t size);
bool SA_SetEditableEncryptionBootPassword(PCDA cda, const char* password);

// Logical drives

/// Encrypting an existing drive without `keep_data` destroys its data. To withdraw that, ask for plaintext and keep it.
SA_CAN_SET_VOLUME_ENCRYPTION SA_CanSetEditableLogicalDriveEncryption(PCDA cda, std::uint16_t ld_number,
                                                                     SA_VOLUME_ENCRYPTION wanted, bool keep_data);
// After a staged (kEncrypted, false) on an existing drive, (kPlaintext, true) withdraws it,
// whereas (kPlaintext, false) is refused with kWithdrawalMustKeepData.
bool SA_SetEditableLogicalDriveEncryption(PCDA cda, std::uint16_t ld_number, SA_VOLUME_ENCRYPTION wanted,
                                          bool keep_data);

SA_VOLATILE_KEY SA_GetEditableLogicalDriveVolatileKey(PCDA cda, std::uint16_t ld_number);
// The drive must be an encrypted one, or the answer is kNotEncrypted; an encoding staged for it is
// refused as kEncodeStaged.
SA_CAN_SET_VOLATILE_KEY SA_CanSetEditableLogicalDriveVolatileKey(PCDA cda, std::uint16_t ld_number, bool on,
                                                                 bool backup);
bool SA_SetEditableLogicalDriveVolatileKey(PCDA cda, std::uint16_t ld_number, bool on, bool backup);

SC_END_INTERFACE
