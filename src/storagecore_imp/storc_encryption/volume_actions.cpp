// Getting a logical drive's key back from its backup, and throwing the key away.
#include "storagecore/array.h"
#include "storc_encryption/conditions.h"
#include "syscore/debug.h"

namespace {

/// Each of these is an obstacle only when it is the array's whole status.
bool IsArrayBusy(PCDA cda, std::uint16_t ld_number)
{
    using namespace array_status;
    const SA_ARRAY_STATUS status = SA_GetArrayStatusInfo(cda, SA_GetLogicalDriveArray(cda, ld_number));
    return status == kInitializing || status == kLogicalDriveErasing || status == kDataDriveFailed;
}

}  // namespace

SA_CAN_RESTORE_VOLATILE_KEY SA_CanRestoreLogicalDriveVolatileKeySafe(PCDA cda, std::uint16_t ld_number,
                                                                     SA_ENCRYPTION_ROLE role, const char* password,
                                                                     std::size_t size)
{
    using enum SA_CAN_RESTORE_VOLATILE_KEY;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (!FindLogicalDrive(cda, ld_number)) return kNotFound;
    if (!IsRole(role)) return kInvalidRole;
    if (!RoleMay(cda, role, role_capability::kManageVolatileKeys)) return kRoleNotPermitted;
    if (IsWrongPassword(cda, {role, {password, size}})) return kWrongPassword;
    if (LogicalDriveKind(cda, ld_number) != SA_VOLUME_KIND::kData) return kNotDataDrive;
    if (!Offers(cda, encryption_feature::kVolatileKeys)) return kNotSupported;
    const EncryptionState state(cda);
    if (!state.IsConfigured()) return kNotConfigured;
    if (!state.IsOn()) return kEncryptionOff;
    if (state.Mode() != SA_ENCRYPTION_MODE::kRemote) return kNotRemoteMode;

    if (!IsEncrypted(cda, ld_number)) return kNotEncrypted;
    if (!LogicalDriveHas(cda, ld_number, ld_encryption::kVolatileKeys)) return kNoVolatileKeys;
    if (!LogicalDriveHas(cda, ld_number, ld_encryption::kVolatileKeyBackup)) return kNoBackup;
    if (LogicalDriveStatusCode(cda, ld_number) != SA_LOGICAL_DRIVE_STATUS::kEncryptionKeyMissing) return kKeyNotMissing;
    return HasIdleVolatileKeys(cda, ld_number) ? kAllowed : kKeyOperationRunning;
}

bool SA_RestoreLogicalDriveVolatileKeySafe(PCDA cda, std::uint16_t ld_number, SA_ENCRYPTION_ROLE role,
                                           const char* password, std::size_t size)
{
    const CdaLock lock(cda);
    if (!password) return false;
    const auto answer = SA_CanRestoreLogicalDriveVolatileKeySafe(cda, ld_number, role, password, size);
    if (answer != SA_CAN_RESTORE_VOLATILE_KEY::kAllowed) return false;
    const Login login{role, {password, size}};
    return Refreshed(cda, SendVolatileKeyRequest(cda, login, ld_number, wire::VolatileKeyRequest::kRestore));
}

SA_CAN_CRYPTO_ERASE SA_CanCryptoEraseLogicalDriveSafe(PCDA cda, std::uint16_t ld_number, SA_ENCRYPTION_ROLE role,
                                                      const char* password, std::size_t size)
{
    using enum SA_CAN_CRYPTO_ERASE;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (!FindLogicalDrive(cda, ld_number)) return kNotFound;
    if (!IsRole(role)) return kInvalidRole;
    if (!Offers(cda, encryption_feature::kCryptoErase)) return kNotSupported;
    const EncryptionState state(cda);
    if (!state.IsConfigured()) return kNotConfigured;
    if (!state.IsOn()) return kEncryptionOff;
    if (state.IsExpress()) return kExpressMode;

    const std::uint32_t encryption = SA_GetLogicalDriveEncryptionInfo(cda, ld_number) & ld_encryption::kControllerMask;
    if ((encryption & ld_encryption::kForeignKey) != 0) return kForeignKey;
    if (encryption != ld_encryption::kEncrypted) return kNotEncryptedOrBusy;
    if (state.IsLocked()) return kLocked;
    const std::uint32_t status = SA_GetLogicalDriveStatusInfo(cda, ld_number);
    if (ld_status::Code(status) != SA_LOGICAL_DRIVE_STATUS::kOk) return kLogicalDriveNotOk;
    if (IsArrayBusy(cda, ld_number)) return kArrayBusy;
    if (status == ld_status::kResumable) return kLogicalDriveResumable;
    if (LogicalDriveKind(cda, ld_number) != SA_VOLUME_KIND::kData) return kNotDataDrive;

    const Login login{role, {password, size}};
    if (!RoleMay(cda, role, role_capability::kRekey)) return kRoleNotPermitted;
    if (login.password.LacksSize()) return kPasswordWithoutSize;
    return IsWrongPassword(cda, login) ? kWrongPassword : kAllowed;
}

bool SA_CryptoEraseLogicalDriveSafe(PCDA cda, std::uint16_t ld_number, SA_ENCRYPTION_ROLE role, const char* password,
                                    std::size_t size)
{
    const CdaLock lock(cda);
    if (!password) return false;
    const auto answer = SA_CanCryptoEraseLogicalDriveSafe(cda, ld_number, role, password, size);
    if (answer != SA_CAN_CRYPTO_ERASE::kAllowed) return false;
    if (!SA_ASSERT(_SA_HideLogicalDrive(cda, ld_number), "success", "Failed to hide ld %u before crypto erase",
                   ld_number)) {
        return false;
    }

    const bool erased = _SA_SetLogicalVolumeToEncrypted(cda, {role, {password, size}}, ld_number);
    SA_ASSERT(erased, "success", "Failed to crypto-erase ld %u", ld_number);
    const bool unhidden = _SA_UnhideLogicalDrive(cda, ld_number);
    if (!unhidden) SC_LOG_ERROR("Failed to unhide ld %u after crypto erase\n", ld_number);
    return Refreshed(cda, erased && unhidden);
}
