// Staging the controller's settings for self-encrypting drives. Nothing here reaches the controller.
#include "storc_config_sed_encryption/settings.h"

namespace {

/// An even mode from 8 on. No controller is known to report one.
bool ModeForbidsKeyChange(std::uint64_t status)
{
    // Looks at bits 0 and 3 alone: 0x8, 0xA, 0xC and 0xE forbid the change, while 0x9 does not
    // because bit 0 is set. Higher bits play no part.
    constexpr std::uint64_t kTestedBits = 0x9;
    constexpr std::uint64_t kForbidding = 0x8;
    return (status & kTestedBits) == kForbidding;
}

// Reads the status stored when the record was created, so a later change on the controller does
// not show here.
bool WasLocked(const SA_CONTROLLER_SED_INFO& info) { return (info.status & sed_status::kLocked) != 0; }
bool IsPendingOff(const SA_CONTROLLER_SED_INFO& info) { return info.pending.mode == SA_SED_MODE::kOff; }

/// An empty secret withdraws the change.
void StageSecret(SA_CONTROLLER_SED_INFO& info, SedChange change, const Credential& secret, SedTextBuffer& field)
{
    // The text is stored even when it is empty, which replaces a secret staged earlier, and the
    // flag then follows its length.
    secret.StoreIn(field);
    info.flags.Assign(change, secret.length() != 0);
}

}  // namespace

// Builds the record that the other functions here work on. It is handed over only once complete,
// and *info stays untouched on every refusal. The caller owns it and gives it back through
// SA_DestroyControllerSEDEncryptionInfoForUpdate.
SA_GET_SED_INFO_RESULT SA_GetControllerSEDEncryptionInfoForUpdate(PCDA cda, SA_CONTROLLER_SED_INFO** info)
{
    using enum SA_GET_SED_INFO_RESULT;
    constexpr std::uint64_t kControllerEncryption = encryption_status::kEnabled | encryption_status::kConfigured;
    const CdaLock lock(cda);
    if (!info) return kNullArgument;
    if (!CanManageSeds(cda)) return kNotSupported;
    if ((SA_GetControllerEncryptionStatus(cda) & kControllerEncryption) != 0) return kControllerEncryptionInUse;
    if (HasSedStatus(cda, kSedSettingsBlocked)) return kBlocked;

    auto created = syscore::Allocate<SA_CONTROLLER_SED_INFO>();
    if (!created) return kOutOfMemory;
    created->cda = cda;
    created->status = SA_GetControllerSEDEncryptionStatus(cda);

    SedSettings& current = created->current;
    current.mode = sed_status::Mode(created->status);
    SA_GetControllerSEDEncryptionMasterKeyIdentifier(cda, current.master_key_id.data(), current.master_key_id.size());
    current.uses_adapter_password = (created->status & sed_status::kAdapterPasswordInUse) != 0;
    // Pending starts as a copy of current, so a request for what is already in force compares
    // equal and is answered as unchanged.
    created->pending = current;

    *info = created.release();
    return kCreated;
}

// The record can hold a staged master key and password, so it is wiped before its memory is freed.
void SA_DestroyControllerSEDEncryptionInfoForUpdate(SA_CONTROLLER_SED_INFO* info) { WipeAndFree(info); }

// Turning off is refused while it would strand encrypted data: a locked controller with owned
// drives, or one that was on and has encrypted logical drives. The status dates from the creation
// of the record, but the drives are asked about at the time of the call.
SA_CAN_CHANGE_SED_MODE SA_CanChangeControllerSEDEncryptionMode(const SA_CONTROLLER_SED_INFO* info, SA_SED_MODE mode)
{
    using enum SA_CAN_CHANGE_SED_MODE;
    if (!info || (mode != SA_SED_MODE::kOff && mode != SA_SED_MODE::kLocalKey)) return kInvalidArgument;
    if (mode == SA_SED_MODE::kOff) {
        if (WasLocked(*info) && _SA_ControllerHasOwnedSED(info->cda)) return kLockedWithOwnedDrives;
        const bool was_on = (info->status & sed_status::kOn) != 0;
        if (was_on && _SA_ControllerHasSEDEnabledLD(info->cda)) return kEncryptedLogicalDrives;
    }
    // Compared with the pending mode, not the current one, so a staged change can be turned back
    // to the original mode.
    return mode == info->pending.mode ? kUnchanged : kAllowed;
}

