// Enabling a failed logical drive, and hiding one from the host.
#include "storagecore/array.h"
#include "storagecore/controller_status.h"
#include "storagecore/encryption_status.h"
#include "storagecore/update_buffers.h"
#include "storc_cda_main/bmic.h"
#include "storc_prop_logicaldrive/common.h"
#include "syscore/commands.h"
#include "syscore/debug.h"

namespace {

using Config = wire::LOGICAL_DRIVE_CONFIG;

bool IsKeyLockedAway(PCDA cda, std::uint16_t ld_number)
{
    constexpr std::uint64_t kOnAndLocked = encryption_status::kEnabled | encryption_status::kLocked;
    return (SA_GetLogicalDriveEncryptionInfo(cda, ld_number) & ld_encryption::kEncrypted) != 0 &&
           (SA_GetControllerEncryptionStatus(cda) & kOnAndLocked) == kOnAndLocked;
}

bool WriteHidden(PCDA cda, std::uint16_t ld_number, syscore::Owned<Config> config, bool hidden)
{
    config->set(Config::hidden, hidden);
    const bool written = SA_SetConfiguration(cda, ld_number, config.release());
    // Even after a refusal, so that the host sees the drive as the controller now reports it.
    SC_ExecuteRegNewDiskMessage(cda->descriptor.get());
    return written;
}

}  // namespace

SA_CAN_ENABLE_FAILED_LOGICAL_DRIVE SA_CanEnableFailedLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    using enum SA_CAN_ENABLE_FAILED_LOGICAL_DRIVE;
    constexpr SA_ARRAY_STATUS kNoObstacleToResuming = array_status::kLogicalDriveFailed | array_status::kSpareTooSmall;

    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (LogicalDriveKind(cda, ld_number) == SA_VOLUME_KIND::kSplitMirrorBackup) return kSplitMirrorBackup;
    const std::uint32_t status = SA_GetLogicalDriveStatusInfo(cda, ld_number);
    if (ld_status::Code(status) != SA_LOGICAL_DRIVE_STATUS::kFailed) return kNotFailed;

    const bool resumable = (status & ld_status::kResumable) != 0;
    const SA_ARRAY_STATUS array = SA_GetArrayStatusInfo(cda, SA_GetLogicalDriveArray(cda, ld_number));
    if (resumable && (array & ~kNoObstacleToResuming) != 0) return kArrayNotReady;
    if (!resumable && (status & ld_status::kMediaExchanged) == 0) return kNotRecoverable;
    if (!resumable && (array & array_status::kInitializing) != 0) return kArrayInitializing;
    if (IsKeyLockedAway(cda, ld_number)) return kControllerLocked;
    return kAllowed;
}

bool SA_DoEnableFailedLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    if (SA_CanEnableFailedLogicalDrive(cda, ld_number) != SA_CAN_ENABLE_FAILED_LOGICAL_DRIVE::kAllowed) return false;

    const bool resumable = (SA_GetLogicalDriveStatusInfo(cda, ld_number) & ld_status::kResumable) != 0;
    const wire::Bmic command = resumable ? wire::Bmic::kResumeLogicalDrive : wire::Bmic::kAcceptMediaExchange;
    if (!BmicSend(cda, {.command = command, .drive = ld_number})) return false;
    SA_ReInitializeCDA(cda);
    return true;
}

bool _SA_HideLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    syscore::Owned<Config> config(SA_GetLogicalDriveConfigurationBufferForUpdate(cda, ld_number));
    if (!SA_ASSERT(config, "new_ld_buffer", "Failed to sense ld %u to hide", ld_number)) return false;
    const bool written = WriteHidden(cda, ld_number, std::move(config), true);
    return SA_ASSERT(written, "success", "Failed to hide ld %u", ld_number);
}

bool _SA_UnhideLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    syscore::Owned<Config> config(SA_GetLogicalDriveConfigurationBufferForUpdate(cda, ld_number));
    if (!SA_ASSERT(config, "new_ld_buffer", "Failed to sense ld %u to unhide", ld_number)) return false;
    const bool written = WriteHidden(cda, ld_number, std::move(config), false);
    return SA_ASSERT(written, "success", "Failed to unhide ld %u", ld_number);
}
