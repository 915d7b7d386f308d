// On and off, plaintext volumes, the firmware lock and the state of the boot password.
#include "storc_config_encryption/staged_encryption.h"

using Flag = ConfigurationFlag;
using Mode = SA_ENCRYPTION_MODE;

namespace {

SA_SWITCH StagedSwitch(PCDA cda, Flag flag)
{
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return SA_SWITCH::kUnavailable;
    return staged->flags.Has(flag) ? SA_SWITCH::kOn : SA_SWITCH::kOff;
}

bool IsChangingKeys(SA_LOGICAL_DRIVE_STATUS status)
{
    using enum wire::LogicalDriveStatus;
    return status == kEncryptionMigrating || status == kRekeying || status == kEncodeRequested ||
           status == kRekeyRequested;
}

bool IsBusy(SA_LOGICAL_DRIVE_STATUS status)
{
    using enum wire::LogicalDriveStatus;
    constexpr std::array kBusy{
        kRecovering, kExpanding, kEjected, kErasing, kRapidParityInitializing, kRapidParityInitializationQueued};
    return std::ranges::count(kBusy, status) != 0;
}

SA_CAN_TOGGLE_ENCRYPTION CanSwitchOff(PCDA cda, const EditableState& staged)
{
    using enum SA_CAN_TOGGLE_ENCRYPTION;
    for (const auto& drive : EditableLogicalDrives(cda)) {
        const auto status = LogicalDriveStatusCode(cda, drive.ld_number);
        if (IsChangingKeys(status) || drive.flags.Has(LogicalDriveFlag::kEncode)) return kLogicalDriveChangingKeys;
        if (drive.flags.Has(LogicalDriveFlag::kEncrypted)) {
            return drive.IsTransforming() || IsBusy(status) ? kEncryptedLogicalDriveBusy : kEncryptedLogicalDrive;
        }
        if (staged.encryption_boot_password_state == SA_BOOT_PASSWORD_STATE::kActive) return kBootPasswordActive;
    }
    return kAllowed;
}

}  // namespace

SA_SWITCH SA_GetEditableControllerEncryptionPlaintextAllowed(PCDA cda)
{
    return StagedSwitch(cda, Flag::kPlaintextAllowed);
}

SA_CAN_ALLOW_PLAINTEXT SA_CanAllowEditableEncryptionPlaintextVolumes(PCDA cda, bool allow)
{
    using enum SA_CAN_ALLOW_PLAINTEXT;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kLocked;
    if (!Offers(cda, encryption_feature::kPlaintextVolumes)) return kNotSupported;
    if (allow == staged->flags.Has(Flag::kPlaintextAllowed)) return kNoChange;
    if (staged->encryption == Mode::kNone) return kNoEncryption;
    if (staged->encryption > Mode::kRemote) return kInvalidMode;
    if (staged->encryption == Mode::kExpress) return kExpressMode;
    return HasNewLogicalDrive(cda) ? kNewLogicalDrive : kAllowed;
}

bool SA_AllowEditableEncryptionPlaintextVolumes(PCDA cda, bool allow)
{
    const StagedChange change(__func__, SA_CanAllowEditableEncryptionPlaintextVolumes, cda, allow);
    if (!change) return false;
    change->flags.Assign(Flag::kPlaintextAllowed, allow);
    return Staged(cda);
}

SA_SWITCH SA_GetEditableControllerFirmwareLock(PCDA cda) { return StagedSwitch(cda, Flag::kFirmwareLocked); }

SA_CAN_SET_FIRMWARE_LOCK SA_CanSetEditableControllerFirmwareLock(PCDA cda, bool locked)
{
    using enum SA_CAN_SET_FIRMWARE_LOCK;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (!Offers(cda, encryption_feature::kFirmwareLock)) return kNotSupported;
    if (locked == staged->flags.Has(Flag::kFirmwareLocked)) return kNoChange;
    if (staged->encryption == Mode::kNone) return kNoEncryption;
    if (staged->encryption == Mode::kExpress) return kExpressMode;
    return staged->flags.Has(Flag::kEncryptionOn) ? kAllowed : kEncryptionOff;
}

