// The state of the two kinds of encryption: the controller's own, and that of the self-encrypting drives (SEDs) which
// it manages. A bit without a name here is passed on as the controller reports it.
#pragma once

#include "storagecore/types.h"

/// The parts of SA_GetControllerEncryptionStatus.
namespace encryption_status {
inline constexpr std::uint64_t kEnabled = 0x1;
inline constexpr std::uint64_t kLocalKeyManagement = 0x2;
inline constexpr std::uint64_t kRecoveryQuestionSet = 0x4;
inline constexpr std::uint64_t kConfigured = 0x8;
inline constexpr std::uint64_t kExpress = 0x10;
inline constexpr std::uint64_t kLocked = 0x20;  ///< Until the boot password is given.
inline constexpr std::uint64_t kKeyCacheOn = 0x40;
inline constexpr std::uint64_t kUserPasswordSet = 0x80;
inline constexpr std::uint64_t kFirmwareLocked = 0x100;
inline constexpr std::uint64_t kRekeyBlocked = 0x400;
inline constexpr std::uint64_t kPlaintextVolumesAllowed = 0x800;
inline constexpr std::uint64_t kBootPasswordSet = 0x1000;
inline constexpr std::uint64_t kBootPasswordSuspended = 0x2000;
inline constexpr std::uint64_t kRemoteKeySet = 0x4000;
inline constexpr std::uint64_t kMasterKeyChangeBlocked = 0x10000;
inline constexpr std::uint64_t kChangesBlocked = 0x20000;  ///< No new configuration, key import or key rescan.
inline constexpr std::uint64_t kStateOne = 0x100000;
inline constexpr std::uint64_t kBootStateZero = 0x40000000;
inline constexpr std::uint64_t kBootStateOne = 0x80000000;

/// Five boot flags, with kBootStateOne only. The last shares its bit with the remote key's status.
inline constexpr unsigned kBootFlagsShift = 32;
/// Three bytes of the remote key's status; all ones when they cannot be read.
inline constexpr unsigned kRemoteKeyStatusShift = 36;
}  // namespace encryption_status

/// The bits of SA_GetControllerEncryptionEnabledFeatures.
namespace encryption_feature {
inline constexpr std::uint64_t kPasswordRecovery = 0x2;
inline constexpr std::uint64_t kUserRole = 0x4;
inline constexpr std::uint64_t kFirmwareLock = 0x8;
inline constexpr std::uint64_t kSwitchOff = 0x10;
inline constexpr std::uint64_t kPlaintextVolumes = 0x20;
inline constexpr std::uint64_t kRemoteMode = 0x40;
inline constexpr std::uint64_t kLocalMode = 0x80;
inline constexpr std::uint64_t kExpressMode = 0x100;
inline constexpr std::uint64_t kEncryptDiscardingData = 0x200;
inline constexpr std::uint64_t kEncryptKeepingData = 0x400;
inline constexpr std::uint64_t kControllerRekey = 0x800;
inline constexpr std::uint64_t kVolumeRekey = 0x1000;
inline constexpr std::uint64_t kMasterKeyChange = 0x2000;
inline constexpr std::uint64_t kVolatileKeys = 0x4000;
inline constexpr std::uint64_t kKeyCache = 0x8000;
inline constexpr std::uint64_t kBootPassword = 0x10000;
inline constexpr std::uint64_t kKeyCacheSecondFlag = 0x20000;
inline constexpr std::uint64_t kCryptoErase = 0x40000;
inline constexpr std::uint64_t kForeignKeyImport = 0x80000;
inline constexpr std::uint64_t kBootPasswordSuspension = 0x100000;
inline constexpr std::uint64_t kKeyManagerConversion = 0x200000;
inline constexpr std::uint64_t kClearConfiguration = 0x400000;
}  // namespace encryption_feature

