// Whether an editable logical drive uses the controller's cache or the SSD I/O bypass.
#include "storagecore/logical_drive.h"
#include "storc_config_array/compatibility.h"
#include "storc_config_array/conditions.h"
#include "storc_config_logicaldrive/lu_cache.h"

namespace {

using enum SA_CAN_SET_ACCELERATOR;

bool IsOffered(PCDA cda, SA_ACCELERATOR accelerator)
{
    using Cache = wire::CACHE_CONFIG_STATUS;
    switch (accelerator) {
        case SA_ACCELERATOR::kNone: return true;
        case SA_ACCELERATOR::kIoBypass: return SA_ControllerSupportsIOBypass(cda);
        case SA_ACCELERATOR::kControllerCache: {
            const auto cache = CachedCacheConfigStatus(cda);
            return cache && cache->get(Cache::cache_present) && cache->get(Cache::total_size) != 0;
        }
        default: return false;
    }
}

/// The logical drives of an array either all use the bypass, or none does.
SA_CAN_SET_ACCELERATOR CheckArray(PCDA cda, const EDITABLE_ARRAY& array, SA_ACCELERATOR accelerator)
{
    const bool has_others = array.logical_drive_count > 1;
    const bool others_bypass = has_others && array.flags.Has(ArrayFlag::kIoBypass);
    if (others_bypass && (accelerator == SA_ACCELERATOR::kNone || accelerator == SA_ACCELERATOR::kControllerCache)) {
        return kOthersBypass;
    }
    if (!IsOffered(cda, accelerator)) return kNotSupported;
    if (accelerator != SA_ACCELERATOR::kIoBypass) return kAllowed;
    if (has_others && !others_bypass) return kOthersDoNotBypass;
    return _SA_IsSSDArray(cda, array.editable_array_number) ? kAllowed : kNotSolidState;
}

SA_CAN_SET_ACCELERATOR CheckExisting(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive,
                                     SA_ACCELERATOR accelerator)
{
    const bool to_bypass = accelerator == SA_ACCELERATOR::kIoBypass;
    const bool from_bypass = drive.logical_drive_accelerator == SA_ACCELERATOR::kIoBypass;
    const SA_LOGICAL_DRIVE_STATUS status = LiveStatus(cda, drive);
    if (to_bypass && HasStatus(cda, array, array_status::kTransforming | array_status::kRekeying)) return kTransforming;
    if (HasStatus(cda, array, array_status::kRecovering)) return kRecovering;
    if (status == SA_LOGICAL_DRIVE_STATUS::kFailed || status == SA_LOGICAL_DRIVE_STATUS::kSedFailed) return kFailed;
    return (to_bypass || from_bypass) && IsRapidlyInitializing(cda, drive) ? kInitializing : kAllowed;
}

}  // namespace

SA_ACCELERATOR SA_GetEditableLogicalDriveAccelerator(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    return drive ? drive->logical_drive_accelerator : SA_ACCELERATOR::kNotSet;
}

SA_CAN_SET_ACCELERATOR SA_CanSetEditableLogicalDriveAccelerator(PCDA cda, std::uint16_t ld_number,
                                                                SA_ACCELERATOR accelerator)
{
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return kNoSuchLogicalDrive;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    const EDITABLE_ARRAY* array = ArrayOf(cda, drive);
    if (!array) return kNotPlaced;
    if (drive->IsLuCache() || IsPaired(*drive)) return kLuCache;
    if (const auto answer = CheckArray(cda, *array, accelerator); answer != kAllowed) return answer;
    if (accelerator == drive->logical_drive_accelerator) return kUnchanged;
    if (array->flags.Has(ArrayFlag::kSplitMirror)) return kSplitMirror;
    return drive->IsNew() ? kAllowed : CheckExisting(cda, *array, *drive, accelerator);
}

bool SA_SetEditableLogicalDriveAccelerator(PCDA cda, std::uint16_t ld_number, SA_ACCELERATOR accelerator)
{
    const StagedChange change(__func__, SA_CanSetEditableLogicalDriveAccelerator, cda, ld_number, accelerator);
    if (!change) return false;

    EDITABLE_LOGICAL_DRIVE& drive = *FindEditableLogicalDrive(cda, ld_number);
    drive.logical_drive_accelerator = accelerator;
    // Only the bypass is kept in the drive's own record; the use of the cache is part of the cache's configuration.
    if (!drive.IsNew() &&
        (accelerator == SA_ACCELERATOR::kIoBypass ||
         ld_info::Accelerator(SA_GetLogicalDriveBasicInfo(cda, ld_number)) == SA_ACCELERATOR::kIoBypass)) {
        drive.flags.Set(LogicalDriveFlag::kAcceleratorChanged);
    }
    change->flags.Set(ConfigurationFlag::kWriteCacheConfiguration);
    return true;
}
