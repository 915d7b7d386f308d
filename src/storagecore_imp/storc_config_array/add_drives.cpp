// Adding data drives to an editable array.
#include <algorithm>

#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storagecore/utils.h"
#include "storc_config_array/conditions.h"
#include "storc_config_array/data_drives.h"

namespace {

using enum SA_CAN_ADD_DATA_DRIVES;

constexpr CompatibilityRefusals kUnlikeDrive{kBlockSizeDiffers, kConnectorKindDiffers, kDriveTypeDiffers};
constexpr TransformationRefusals kRefusals{kNotEnoughMemory, kNoBackupPower, kStripeTooLarge, kCannotTransform};

ArrayLayout Plan(PCDA cda, const EDITABLE_ARRAY& array, DriveList added, SA_PARITY_GROUP_MODE mode)
{
    EDITABLE_ARRAY grown = array;
    grown.alignment_size_blocks = CommonAlignment(cda, added);
    if (array.data_drive_count == 0) {
        TakeAsReference(cda, grown, added.front());
    } else if (array.alignment_size_blocks != 0) {
        grown.alignment_size_blocks =
            static_cast<std::uint32_t>(SA_lcm(array.alignment_size_blocks, grown.alignment_size_blocks));
    }
    for (const std::uint16_t number : added) grown.data_drives[grown.data_drive_count++] = number;
    grown.common_drive_size_blocks = SmallestDriveBlocks(cda, grown.DataDrives());
    grown.common_sed_type = _SA_GetEditableArrayCommonSEDType(cda, grown);
    return PlanRestriping(StagedLayout(cda, array), grown, mode,
                          SA_ControllerSupportsRAIDLevel(cda, SA_RAID_LEVEL::kRaid6));
}

/// In an array without data drives, the first of the `added` ones sets the standard.
SA_CAN_ADD_DATA_DRIVES CheckDrive(PCDA cda, const EDITABLE_ARRAY& array, DriveList added, std::uint16_t number)
{
    const bool is_empty = array.data_drive_count == 0;
    const bool is_cache = array.flags.Has(ArrayFlag::kLuCache);
    const std::uint8_t mask = is_empty ? __SA_PhysicalDriveCompatWithArrayDrive(cda, added.front(), number)
                                       : CompatibilityWithArray(cda, array, number);
    const std::size_t most_drives = std::min(SA_ControllerSupportsMaxPhysicalDrivesPerLogicalDriveCount(cda),
                                             kMaxPhysicalDrivesPerLogicalDriveSupported);

    if (is_cache && LogicalBlockSizeOf(cda, number) != kLuCacheBlockSize) return kBlockSizeDiffers;
    if (const auto refusal = kUnlikeDrive.For(mask)) return *refusal;
    if (array.data_drive_count + added.size() > most_drives) return kTooManyDrives;
    if (is_cache && !SuitsLuCache(cda, number)) return kNotSolidState;
    if (!IsConfigurable(cda, number)) return kDriveNotConfigurable;
    if (WouldActivateSpare(cda, number)) return kPredictiveFailure;
    if (!IsUnassigned(cda, number)) return kDriveInUse;

    const auto sed =
        StagedSedCompatibility(cda, number, is_empty ? SedTypeOf(cda, added.front()) : array.common_sed_type);
    if (sed == SedCompatibility::kTypeDiffers) return kSedTypeDiffers;
    if (sed == SedCompatibility::kNotUsable) return kSedNotUsable;

    const bool is_in_use = !is_empty && array.logical_drive_count != 0;
    if (is_in_use && ConfigurableBlocks(cda, number) < array.common_drive_size_blocks) return kDriveTooSmall;
    return kAllowed;
}

SA_CAN_ADD_DATA_DRIVES CheckDrives(PCDA cda, const EDITABLE_ARRAY& array, DriveList added)
{
    if (HasDuplicates(added)) return kDuplicateDrive;
    if (std::ranges::max(added) >= DeviceNumberLimit(cda)) return kNoSuchDrive;
    for (const std::uint16_t number : added) {
        if (const auto answer = CheckDrive(cda, array, added, number); answer != kAllowed) return answer;
    }
    return kAllowed;
}

/// Whether the controller can give the drive the level and the groups that the plan has for it.
bool SupportsNewLevel(PCDA cda, const EDITABLE_LOGICAL_DRIVE& planned)
{
    const EDITABLE_LOGICAL_DRIVE& staged = *FindEditableLogicalDrive(cda, planned.ld_number);
    const bool same_level = planned.RAID_level == staged.RAID_level;
    if (!same_level && !SA_ControllerSupportsRAIDLevel(cda, planned.RAID_level)) return false;
    return planned.IsNew() || (same_level && planned.num_parity_groups == staged.num_parity_groups) ||
           SupportsTransformation(cda, kControllerSupportsRAIDMigration);
}

SA_CAN_ADD_DATA_DRIVES CheckPlan(PCDA cda, const ArrayLayout& plan)
{
    if (plan.problem == ArrayLayout::Problem::kBadParityGroupMode) return kBadParityGroupMode;
    if (plan.problem == ArrayLayout::Problem::kInvalidRaidLevel) return kInvalidRaidLevel;
    for (const auto& drive : plan.Drives()) {
        if (!SupportsNewLevel(cda, drive)) return kNotSupported;
    }
    if (const auto refusal = kRefusals.For(CanTransformAffectedDrives(cda, plan))) return *refusal;

    if (plan.AffectsExistingDrives()) {
        if (SA_IsEditableControllerLUCacheEnabled(cda)) return kLuCacheExists;
        if (!SupportsTransformation(cda, kControllerSupportsCapacityExpansion)) return kNotSupported;
        if (IsQueueFull(cda, plan.FurtherTransformations())) return kQueueFull;
        if (!IsControllerOk(cda) || IsEncryptionLocked(cda)) return kControllerNotReady;
        if (LacksCacheForTransformation(cda)) return kCacheNotUsable;
        if (plan.array.flags.Has(ArrayFlag::kHasNewLogicalDrive)) return kHoldsNewLogicalDrive;
    }
    if (!IsSafeToCommit(cda, plan)) return kCannotTransform;
    if (sed_type::IsEncrypting(plan.array.common_sed_type)) {
        if (HasStagedSedStatus(cda, sed_status::kOn | sed_status::kLocked)) return kSedLocked;
        if (HasStagedSedStatus(cda, sed_status::kOn | sed_status::kChangesBlocked)) return kSedChangesBlocked;
    }
    return kAllowed;
}

}  // namespace

