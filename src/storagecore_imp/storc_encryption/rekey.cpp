// New keys for the controller, for one logical drive, or for those of an array.
#include "storagecore/array.h"
#include "storagecore/controller.h"
#include "storagecore/lu_cache.h"
#include "storc_encryption/conditions.h"

namespace {

bool HasLuCache(PCDA cda, std::uint16_t ld_number)
{
    return SA_GetLogicalDriveLUCacheNumber(cda, ld_number) != kInvalidLDNumber;
}

bool HasFailedLuCache(PCDA cda, std::uint16_t ld_number)
{
    return LogicalDriveStatusCode(cda, SA_GetLogicalDriveLUCacheNumber(cda, ld_number)) ==
           SA_LOGICAL_DRIVE_STATUS::kFailed;
}

/// The first refusal that `check` has for an encrypted drive among `drives`; `none` when no drive is encrypted.
template <class Drives, class Check, class Answer>
Answer CheckEncryptedDrives(PCDA cda, const Drives& drives, const Check& check, Answer none)
{
    Answer answer = none;
    for (const std::uint16_t drive : drives) {
        if (!IsEncrypted(cda, drive)) continue;
        answer = check(drive);
        if (answer != Answer::kAllowed) break;
    }
    return answer;
}

SA_CAN_REKEY_CONTROLLER CanFollowControllerRekey(PCDA cda, std::uint16_t ld_number)
{
    using enum SA_CAN_REKEY_CONTROLLER;
    const auto status = LogicalDriveStatusCode(cda, ld_number);
    if (status == SA_LOGICAL_DRIVE_STATUS::kFailed) return kLogicalDriveFailed;
    if (status == SA_LOGICAL_DRIVE_STATUS::kRapidParityInitializing) return kParityInitializing;
    if (LogicalDriveKind(cda, ld_number) >= SA_VOLUME_KIND::kSplitMirrorPrimary) return kSplitMirror;
    if (HasLuCache(cda, ld_number)) return HasFailedLuCache(cda, ld_number) ? kLuCacheFailed : kAllowed;
    return LogicalDriveHas(cda, ld_number, ld_encryption::kVolatileKeys) ? kVolatileKeys : kAllowed;
}

bool IsCacheOkOrUnused(PCDA cda)
{
    const auto cache = controller_status::CacheStatus(SA_GetControllerStatusInfo(cda));
    return cache == SA_CACHE_STATUS::kOk || cache == SA_CACHE_STATUS::kNotConfigured;
}

bool SurvivesPowerLoss(PCDA cda)
{
    if (SA_GetControllerBackupPowerSourceStatus(cda) == SA_BACKUP_POWER_SOURCE_STATUS::kCharged) return true;
    const auto ability = CachedExpansionAbility(cda);
    return ability && ability->CanTransform();
}

/// A stray value must not be taken for the mode that destroys the data.
bool IsRekeyMode(SA_REKEY_MODE mode) { return mode == SA_REKEY_MODE::kDiscardData || mode == SA_REKEY_MODE::kKeepData; }

bool RekeyVolume(PCDA cda, const Login& login, std::uint16_t ld_number, SA_REKEY_MODE mode)
{
    if (mode == SA_REKEY_MODE::kKeepData) return _SA_RekeyLogicalVolumeAndPreserveData(cda, login, ld_number);
    return _SA_SetLogicalVolumeToPlainText(cda, login, ld_number) &&
           _SA_SetLogicalVolumeToEncrypted(cda, login, ld_number);
}

}  // namespace

SA_CAN_REKEY_CONTROLLER SA_CanRekeyControllerSafe(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password,
                                                  std::size_t size)
{
    using enum SA_CAN_REKEY_CONTROLLER;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    const EncryptionState state(cda);
    if (!state.IsConfigured()) return kNotConfigured;
    if (state.Mode() != SA_ENCRYPTION_MODE::kRemote) return kNotRemoteMode;
    if (!state.IsOn()) return kEncryptionOff;
    if (!Offers(cda, encryption_feature::kControllerRekey)) return kNotSupported;
    if (!RoleMay(cda, role, role_capability::kRekey)) return kRoleNotPermitted;
    if (state.Has(encryption_status::kRekeyBlocked)) return kRekeyBlocked;

    const Login login{role, {password, size}};
    if (login.password.LacksSize()) return kPasswordWithoutSize;
    if (IsWrongPassword(cda, login)) return kWrongPassword;

    if (!_SA_IsArrayModelComplete(cda)) return kLogicalDriveFailed;
    const auto check = [cda](std::uint16_t drive) { return CanFollowControllerRekey(cda, drive); };
    return CheckEncryptedDrives(cda, Enumerate(SA_EnumerateControllerLogicalDrives, cda), check, kNothingEncrypted);
}

