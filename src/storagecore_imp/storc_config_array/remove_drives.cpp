// Removing data drives from an editable array.
#include <algorithm>

#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storc_config_array/conditions.h"
#include "storc_config_array/data_drives.h"
#include "syscore/debug.h"

namespace {

using enum SA_CAN_REMOVE_DATA_DRIVES;

constexpr TransformationRefusals kRefusals{kNotEnoughMemory, kNoBackupPower, kStripeTooLarge, kCannotTransform};

ArrayLayout Plan(PCDA cda, const EDITABLE_ARRAY& array, DriveList removed, SA_PARITY_GROUP_MODE mode)
{
    EDITABLE_ARRAY shrunk = array;
    for (const std::uint16_t number : removed) {
        const auto drives = std::span(shrunk.data_drives).first(shrunk.data_drive_count);
        const auto place = std::ranges::find(drives, number);
        if (!SA_ASSERT(place != drives.end(), "array_count < editable_array->data_drive_count",
                       "INTERNAL ERROR: Failed to find drive to remove")) {
            continue;
        }
        *place = drives.back();
        --shrunk.data_drive_count;
    }
    shrunk.common_sed_type = _SA_GetEditableArrayCommonSEDType(cda, shrunk);
    shrunk.alignment_size_blocks = CommonAlignment(cda, shrunk.DataDrives());
    return PlanRestriping(StagedLayout(cda, array), shrunk, mode, /*supports_raid6=*/false);
}

SA_CAN_REMOVE_DATA_DRIVES CheckPlan(PCDA cda, const ArrayLayout& plan)
{
    if (plan.array.data_drive_count == 0 && plan.array.logical_drive_count != 0) return kInvalidRaidLevel;
    if (plan.problem == ArrayLayout::Problem::kInvalidRaidLevel) return kInvalidRaidLevel;
    if (plan.problem == ArrayLayout::Problem::kBadParityGroupMode) return kBadParityGroupMode;
    if (!plan.Fits()) return kNoRoom;
    if (const auto refusal = RefusePlan(cda, plan, kRefusals)) return *refusal;
    if (!plan.AffectsExistingDrives()) return kAllowed;

    if (!SupportsTransformation(cda, kControllerSupportsCapacityExpansion)) return kNotSupported;
    if (SA_IsEditableControllerLUCacheEnabled(cda)) return kLuCacheExists;
    if (IsQueueFull(cda, plan.FurtherTransformations())) return kQueueFull;
    if (!IsControllerOk(cda)) return kControllerNotReady;
    if (LacksCacheForTransformation(cda)) return kCacheNotUsable;
    return kAllowed;
}

}  // namespace

SA_CAN_REMOVE_DATA_DRIVES SA_CanRemoveEditableArrayDataDrives(PCDA cda, std::uint16_t array_number,
                                                              const std::uint16_t* pd_numbers, std::size_t count,
                                                              SA_PARITY_GROUP_MODE mode)
{
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (!array) return kNoSuchArray;
    if (!pd_numbers || count == 0) return kEmptyList;
    if (IsEncryptionLocked(cda)) return kControllerNotReady;
    const DriveList removed(pd_numbers, count);
    if (HasDuplicates(removed)) return kDuplicateDrive;
    for (const std::uint16_t number : removed) {
        if (!Contains(array->DataDrives(), number)) return kNotADataDrive;
    }

    const ArrayLayout plan = Plan(cda, *array, removed, mode);
    if (!SparesFit(cda, plan.array)) return kSpareUnfit;
    if (HasStagedSedStatus(cda, sed_status::kOn) && sed_type::IsMixed(plan.array.common_sed_type))
        return kSedTypesMixed;
    if (HasStatus(cda, *array, array_status::kLogicalDriveNotLocked)) return kLogicalDriveNotLocked;
    if (!AcceptsTransformation(cda, *array)) return kCannotTransform;
    if (!MayChangeDataDrives(*array)) return kWrongArrayType;
    return CheckPlan(cda, plan);
}

bool SA_RemoveEditableArrayDataDrives(PCDA cda, std::uint16_t array_number, const std::uint16_t* pd_numbers,
                                      std::size_t count, SA_PARITY_GROUP_MODE mode)
{
    const StagedChange change(__func__, SA_CanRemoveEditableArrayDataDrives, cda, array_number, pd_numbers, count,
                              mode);
    if (!change) return false;

    const DriveList removed(pd_numbers, count);
    ApplyLayout(cda, Plan(cda, *FindEditableArray(cda, array_number), removed, mode));
    for (const std::uint16_t number : removed) ReleaseDataDrive(cda, number);
    return true;
}
