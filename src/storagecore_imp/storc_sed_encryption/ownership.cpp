// Taking drives in their factory state into the controller's ownership.
#include "storc_sed_encryption/selection.h"

SA_GET_SED_OWNERSHIP_RESULT SA_GetPhysicalDriveSEDEncryptionTakeOwnershipForUpdate(
    PCDA cda, SA_SED_OWNERSHIP_SELECTION** selection)
{
    using enum SA_GET_SED_OWNERSHIP_RESULT;
    const CdaLock lock(cda);
    if (!selection) return kNullArgument;
    if (!CanManageSeds(cda)) return kNotSupported;
    if (IsSedManagementOff(cda)) return kOff;
    if (HasSedStatus(cda, kSedDrivesBlocked)) return kBlocked;
    return CreateSelection(cda, selection) ? kCreated : kOutOfMemory;
}

SA_CAN_TAKE_SED_OWNERSHIP SA_CanPhysicalDriveSEDEncryptionTakeOwnership(const SA_SED_OWNERSHIP_SELECTION* selection,
                                                                        std::uint16_t pd_number)
{
    using enum SA_CAN_TAKE_SED_OWNERSHIP;
    if (!selection) return kNullRecord;
    PCDA cda = selection->cda;
    const CdaLock lock(cda);
    if (!SA_IsPhysicalDrivePresent(cda, pd_number)) return kInvalidDrive;
    if (HasDriveFailed(cda, pd_number)) return kDriveFailed;
    if (!IsFreeDrive(cda, pd_number)) return kDriveInUse;
    if (!HasEncryptionInfo(cda, pd_number, pd_encryption::kSelfEncrypting)) return kNotSelfEncrypting;
    if (IsSedManagementOff(cda)) return kOff;
    if (HasEncryptionInfo(cda, pd_number, pd_encryption::kOwnershipBlockedMask)) return kDriveBlocked;
    if (!HasEncryptionInfo(cda, pd_number, pd_encryption::kFactoryState)) return kNotInFactoryState;
    if (selection->drives.Has(pd_number)) return kAlreadySelected;
    if (HasBasicInfo(cda, pd_number, pd_info::kRotationClassMask)) return kShingled;
    return HasBasicInfo(cda, pd_number, pd_info::kMultiLun) ? kMultiLun : kAllowed;
}

SA_SED_RESULT SA_DoPhysicalDriveSEDEncryptionTakeOwnership(SA_SED_OWNERSHIP_SELECTION* selection,
                                                           std::uint16_t pd_number)
{
    const auto answer = SA_CanPhysicalDriveSEDEncryptionTakeOwnership(selection, pd_number);
    if (answer != SA_CAN_TAKE_SED_OWNERSHIP::kAllowed) return SA_SED_RESULT::kRefused;
    selection->drives.Add(pd_number);
    return SA_SED_RESULT::kDone;
}

SA_UPDATE_SED_DRIVES_RESULT SA_UpdatePhysicalDriveSEDEncryptionTakeOwnershipInfo(
    const SA_SED_OWNERSHIP_SELECTION* selection)
{
    return SendSelection(selection, wire::managed_sed_write::kTakeOwnership);
}

void SA_DestroyPhysicalDriveSEDEncryptionTakeOwnershipForUpdate(SA_SED_OWNERSHIP_SELECTION* selection)
{
    WipeAndFree(selection);
}
