// The states of the controller that many checks ask about.
#include "storagecore/controller_status.h"
#include "storagecore/encryption_status.h"
#include "storc_config_controller/editable.h"

bool IsEncryptionLocked(PCDA cda) { return (SA_GetControllerEncryptionStatus(cda) & encryption_status::kLocked) != 0; }

bool IsControllerOk(PCDA cda)
{
    return controller_status::Status(SA_GetControllerStatusInfo(cda)) == SA_CONTROLLER_STATUS::kOk;
}

bool IsCacheUnusable(PCDA cda) { return controller_status::IsCacheDisabled(SA_GetControllerStatusInfo(cda)); }

SA_ENCRYPTION_MODE EncryptionModeOf(std::uint64_t status)
{
    if (status & encryption_status::kExpress) return SA_ENCRYPTION_MODE::kExpress;
    if (status & encryption_status::kLocalKeyManagement) return SA_ENCRYPTION_MODE::kLocal;
    return status & encryption_status::kConfigured ? SA_ENCRYPTION_MODE::kRemote : SA_ENCRYPTION_MODE::kNone;
}

SA_BOOT_PASSWORD_STATE BootPasswordStateOf(std::uint64_t status)
{
    using enum SA_BOOT_PASSWORD_STATE;
    if (!(status & encryption_status::kBootPasswordSet)) return kNone;
    return status & encryption_status::kBootPasswordSuspended ? kSuspended : kActive;
}
