// A controller with an adapter password starts locked, and keeps its drives so until it is given that password.
#include "storc_sed_encryption/common.h"

std::uint64_t SA_GetSEDEncryptionAdapterPasswordStatus(PCDA cda)
{
    using Status = wire::SED_ADAPTER_PASSWORD_STATUS;
    const CdaLock lock(cda);
    if (!HasSedStatus(cda, sed_status::kOn) || !HasSedStatus(cda, sed_status::kAdapterPasswordInUse)) return 0;

    Status reply;
    if (!SA_RequestManagedSEDAdapterPasswordStatus(cda, reply.data(), reply.size())) return 0;
    const std::uint64_t attempts = reply.get(Status::attempts);
    return attempts << adapter_password_status::kAttemptsShift | reply.get(Status::state);
}

SA_CAN_UNLOCK_SED SA_CanUnlockControllerWithSEDEncryption(PCDA cda, const char* password, std::size_t size)
{
    using enum SA_CAN_UNLOCK_SED;
    const CdaLock lock(cda);
    if (!CanManageSeds(cda)) return kNotSupported;
    if (IsSedManagementOff(cda)) return kOff;
    if (!HasSedStatus(cda, sed_status::kAdapterPasswordInUse)) return kNoAdapterPassword;
    if (adapter_password_status::Attempts(SA_GetSEDEncryptionAdapterPasswordStatus(cda)) == 0) return kNoAttemptsLeft;
    if (!IsValidAdapterPassword(cda, {password, size})) return kInvalidPassword;
    return HasSedStatus(cda, sed_status::kLocked) ? kAllowed : kNotLocked;
}

bool SA_DoUnlockControllerWithSEDEncryption(PCDA cda, const char* password, std::size_t size)
{
    const CdaLock lock(cda);
    if (SA_CanUnlockControllerWithSEDEncryption(cda, password, size) != SA_CAN_UNLOCK_SED::kAllowed) return false;

    const bool unlocked = SecretCommand<wire::SED_UNLOCK>()
                              .With(wire::SED_UNLOCK::adapter_password, Credential(password, size).text())
                              .Send(cda, SedCommand(wire::managed_sed_write::kUnlock));
    if (unlocked) SA_ReInitializeCDA(cda);
    return unlocked;
}