bool SA_SetEditableControllerFirmwareLock(PCDA cda, bool locked)
{
    const StagedChange change(__func__, SA_CanSetEditableControllerFirmwareLock, cda, locked);
    if (!change) return false;
    change->flags.Assign(Flag::kFirmwareLocked, locked);
    return Staged(cda);
}

bool SA_GetEditableControllerEncryptionToggle(PCDA cda)
{
    return StagedSwitch(cda, Flag::kEncryptionOn) == SA_SWITCH::kOn;
}

SA_CAN_TOGGLE_ENCRYPTION SA_CanToggleEditableControllerEncryption(PCDA cda, bool on)
{
    using enum SA_CAN_TOGGLE_ENCRYPTION;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (on == staged->flags.Has(Flag::kEncryptionOn)) return kNoChange;
    if (!on && !Offers(cda, encryption_feature::kSwitchOff)) return kNotSupported;
    if (staged->encryption == Mode::kNone) return kNoEncryption;
    if (IsEncryptionLocked(cda)) return kLocked;
    if (staged->encryption == Mode::kExpress) return kExpressMode;
    if (HasNewLogicalDrive(cda)) return kNewLogicalDrive;
    if (!on) return CanSwitchOff(cda, *staged);
    const bool awaits_key =
        staged->encryption == Mode::kRemote && (SA_ControllerRebootRequired(cda) & reboot_reason::kEncryption) != 0;
    return awaits_key ? kRebootRequired : kAllowed;
}

bool SA_ToggleEditableControllerEncryption(PCDA cda, bool on)
{
    const StagedChange change(__func__, SA_CanToggleEditableControllerEncryption, cda, on);
    if (!change) return false;
    change->flags.Assign(Flag::kEncryptionOn, on);
    change->flags.Assign(Flag::kFirmwareLocked, on && EncryptionState(cda).Has(encryption_status::kFirmwareLocked));
    return Staged(cda);
}

SA_BOOT_PASSWORD_STATE SA_GetEditableEncryptionBootPasswordState(PCDA cda)
{
    return StagedOr(cda, &EditableState::encryption_boot_password_state, SA_BOOT_PASSWORD_STATE::kNone);
}

SA_CAN_SET_BOOT_PASSWORD_STATE SA_CanSetEditableEncryptionBootPasswordState(PCDA cda, SA_BOOT_PASSWORD_STATE state)
{
    using enum SA_CAN_SET_BOOT_PASSWORD_STATE;
    constexpr auto kNone = SA_BOOT_PASSWORD_STATE::kNone;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (staged->encryption == Mode::kNone) return kNoEncryption;
    if (!staged->flags.Has(Flag::kEncryptionOn)) return kEncryptionOff;
    if (staged->encryption == Mode::kExpress) return kExpressMode;
    if (state == staged->encryption_boot_password_state) return kNoChange;

    const EncryptionState live(cda);
    if (state == kNone) return live.Has(encryption_status::kBootPasswordSuspended) ? kSuspended : kAllowed;
    if (!Offers(cda, encryption_feature::kBootPasswordSuspension)) return kNotSupported;
    if (staged->encryption_boot_password_state == kNone && live.BootPasswordState() == kNone) return kNoBootPassword;
    return live.IsLocked() ? kLocked : kAllowed;
}

bool SA_SetEditableEncryptionBootPasswordState(PCDA cda, SA_BOOT_PASSWORD_STATE state)
{
    const StagedChange change(__func__, SA_CanSetEditableEncryptionBootPasswordState, cda, state);
    if (!change) return false;
    change->encryption_boot_password_state = state;
    return Staged(cda);
}
