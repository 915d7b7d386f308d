#include "storc_config_array/conditions.h"

#include <algorithm>

#include "storagecore/controller_status.h"
#include "storagecore/features.h"
#include "storagecore/logical_drive_status.h"
#include "storc_config_array/extents.h"

namespace {

/// Whether the commit will create the drive on the array or move it there.
bool IsArriving(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive)
{
    if (drive.IsNew()) return true;
    const auto live = FindLogicalDrive(cda, drive.ld_number);
    return !live || live->array_number != array.live_array_number;
}

LD_TRANSFORMATION_SETTINGS SettingsOf(const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive)
{
    return {.array_number = array.editable_array_number,
            .data_drive_count = array.data_drive_count,
            .block_size_bytes = drive.block_size_bytes,
            .RAID_level = drive.RAID_level,
            .num_parity_groups = drive.num_parity_groups,
            .strip_size_blocks = drive.strip_size_blocks,
            .drive_size_blocks = drive.drive_size_blocks,
            .physical_drive_offset_block = drive.physical_drive_offset_block};
}

}  // namespace

bool SupportsTransformation(PCDA cda, std::uint32_t capability)
{
    return (SA_ControllerSupportsTransformations(cda) & capability) != 0;
}

bool LacksCacheForTransformation(PCDA cda)
{
    return IsCacheUnusable(cda) && !SupportsTransformation(cda, kControllerSupportsTransformationWithoutCache);
}

bool IsQueueFull(PCDA cda, std::size_t further_transformations)
{
    return _SA_GetEditableLogicalDriveTransformationQueueCount(cda) + further_transformations >
           kMaxQueuedTransformations;
}

std::uint16_t MaxLogicalDrives(PCDA cda)
{
    return std::min(SA_ControllerSupportsMaxLogicalDriveCount(cda), kMaxLogicalDrivesSupported);
}

bool HasUnassignedDrive(const EDITABLE_CONFIGURATION& configuration)
{
    return std::ranges::any_of(configuration.editable_physical_drives,
                               [](const auto& drive) { return drive.usage == SA_PHYSICAL_DRIVE_USAGE::kUnassigned; });
}

bool ActivatesSparesPredictively(PCDA cda)
{
    const auto* configuration = FindEditableConfiguration(cda);
    return configuration && configuration->controller_spare_activation_mode == SA_SPARE_ACTIVATION_MODE::kPredictive;
}

SA_LOGICAL_DRIVE_STATUS LiveStatus(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    return ld_status::Code(SA_GetLogicalDriveStatusInfo(cda, drive.ld_number));
}

bool IsRapidlyInitializing(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    using enum wire::LogicalDriveStatus;
    if (drive.IsNew()) return false;
    const SA_LOGICAL_DRIVE_STATUS status = LiveStatus(cda, drive);
    return status == kRapidParityInitializing || status == kRapidParityInitializationQueued;
}

EDITABLE_ARRAY* ArrayOf(PCDA cda, const EDITABLE_LOGICAL_DRIVE* drive)
{
    return drive && drive->IsPlaced() ? FindEditableArray(cda, drive->editable_array_number) : nullptr;
}

bool HasStatus(PCDA cda, const EDITABLE_ARRAY& array, SA_ARRAY_STATUS bits)
{
    return (SA_GetEditableArrayStatusInfo(cda, array.editable_array_number) & bits) != 0;
}

std::uint64_t _SA_GetEditableArrayQueuedTransformations(PCDA cda, std::uint16_t array_number)
{
    std::uint64_t queued = 0;
    for (const auto& drive : EditableLogicalDrives(cda)) {
        if (drive.editable_array_number == array_number) queued |= drive.flags.bits(kEditableLDTransformation);
    }
    return queued;
}

bool AcceptsTransformation(PCDA cda, const EDITABLE_ARRAY& array)
{
    constexpr auto kExclusive = ToUnderlying(LogicalDriveFlag::kMoved) | ToUnderlying(LogicalDriveFlag::kEncode);
    const SA_ARRAY_STATUS status = SA_GetEditableArrayStatusInfo(cda, array.editable_array_number);
    if (status != array_status::kTransformationStaged) return status == array_status::kOk;
    return (_SA_GetEditableArrayQueuedTransformations(cda, array.editable_array_number) & kExclusive) == 0;
}

bool MayChangeDataDrives(const EDITABLE_ARRAY& array)
{
    return !array.flags.Has(ArrayFlag::kSplitMirror) && (array.IsNew() || !array.flags.Has(ArrayFlag::kLuCache));
}

bool ConflictsWithSpares(PCDA cda, const EDITABLE_ARRAY& array, SA_RAID_LEVEL level)
{
    return level == SA_RAID_LEVEL::kRaid0 && !ActivatesSparesPredictively(cda) &&
           SA_GetEditableArraySpareType(cda, array.editable_array_number) == SA_SPARE_TYPE::kAutoReplace;
}

SA_CAN_TRANSFORM CanTransformAffectedDrives(PCDA cda, const ArrayLayout& layout)
{
    for (const auto& drive : layout.Affected()) {
        if (drive.IsNew()) continue;
        LD_TRANSFORMATION_SETTINGS settings = SettingsOf(layout.array, drive);
        const SA_CAN_TRANSFORM answer = _SA_CanTransformLogicalDrive(cda, drive.ld_number, &settings);
        if (answer != SA_CAN_TRANSFORM::kAllowed) return answer;
    }
    return SA_CAN_TRANSFORM::kAllowed;
}

bool IsSafeToCommit(PCDA cda, const ArrayLayout& layout)
{
    // The drives that stay on their array keep their order, and the commit has each give way before its neighbour
    // comes.
    const std::uint64_t first_free_block = EndOfLiveData(cda, layout.array.DataDrives());
    return layout.Fits() && std::ranges::none_of(layout.Affected(), [&](const auto& drive) {
               const std::uint64_t start = drive.physical_drive_offset_block;
               return (start < first_free_block && IsArriving(cda, layout.array, drive)) ||
                      IsTakenByAnotherArray(cda, layout.array, start, drive.EndBlock());
           });
}
