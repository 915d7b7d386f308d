// Which staged encryption settings differ from the controller's, and who may commit them.
#include "storc_config_encryption/staged_encryption.h"

using enum ConfigurationFlag;

namespace {

/// The capability that the user needs to commit a change without the crypto officer.
struct Demand {
    ConfigurationFlag change;
    std::uint32_t capability;
};

constexpr Demand kDemands[] = {
    {kPlaintextAllowedChanged, role_capability::kChangeSettings},
    {kVolumeEncryptionChanged, role_capability::kRekey},
    {kVolatileKeysChanged, role_capability::kManageVolatileKeys},
    {kFirmwareLockChanged, role_capability::kLockFirmware},
    {kBootPasswordStateChanged, role_capability::kSetBootPassword},
    {kKeyCacheChanged, role_capability::kSetKeyCache},
    {kCryptoOfficerPasswordStaged, role_capability::kSetCryptoOfficerPassword},
    {kUserPasswordStaged, role_capability::kSetUserPassword},
    {kMasterKeyStaged, role_capability::kSetMasterKey},
    {kBootPasswordStaged, role_capability::kSetBootPassword},
};

void CompareMode(const EncryptionState& live, EditableState& staged)
{
    const bool on = staged.flags.Has(kEncryptionOn);
    // A set-up always switches encryption on, so one that is to stay off has to be switched off again.
    const bool set_up_to_stay_off = live.Mode() == SA_ENCRYPTION_MODE::kNone && !on;
    staged.flags.Assign(kEncryptionModeChanged, staged.encryption != live.Mode());
    staged.flags.Assign(kEncryptionToggled,
                        staged.encryption != SA_ENCRYPTION_MODE::kNone && (on != live.IsOn() || set_up_to_stay_off));
}

bool VolatileKeysDiffer(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    const bool on = drive.flags.Has(LogicalDriveFlag::kVolatileKeys);
    const bool backup = drive.flags.Has(LogicalDriveFlag::kVolatileKeyBackup);
    if (drive.IsNew()) return on;
    return on != LogicalDriveHas(cda, drive.ld_number, ld_encryption::kVolatileKeys) ||
           backup != LogicalDriveHas(cda, drive.ld_number, ld_encryption::kVolatileKeyBackup);
}

void CompareLogicalDrives(PCDA cda, EditableState& staged)
{
    staged.flags.Clear(kVolumeEncryptionChanged, kVolatileKeysChanged);
    for (auto& drive : EditableLogicalDrives(cda)) {
        const bool encrypted_anyway = drive.IsNew() || IsEncrypted(cda, drive.ld_number);
        if (drive.flags.Has(LogicalDriveFlag::kEncrypted) != encrypted_anyway)
            staged.flags.Set(kVolumeEncryptionChanged);

        const bool keys_differ = VolatileKeysDiffer(cda, drive);
        drive.flags.Assign(LogicalDriveFlag::kVolatileKeysChanged, keys_differ);
        if (keys_differ) staged.flags.Set(kVolatileKeysChanged);
    }
}

void CompareBootPassword(const EncryptionState& live, EditableState& staged)
{
    const bool differs = staged.encryption_boot_password_state != live.BootPasswordState();
    staged.flags.Assign(kBootPasswordStateChanged, differs);
    if (differs || live.BootPasswordState() != SA_BOOT_PASSWORD_STATE::kNone) return;
    staged.flags.Clear(kBootPasswordStaged);
    Wipe(staged.encryption_boot_password);
}

bool NeedsCryptoOfficer(PCDA cda, const EncryptionState& live, const EditableState& staged)
{
    const std::uint32_t user = SA_GetEncryptionUserCapabilities(cda, SA_ENCRYPTION_ROLE::kUser);
    const auto is_unmet = [&](const Demand& demand) {
        return staged.flags.Has(demand.change) && (user & demand.capability) == 0;
    };
    if (std::ranges::any_of(kDemands, is_unmet)) return true;
    return HasLogins(live.Mode()) && HasLogins(staged.encryption) &&
           staged.flags.Has(kEncryptionModeChanged, kEncryptionToggled) &&
           (user & role_capability::kChangeSettings) == 0;
}

}  // namespace

void _SA_RefreshEditableEncryptionFlags(PCDA cda)
{
    auto* staged = FindEditableConfiguration(cda);
    if (!staged) return;
    const EncryptionState live(cda);
    auto& flags = staged->flags;

    CompareMode(live, *staged);
    CompareLogicalDrives(cda, *staged);
    CompareBootPassword(live, *staged);
    flags.Assign(kPlaintextAllowedChanged,
                 flags.Has(kPlaintextAllowed) != live.Has(encryption_status::kPlaintextVolumesAllowed));
    flags.Assign(kFirmwareLockChanged, flags.Has(kFirmwareLocked) != live.Has(encryption_status::kFirmwareLocked));
    flags.Assign(kKeyCacheChanged, staged->encryption_key_cache != SA_GetControllerEncryptionKeyCacheStatus(cda));
    flags.Assign(kNeedsCryptoOfficer, NeedsCryptoOfficer(cda, live, *staged));
}
