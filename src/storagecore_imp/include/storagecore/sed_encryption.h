// The controller's management of self-encrypting drives (SEDs): its master key, that key's identifier, and the adapter
// password that it may ask for at every start. For the drives themselves see storagecore/sed_drives.h.
//
// A credential comes with the size of its buffer, and ends at its first NUL or with that buffer. Only the validators
// take a length instead. The answers for "allowed" and "done" differ from function to function: test them by name.
#pragma once

#include "storagecore/encryption_credentials.h"
#include "storagecore/encryption_status.h"

/// Room for any key identifier and its terminator.
inline constexpr std::size_t kMinDefaultMasterKeyIdentifierBufferSize = 33;

/// The parts of SA_GetSEDEncryptionAdapterPasswordStatus. The lower 32 bits are as the controller reports them.
namespace adapter_password_status {
inline constexpr unsigned kAttemptsShift = 32;

/// Without one the controller cannot be unlocked.
constexpr std::uint8_t Attempts(std::uint64_t status) { return static_cast<std::uint8_t>(status >> kAttemptsShift); }
}  // namespace adapter_password_status

/// The bits of SA_CheckSEDEncryptionMasterKey: those of a password, and one more.
namespace sed_key_defect {
using namespace password_defect;
inline constexpr std::uint32_t kBadMode = 0x100;
}  // namespace sed_key_defect

/// The bits of SA_CheckSEDEncryptionMasterKeyIdentifier.
namespace sed_identifier_defect {
inline constexpr std::uint32_t kMissing = 0x1;  ///< Only ever alone.
inline constexpr std::uint32_t kTooLong = 0x2;
inline constexpr std::uint32_t kBadCharacter = 0x4;
inline constexpr std::uint32_t kBadMode = 0x8;
}  // namespace sed_identifier_defect

/// The bits of SA_CheckSEDEncryptionAdapterPassword. Those for a missing text and for its length come alone.
namespace adapter_password_defect {
inline constexpr std::uint32_t kTooShort = 0x1;
inline constexpr std::uint32_t kTooLong = 0x2;
inline constexpr std::uint32_t kBadCharacter = 0x4;
inline constexpr std::uint32_t kMissing = 0x8;
inline constexpr std::uint32_t kNoLowerCase = 0x10;
inline constexpr std::uint32_t kNoUpperCase = 0x20;
inline constexpr std::uint32_t kNoDigit = 0x40;
inline constexpr std::uint32_t kNoSymbol = 0x80;
}  // namespace adapter_password_defect

/// The bits of SA_CheckSEDEncryptionPhysicalDrivePSID.
namespace psid_defect {
inline constexpr std::uint32_t kMissing = 0x1;
inline constexpr std::uint32_t kBadCharacter = 0x2;
inline constexpr std::uint32_t kBadLength = 0x4;
}  // namespace psid_defect

/// The controller's settings and the changes staged for them. It belongs to one caller.
struct SA_CONTROLLER_SED_INFO;

enum class SA_GET_SED_INFO_RESULT : std::uint8_t {
    kCreated = 0,
    kNotSupported = 1,
    kOutOfMemory = 2,
    kNullArgument = 3,
    kControllerEncryptionInUse = 4,
    kBlocked = 5,
};

enum class SA_CAN_CHANGE_SED_MODE : std::uint8_t {
    kAllowed = 0,
    kInvalidArgument = 1,
    kUnchanged = 2,
    kLockedWithOwnedDrives = 3,
    kEncryptedLogicalDrives = 4,
};

enum class SA_CAN_CHANGE_SED_MASTER_KEY : std::uint8_t {
    kAllowed = 0,
    kNullRecord = 1,
    kOff = 2,
    kNoSize = 3,
    kNoKey = 4,
    kInvalidKey = 5,
    kModeForbids = 6,
    kLocked = 7,
};

enum class SA_CAN_CHANGE_SED_KEY_IDENTIFIER : std::uint8_t {
    kAllowed = 0,
    kNullRecord = 1,
    kOff = 2,
    kNoSize = 3,
    kNoIdentifier = 4,
    kInvalidIdentifier = 5,
    kUnchanged = 6,
    kModeForbids = 7,
    kLocked = 8,
};

enum class SA_CAN_CHANGE_ADAPTER_PASSWORD : std::uint8_t {
    kAllowed = 0,
    kInvalidArgument = 1,
    kOff = 2,
    kKeyChangeStaged = 3,
    kUnchanged = 4,
    kInvalidPassword = 5,
    kNotInUse = 6,
};

enum class SA_CAN_CHANGE_ADAPTER_PASSWORD_STATE : std::uint8_t {
    kAllowed = 0,
    kNullRecord = 1,
    kNoLocalKey = 2,
    kUnchanged = 3,
};

// The two ways in which an action on self-encrypting drives answers. A command that fails counts as refused.
enum class SA_SED_RESULT : std::uint8_t { kDone = 1, kRefused = 2 };
enum class SA_SED_ERROR : std::uint8_t { kNone = 0, kRefused = 1 };

enum class SA_UPDATE_SED_INFO_RESULT : std::uint8_t {
    kSent = 0,
    kNullRecord = 1,
    kNothingStaged = 2,
    kFailed = 3,
    kBlocked = 4,
    kNoMasterKeyStaged = 5,
    kNoCurrentKey = 6,
    kInvalidCurrentKey = 7,
    kAdapterPasswordRequired = 8,
};

