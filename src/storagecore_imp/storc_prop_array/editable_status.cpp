// The status of an array as the editable configuration would have it, and the drives in that configuration.
#include "storagecore/encryption_status.h"
#include "storagecore/physical_drive_status.h"
#include "storc_config_controller/editable.h"
#include "storc_prop_array/status_rules.h"
#include "storc_prop_logicaldrive/common.h"
#include "syscore/debug.h"

namespace {

using namespace array_status;

SA_ARRAY_STATUS KeyCondition(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    const std::uint32_t encryption = drive.IsNew() ? 0 : SA_GetLogicalDriveEncryptionInfo(cda, drive.ld_number);
    const bool has_key = FindEditableConfiguration(cda)->flags.Has(ConfigurationFlag::kEncryptionOn) &&
                         (encryption & ld_encryption::kForeignKey) == 0;
    if (drive.flags.Has(LogicalDriveFlag::kEncrypted) && !has_key) return kLogicalDriveOffline;

    const bool keys_change =
        drive.flags.Has(LogicalDriveFlag::kVolatileKeysChanged) || ld_encryption::HasVolatileKeyOperation(encryption);
    return drive.flags.Has(LogicalDriveFlag::kVolatileKeys) && keys_change ? kVolatileKeyOperation : 0;
}

/// What the state of `live` on the controller means for the array's staged layout and drives.
SA_ARRAY_STATUS LiveConditions(PCDA cda, const EDITABLE_ARRAY& array, const ArrayRecord& live)
{
    SA_ARRAY_STATUS conditions = 0;
    LayoutWalk layout(live);
    for (const std::uint16_t number : array.LogicalDrives()) {
        const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, number);
        if (!drive) continue;
        if (!drive->IsNew()) conditions |= LogicalDriveConditions(cda, number);
        conditions |= KeyCondition(cda, *drive);
        conditions |= layout.Step(drive->physical_drive_offset_block, drive->physical_drive_blocks_per_drive);
    }
    const DeviceSet data(array.DataDrives());
    const DeviceSet spares(array.SpareDrives());
    return conditions | DriveConditions(cda, live, data, spares, live.failed_drives & (data | spares), layout.end());
}

SA_ARRAY_STATUS StagedConditions(PCDA cda, const EDITABLE_ARRAY& array)
{
    SA_ARRAY_STATUS conditions = array.data_drive_count != 0 ? BlockSizeCondition(array.common_block_size) : 0;
    for (const std::uint16_t number : array.LogicalDrives()) {
        const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, number);
        if (drive && drive->IsTransforming()) conditions |= kTransformationStaged;
        if (drive && !drive->IsLocked()) conditions |= kLogicalDriveNotLocked;
    }
    return conditions;
}

}  // namespace

SA_ARRAY_STATUS SA_GetEditableArrayStatusInfo(PCDA cda, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (!array || !SA_RequestIdentifyControllerBuffer(cda) || !CachedArrayModel(cda)) return 0;
    if (array->IsNew()) return ConditionsOrOk(StagedConditions(cda, *array));

    const auto live = FindArray(cda, array->live_array_number);
    return live ? ConditionsOrOk(LiveConditions(cda, *array, *live) | StagedConditions(cda, *array)) : 0;
}

std::uint32_t SA_GetEditableArrayPhysicalDriveCounts(PCDA cda, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (!array) return 0;
    SA_ASSERT(array->data_drive_count <= kMaxPhysicalDrivesPerLogicalDriveSupported,
              "(data_drive_count <= kMaxPhysicalDrivesPerLogicalDriveSupported)",
              "The data drive count is greater than max pds per array.");

    const auto listed = std::min(array->data_drive_count, kMaxPhysicalDrivesPerLogicalDriveSupported);
    std::uint32_t failed = 0;
    for (const std::uint16_t drive : std::span(array->data_drives).first(listed)) {
        if ((SA_GetPhysicalDriveStatusInfo(cda, drive) & pd_status::kFailed) != 0) ++failed;
    }
    return drive_counts::Pack(array->data_drive_count, array->spare_drive_count, 0, failed);
}

SA_PHYSICAL_DRIVE_USAGE SA_GetEditablePhysicalDriveUsageInfo(PCDA cda, std::uint16_t pd_number)
{
    const CdaLock lock(cda);
    const EDITABLE_CONFIGURATION* configuration = FindEditableConfiguration(cda);
    if (!configuration || pd_number >= DeviceNumberLimit(cda)) return SA_PHYSICAL_DRIVE_USAGE::kNone;
    return configuration->editable_physical_drives[pd_number].usage;
}

std::uint16_t SA_EnumerateEditablePhysicalDrives(PCDA cda, std::uint16_t previous)
{
    const CdaLock lock(cda);
    return NextNumber(previous, DeviceNumberLimit(cda),
                      [cda](std::uint16_t drive) { return FindEditablePhysicalDrive(cda, drive) != nullptr; });
}

bool _SA_EditableArrayHasFailedSEDLogicalDrive(PCDA cda, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    return array && !array->IsNew() && std::ranges::any_of(array->LogicalDrives(), [cda](std::uint16_t number) {
               const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, number);
               return drive && !drive->IsNew() &&
                      LogicalDriveStatusCode(cda, number) == SA_LOGICAL_DRIVE_STATUS::kSedFailed;
           });
}

bool _SA_EditableArrayHasLockedSEDPhysicalDrive(PCDA cda, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    return array && std::ranges::any_of(array->DataDrives(), [cda](std::uint16_t drive) {
               return (SA_GetPhysicalDriveEncryptionInfo(cda, drive) & pd_encryption::kLocked) != 0;
           });
}