SA_SED_RESULT SA_DoChangeControllerSEDEncryptionMode(SA_CONTROLLER_SED_INFO* info, SA_SED_MODE mode)
{
    using enum SA_SED_RESULT;
    if (SA_CanChangeControllerSEDEncryptionMode(info, mode) != SA_CAN_CHANGE_SED_MODE::kAllowed) return kRefused;
    if (mode == SA_SED_MODE::kOff) {
        // Turning off drops everything staged before, and wipes the secrets so that they do not
        // linger in the record. This has to come before kMode is set below, or that flag would be
        // lost with the rest.
        info->flags = {};
        Wipe(info->new_master_key);
        Wipe(info->new_adapter_password);
        info->pending = {};
    }
    info->flags.Set(SedChange::kMode);
    info->pending.mode = mode;
    return kDone;
}

SA_CAN_CHANGE_SED_MASTER_KEY SA_CanChangeControllerSEDEncryptionMasterKey(const SA_CONTROLLER_SED_INFO* info,
                                                                          const char* key, std::size_t size)
{
    using enum SA_CAN_CHANGE_SED_MASTER_KEY;
    // Comes before the lock, which needs the controller handle from the record.
    if (!info) return kNullRecord;
    const CdaLock lock(info->cda);
    const Credential given(key, size);
    if (IsPendingOff(*info)) return kOff;
    if (IsOneSided(given)) return key ? kNoSize : kNoKey;
    // An empty key withdraws a staged one, so it is allowed before the mode and the lock are
    // looked at; those stop only a real new key.
    if (given.IsEmpty()) return kAllowed;
    if (key && !IsValidMasterKey(info->cda, info->pending.mode, given)) return kInvalidKey;
    if (ModeForbidsKeyChange(info->status)) return kModeForbids;
    return WasLocked(*info) ? kLocked : kAllowed;
}

SA_SED_RESULT SA_DoChangeControllerSEDEncryptionMasterKey(SA_CONTROLLER_SED_INFO* info, const char* key,
                                                          std::size_t size)
{
    const auto answer = SA_CanChangeControllerSEDEncryptionMasterKey(info, key, size);
    // A null key is refused here even where the check lets it pass. Withdrawing a staged key takes
    // an empty text that is not null.
    if (!key || answer != SA_CAN_CHANGE_SED_MASTER_KEY::kAllowed) return SA_SED_RESULT::kRefused;
    StageSecret(*info, SedChange::kMasterKey, {key, size}, info->new_master_key);
    return SA_SED_RESULT::kDone;
}

SA_CAN_CHANGE_SED_KEY_IDENTIFIER SA_CanChangeControllerSEDEncryptionMasterKeyIdentifier(
    const SA_CONTROLLER_SED_INFO* info, const char* identifier, std::size_t size)
{
    using enum SA_CAN_CHANGE_SED_KEY_IDENTIFIER;
    if (!info) return kNullRecord;
    const CdaLock lock(info->cda);
    const Credential given(identifier, size);
    if (IsPendingOff(*info)) return kOff;
    if (IsOneSided(given)) return identifier ? kNoSize : kNoIdentifier;
    // As with the master key, withdrawing is allowed even when the mode or the lock would stop a
    // new identifier.
    if (given.IsEmpty()) return kAllowed;
    if (identifier) {
        if (SA_CheckSEDEncryptionMasterKeyIdentifier(info->cda, info->pending.mode, identifier, given.length()) != 0) {
            return kInvalidIdentifier;
        }
        // As text, not over the given size: "AB" is a change from "ABC", which begins with it.
        if (given.text() == info->pending.master_key_id.data()) return kUnchanged;
    }
    if (ModeForbidsKeyChange(info->status)) return kModeForbids;
    return WasLocked(*info) ? kLocked : kAllowed;
}

