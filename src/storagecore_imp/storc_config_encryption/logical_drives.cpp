// The staged encryption and volatile keys of a logical drive.
#include "storagecore/array.h"
#include "storc_config_controller/transformation.h"
#include "storc_config_encryption/staged_encryption.h"

using Flag = LogicalDriveFlag;
using Mode = SA_ENCRYPTION_MODE;

namespace {

bool IsOnDataArray(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    const auto* array = FindEditableArray(cda, drive.editable_array_number);
    return array && !array->flags.Has(ArrayFlag::kSplitMirror, ArrayFlag::kLuCache);
}

bool IsExistingAndNotOk(PCDA cda, const EDITABLE_LOGICAL_DRIVE* drive)
{
    return drive && !drive->IsNew() && SA_GetLogicalDriveStatusInfo(cda, drive->ld_number) != 0;
}

/// The encodes of an array's drives do not stand in each other's way.
bool IsArrayReadyForEncode(PCDA cda, std::uint16_t array_number)
{
    const SA_ARRAY_STATUS status = SA_GetEditableArrayStatusInfo(cda, array_number);
    if (status != array_status::kTransformationStaged) return status == array_status::kOk;
    return !EditableLogicalDrives(cda).Any([array_number](const EDITABLE_LOGICAL_DRIVE& drive) {
        return drive.editable_array_number == array_number && drive.flags.Has(Flag::kLayoutChange);
    });
}

/// Encrypting a drive and keeping its data is a transformation.
SA_CAN_SET_VOLUME_ENCRYPTION CanEncode(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    using enum SA_CAN_SET_VOLUME_ENCRYPTION;
    if (!Offers(cda, encryption_feature::kEncryptKeepingData)) return kNotSupported;
    if (_SA_GetEditableLogicalDriveTransformationQueueCount(cda) >= kMaxQueuedTransformations) return kQueueFull;
    if (!IsArrayReadyForEncode(cda, drive.editable_array_number)) return kNotTransformable;
    if (IsCacheUnusable(cda)) return kCacheDisabled;
    if (!IsControllerOk(cda)) return kControllerNotOk;
    if (drive.flags.Has(Flag::kVolatileKeysChanged)) return kVolatileKeysStaged;

    const SA_CAN_TRANSFORM answer = _SA_IsLogicalDriveTransformable(cda, drive.ld_number);
    if (answer == SA_CAN_TRANSFORM::kNotEnoughMemory) return kNotEnoughMemory;
    return answer == SA_CAN_TRANSFORM::kAllowed ? kAllowed : kNotTransformable;
}

SA_CAN_SET_VOLUME_ENCRYPTION CanEncryptExistingDrive(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive, bool keep_data)
{
    using enum SA_CAN_SET_VOLUME_ENCRYPTION;
    if (IsExistingAndNotOk(cda, &drive)) return kLogicalDriveNotOk;
    if (!keep_data && !Offers(cda, encryption_feature::kEncryptDiscardingData)) return kNotSupported;
    if (IsExistingAndNotOk(cda, FindEditableLogicalDrive(cda, drive.lu_cache_ld_number))) return kLuCacheNotOk;
    return keep_data ? CanEncode(cda, drive) : kAllowed;
}

bool IsOkOrLacksKey(PCDA cda, std::uint16_t ld_number)
{
    const auto status = LogicalDriveStatusCode(cda, ld_number);
    return status == SA_LOGICAL_DRIVE_STATUS::kOk || status == SA_LOGICAL_DRIVE_STATUS::kEncryptionKeyMissing;
}

}  // namespace

