// Switching the SSD I/O bypass of a whole editable array.
#include "storagecore/features.h"
#include "storc_config_array/compatibility.h"
#include "storc_config_array/conditions.h"
#include "storc_config_logicaldrive/lu_cache.h"

SA_CAN_SET_IO_BYPASS SA_CanSetEditableArrayIOBypass(PCDA cda, std::uint16_t array_number, bool on)
{
    using enum SA_CAN_SET_IO_BYPASS;
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (!array) return kNoSuchArray;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (array->flags.Has(ArrayFlag::kIoBypass) == on) return kUnchanged;
    if (array->flags.Has(ArrayFlag::kLuCache)) return kLuCacheArray;
    if (!SA_ControllerSupportsIOBypass(cda)) return kNotSupported;
    if (array->data_drive_count == 0) return kNoDataDrives;
    if (on && !_SA_IsSSDArray(cda, array_number)) return kNotSolidState;
    if (array->flags.Has(ArrayFlag::kSplitMirror)) return kSplitMirror;
    for (const std::uint16_t number : array->LogicalDrives()) {
        if (IsPaired(*FindEditableLogicalDrive(cda, number))) return kHasLuCache;
    }
    if (array->IsNew()) return kAllowed;

    if (HasStatus(cda, *array, array_status::kLogicalDriveFailed)) return kLogicalDriveFailed;
    if (HasStatus(cda, *array, array_status::kTransforming | array_status::kRekeying)) return kTransforming;
    if (HasStatus(cda, *array, array_status::kRecovering)) return kRecovering;
    if (HasStatus(cda, *array, array_status::kInitializing)) return kInitializing;
    return kAllowed;
}

bool SA_SetEditableArrayIOBypass(PCDA cda, std::uint16_t array_number, bool on)
{
    const StagedChange change(__func__, SA_CanSetEditableArrayIOBypass, cda, array_number, on);
    if (!change) return false;

    EDITABLE_ARRAY& array = *FindEditableArray(cda, array_number);
    for (const std::uint16_t number : array.LogicalDrives()) {
        EDITABLE_LOGICAL_DRIVE& drive = *FindEditableLogicalDrive(cda, number);
        drive.logical_drive_accelerator = on ? SA_ACCELERATOR::kIoBypass : SA_ACCELERATOR::kNone;
        drive.flags.Set(LogicalDriveFlag::kAcceleratorChanged);
    }
    array.flags.Assign(ArrayFlag::kIoBypass, on);
    change->flags.Set(ConfigurationFlag::kWriteCacheConfiguration);
    return true;
}
