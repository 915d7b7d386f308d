// Replacing one data drive of an editable array by another.
#include <algorithm>

#include "storagecore/features.h"
#include "storc_config_array/conditions.h"
#include "storc_config_array/data_drives.h"

namespace {

using enum SA_CAN_SWAP_DATA_DRIVE;

constexpr CompatibilityRefusals kUnlikeDrive{kBlockSizeDiffers, kConnectorKindDiffers, kDriveTypeDiffers};
constexpr TransformationRefusals kRefusals{kNotEnoughMemory, kNoBackupPower, kStripeTooLarge, kCannotTransform};

ArrayLayout Plan(PCDA cda, const EDITABLE_ARRAY& array, std::uint16_t old_number, std::uint16_t new_number)
{
    EDITABLE_ARRAY swapped = array;
    std::ranges::replace(std::span(swapped.data_drives).first(swapped.data_drive_count), old_number, new_number);
    swapped.common_sed_type = _SA_GetEditableArrayCommonSEDType(cda, swapped);
    swapped.common_drive_size_blocks = SmallestDriveBlocks(cda, swapped.DataDrives());
    ArrayLayout plan = PlanReplacement(StagedLayout(cda, array), swapped);
    if (array.data_drive_count != 1) return plan;

    TakeAsReference(cda, plan.array, new_number);
    if (array.flags.Has(ArrayFlag::kSedEncrypted)) {
        for (auto& drive : plan.Drives()) drive.flags.Set(LogicalDriveFlag::kEnableSedEncryption);
    }
    return plan;
}

/// The blocks that a data drive needs both for what the controller has on the array and for what is staged.
std::uint64_t BlocksNeeded(PCDA cda, const ArrayLayout& plan)
{
    std::uint64_t end = 0;
    for (const auto& drive : plan.Drives()) end = std::max(end, drive.EndBlock());
    for (const auto number : Enumerate(SA_EnumerateArrayLogicalDrives, cda, plan.array.live_array_number)) {
        if (const auto live = FindLogicalDrive(cda, number)) end = std::max(end, live->offset + live->blocks_per_drive);
    }
    return end;
}

SedCompatibility SedCompatibilityWithOthers(PCDA cda, const EDITABLE_ARRAY& array, std::uint16_t old_number,
                                            std::uint16_t new_number)
{
    std::uint8_t types = array.data_drive_count == 1 ? SedTypeOf(cda, new_number) : 0;
    for (const std::uint16_t number : array.DataDrives()) {
        if (number != old_number) types |= SedTypeOf(cda, number);
    }
    return StagedSedCompatibility(cda, new_number, types);
}

SA_CAN_SWAP_DATA_DRIVE CheckPlan(PCDA cda, const ArrayLayout& plan)
{
    if (const auto refusal = RefusePlan(cda, plan, kRefusals)) return *refusal;
    if (!plan.AffectsExistingDrives()) return kAllowed;
    if (!SupportsTransformation(cda, kControllerSupportsArrayDriveSwap)) return kNotSupported;
    if (SA_IsEditableControllerLUCacheEnabled(cda)) return kLuCacheExists;
    if (IsQueueFull(cda, plan.FurtherTransformations())) return kQueueFull;
    return kAllowed;
}

}  // namespace

SA_CAN_SWAP_DATA_DRIVE SA_CanSwapEditableArrayDataDrive(PCDA cda, std::uint16_t array_number,
                                                        std::uint16_t old_pd_number, std::uint16_t new_pd_number)
{
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (!array) return kNoSuchArray;
    if (!Contains(array->DataDrives(), old_pd_number)) return kNotADataDrive;
    if (!FindEditablePhysicalDrive(cda, new_pd_number)) return kNoSuchDrive;

    const ArrayLayout plan = Plan(cda, *array, old_pd_number, new_pd_number);
    if (!SparesFit(cda, plan.array)) return kSpareUnfit;
    if (!MayChangeDataDrives(*array)) return kWrongArrayType;
    if (!IsUnassigned(cda, new_pd_number)) return kDriveInUse;
    if (!IsConfigurable(cda, new_pd_number)) return kDriveNotConfigurable;
    if (WouldActivateSpare(cda, new_pd_number)) return kPredictiveFailure;
    if (!AcceptsTransformation(cda, *array)) return kCannotTransform;
    if (!IsControllerOk(cda) || IsEncryptionLocked(cda)) return kControllerNotReady;
    if (LacksCacheForTransformation(cda)) return kCacheNotUsable;
    if (const auto refusal = kUnlikeDrive.For(CompatibilityWithArray(cda, *array, new_pd_number))) return *refusal;
    if (ConfigurableBlocks(cda, new_pd_number) < BlocksNeeded(cda, plan)) return kDriveTooSmall;

    const SedCompatibility sed = SedCompatibilityWithOthers(cda, *array, old_pd_number, new_pd_number);
    if (sed == SedCompatibility::kTypeDiffers) return kSedTypeDiffers;
    if (sed == SedCompatibility::kNotUsable) return kSedNotUsable;
    return CheckPlan(cda, plan);
}

bool SA_SwapEditableArrayDataDrive(PCDA cda, std::uint16_t array_number, std::uint16_t old_pd_number,
                                   std::uint16_t new_pd_number)
{
    const StagedChange change(__func__, SA_CanSwapEditableArrayDataDrive, cda, array_number, old_pd_number,
                              new_pd_number);
    if (!change) return false;

    ApplyLayout(cda, Plan(cda, *FindEditableArray(cda, array_number), old_pd_number, new_pd_number));
    SetStagedUsage(cda, new_pd_number, SA_PHYSICAL_DRIVE_USAGE::kData);
    ReleaseDataDrive(cda, old_pd_number);
    _SA_RefreshEditableControllerBootVolumes(cda);
    return true;
}
