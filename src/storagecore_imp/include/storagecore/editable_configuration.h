// A staged copy of a controller's configuration: create it, change it through check-and-change pairs, commit it.
// Nothing reaches the controller before the commit. A data area has at most one.
#pragma once

#include "storagecore/types.h"

enum class SA_ENCRYPTION_MODE : std::uint8_t { kNone = 0, kExpress = 1, kLocal = 2, kRemote = 3, kUnavailable = 0xFF };

enum class SA_ENCRYPTION_ROLE : std::uint8_t { kCryptoOfficer = 0, kUser = 1, kNone = 0xFF };

enum class SA_BOOT_PASSWORD_STATE : std::uint8_t { kNone = 0, kSuspended = 1, kActive = 2 };

enum class SA_CAN_CREATE_CONFIGURATION : std::uint8_t {
    kAllowed = 1,
    kAlreadyExists = 2,
    kConnectorModeDiffers = 3,  ///< In mixed mode, a drive is in another mode than its connector.
    kControllerNotOk = 4,
    kFirmwareActivationRunning = 5,
    kSedLocked = 6,
};

enum class SA_CAN_COMMIT : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kNothingToCommit = 3,
    kLogicalDriveNotLocked = 4,
    kCrcTestFailed = 5,  ///< Only ever in the commit's log line.
    kNoCryptoOfficerPassword = 6,
    kNoMasterKey = 7,
    kLoginNeeded = 8,  ///< Use the encrypted form of the commit.
    kSpareUnfitForRaid0 = 9,
    kLuCacheUnpaired = 10,
    kFirmwareActivationRunning = 11,
    kCryptoOfficerNeeded = 17,
    kWrongPassword = 18,
};

/// After kDone and kDoneWithErrors the editable configuration is gone. After the other two nothing was written, and it
/// is still there.
enum class SA_COMMIT_RESULT : std::uint8_t {
    kDone = 1,
    kRefused = 2,
    kDoneWithErrors = 3,     ///< See SA_GetEditableConfigurationCommitErrors. Nothing is rolled back.
    kControllerChanged = 4,  ///< Since the configuration was created; or that could not be ruled out.
};

/// commit_error bits: one for each kind of step that failed, or was left out because a step before it had failed.
using SA_COMMIT_ERRORS = std::uint64_t;

namespace commit_error {
inline constexpr SA_COMMIT_ERRORS kNone = 0;
inline constexpr SA_COMMIT_ERRORS kDeletion = 0x1;
inline constexpr SA_COMMIT_ERRORS kControllerParameters = 0x2;  ///< Also the MNP delay.
inline constexpr SA_COMMIT_ERRORS kSpares = 0x4;
inline constexpr SA_COMMIT_ERRORS kAccelerator = 0x8;
inline constexpr SA_COMMIT_ERRORS kClearEncryption = 0x10;
inline constexpr SA_COMMIT_ERRORS kEncryptionSetup = 0x20;
inline constexpr SA_COMMIT_ERRORS kCreatePlaintext = 0x40;
inline constexpr SA_COMMIT_ERRORS kRekeyAsPlaintext = 0x80;
inline constexpr SA_COMMIT_ERRORS kCreateEncrypted = 0x100;
inline constexpr SA_COMMIT_ERRORS kEncryptDiscardingData = 0x200;
inline constexpr SA_COMMIT_ERRORS kVolatileKeys = 0x400;
inline constexpr SA_COMMIT_ERRORS kDisableEncryption = 0x800;
inline constexpr SA_COMMIT_ERRORS kLabel = 0x1000;
inline constexpr SA_COMMIT_ERRORS kSurvivalPowerMode = 0x2000;
inline constexpr SA_COMMIT_ERRORS kSurfaceScan = 0x4000;
inline constexpr SA_COMMIT_ERRORS kCacheConfiguration = 0x8000;
inline constexpr SA_COMMIT_ERRORS kTransformation = 0x10000;
inline constexpr SA_COMMIT_ERRORS kLuCache = 0x20000;
inline constexpr SA_COMMIT_ERRORS kEncode = 0x40000;
inline constexpr SA_COMMIT_ERRORS kRekey = 0x80000;
inline constexpr SA_COMMIT_ERRORS kSpareSedQualification = 0x100000;
inline constexpr SA_COMMIT_ERRORS kEnableSedEncryption = 0x200000;
}  // namespace commit_error

SC_BEGIN_INTERFACE

SA_CAN_CREATE_CONFIGURATION SA_CanCreateEditableConfiguration(PCDA cda);
/// Re-initializes the data area. Also fails, although the check allows it, when a logical drive or the
/// controller's capabilities cannot be read.
bool SA_CreateEditableConfiguration(PCDA cda);
/// Does nothing when there is none.
void SA_DestroyEditableConfiguration(PCDA cda);

SA_CAN_COMMIT SA_CanCommitEditableConfiguration(PCDA cda);
SA_COMMIT_RESULT SA_CommitEditableConfiguration(PCDA cda);

/// The same with a login, which the controller is asked to verify when encryption changes are staged. A `Safe` form
/// takes the size of the password's buffer.
SA_CAN_COMMIT SA_CanCommitEncryptedEditableConfigurationSafe(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password,
                                                             std::size_t size);
SA_CAN_COMMIT SA_CanCommitEncryptedEditableConfiguration(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password);
SA_COMMIT_RESULT SA_CommitEncryptedEditableConfigurationSafe(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password,
                                                             std::size_t size);
SA_COMMIT_RESULT SA_CommitEncryptedEditableConfiguration(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password);

/// Of the last commit, until the next editable configuration is created.
SA_COMMIT_ERRORS SA_GetEditableConfigurationCommitErrors(PCDA cda);

bool SA_IsEditableControllerLUCacheEnabled(PCDA cda);
/// Writes everything but the credentials to the debug log.
void SA_DebugLogEditableConfiguration(PCDA cda, std::uint8_t level);

SC_END_INTERFACE
