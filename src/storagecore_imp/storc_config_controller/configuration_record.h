// Filling in the LOGICAL_DRIVE_CONFIG record that creates or changes a logical drive. The caller holds `cda_lock`.
//
// A function that answers false has logged why. The record is then half filled, and must not be sent.
#pragma once

#include <span>

#include "storc_common/record_update.h"
#include "storc_config_controller/editable_records.h"
#include "wire/logical_drive_config.h"

using OwnedConfiguration = syscore::Owned<wire::LOGICAL_DRIVE_CONFIG>;

/// Read afresh from the controller; null when that fails. Give `release()` to the write.
OwnedConfiguration ReadConfigurationForUpdate(PCDA cda, std::uint16_t ld_number);

// These need no editable configuration.

/// Both replace the whole map, in the form that the controller uses, and clear the older forms. They touch no count.
[[nodiscard]] bool StoreDataDrives(PCDA cda, std::uint16_t ld_number, std::span<const std::uint16_t> drives,
                                   wire::LOGICAL_DRIVE_CONFIG& record);
[[nodiscard]] bool StoreSpareDrives(PCDA cda, std::uint16_t ld_number, std::span<const std::uint16_t> drives,
                                    wire::LOGICAL_DRIVE_CONFIG& record);
void StoreStartBlock(std::uint64_t block, wire::LOGICAL_DRIVE_CONFIG& record);
void StoreIoBypass(PCDA cda, bool on, wire::LOGICAL_DRIVE_CONFIG& record);
/// Names this software as the record's author.
void StoreToolVersion(wire::LOGICAL_DRIVE_CONFIG& record);

/// Null when out of memory. Give `release()` to SA_LabelLogicalDrive.
syscore::Owned<wire::LABEL_LOGICAL_DRIVE> NewLabelRequest(PCDA cda, std::string_view label);

// These take a logical drive of the editable configuration.

[[nodiscard]] bool __SA_ManageEditableLogicalDriveDataDrives(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive,
                                                             wire::LOGICAL_DRIVE_CONFIG& record);
/// A RAID 0 drive gets its array's spares only with predictive activation: after a failure there is nothing to rebuild.
[[nodiscard]] bool __SA_ManageEditableLogicalDriveSpareDrives(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive,
                                                              wire::LOGICAL_DRIVE_CONFIG& record);
void _SA_SetEditableLogicalDriveGeometry(const EDITABLE_LOGICAL_DRIVE& drive, wire::LOGICAL_DRIVE_CONFIG& record);
/// What a creation and a transformation both state: data drives, RAID level, geometry and I/O bypass.
[[nodiscard]] bool StoreStagedLayout(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive, wire::LOGICAL_DRIVE_CONFIG& record);

/// Whether two records differ in nothing but the older forms of the spare map, where a newer one overrules them.
bool SameConfiguration(const wire::LOGICAL_DRIVE_CONFIG& one, const wire::LOGICAL_DRIVE_CONFIG& other);

using ConfigurationUpdate = RecordUpdate<wire::LOGICAL_DRIVE_CONFIG, SameConfiguration>;