SA_CAN_SET_VOLUME_ENCRYPTION SA_CanSetEditableLogicalDriveEncryption(PCDA cda, std::uint16_t ld_number,
                                                                     SA_VOLUME_ENCRYPTION wanted, bool keep_data)
{
    using enum SA_CAN_SET_VOLUME_ENCRYPTION;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (staged->encryption == Mode::kNone) return kNoEncryption;
    const EncryptionState live(cda);
    if (live.IsLocked()) return kControllerNotOk;
    if (wanted > SA_VOLUME_ENCRYPTION::kPlaintext) return kInvalidRequest;
    const auto* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return kNoSuchDrive;
    if (!IsOnDataArray(cda, *drive)) return kNotDataArray;

    const bool encrypt = wanted == SA_VOLUME_ENCRYPTION::kEncrypted;
    if (encrypt == drive->flags.Has(Flag::kEncrypted)) return kNoChange;
    if (!drive->IsNew()) {
        // A drive that cannot be read would pass for plaintext.
        if (!FindLogicalDrive(cda, ld_number) || !CachedLogicalDriveStatus(cda, ld_number)) return kLogicalDriveNotOk;
        if (encrypt == IsEncrypted(cda, ld_number)) return keep_data ? kAllowed : kWithdrawalMustKeepData;
        if (!encrypt) return kCannotDecrypt;
    }
    if (live.IsExpress() && staged->encryption == Mode::kExpress) return kExpressMode;

    const bool on = staged->flags.Has(ConfigurationFlag::kEncryptionOn);
    if (!encrypt) {
        const bool allowed = staged->flags.Has(ConfigurationFlag::kPlaintextAllowed) ||
                             live.Has(encryption_status::kPlaintextVolumesAllowed);
        return on && !allowed ? kPlaintextNotAllowed : kAllowed;
    }
    if (live.IsConfigured() && !live.IsOn() && !on) return kEncryptionOff;
    return drive->IsNew() ? kAllowed : CanEncryptExistingDrive(cda, *drive, keep_data);
}

bool SA_SetEditableLogicalDriveEncryption(PCDA cda, std::uint16_t ld_number, SA_VOLUME_ENCRYPTION wanted,
                                          bool keep_data)
{
    const StagedChange change(__func__, SA_CanSetEditableLogicalDriveEncryption, cda, ld_number, wanted, keep_data);
    if (!change) return false;
    auto& flags = FindEditableLogicalDrive(cda, ld_number)->flags;
    flags.Assign(Flag::kKeepData, keep_data);
    flags.Assign(Flag::kEncrypted, wanted == SA_VOLUME_ENCRYPTION::kEncrypted);
    _SA_RefreshEditableLogicalDriveTransformationFlags(cda);
    return Staged(cda);
}

SA_VOLATILE_KEY SA_GetEditableLogicalDriveVolatileKey(PCDA cda, std::uint16_t ld_number)
{
    using enum SA_VOLATILE_KEY;
    const CdaLock lock(cda);
    const auto* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return kUnavailable;
    if (!drive->flags.Has(Flag::kVolatileKeys)) return kOff;
    return drive->flags.Has(Flag::kVolatileKeyBackup) ? kOnWithBackup : kOn;
}

SA_CAN_SET_VOLATILE_KEY SA_CanSetEditableLogicalDriveVolatileKey(PCDA cda, std::uint16_t ld_number, bool on,
                                                                 bool backup)
{
    using enum SA_CAN_SET_VOLATILE_KEY;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    const auto* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return kNoSuchDrive;
    if (!Offers(cda, encryption_feature::kVolatileKeys)) return kNotSupported;
    if (backup && !on) return kBackupWithoutKeys;
    if (staged->encryption == Mode::kNone) return kNoEncryption;
    if (!staged->flags.Has(ConfigurationFlag::kEncryptionOn)) return kEncryptionOff;
    if (IsEncryptionLocked(cda)) return kLocked;
    if (staged->encryption == Mode::kExpress) return kExpressMode;
    if (staged->encryption == Mode::kLocal && backup) return kBackupNeedsRemoteMode;

    if (!drive->IsNew()) {
        if (!HasIdleVolatileKeys(cda, ld_number)) return kKeyOperationRunning;
        if (!IsOkOrLacksKey(cda, ld_number)) return kLogicalDriveNotOk;
    }
    if (drive->flags.Has(Flag::kEncode)) return kEncodeStaged;
    if (!drive->flags.Has(Flag::kEncrypted)) return kNotEncrypted;
    if (!IsOnDataArray(cda, *drive)) return kNotDataArray;
    const bool same =
        on == drive->flags.Has(Flag::kVolatileKeys) && backup == drive->flags.Has(Flag::kVolatileKeyBackup);
    return same ? kNoChange : kAllowed;
}

bool SA_SetEditableLogicalDriveVolatileKey(PCDA cda, std::uint16_t ld_number, bool on, bool backup)
{
    const StagedChange change(__func__, SA_CanSetEditableLogicalDriveVolatileKey, cda, ld_number, on, backup);
    if (!change) return false;
    auto& flags = FindEditableLogicalDrive(cda, ld_number)->flags;
    flags.Assign(Flag::kVolatileKeys, on);
    flags.Assign(Flag::kVolatileKeyBackup, backup);
    return Staged(cda);
}
