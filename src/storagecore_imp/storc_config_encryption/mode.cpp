// The staged mode of the encryption.
#include "storc_config_encryption/staged_encryption.h"

using Mode = SA_ENCRYPTION_MODE;

namespace {

/// Any status that shares a bit with the code of a missing key counts.
bool MayLackKey(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    constexpr std::uint32_t kKeyMissingBits = ToUnderlying(SA_LOGICAL_DRIVE_STATUS::kEncryptionKeyMissing);
    return !drive.IsNew() && (SA_GetLogicalDriveStatusInfo(cda, drive.ld_number) & kKeyMissingBits) != 0;
}

SA_CAN_CHANGE_ENCRYPTION IsModeOnOffer(PCDA cda, Mode live, Mode staged, Mode mode)
{
    using enum SA_CAN_CHANGE_ENCRYPTION;
    using namespace encryption_feature;
    constexpr std::uint64_t kFeatureByMode[] = {kClearConfiguration, kExpressMode, kLocalMode, kRemoteMode};

    if (mode > Mode::kRemote) return kInvalidMode;
    const bool offered = Offers(cda, kFeatureByMode[ToUnderlying(mode)]);
    if (mode == Mode::kNone) return offered || staged == Mode::kNone ? kAllowed : kClearingNotOffered;
    if (!SA_ControllerSupportsEncryption(cda)) return kNotSupported;
    if (!offered) return kModeNotOffered;
    if (SA_ControllerPendingModeIsHBA(cda)) return kHbaModePending;
    const bool converts = HasLogins(live) && HasLogins(mode) && mode != live;
    return converts && !Offers(cda, kKeyManagerConversion) ? kNotSupported : kAllowed;
}

/// Only a conversion between local and remote key management carries the keys of logical drives over.
bool LosesKeys(Mode live, Mode mode)
{
    if (mode == Mode::kNone) return true;
    return mode == Mode::kExpress ? live != Mode::kNone : live == Mode::kExpress;
}

void StageLoginMode(PCDA cda, EditableState& staged, Mode mode)
{
    using enum ConfigurationFlag;
    const EncryptionState live(cda);
    staged.flags.Clear(kHasMasterKey);
    if (!HasLogins(live.Mode()) && !HasLogins(staged.encryption)) staged.flags.Clear(kHasCryptoOfficerPassword);
    if (mode == Mode::kRemote && live.Mode() == Mode::kRemote) {
        staged.encryption_key_cache = SA_GetControllerEncryptionKeyCacheStatus(cda);
    }
    if (!staged.flags.Has(kEncryptionToggled))
        staged.flags.Assign(kEncryptionOn, !HasLogins(live.Mode()) || live.IsOn());
}

}  // namespace

SA_ENCRYPTION_MODE SA_GetEditableControllerEncryption(PCDA cda)
{
    return StagedOr(cda, &EditableState::encryption, Mode::kUnavailable);
}

SA_CAN_CHANGE_ENCRYPTION SA_CanChangeEditableControllerEncryption(PCDA cda, SA_ENCRYPTION_MODE mode)
{
    using enum SA_CAN_CHANGE_ENCRYPTION;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    const EncryptionState live(cda);
    const bool sed_on = (SA_GetControllerSEDEncryptionStatus(cda) & sed_status::kOn) != 0;
    const auto may_lack_key = [cda](const EDITABLE_LOGICAL_DRIVE& drive) { return MayLackKey(cda, drive); };
    const auto is_encrypted = [](const EDITABLE_LOGICAL_DRIVE& drive) {
        return drive.flags.Has(LogicalDriveFlag::kEncrypted);
    };

    if (live.IsLocked()) return kLocked;
    if (!sed_on && live.Mode() != Mode::kNone && EditableLogicalDrives(cda).Any(may_lack_key))
        return kLogicalDriveNotOk;
    if (const auto offer = IsModeOnOffer(cda, live.Mode(), staged->encryption, mode); offer != kAllowed) return offer;
    if (mode == staged->encryption) return kNoChange;
    if (sed_on) return kSedEncryptionOn;
    if (HasNewLogicalDrive(cda)) return kNewLogicalDrive;
    return LosesKeys(live.Mode(), mode) && EditableLogicalDrives(cda).Any(is_encrypted) ? kEncryptedLogicalDrive
                                                                                        : kAllowed;
}

bool SA_ChangeEditableControllerEncryption(PCDA cda, SA_ENCRYPTION_MODE mode)
{
    using enum ConfigurationFlag;
    const StagedChange change(__func__, SA_CanChangeEditableControllerEncryption, cda, mode);
    if (!change) return false;

    // Express mode brings its own question and answer. Other modes have one to send only when the caller staged it.
    change->flags.Assign(kRecoveryStaged,
                         mode == Mode::kExpress || !Credential(change->encryption_recovery_answer).IsEmpty());
    change->encryption_key_cache = 0;
    if (mode == Mode::kNone) {
        change->flags.Clear(kFirmwareLocked, kHasMasterKey, kHasCryptoOfficerPassword, kEncryptionOn);
    } else if (mode == Mode::kExpress) {
        change->flags.Set(kEncryptionOn, kHasMasterKey, kHasCryptoOfficerPassword);
        change->flags.Clear(kFirmwareLocked);
    } else {
        StageLoginMode(cda, *change, mode);
    }
    change->encryption = mode;
    return Staged(cda);
}