bool SA_RekeyControllerSafe(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password, std::size_t size)
{
    const CdaLock lock(cda);
    if (!password || SA_CanRekeyControllerSafe(cda, role, password, size) != SA_CAN_REKEY_CONTROLLER::kAllowed)
        return false;
    return Refreshed(cda, SendControllerRekey(cda, {role, {password, size}}));
}

SA_CAN_REKEY_VOLUME SA_CanRekeyEncryptionVolumeKeySafe(PCDA cda, std::uint16_t ld_number, SA_REKEY_MODE mode,
                                                       SA_ENCRYPTION_ROLE role, const char* password, std::size_t size)
{
    using enum SA_CAN_REKEY_VOLUME;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (!FindLogicalDrive(cda, ld_number)) return kNotFound;
    if (!Offers(cda, encryption_feature::kVolumeRekey)) return kNotSupported;
    const EncryptionState state(cda);
    if (!state.IsConfigured()) return kNotConfigured;
    if (!state.IsOn()) return kEncryptionOff;
    if (state.IsExpress()) return kExpressMode;
    if (state.IsLocked()) return kLocked;

    if (!IsEncrypted(cda, ld_number)) return kNotEncrypted;
    if (LogicalDriveHas(cda, ld_number, ld_encryption::kVolatileKeys)) return kVolatileKeys;
    if (LogicalDriveKind(cda, ld_number) != SA_VOLUME_KIND::kData) return kNotDataDrive;
    if (HasFailedLuCache(cda, ld_number)) return kLuCacheFailed;
    if (SA_GetLogicalDriveStatusInfo(cda, ld_number) != 0) return kLogicalDriveNotOk;
    if (mode != SA_REKEY_MODE::kDiscardData && !IsCacheOkOrUnused(cda)) return kCacheNotOk;
    if (!IsControllerOk(cda)) return kControllerNotOk;
    if (!SurvivesPowerLoss(cda)) return kNoBackupPower;

    const Login login{role, {password, size}};
    if (!IsRole(role)) return kInvalidRole;
    if (!RoleMay(cda, role, role_capability::kRekey)) return kRoleNotPermitted;
    if (login.password.LacksSize()) return kPasswordWithoutSize;
    return IsWrongPassword(cda, login) ? kWrongPassword : kAllowed;
}

bool SA_RekeyEncryptionVolumeKeySafe(PCDA cda, std::uint16_t ld_number, SA_REKEY_MODE mode, SA_ENCRYPTION_ROLE role,
                                     const char* password, std::size_t size)
{
    const CdaLock lock(cda);
    if (!password || !IsRekeyMode(mode)) return false;
    const auto answer = SA_CanRekeyEncryptionVolumeKeySafe(cda, ld_number, mode, role, password, size);
    if (answer != SA_CAN_REKEY_VOLUME::kAllowed) return false;
    return Refreshed(cda, RekeyVolume(cda, {role, {password, size}}, ld_number, mode));
}

SA_CAN_REKEY_VOLUME SA_CanRekeyArrayEncryptionVolumeKeySafe(PCDA cda, std::uint16_t array_number, SA_REKEY_MODE mode,
                                                            SA_ENCRYPTION_ROLE role, const char* password,
                                                            std::size_t size)
{
    using enum SA_CAN_REKEY_VOLUME;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    // An array whose logical drives cannot be read leaves its number to the next one.
    if (!_SA_IsArrayModelComplete(cda) || !FindArray(cda, array_number)) return kNotFound;
    const auto check = [&](std::uint16_t drive) {
        return SA_CanRekeyEncryptionVolumeKeySafe(cda, drive, mode, role, password, size);
    };
    return CheckEncryptedDrives(cda, Enumerate(SA_EnumerateArrayLogicalDrives, cda, array_number), check,
                                kNotEncrypted);
}

bool SA_RekeyArrayEncryptionVolumeKeySafe(PCDA cda, std::uint16_t array_number, SA_REKEY_MODE mode,
                                          SA_ENCRYPTION_ROLE role, const char* password, std::size_t size)
{
    const CdaLock lock(cda);
    if (!password || !IsRekeyMode(mode)) return false;
    const auto answer = SA_CanRekeyArrayEncryptionVolumeKeySafe(cda, array_number, mode, role, password, size);
    if (answer != SA_CAN_REKEY_VOLUME::kAllowed) return false;

    const auto fails = [&](std::uint16_t drive) {
        return IsEncrypted(cda, drive) && !RekeyVolume(cda, {role, {password, size}}, drive, mode);
    };
    return Refreshed(cda, !Enumerate(SA_EnumerateArrayLogicalDrives, cda, array_number).Any(fails));
}
