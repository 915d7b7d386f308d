// The commands by which a commit creates, changes and deletes logical drives. The caller holds `cda_lock`, and the
// array model still shows the controller as it was before the commit.
#pragma once

#include <array>
#include <bitset>
#include <optional>

#include "storagecore/controller.h"
#include "storagecore/editable_configuration.h"

using LogicalDriveSet = std::bitset<kMaxLogicalDrivesSupported>;
using BootVolumeIdentifier = std::array<std::uint8_t, 16>;

/// A RAID 0 drive that could be created only without its spares is left with LogicalDriveFlag::kSparesChanged.
bool __SA_CommitCreateLogicalDrive(PCDA cda, std::uint16_t ld_number);

SA_COMMIT_ERRORS __SA_CommitEditableSpareDriveChanges(PCDA cda, std::uint16_t ld_number);
SA_COMMIT_ERRORS __SA_CommitEditableLogicalDriveAcceleratorChanges(PCDA cda, std::uint16_t ld_number);
SA_COMMIT_ERRORS __SA_CommitEditableTransformation(PCDA cda, std::uint16_t ld_number);

/// Sends the staged transformations in an order in which none lands on another drive, and none that counts on one that
/// failed. The transformation of a drive in `obstructed` is not sent and counts as failed.
SA_COMMIT_ERRORS CommitTransformations(PCDA cda, const LogicalDriveSet& obstructed);

// These need no editable configuration.

/// Also clears a boot volume that named the drive.
bool __SA_DeleteLogicalDrive(PCDA cda, std::uint16_t ld_number);
/// One by one. True when every deletion succeeded.
bool __SA_DeleteAllLogicalDrives(PCDA cda);
/// With one command where the controller has it; only then is `register_disks` passed on to SA_ClearConfiguration.
bool DeleteEveryLogicalDrive(PCDA cda, bool register_disks);
bool __SA_DestroyLUCacheLogicalDrive(PCDA cda, std::uint16_t ld_number);
/// Spoils the MBR and GPT signatures, so that a later drive in the same place does not seem to hold partitions.
void _SA_InvalidateLogicalDrivePartitionTables(PCDA cda, std::uint16_t ld_number);
/// Which boot volume the device is, if any.
std::optional<SA_BOOT_PRECEDENCE> BootPrecedenceOf(PCDA cda, SA_BOOT_DEVICE_TYPE type, std::uint16_t number);
/// True also when the controller has this identifier already.
bool __SA_SetBootableVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence, const BootVolumeIdentifier& identifier);