SA_CAN_ADD_DATA_DRIVES SA_CanAddEditableArrayDataDrives(PCDA cda, std::uint16_t array_number,
                                                        const std::uint16_t* pd_numbers, std::size_t count,
                                                        SA_PARITY_GROUP_MODE mode)
{
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (!array) return kNoSuchArray;
    if (!pd_numbers || count == 0) return kEmptyList;
    const DriveList added(pd_numbers, count);
    if (const auto answer = CheckDrives(cda, *array, added); answer != kAllowed) return answer;
    if (HasStatus(cda, *array, array_status::kLogicalDriveNotLocked)) return kLogicalDriveNotLocked;
    if (!AcceptsTransformation(cda, *array)) return kCannotTransform;
    if (!MayChangeDataDrives(*array)) return kWrongArrayType;
    return CheckPlan(cda, Plan(cda, *array, added, mode));
}

bool SA_AddEditableArrayDataDrives(PCDA cda, std::uint16_t array_number, const std::uint16_t* pd_numbers,
                                   std::size_t count, SA_PARITY_GROUP_MODE mode)
{
    const StagedChange change(__func__, SA_CanAddEditableArrayDataDrives, cda, array_number, pd_numbers, count, mode);
    if (!change) return false;

    const DriveList added(pd_numbers, count);
    ApplyLayout(cda, Plan(cda, *FindEditableArray(cda, array_number), added, mode));
    for (const std::uint16_t number : added) SetStagedUsage(cda, number, SA_PHYSICAL_DRIVE_USAGE::kData);
    _SA_RefreshEditableControllerBootVolumes(cda);
    return true;
}
