// Reverting drives to their factory state: the controller's own with its key, and any with the drive's PSID.
#include "storagecore/controller.h"
#include "storc_sed_encryption/selection.h"

namespace {

/// The disks of a logical drive that cannot be read look free.
bool MayBeInArray(PCDA cda, std::uint16_t pd_number)
{
    return !_SA_IsArrayModelComplete(cda) || !IsOutsideArrays(cda, pd_number);
}

}  // namespace

SA_GET_SED_REVERT_RESULT SA_GetPhysicalDriveSEDEncryptionRevertForUpdate(PCDA cda, SA_SED_REVERT_SELECTION** selection)
{
    return CreateSelection<SA_GET_SED_REVERT_RESULT>(cda, selection);
}

SA_CAN_REVERT_SED SA_CanPhysicalDriveSEDEncryptionRevert(const SA_SED_REVERT_SELECTION* selection,
                                                         std::uint16_t pd_number)
{
    using enum SA_CAN_REVERT_SED;
    if (!selection) return kNullRecord;
    PCDA cda = selection->cda;
    const CdaLock lock(cda);
    if (!SA_IsPhysicalDrivePresent(cda, pd_number)) return kInvalidDrive;
    if (HasDriveFailed(cda, pd_number)) return kDriveFailed;
    if (!HasEncryptionInfo(cda, pd_number, pd_encryption::kSelfEncrypting)) return kNotSelfEncrypting;
    if (HasEncryptionInfo(cda, pd_number, pd_encryption::kFactoryState)) return kInFactoryState;
    if (HasEncryptionInfo(cda, pd_number, pd_encryption::kOtherOwner)) return kForeign;
    if (!HasEncryptionInfo(cda, pd_number, pd_encryption::kOwned)) return kNotOwned;
    if (selection->drives.Has(pd_number)) return kAlreadySelected;
    return MayBeInArray(cda, pd_number) ? kDriveInUse : kAllowed;
}

SA_SED_ERROR SA_DoPhysicalDriveSEDEncryptionRevert(SA_SED_REVERT_SELECTION* selection, std::uint16_t pd_number)
{
    using enum SA_SED_ERROR;
    return Select(selection, pd_number, SA_CanPhysicalDriveSEDEncryptionRevert) ? kNone : kRefused;
}

SA_UPDATE_SED_DRIVES_RESULT SA_UpdatePhysicalDriveSEDEncryptionRevertInfo(const SA_SED_REVERT_SELECTION* selection)
{
    return SendSelection(selection, wire::managed_sed_write::kRevert, SA_CanPhysicalDriveSEDEncryptionRevert);
}

void SA_DestroyPhysicalDriveSEDEncryptionRevertForUpdate(SA_SED_REVERT_SELECTION* selection) { WipeAndFree(selection); }

SA_CAN_REVERT_SED_WITH_PSID SA_CanRevertPhysicalDriveSEDEncryptionPSID(PCDA cda, std::uint16_t pd_number,
                                                                       const char* psid, std::size_t size)
{
    using enum SA_CAN_REVERT_SED_WITH_PSID;
    const CdaLock lock(cda);
    const Credential given(psid, size);
    if (CanManageSeds(cda) && !SA_IsPhysicalDrivePresent(cda, pd_number)) return kInvalidDrive;
    if (HasDriveFailed(cda, pd_number)) return kDriveFailed;
    if (!HasEncryptionInfo(cda, pd_number, pd_encryption::kSelfEncrypting)) return kNotSelfEncrypting;
    if (!CanManageSeds(cda)) return kNotSupported;
    if (HasSedStatus(cda, kSedDrivesBlocked)) return kBlocked;
    if (MayBeInArray(cda, pd_number)) return kDriveInUse;
    if (!IsOmitted(given) && SA_CheckSEDEncryptionPhysicalDrivePSID(psid, given.length()) != 0) return kInvalidPsid;
    if (HasBasicInfo(cda, pd_number, pd_info::kRotationClassMask)) return kShingled;
    return HasBasicInfo(cda, pd_number, pd_info::kMultiLun) ? kMultiLun : kAllowed;
}

SA_SED_ERROR SA_DoRevertPhysicalDriveSEDEncryptionPSID(PCDA cda, std::uint16_t pd_number, const char* psid,
                                                       std::size_t size)
{
    using Command = wire::SED_REVERT_WITH_PSID;
    const CdaLock lock(cda);
    const auto answer = SA_CanRevertPhysicalDriveSEDEncryptionPSID(cda, pd_number, psid, size);
    if (!psid || answer != SA_CAN_REVERT_SED_WITH_PSID::kAllowed) return SA_SED_ERROR::kRefused;

    const bool reverted = SecretCommand<Command>()
                              .With(Command::drive, pd_number)
                              .With(Command::psid, Credential(psid, size).text())
                              .Send(cda, SedCommand(wire::managed_sed_write::kRevertWithPsid));
    if (!reverted) return SA_SED_ERROR::kRefused;
    SA_ReInitializeCDA(cda);
    return SA_SED_ERROR::kNone;
}
