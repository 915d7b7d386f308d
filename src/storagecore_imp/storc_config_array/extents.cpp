#include "storc_config_array/extents.h"

#include <algorithm>

#include "storagecore/logical_drive.h"
#include "storc_config_controller/editable.h"

namespace {

/// A drive that is not locked may still be given all the room behind it.
Extent StagedExtent(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    const EDITABLE_ARRAY* array = FindEditableArray(cda, drive.editable_array_number);
    if (!array) return {};
    return {DeviceSet(array->DataDrives()), drive.physical_drive_offset_block,
            drive.IsLocked() ? drive.EndBlock() : kEndOfDisks};
}

}  // namespace

Extent LiveExtent(PCDA cda, std::uint16_t ld_number)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    if (!drive) return {};
    const auto array = FindArray(cda, drive->array_number);
    if (!array) return {};
    return {array->data_drives, drive->offset, drive->offset + drive->blocks_per_drive};
}

std::uint64_t EndOfLiveData(PCDA cda, std::span<const std::uint16_t> pd_numbers)
{
    const DeviceSet disks(pd_numbers);
    std::uint64_t end = 0;
    for (const auto& drive : EditableLogicalDrives(cda)) {
        if (drive.IsNew()) continue;
        const Extent live = LiveExtent(cda, drive.ld_number);
        if (live.disks.Overlaps(disks)) end = std::max(end, live.end);
    }
    return end;
}

bool IsTakenByAnotherArray(PCDA cda, const EDITABLE_ARRAY& array, std::uint64_t start, std::uint64_t end)
{
    const Extent wanted{DeviceSet(array.DataDrives()), start, end};
    return EditableLogicalDrives(cda).Any([&](const EDITABLE_LOGICAL_DRIVE& other) {
        if (std::ranges::count(array.LogicalDrives(), other.ld_number) != 0) return false;
        if (other.editable_array_number != array.editable_array_number && StagedExtent(cda, other).Overlaps(wanted)) {
            return true;
        }
        return !other.IsNew() && SA_GetLogicalDriveArray(cda, other.ld_number) != array.live_array_number &&
               LiveExtent(cda, other.ld_number).Overlaps(wanted);
    });
}