SA_SED_RESULT SA_DoChangeControllerSEDEncryptionMasterKeyIdentifier(SA_CONTROLLER_SED_INFO* info,
                                                                    const char* identifier, std::size_t size)
{
    const auto answer = SA_CanChangeControllerSEDEncryptionMasterKeyIdentifier(info, identifier, size);
    if (!identifier || answer != SA_CAN_CHANGE_SED_KEY_IDENTIFIER::kAllowed) return SA_SED_RESULT::kRefused;

    const Credential given(identifier, size);
    // An empty identifier puts the controller's current one back into the pending settings.
    // Clearing the field instead would leave pending different from current with no change
    // flagged.
    const Credential wanted = given.IsEmpty() ? Credential(info->current.master_key_id) : given;
    wanted.StoreIn(info->pending.master_key_id);
    info->flags.Assign(SedChange::kIdentifier, !given.IsEmpty());
    return SA_SED_RESULT::kDone;
}

SA_CAN_CHANGE_ADAPTER_PASSWORD SA_CanChangeControllerSEDEncryptionAdapterPassword(const SA_CONTROLLER_SED_INFO* info,
                                                                                  const char* password,
                                                                                  std::size_t size)
{
    using enum SA_CAN_CHANGE_ADAPTER_PASSWORD;
    const Credential given(password, size);
    if (!info || IsOneSided(given)) return kInvalidArgument;
    const CdaLock lock(info->cda);
    if (IsPendingOff(*info)) return kOff;
    // A staged change of the key settings rules out a password change, unless a change of mode is
    // staged along with it.
    if (info->flags.Has(SedChange::kMasterKey, SedChange::kIdentifier) && !info->flags.Has(SedChange::kMode)) {
        return kKeyChangeStaged;
    }
    if (given.IsEmpty()) return kAllowed;
    if (password) {
        // Compares with the password staged in this record, so kUnchanged says nothing about the
        // one the controller uses.
        if (given.text() == info->new_adapter_password.data()) return kUnchanged;
        if (!IsValidAdapterPassword(info->cda, given)) return kInvalidPassword;
    }
    // Looks at the pending state, so a caller can first stage the use of a password and then the
    // password itself. In the other order a new password gets kNotInUse.
    return info->pending.uses_adapter_password ? kAllowed : kNotInUse;
}

SA_SED_ERROR SA_DoChangeControllerSEDEncryptionAdapterPassword(SA_CONTROLLER_SED_INFO* info, const char* password,
                                                               std::size_t size)
{
    const auto answer = SA_CanChangeControllerSEDEncryptionAdapterPassword(info, password, size);
    // A null password is refused even if the check allows it; an empty text that is not null
    // withdraws the staged one.
    if (!password || answer != SA_CAN_CHANGE_ADAPTER_PASSWORD::kAllowed) return SA_SED_ERROR::kRefused;
    StageSecret(*info, SedChange::kAdapterPassword, {password, size}, info->new_adapter_password);
    return SA_SED_ERROR::kNone;
}

SA_CAN_CHANGE_ADAPTER_PASSWORD_STATE SA_CanChangeControllerSEDEncryptionAdapterPasswordState(
    const SA_CONTROLLER_SED_INFO* info, bool in_use)
{
    using enum SA_CAN_CHANGE_ADAPTER_PASSWORD_STATE;
    if (!info) return kNullRecord;
    // A local key counts whether it is in force or only staged, so the password state can be set
    // in the same round as the switch to kLocalKey. A pending kOff overrides both.
    const bool local = info->current.mode == SA_SED_MODE::kLocalKey || info->pending.mode == SA_SED_MODE::kLocalKey;
    if (IsPendingOff(*info) || !local) return kNoLocalKey;
    return in_use == info->pending.uses_adapter_password ? kUnchanged : kAllowed;
}

SA_SED_ERROR SA_DoChangeControllerSEDEncryptionAdapterPasswordState(SA_CONTROLLER_SED_INFO* info, bool in_use)
{
    const auto answer = SA_CanChangeControllerSEDEncryptionAdapterPasswordState(info, in_use);
    if (answer != SA_CAN_CHANGE_ADAPTER_PASSWORD_STATE::kAllowed) return SA_SED_ERROR::kRefused;
    info->flags.Set(SedChange::kAdapterPasswordState);
    info->pending.uses_adapter_password = in_use;
    // A password that is no longer to be used must not stay staged, so the empty secret overwrites
    // it and clears its flag. Turning the use back on therefore needs the password to be given
    // again.
    if (!in_use) StageSecret(*info, SedChange::kAdapterPassword, {}, info->new_adapter_password);
    return SA_SED_ERROR::kNone;
}
