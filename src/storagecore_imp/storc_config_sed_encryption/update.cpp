// Sending the staged settings for self-encrypting drives.
#include "storc_config_sed_encryption/settings.h"
#include "syscore/debug.h"

using enum SA_UPDATE_SED_INFO_RESULT;

namespace {

namespace sub_command = wire::managed_sed_write;

const char* Concealed(const SedTextBuffer& secret) { return secret.front() == '\0' ? "Empty" : "Not Empty"; }

void Log(const SA_CONTROLLER_SED_INFO& info)
{
    SC_LOG_INFO(
        "SED config for update: Flags=0x%08X, NewMasterKey=%s, NewAdapterPassword=%s\n"
        "   Current SED config: Mode=%u, MasterKeyId=%s\n"
        "   Pending SED config: Mode=%u, MasterKeyId=%s\n",
        info.flags.bits(), Concealed(info.new_master_key), Concealed(info.new_adapter_password),
        ToUnderlying(info.current.mode), info.current.master_key_id.data(), ToUnderlying(info.pending.mode),
        info.pending.master_key_id.data());
}

bool LacksAdapterPassword(const SA_CONTROLLER_SED_INFO& info)
{
    return info.pending.uses_adapter_password && !info.flags.Has(SedChange::kAdapterPassword);
}

bool SendTurnOn(const SA_CONTROLLER_SED_INFO& info)
{
    using Command = wire::SED_TURN_ON;
    return SecretCommand<Command>()
        .With(Command::adapter_password, info.new_adapter_password.data())
        .With(Command::master_key, info.new_master_key.data())
        .With(Command::identifier, info.pending.master_key_id.data())
        .Send(info.cda, SedCommand(sub_command::kTurnOn));
}

bool SendAdapterPassword(const SA_CONTROLLER_SED_INFO& info, const Credential& current_key)
{
    using Command = wire::SED_CHANGE_ADAPTER_PASSWORD;
    return SecretCommand<Command>()
        .With(Command::adapter_password, info.new_adapter_password.data())
        .With(Command::current_key, current_key.text())
        .Send(info.cda, SedCommand(sub_command::kChangeAdapterPassword));
}

bool SendMasterKey(const SA_CONTROLLER_SED_INFO& info, const Credential& current_key)
{
    using Command = wire::SED_CHANGE_MASTER_KEY;
    return SecretCommand<Command>()
        .With(Command::current_key, current_key.text())
        .With(Command::new_key, info.new_master_key.data())
        .With(Command::new_identifier, info.flags.Has(SedChange::kIdentifier) ? info.pending.master_key_id.data() : "")
        .Send(info.cda, SedCommand(sub_command::kChangeMasterKey));
}

SA_UPDATE_SED_INFO_RESULT Conclude(PCDA cda, bool sent)
{
    if (!sent) return kFailed;
    SA_ReInitializeCDA(cda);
    return kSent;
}

SA_UPDATE_SED_INFO_RESULT ChangeMode(SA_CONTROLLER_SED_INFO& info)
{
    if (info.pending.mode == SA_SED_MODE::kOff) return Conclude(info.cda, _SA_DisableControllerSEDEncryption(info.cda));
    if (info.pending.mode != SA_SED_MODE::kLocalKey) return kFailed;
    if (LacksAdapterPassword(info)) return kAdapterPasswordRequired;
    if (!info.flags.Has(SedChange::kMasterKey)) return kNoMasterKeyStaged;

    if (SedTextBuffer& identifier = info.pending.master_key_id; identifier.front() == '\0') {
        SA_GetSEDEncryptionDefaultMasterKeyIdentifier(info.cda, identifier.data(), identifier.size());
    }
    return Conclude(info.cda, SendTurnOn(info));
}

SA_UPDATE_SED_INFO_RESULT ChangeCredentials(const SA_CONTROLLER_SED_INFO& info, const Credential& current_key)
{
    const bool changes_password = info.flags.Has(SedChange::kAdapterPassword, SedChange::kAdapterPasswordState);
    if (changes_password && LacksAdapterPassword(info)) return kAdapterPasswordRequired;
    if (!current_key.IsUsable()) return kNoCurrentKey;
    if (!IsValidMasterKey(info.cda, info.pending.mode, current_key)) return kInvalidCurrentKey;

    // The password goes first: its command carries the key that the other one replaces.
    if (changes_password && Conclude(info.cda, SendAdapterPassword(info, current_key)) != kSent) return kFailed;
    if (!info.flags.Has(SedChange::kMasterKey, SedChange::kIdentifier)) return kSent;
    return Conclude(info.cda, SendMasterKey(info, current_key));
}

}  // namespace

bool _SA_DisableControllerSEDEncryption(PCDA cda)
{
    const CdaLock lock(cda);
    return BmicSend(cda, SedCommand(sub_command::kTurnOff));
}

SA_UPDATE_SED_INFO_RESULT SA_UpdateControllerSEDEncryptionInfo(SA_CONTROLLER_SED_INFO* info, const char* current_key,
                                                               std::size_t size)
{
    if (!info) return kNullRecord;
    const CdaLock lock(info->cda);
    Log(*info);
    if (info->flags.bits() == 0) return kNothingStaged;
    if (HasSedStatus(info->cda, kSedSettingsBlocked)) return kBlocked;
    return info->flags.Has(SedChange::kMode) ? ChangeMode(*info) : ChangeCredentials(*info, {current_key, size});
}
