// Taking drives in their factory state into the controller's ownership.
#include "storc_sed_encryption/selection.h"

SA_GET_SED_OWNERSHIP_RESULT SA_GetPhysicalDriveSEDEncryptionTakeOwnershipForUpdate(
    PCDA cda, SA_SED_OWNERSHIP_SELECTION** selection)
{
    return CreateSelection<SA_GET_SED_OWNERSHIP_RESULT>(cda, selection);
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
    using enum SA_SED_RESULT;
    return Select(selection, pd_number, SA_CanPhysicalDriveSEDEncryptionTakeOwnership) ? kDone : kRefused;
}

SA_UPDATE_SED_DRIVES_RESULT SA_UpdatePhysicalDriveSEDEncryptionTakeOwnershipInfo(
    const SA_SED_OWNERSHIP_SELECTION* selection)
{
    return SendSelection(selection, wire::managed_sed_write::kTakeOwnership,
                         SA_CanPhysicalDriveSEDEncryptionTakeOwnership);
}

void SA_DestroyPhysicalDriveSEDEncryptionTakeOwnershipForUpdate(SA_SED_OWNERSHIP_SELECTION* selection)
{
    WipeAndFree(selection);
}
