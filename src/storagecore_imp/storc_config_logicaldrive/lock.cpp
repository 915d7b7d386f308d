// Declaring the settings of a new logical drive final.
#include "storc_config_array/conditions.h"
#include "storc_config_logicaldrive/lu_cache.h"

namespace {

void ChooseAccelerator(PCDA cda, std::uint16_t ld_number)
{
    for (const SA_ACCELERATOR accelerator : {SA_ACCELERATOR::kIoBypass, SA_ACCELERATOR::kControllerCache}) {
        if (SA_CanSetEditableLogicalDriveAccelerator(cda, ld_number, accelerator) == SA_CAN_SET_ACCELERATOR::kAllowed) {
            SA_SetEditableLogicalDriveAccelerator(cda, ld_number, accelerator);
            return;
        }
    }
}

}  // namespace

SA_CAN_LOCK_LOGICAL_DRIVE SA_CanLockEditableLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    using enum SA_CAN_LOCK_LOGICAL_DRIVE;
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (drive && drive->IsLocked()) return kAlreadyLocked;
    if (!ArrayOf(cda, drive)) return kNotPlaced;
    if (!drive->flags.Has(LogicalDriveFlag::kLevelSet)) return kNoRaidLevel;
    if (!drive->flags.Has(LogicalDriveFlag::kStripSet)) return kNoStripSize;
    if (!drive->flags.Has(LogicalDriveFlag::kSizeSet)) return kNoSize;
    return LacksPairing(*drive) ? kLuCacheNotPaired : kAllowed;
}

bool SA_LockEditableLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    const StagedChange change(__func__, SA_CanLockEditableLogicalDrive, cda, ld_number);
    if (!change) return false;

    EDITABLE_LOGICAL_DRIVE& drive = *FindEditableLogicalDrive(cda, ld_number);
    EDITABLE_ARRAY& array = *ArrayOf(cda, &drive);
    if (drive.logical_drive_accelerator == SA_ACCELERATOR::kNotSet) ChooseAccelerator(cda, ld_number);
    if (array.logical_drive_count == 1 && drive.logical_drive_accelerator == SA_ACCELERATOR::kIoBypass) {
        array.flags.Set(ArrayFlag::kIoBypass);
    }
    drive.flags.Set(LogicalDriveFlag::kLocked);
    return true;
}
