// The commands by which a commit creates, changes and deletes logical drives. The caller holds `cda_lock`, and the
// array model still shows the controller as it was before the commit.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <span>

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

/// The unique identifier of a logical drive, as IDENTIFY LOGICAL DRIVE reports it.
using VolumeIdentifier = std::array<std::uint8_t, 16>;

/// The blocks that the invalidation of partition tables wrote over, each as it was last read and as it was last
/// written, with the identifier of the drive that they came from, so that a drive whose deletion fails can have them
/// back and no other drive gets them.
class KeptPartitionTables {
public:
    /// Names the drive whose blocks are kept under its number from now on. What was kept of another drive with that
    /// number is forgotten: it has no place to go back to.
    void Own(std::uint16_t ld_number, const VolumeIdentifier& owner);
    /// False when there is no room to keep the block or no owner of it is named, and then the block must not be
    /// written.
    bool Keep(std::uint16_t ld_number, std::uint64_t address, wire::ByteSpan read, wire::ByteSpan written);
    /// Writes the blocks back on the drives in `survivors` that the controller still reports with the identifier of
    /// their owner, each block only where it still holds what was written over it. A drive that it leaves for want of
    /// that identifier, and a block that cannot be read or written, are logged.
    void Restore(PCDA cda, const LogicalDriveSet& survivors) const;
    /// The drives of which it keeps blocks.
    LogicalDriveSet Drives() const;

private:
    struct Kept {
        std::uint64_t address = 0;
        syscore::OwnedArray<std::uint8_t> read, written;
    };
    /// The MBR and the two GPT headers.
    static constexpr std::size_t kBlocksPerDrive = 3;
    struct Drive {
        std::optional<VolumeIdentifier> owner;
        std::array<Kept, kBlocksPerDrive> blocks{};
        std::size_t count = 0;

        std::span<const Kept> Blocks() const { return std::span(blocks).first(count); }
    };

    std::array<Drive, kMaxLogicalDrivesSupported> drives_{};
};

/// Spoils the MBR and GPT signatures, so that a later drive in the same place does not seem to hold partitions, and
/// keeps in `kept` what it wrote over and the drive's identifier. A block spoilt again replaces what was kept of it.
void _SA_InvalidateLogicalDrivePartitionTables(PCDA cda, std::uint16_t ld_number, KeptPartitionTables& kept);
/// Whether the controller no longer has the drive. A drive that cannot be read may still be there.
bool IsGone(PCDA cda, std::uint16_t ld_number);
/// Which boot volume the device is, if any.
std::optional<SA_BOOT_PRECEDENCE> BootPrecedenceOf(PCDA cda, SA_BOOT_DEVICE_TYPE type, std::uint16_t number);
/// True also when the controller has this identifier already.
bool __SA_SetBootableVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence, const BootVolumeIdentifier& identifier);
