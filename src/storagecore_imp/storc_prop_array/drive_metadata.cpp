#include "storagecore/drive_metadata.h"

#include "storagecore/controller_status.h"
#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storagecore/physical_drive_status.h"
#include "storagecore/update_buffers.h"
#include "storc_cda_main/cached.h"

SA_CAN_CLEAR_CCM SA_CanClearPhysicalDriveCCM(PCDA cda, std::uint16_t pd_number)
{
    using enum SA_CAN_CLEAR_CCM;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (!CachedArrayModel(cda) || !CachedDrive(cda, pd_number)) return kUnreadable;
    if (!SA_ControllerSupportsClearConfigurationBMIC(cda)) return kNotSupported;
    if ((SA_GetControllerEncryptionStatus(cda) & encryption_status::kLocked) != 0) return kControllerLocked;
    if ((SA_GetPhysicalDriveEncryptionInfo(cda, pd_number) & pd_encryption::kBlocksClearingCcm) != 0) {
        return kBlockedBySed;
    }
    if ((SA_GetPhysicalDriveStatusInfo(cda, pd_number) & pd_status::kMaskedWithInvalidCcm) == 0) return kNotMasked;
    return kAllowed;
}

bool SA_ClearPhysicalDriveCCM(PCDA cda, std::uint16_t pd_number)
{
    const CdaLock lock(cda);
    if (SA_CanClearPhysicalDriveCCM(cda, pd_number) != SA_CAN_CLEAR_CCM::kAllowed) return false;
    const bool cleared = SA_ClearConfiguration(cda, wire::ClearKind::kDriveMetadata, pd_number, true);
    SA_ReInitializeCDA(cda);
    return cleared;
}