enum class SA_CAN_UNLOCK_SED : std::uint8_t {
    kAllowed = 1,
    kNotSupported = 2,
    kOff = 3,
    kNoAdapterPassword = 4,
    kNoAttemptsLeft = 5,
    kInvalidPassword = 6,
    kNotLocked = 7,
};

SC_BEGIN_INTERFACE

// Identifiers. Their buffers need kMinDefaultMasterKeyIdentifierBufferSize bytes.

/// Leaves the buffer as it was unless there is an identifier to put in it.
char* SA_GetControllerSEDEncryptionMasterKeyIdentifier(PCDA cda, char* buffer, std::size_t size);
/// The controller's WWN and product id. For a buffer that is too small, an empty text of its own.
const char* SA_GetSEDEncryptionDefaultMasterKeyIdentifier(PCDA cda, char* buffer, std::size_t size);
/// Gives `first`. Both texts are empty for a drive that is not foreign.
char* SA_GetForeignSEDKeyIdentifier(PCDA cda, std::uint16_t pd_number, char* first, std::size_t first_size,
                                    char* second, std::size_t second_size);

// Validators. Each gives 0 for an acceptable text; `length` is without a terminator.

/// 8 to 32 printable characters without a blank; of lower case, upper case, digits and symbols at least one each.
std::uint32_t SA_CheckSEDEncryptionMasterKey(PCDA cda, SA_SED_MODE mode, const char* key, std::size_t length);
/// 1 to 32 printable characters.
std::uint32_t SA_CheckSEDEncryptionMasterKeyIdentifier(PCDA cda, SA_SED_MODE mode, const char* identifier,
                                                       std::size_t length);
/// By the rule for a master key.
std::uint32_t SA_CheckSEDEncryptionAdapterPassword(PCDA cda, const char* password, std::size_t length);
/// 8 to 32 letters and digits, as printed on the drive. A NUL within the length is a bad character.
std::uint32_t SA_CheckSEDEncryptionPhysicalDrivePSID(const char* psid, std::size_t length);

// The settings: fetch a record, stage changes in it, send it and destroy it. A check that is given neither a text nor a
// size asks only whether that setting can be changed. An empty text withdraws what was staged.

SA_GET_SED_INFO_RESULT SA_GetControllerSEDEncryptionInfoForUpdate(PCDA cda, SA_CONTROLLER_SED_INFO** info);
/// Wipes and frees it. Accepts null.
void SA_DestroyControllerSEDEncryptionInfoForUpdate(SA_CONTROLLER_SED_INFO* info);

/// To kOff, which drops all else that was staged, or to kLocalKey.
SA_CAN_CHANGE_SED_MODE SA_CanChangeControllerSEDEncryptionMode(const SA_CONTROLLER_SED_INFO* info, SA_SED_MODE mode);
SA_SED_RESULT SA_DoChangeControllerSEDEncryptionMode(SA_CONTROLLER_SED_INFO* info, SA_SED_MODE mode);

SA_CAN_CHANGE_SED_MASTER_KEY SA_CanChangeControllerSEDEncryptionMasterKey(const SA_CONTROLLER_SED_INFO* info,
                                                                          const char* key, std::size_t size);
SA_SED_RESULT SA_DoChangeControllerSEDEncryptionMasterKey(SA_CONTROLLER_SED_INFO* info, const char* key,
                                                          std::size_t size);

SA_CAN_CHANGE_SED_KEY_IDENTIFIER SA_CanChangeControllerSEDEncryptionMasterKeyIdentifier(
    const SA_CONTROLLER_SED_INFO* info, const char* identifier, std::size_t size);
SA_SED_RESULT SA_DoChangeControllerSEDEncryptionMasterKeyIdentifier(SA_CONTROLLER_SED_INFO* info,
                                                                    const char* identifier, std::size_t size);

/// Stage it after its state and, unless the mode changes too, before a key or an identifier.
SA_CAN_CHANGE_ADAPTER_PASSWORD SA_CanChangeControllerSEDEncryptionAdapterPassword(const SA_CONTROLLER_SED_INFO* info,
                                                                                  const char* password,
                                                                                  std::size_t size);
SA_SED_ERROR SA_DoChangeControllerSEDEncryptionAdapterPassword(SA_CONTROLLER_SED_INFO* info, const char* password,
                                                               std::size_t size);

SA_CAN_CHANGE_ADAPTER_PASSWORD_STATE SA_CanChangeControllerSEDEncryptionAdapterPasswordState(
    const SA_CONTROLLER_SED_INFO* info, bool in_use);
SA_SED_ERROR SA_DoChangeControllerSEDEncryptionAdapterPasswordState(SA_CONTROLLER_SED_INFO* info, bool in_use);

/// A change of mode needs no `current_key`. The adapter password is sent before the key and its identifier, so it may
/// have been changed when the answer is kFailed.
SA_UPDATE_SED_INFO_RESULT SA_UpdateControllerSEDEncryptionInfo(SA_CONTROLLER_SED_INFO* info, const char* current_key,
                                                               std::size_t size);

/// Sends the command alone: it neither checks nor re-initializes.
bool _SA_DisableControllerSEDEncryption(PCDA cda);

// Unlocking

/// See adapter_password_status. Asks the controller each time; 0 unless an adapter password is in use.
std::uint64_t SA_GetSEDEncryptionAdapterPasswordStatus(PCDA cda);
SA_CAN_UNLOCK_SED SA_CanUnlockControllerWithSEDEncryption(PCDA cda, const char* password, std::size_t size);
bool SA_DoUnlockControllerWithSEDEncryption(PCDA cda, const char* password, std::size_t size);

SC_END_INTERFACE
