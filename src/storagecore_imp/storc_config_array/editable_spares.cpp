// The spares of an editable array.
#include "storagecore/encryption_status.h"
#include "storagecore/spares.h"
#include "storc_config_array/data_drives.h"
#include "storc_config_array/live_array.h"

using Usage = SA_PHYSICAL_DRIVE_USAGE;

namespace {

bool TakesNoSpares(const EDITABLE_ARRAY& array)
{
    return array.flags.Has(ArrayFlag::kSplitMirror, ArrayFlag::kLuCache);
}

SA_CAN_ADD_EDITABLE_SPARE CheckArray(PCDA cda, const EDITABLE_ARRAY* array)
{
    using enum SA_CAN_ADD_EDITABLE_SPARE;
    const auto has_failed = [cda](std::uint16_t spare) { return HasFailed(cda, spare); };
    if (array && std::ranges::any_of(array->SpareDrives(), has_failed)) return kSpareFailed;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (!array || array->data_drive_count == 0) return kNoDataDrives;
    if (!IsSoundButForSpares(SA_GetEditableArrayStatusInfo(cda, array->editable_array_number))) return kArrayNotOk;
    const std::uint16_t most = std::min(SA_ControllerSupportsMaxPhysicalDrivesPerLogicalDriveCount(cda),
                                        kMaxPhysicalDrivesPerLogicalDriveSupported);
    if (array->spare_drive_count >= most) return kTooManySpares;
    return TakesNoSpares(*array) ? kWrongArrayType : kAllowed;
}

SA_CAN_ADD_EDITABLE_SPARE CheckUse(PCDA cda, const EDITABLE_ARRAY& array, bool auto_replace, std::uint16_t pd_number)
{
    using enum SA_CAN_ADD_EDITABLE_SPARE;
    if (auto_replace && !SA_ControllerSupportsAutoReplaceSpares(cda)) return kAutoReplaceNotSupported;
    if (WouldActivateSpare(cda, pd_number)) return kPredictiveFailure;
    if (!IsConfigurable(cda, pd_number)) return kDriveNotConfigurable;
    const Usage usage = StagedUsage(cda, pd_number);
    if (auto_replace && usage != Usage::kUnassigned) return kDriveNotUnassigned;
    if (usage != Usage::kUnassigned && usage != Usage::kDedicatedSpare) return kDriveInUse;

    const auto raid0_drives = std::ranges::count_if(array.LogicalDrives(), [cda](std::uint16_t number) {
        return FindEditableLogicalDrive(cda, number)->RAID_level == SA_RAID_LEVEL::kRaid0;
    });
    if (raid0_drives == 0 || ActivatesSparesPredictively(cda)) return kAllowed;
    if (raid0_drives == array.logical_drive_count) return kOnlyRaid0;
    return auto_replace ? kAutoReplaceWithRaid0 : kAllowed;
}

SA_CAN_ADD_EDITABLE_SPARE CheckFit(PCDA cda, const EDITABLE_ARRAY& array, std::uint16_t pd_number)
{
    using enum SA_CAN_ADD_EDITABLE_SPARE;
    constexpr CompatibilityRefusals<SA_CAN_ADD_EDITABLE_SPARE> kUnlike{kBlockSizeDiffers, kConnectorKindDiffers,
                                                                       kDriveTypeDiffers};
    if (const auto refusal = kUnlike.For(CompatibilityWithArray(cda, array, pd_number))) return *refusal;
    const SedCompatibility sed = StagedSedCompatibility(cda, pd_number, array.common_sed_type);
    if (sed == SedCompatibility::kTypeDiffers) return kSedTypeDiffers;
    if (sed == SedCompatibility::kNotUsable) return kSedNotUsable;
    if (ConfigurableBlocks(cda, pd_number) < array.common_drive_size_blocks) return kDriveTooSmall;
    if (sed_type::IsEncrypting(array.common_sed_type)) {
        if (HasStagedSedStatus(cda, sed_status::kOn | sed_status::kLocked)) return kSedLocked;
        if (HasStagedSedStatus(cda, sed_status::kOn | sed_status::kChangesBlocked)) return kSedChangesBlocked;
    }
    if (Contains(array.SpareDrives(), pd_number)) return kAlreadySpare;

    // Only a dedicated spare can have come this far as the spare of another array.
    const bool shared_across = EditableArrays(cda).Any([&](const EDITABLE_ARRAY& other) {
        return Contains(other.SpareDrives(), pd_number) &&
               other.flags.Has(ArrayFlag::kSedEncrypted) != array.flags.Has(ArrayFlag::kSedEncrypted);
    });
    return shared_across ? kSharedAcrossSedEncryption : kAllowed;
}

void MarkSparesChanged(PCDA cda, const EDITABLE_ARRAY& array)
{
    for (const std::uint16_t number : array.LogicalDrives()) {
        FindEditableLogicalDrive(cda, number)->flags.Set(LogicalDriveFlag::kSparesChanged);
    }
}

}  // namespace

