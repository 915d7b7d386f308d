// Deleting an editable array.
#include <algorithm>

#include "storc_config_array/conditions.h"
#include "storc_config_array/data_drives.h"
#include "storc_config_array/extents.h"
#include "storc_config_logicaldrive/deletion.h"
#include "storc_config_logicaldrive/lu_cache.h"

namespace {

using enum SA_CAN_DELETE_ARRAY;

bool HasLockedDrive(PCDA cda, const EDITABLE_ARRAY& array)
{
    return !array.flags.Has(ArrayFlag::kNew, ArrayFlag::kLuCache, ArrayFlag::kSedEncrypted) &&
           _SA_EditableArrayHasLockedSEDPhysicalDrive(cda, array.editable_array_number);
}

/// Closes the hole in the array numbers.
void RemoveFromList(PCDA cda, EDITABLE_CONFIGURATION& configuration, std::uint16_t array_number)
{
    const auto arrays = std::span(configuration.editable_array_list).first(configuration.editable_array_count--);
    std::shift_left(arrays.begin() + array_number, arrays.end(), 1);
    arrays.back().reset();

    for (auto& array : EditableArrays(cda)) {
        if (array.editable_array_number > array_number) --array.editable_array_number;
    }
    for (auto& drive : EditableLogicalDrives(cda)) {
        if (drive.IsPlaced() && drive.editable_array_number > array_number) --drive.editable_array_number;
    }
}

void ReleaseDrives(PCDA cda, const EDITABLE_ARRAY& deleted)
{
    using enum SA_PHYSICAL_DRIVE_USAGE;
    for (const std::uint16_t& number : deleted.DataDrives()) {
        const auto shares_it = [&](const EDITABLE_ARRAY& other) { return Contains(other.DataDrives(), number); };
        if (EditableArrays(cda).Any(shares_it)) continue;
        // A logical drive that is staged to leave is still there when the commit creates the new ones.
        const bool holds_data = EndOfLiveData(cda, {&number, 1}) != 0;
        SetStagedUsage(cda, number, holds_data ? kTransientData : kUnassigned);
    }
    for (const std::uint16_t number : deleted.SpareDrives()) ReleaseSpareDrive(cda, number);
}

}  // namespace

SA_CAN_DELETE_ARRAY SA_CanDeleteEditableArray(PCDA cda, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (!array) return kNoSuchArray;
    if (HasLockedDrive(cda, *array)) return kSedLocked;
    if (array->flags.Has(ArrayFlag::kHasNewLogicalDrive)) return kHoldsNewLogicalDrive;

    for (const std::uint16_t number : array->LogicalDrives()) {
        const EDITABLE_LOGICAL_DRIVE& drive = *FindEditableLogicalDrive(cda, number);
        if (!drive.IsLuCache() || !PartnerOf(cda, drive)) continue;
        if (MayHoldUnwrittenData(cda, number)) return kLuCacheWritesBack;
        if (IsFlushing(cda, number)) return kLuCacheFlushing;
    }
    return kAllowed;
}

bool SA_DeleteEditableArray(PCDA cda, std::uint16_t array_number)
{
    const StagedChange change(__func__, SA_CanDeleteEditableArray, cda, array_number);
    if (!change) return false;

    const EDITABLE_ARRAY deleted = *FindEditableArray(cda, array_number);
    const auto numbers = deleted.LogicalDrives();
    std::for_each(numbers.rbegin(), numbers.rend(), [&](auto number) { DiscardLogicalDrive(cda, number); });
    RemoveFromList(cda, *change, array_number);
    ReleaseDrives(cda, deleted);
    _SA_RefreshEditableControllerBootVolumes(cda);
    return true;
}
