// The commands by which a commit creates, changes and deletes logical drives. The caller holds `cda_lock`, and the
// array model still shows the controller as it was before the commit.
#pragma once

#include <array>
#include <bitset>
#include <optional>

#include "storagecore/controller.h"
#include "storagecore/editable_configuration.h"
#include "syscore/memory.h"
#include "wire/field.h"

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

/// The blocks that the invalidation of partition tables wrote over, each as it was last read and as it was last
/// written, so that the drives whose deletion fails can have them back.
class KeptPartitionTables {
public:
    /// False when there is no room to keep the block, which then must not be written.
    bool Keep(std::uint16_t ld_number, std::uint64_t address, wire::ByteSpan read, wire::ByteSpan written);
    /// Writes the blocks back on the drives in `survivors`, each only where it still holds what was written over it.
    /// A block that cannot be read or written is logged.
    void Restore(PCDA cda, const LogicalDriveSet& survivors) const;
    /// The drives of which it keeps blocks.
    LogicalDriveSet Drives() const;

private:
    struct Kept {
        std::uint16_t ld_number = 0;
        std::uint64_t address = 0;
        syscore::OwnedArray<std::uint8_t> read, written;
    };
    /// The MBR and the two GPT headers.
    static constexpr std::size_t kBlocksPerDrive = 3;

    std::array<Kept, kMaxLogicalDrivesSupported * kBlocksPerDrive> blocks_{};
    std::size_t count_ = 0;
};

/// Spoils the MBR and GPT signatures, so that a later drive in the same place does not seem to hold partitions, and
/// keeps in `kept` what it wrote over. A block spoilt again replaces what was kept of it.
void _SA_InvalidateLogicalDrivePartitionTables(PCDA cda, std::uint16_t ld_number, KeptPartitionTables& kept);
/// Whether the controller no longer has the drive. A drive that cannot be read may still be there.
bool IsGone(PCDA cda, std::uint16_t ld_number);
/// Which boot volume the device is, if any.
std::optional<SA_BOOT_PRECEDENCE> BootPrecedenceOf(PCDA cda, SA_BOOT_DEVICE_TYPE type, std::uint16_t number);
/// True also when the controller has this identifier already.
bool __SA_SetBootableVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence, const BootVolumeIdentifier& identifier);