SA_CAN_ADD_EDITABLE_SPARE SA_CanAddEditableArraySpareDrive(PCDA cda, std::uint16_t array_number, SA_SPARE_TYPE type,
                                                           std::uint16_t pd_number)
{
    using enum SA_CAN_ADD_EDITABLE_SPARE;
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (const auto answer = CheckArray(cda, array); answer != kAllowed) return answer;

    if (type > SA_SPARE_TYPE::kDedicated) return kInvalidType;
    const SA_SPARE_TYPE current = SA_GetEditableArraySpareType(cda, array_number);
    if (type == SA_SPARE_TYPE::kNone) type = current;
    if (type == SA_SPARE_TYPE::kNone) return kTypeNeeded;
    if (current != SA_SPARE_TYPE::kNone && type != current) return kTypeDiffers;

    const auto answer = CheckUse(cda, *array, type == SA_SPARE_TYPE::kAutoReplace, pd_number);
    return answer != kAllowed ? answer : CheckFit(cda, *array, pd_number);
}

bool SA_AddEditableArraySpareDrive(PCDA cda, std::uint16_t array_number, SA_SPARE_TYPE type, std::uint16_t pd_number)
{
    const StagedChange change(__func__, SA_CanAddEditableArraySpareDrive, cda, array_number, type, pd_number);
    if (!change) return false;

    if (type == SA_SPARE_TYPE::kNone) type = SA_GetEditableArraySpareType(cda, array_number);
    SetStagedUsage(cda, pd_number,
                   type == SA_SPARE_TYPE::kAutoReplace ? Usage::kAutoReplaceSpare : Usage::kDedicatedSpare);
    EDITABLE_ARRAY& array = *FindEditableArray(cda, array_number);
    array.spare_drives[array.spare_drive_count++] = pd_number;
    array.common_sed_type |= SedTypeOf(cda, pd_number);
    MarkSparesChanged(cda, array);
    _SA_RefreshEditableControllerBootVolumes(cda);
    return true;
}

SA_CAN_REMOVE_EDITABLE_SPARE SA_CanRemoveEditableArraySpareDrive(PCDA cda, std::uint16_t array_number,
                                                                 std::uint16_t pd_number)
{
    using enum SA_CAN_REMOVE_EDITABLE_SPARE;
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (!array || !IsSoundButForSpares(SA_GetEditableArrayStatusInfo(cda, array_number))) return kArrayNotOk;
    if (TakesNoSpares(*array)) return kWrongArrayType;
    return Contains(array->SpareDrives(), pd_number) ? kAllowed : kNotASpare;
}

bool SA_RemoveEditableArraySpareDrive(PCDA cda, std::uint16_t array_number, std::uint16_t pd_number)
{
    const StagedChange change(__func__, SA_CanRemoveEditableArraySpareDrive, cda, array_number, pd_number);
    if (!change) return false;

    EDITABLE_ARRAY& array = *FindEditableArray(cda, array_number);
    const auto spares = std::span(array.spare_drives).first(array.spare_drive_count--);
    std::shift_left(std::ranges::find(spares, pd_number), spares.end(), 1);
    spares.back() = 0;
    array.common_sed_type = _SA_GetEditableArrayCommonSEDType(cda, array);
    ReleaseSpareDrive(cda, pd_number);
    MarkSparesChanged(cda, array);
    return true;
}
