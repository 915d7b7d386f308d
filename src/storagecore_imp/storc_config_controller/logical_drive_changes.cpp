// The changes of an existing logical drive that move no data: its spares and its accelerator.
#include "storagecore/encryption_status.h"
#include "storagecore/update_buffers.h"
#include "storc_config_controller/configuration_record.h"
#include "storc_config_controller/editable.h"
#include "storc_config_controller/logical_drive_writes.h"
#include "syscore/debug.h"

namespace {

/// The controller qualifies a self-encrypting drive when it is offered as a spare, so the drives are asked afresh.
bool SpareFailedSedQualification(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    const EDITABLE_ARRAY* array = FindEditableArray(cda, drive.editable_array_number);
    return array && std::ranges::any_of(array->SpareDrives(), [cda](std::uint16_t spare) {
               _SA_InvalidatePDRecordIDPDBuffer(cda, spare);
               return (SA_GetPhysicalDriveEncryptionInfo(cda, spare) & pd_encryption::kQualificationFailedMask) != 0;
           });
}

SA_COMMIT_ERRORS SparesNotUpdated(std::uint16_t ld_number)
{
    SC_LOG_ERROR("Failed to update spare drives for ld %u\n", ld_number);
    return commit_error::kSpares;
}

}  // namespace

SA_COMMIT_ERRORS __SA_CommitEditableSpareDriveChanges(PCDA cda, std::uint16_t ld_number)
{
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return commit_error::kSpares;
    ConfigurationUpdate record(SA_GetLogicalDriveConfigurationBufferForUpdate(cda, ld_number));
    if (!SA_ASSERT(record, "ld_buffer != NULL", "Failed to get set ld config buffer")) return commit_error::kSpares;

    record->set(wire::LOGICAL_DRIVE_CONFIG::spare_map_32, 0);
    if (drive->flags.Has(LogicalDriveFlag::kSparesChanged) &&
        !__SA_ManageEditableLogicalDriveSpareDrives(cda, *drive, *record)) {
        return SparesNotUpdated(ld_number);
    }
    const UpdateTexts texts{.unchanged = "No actual spare drive changes for ld %u\n",
                            .sending = "Spare drive change for ld %u\n",
                            .subject = ld_number};
    if (record.SendIfChanged(std::bind_front(SA_SetConfiguration, cda, ld_number), texts)) return commit_error::kNone;
    if (!SpareFailedSedQualification(cda, *drive)) return SparesNotUpdated(ld_number);
    SC_LOG_ERROR("Failed to add spare drive du to failed failed SED qualification to ld %u\n", ld_number);
    return commit_error::kSpareSedQualification;
}

SA_COMMIT_ERRORS __SA_CommitEditableLogicalDriveAcceleratorChanges(PCDA cda, std::uint16_t ld_number)
{
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return commit_error::kAccelerator;
    ConfigurationUpdate record(SA_GetLogicalDriveConfigurationBufferForUpdate(cda, ld_number));
    if (!SA_ASSERT(record, "ld_buffer != NULL", "Failed to get set ld config buffer"))
        return commit_error::kAccelerator;

    if (drive->flags.Has(LogicalDriveFlag::kAcceleratorChanged)) {
        StoreIoBypass(cda, drive->logical_drive_accelerator == SA_ACCELERATOR::kIoBypass, *record);
    }
    const UpdateTexts texts{.unchanged = "No actual accel changes for ld %u\n",
                            .sending = "Setting accel for ld %u\n",
                            .failed = "Set ld %u accel failed\n",
                            .subject = ld_number};
    const bool done = record.SendIfChanged(std::bind_front(SA_SetConfiguration, cda, ld_number), texts);
    return done ? commit_error::kNone : commit_error::kAccelerator;
}
