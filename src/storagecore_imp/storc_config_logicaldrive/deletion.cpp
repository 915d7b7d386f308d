#include "storc_config_logicaldrive/deletion.h"

#include "storagecore/editable_logical_drive.h"
#include "storagecore/editable_logical_drive_settings.h"
#include "storagecore/encryption_status.h"
#include "storc_config_array/conditions.h"
#include "storc_config_logicaldrive/lu_cache.h"
#include "syscore/debug.h"

namespace {

using enum SA_CAN_DELETE_LOGICAL_DRIVE;

constexpr TransformationRefusals kRefusals{kNotEnoughMemory, kNoBackupPower, kNotEnoughMemory, kCannotTransform};

/// A drive that is not placed counts as last.
bool IsLast(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    const EDITABLE_ARRAY* array = ArrayOf(cda, &drive);
    return !array || StagedLayout(cda, *array).Drives().back().ld_number == drive.ld_number;
}

bool IsLockedAway(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    if ((SA_GetLogicalDriveEncryptionInfo(cda, drive.ld_number) & ld_encryption::kSedEncrypted) != 0) return false;
    return LiveStatus(cda, drive) == SA_LOGICAL_DRIVE_STATUS::kNeedsAttention ||
           (SA_GetEditableLogicalDriveType(cda, drive.ld_number) == SA_VOLUME_KIND::kData &&
            _SA_EditableArrayHasLockedSEDPhysicalDrive(cda, drive.editable_array_number));
}

SA_CAN_DELETE_LOGICAL_DRIVE CheckLuCache(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    const EDITABLE_LOGICAL_DRIVE* partner = PartnerOf(cda, drive);
    if (!drive.IsLuCache()) return partner && !IsLast(cda, *partner) ? kLuCacheNotLast : kAllowed;
    if (drive.IsNew()) return kAllowed;

    if (!IsLast(cda, drive)) return kLuCacheNotLast;
    if (partner && LiveStatus(cda, drive) != SA_LOGICAL_DRIVE_STATUS::kSedFailed &&
        MayHoldUnwrittenData(cda, drive.ld_number)) {
        return kLuCacheWritesBack;
    }
    return IsFlushing(cda, drive.ld_number) ? kLuCacheFlushing : kAllowed;
}

/// What it takes to move the drives behind an existing one down.
SA_CAN_DELETE_LOGICAL_DRIVE CheckClosingUp(PCDA cda, const EDITABLE_ARRAY& array)
{
    if (!SupportsTransformation(cda, kControllerSupportsLogicalDriveMove)) return kMoveNotSupported;
    if (array.flags.Has(ArrayFlag::kHasNewLogicalDrive)) return kHoldsNewLogicalDrive;
    if (HasStatus(cda, array, array_status::kOk)) {
        if (!IsControllerOk(cda)) return kControllerNotReady;
        if (IsCacheUnusable(cda)) return kCacheNotUsable;
    }
    if (!AcceptsTransformation(cda, array)) return kCannotTransform;
    if (SA_IsEditableControllerLUCacheEnabled(cda)) return kLuCacheExists;
    return kAllowed;
}

ArrayLayout Plan(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive)
{
    ArrayLayout plan = PlanDeparture(StagedLayout(cda, array), drive.ld_number);
    if (!drive.IsNew() && plan.Affected().empty()) {
        plan.array.offset_to_creatable_space =
            SubtractOrZero(array.offset_to_creatable_space, drive.physical_drive_blocks_per_drive);
    }
    return plan;
}

void Unpair(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    if (!IsPaired(drive)) return;
    EDITABLE_LOGICAL_DRIVE* partner = PartnerOf(cda, drive);
    if (drive.IsLuCache()) {
        if (!SA_ASSERT(partner, "data_ld != NULL", "Failed to find data ld %u of lu cache ld %u",
                       drive.lu_cache_ld_number, drive.ld_number)) {
            return;
        }
        partner->lu_cache_policy = ToUnderlying(SA_LU_CACHE_WRITE_POLICY::kNone);
    } else if (partner) {
        partner->flags.Set(LogicalDriveFlag::kLuCacheChanged);
    } else {
        SC_LOG_ERROR("Failed to find cache ld %u of lu data ld %u\n", drive.lu_cache_ld_number, drive.ld_number);
        return;
    }
    partner->lu_cache_ld_number = kInvalidLDNumber;
}

}  // namespace

void DiscardLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    EDITABLE_CONFIGURATION& configuration = *FindEditableConfiguration(cda);
    auto& drive = configuration.editable_ld_list[ld_number];
    // The list cannot overflow: whatever takes this number again is a new drive.
    if (!drive->IsNew()) configuration.deleted_logical_drives[configuration.deleted_ld_count++] = ld_number;
    Unpair(cda, *drive);
    drive.reset();
    --configuration.editable_ld_count;
}

SA_CAN_DELETE_LOGICAL_DRIVE SA_CanDeleteEditableLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive || (IsPaired(*drive) && !PartnerOf(cda, *drive))) return kNoSuchLogicalDrive;
    const EDITABLE_ARRAY* array = ArrayOf(cda, drive);
    if (!SA_ASSERT(array || !drive->IsPlaced(), "editable_array != NULL", "Error: Failed to get array of ld %u",
                   ld_number)) {
        return kNoSuchLogicalDrive;
    }
    if (!drive->IsNew() && IsLockedAway(cda, *drive)) return kSedLocked;
    if (const auto answer = CheckLuCache(cda, *drive); answer != kAllowed) return answer;
    if (!array || IsLast(cda, *drive)) return kAllowed;

    if (!drive->IsNew()) {
        if (const auto answer = CheckClosingUp(cda, *array); answer != kAllowed) return answer;
    }
    const ArrayLayout plan = Plan(cda, *array, *drive);
    if (const auto refusal = RefusePlan(cda, plan, kRefusals)) return *refusal;
    return IsQueueFull(cda, plan.FurtherTransformations()) ? kQueueFull : kAllowed;
}

bool SA_DeleteEditableLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    const StagedChange change(__func__, SA_CanDeleteEditableLogicalDrive, cda, ld_number);
    if (!change) return false;

    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (const EDITABLE_ARRAY* array = ArrayOf(cda, drive)) ApplyLayout(cda, Plan(cda, *array, *drive));
    DiscardLogicalDrive(cda, ld_number);
    _SA_RefreshEditableControllerBootVolumes(cda);
    return true;
}