/// The parts of SA_GetLogicalDriveEncryptionInfo.
namespace ld_encryption {
inline constexpr std::uint32_t kEncrypted = 0x1;
inline constexpr std::uint32_t kForeignKey = 0x2;  ///< Encrypted under a master key that the controller lacks.
inline constexpr std::uint32_t kBusyMask = 0x3C;   ///< Any of them keeps the encryption from being cleared.
inline constexpr std::uint32_t kControllerMask = 0xFF;
inline constexpr std::uint32_t kVolatileKeys = 0x100;
inline constexpr std::uint32_t kVolatileKeyBackup = 0x400;
inline constexpr std::uint32_t kSedEncrypted = 0x10000;
inline constexpr std::uint32_t kSedOperationPending = 0x20000;
inline constexpr std::uint32_t kForeignSed = 0x40000;  ///< Among the data drives and spares of its array.

inline constexpr unsigned kVolatileKeyStateShift = 12;
inline constexpr std::uint8_t kVolatileKeyIdle = 1;

/// kVolatileKeyIdle, 2 to 5 during an operation, or 0 from a controller that knows no volatile keys.
constexpr std::uint8_t VolatileKeyState(std::uint32_t info) { return info >> kVolatileKeyStateShift & 0xF; }
constexpr bool HasVolatileKeyOperation(std::uint32_t info)
{
    return (info & kVolatileKeys) != 0 && VolatileKeyState(info) != kVolatileKeyIdle;
}
}  // namespace ld_encryption

/// The bits of SA_GetPhysicalDriveEncryptionInfo.
namespace pd_encryption {
inline constexpr std::uint32_t kSelfEncrypting = 0x1;
inline constexpr std::uint32_t kEncrypted = 0x2;
inline constexpr std::uint32_t kOwnershipBlockedMask = 0x804;
inline constexpr std::uint32_t kQualificationFailedMask = 0x18;
inline constexpr std::uint32_t kFactoryState = 0x20;  ///< It can be taken into ownership.
inline constexpr std::uint32_t kBlocksClearingCcm = 0x40;
inline constexpr std::uint32_t kOtherOwner = 0x80;
inline constexpr std::uint32_t kFirstKind = 0x100;
inline constexpr std::uint32_t kSecondKind = 0x200;
inline constexpr std::uint32_t kThirdKind = 0x400;
inline constexpr std::uint32_t kKindMask = 0x700;
inline constexpr std::uint32_t kUnfitForArrays = 0x1000;
inline constexpr std::uint32_t kFailed = 0x2000;
inline constexpr std::uint32_t kLocked = 0x400000;
inline constexpr std::uint32_t kOwned = 0x800000;

/// Owned by another controller.
constexpr bool IsForeign(std::uint32_t info)
{
    constexpr std::uint32_t kForeign = kSelfEncrypting | kOtherOwner | kOwned;
    return (info & kForeign) == kForeign;
}
}  // namespace pd_encryption

enum class SA_SED_MODE : std::uint8_t { kUnavailable = 0, kOff = 1, kLocalKey = 2, kRemoteKey = 3 };

/// The parts of SA_GetControllerSEDEncryptionStatus.
namespace sed_status {
inline constexpr std::uint64_t kAdapterPasswordInUse = 0x10;
inline constexpr std::uint64_t kOn = 0x20;
inline constexpr std::uint64_t kLocked = 0x40;  ///< Until the adapter password is given.
inline constexpr std::uint64_t kChangesBlocked = 0x100;
inline constexpr std::uint64_t kBusyMask = 0x1FFFE00000;

constexpr SA_SED_MODE Mode(std::uint64_t status) { return static_cast<SA_SED_MODE>(status & 0xF); }
}  // namespace sed_status

SC_BEGIN_INTERFACE

// Each gives 0 when the controller lacks the feature, or what is asked about does not exist or cannot be read.

/// See encryption_status. A part that cannot be read contributes no bits.
std::uint64_t SA_GetControllerEncryptionStatus(PCDA cda);
/// See sed_status.
std::uint64_t SA_GetControllerSEDEncryptionStatus(PCDA cda);
/// See ld_encryption. The state of the volatile keys is there also for a drive that is not encrypted.
std::uint32_t SA_GetLogicalDriveEncryptionInfo(PCDA cda, std::uint16_t ld_number);
/// For a caller who holds the lock and knows that the drive exists. It does not ask for the array model.
std::uint32_t _SA_GetLogicalDriveEncryptionInfo(PCDA cda, std::uint16_t ld_number);
/// pd_encryption bits.
std::uint32_t SA_GetPhysicalDriveEncryptionInfo(PCDA cda, std::uint16_t pd_number);

std::uint16_t SA_EnumerateControllerForeignSED(PCDA cda, std::uint16_t previous);
bool _SA_ControllerHasOwnedSED(PCDA cda);
/// True also while a logical drive cannot be read: it may be one.
bool _SA_ControllerHasSEDEnabledLD(PCDA cda);
bool _SA_ControllerHasEncryptedLogicalDriveWithMissingKey(PCDA cda);

SC_END_INTERFACE
