// Sending the staged transformations.
#include "storagecore/editable_array.h"
#include "storagecore/logical_drive.h"
#include "storagecore/update_buffers.h"
#include "storc_config_controller/configuration_record.h"
#include "storc_config_controller/editable.h"
#include "storc_config_controller/logical_drive_writes.h"
#include "syscore/debug.h"

using Config = wire::LOGICAL_DRIVE_CONFIG;

namespace {

void LogTransformation(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    using Long = unsigned long long;
    const std::uint16_t number = drive.ld_number;
    const LogicalDriveRecord& live = cda->ld_record_list[number];
    const std::uint32_t raid = SA_GetLogicalDriveRAIDInfo(cda, number);
    const std::uint64_t strip = SA_GetLogicalDriveSize(cda, number, SA_LOGICAL_DRIVE_SIZE_TYPE::kStripBlocks);
    SC_LOG_INFO(
        "Transforming ld %u\n ->flags......0x%08X\n ->array......%u -> %u\n ->RAID.......%u -> %u\n"
        " ->npg........%u -> %u\n ->strip......%u -> %u\n ->blocksize..%u -> %u\n ->pd_offset..%llu -> %llu\n"
        " ->pd_blocks..%llu -> %llu\n ->size.......%llu -> %llu\n ->accel......%u\n",
        number, static_cast<std::uint32_t>(drive.flags.bits()), live.array_number, drive.editable_array_number,
        ToUnderlying(raid_info::Level(raid)), ToUnderlying(drive.RAID_level), raid_info::ParityGroups(raid),
        drive.num_parity_groups, static_cast<std::uint32_t>(strip), drive.strip_size_blocks, live.block_size,
        drive.block_size_bytes, Long{live.offset}, Long{drive.physical_drive_offset_block}, Long{live.blocks_per_drive},
        Long{drive.physical_drive_blocks_per_drive}, Long{live.size_blocks}, Long{drive.drive_size_blocks},
        ToUnderlying(drive.logical_drive_accelerator));
}

bool StoreTransformation(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive, Config& record)
{
    record.set(Config::spare_map_32, 0);
    if (drive.flags.Has(LogicalDriveFlag::kEnableSedEncryption)) record.set(Config::sed_encryption, true);
    if (!SA_ASSERT(drive.IsTransforming(), "editable_ld->flags & kEditableLDTransformation",
                   "LD %u queued for transformation but operation/change unknown", drive.ld_number)) {
        return true;
    }
    return StoreStagedLayout(cda, drive, record) && __SA_ManageEditableLogicalDriveSpareDrives(cda, drive, record);
}

/// One walk over all arrays, which sends the drives that have the flag.
struct Sweep {
    LogicalDriveFlag flag;
    std::uint16_t (*enumerate)(PCDA, std::uint16_t array_number, std::uint16_t previous);
};

// Drives that leave or shrink go first: they free the blocks that the others move into. Of those that grow, the last
// one goes first, to make room for the one before it.
constexpr Sweep kSweeps[] = {
    {LogicalDriveFlag::kMoved, SA_EnumerateEditableArrayLogicalDrivesByOffset},
    {LogicalDriveFlag::kEndsEarlier, SA_EnumerateEditableArrayLogicalDrivesByOffset},
    {LogicalDriveFlag::kEndsLater, SA_rEnumerateEditableArrayLogicalDrivesByOffset},
    {LogicalDriveFlag::kLayoutChange, SA_EnumerateEditableArrayLogicalDrivesByOffset},
};

/// The live arrays by their number, and behind them the new ones by their editable number.
using ArraySet = std::bitset<2 * std::size_t{kMaxArraysSupported}>;

/// The array that the drive is to lie on, and the one that it lies on now.
ArraySet ArraysInvolved(const CDA& cda, const EDITABLE_ARRAY& target, const EDITABLE_LOGICAL_DRIVE& drive)
{
    ArraySet arrays;
    for (const std::uint16_t live : {target.live_array_number, cda.ld_record_list[drive.ld_number].array_number}) {
        if (live < kMaxArraysSupported) arrays[live] = true;
    }
    if (target.IsNew()) arrays[kMaxArraysSupported + target.editable_array_number] = true;
    return arrays;
}

/// Remembers the arrays that a failure has left with another layout than the staged offsets assume.
class TransformationSender {
public:
    TransformationSender(PCDA cda, const LogicalDriveSet& obstructed) : cda_(cda), obstructed_(obstructed) {}

    void Run(const Sweep& sweep, bool drives_added)
    {
        for (const EDITABLE_ARRAY& array : EditableArrays(cda_)) {
            for (const std::uint16_t number : Enumerate(sweep.enumerate, cda_, array.editable_array_number)) {
                EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda_, number);
                if (!drive || !drive->flags.Has(sweep.flag)) continue;
                if (drive->flags.Has(LogicalDriveFlag::kDrivesAdded) == drives_added) Send(array, *drive);
            }
        }
    }

    bool AnyFailed() const { return given_up_.any(); }

private:
    void Send(const EDITABLE_ARRAY& array, EDITABLE_LOGICAL_DRIVE& drive)
    {
        const ArraySet involved = ArraysInvolved(*cda_, array, drive);
        const bool skipped = obstructed_[drive.ld_number] || (given_up_ & involved).any();
        if (skipped) SC_LOG_ERROR("Not transforming ld %u: it depends on a step that failed\n", drive.ld_number);
        if (skipped || __SA_CommitEditableTransformation(cda_, drive.ld_number) != commit_error::kNone) {
            given_up_ |= involved;
        }
        // This keeps it out of the later sweeps.
        drive.flags.Clear(kEditableLDTransformation);
    }

    PCDA cda_;
    LogicalDriveSet obstructed_;
    ArraySet given_up_;
};

}  // namespace

SA_COMMIT_ERRORS __SA_CommitEditableTransformation(PCDA cda, std::uint16_t ld_number)
{
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return commit_error::kTransformation;
    ConfigurationUpdate record(SA_GetLogicalDriveConfigurationBufferForUpdate(cda, ld_number));
    if (!SA_ASSERT(record, "ld_buffer != NULL", "Failed to get set ld config buffer")) {
        return commit_error::kTransformation;
    }

    const auto write = [&](Config* buffer) {
        LogTransformation(cda, *drive);
        return SA_ChangeConfiguration(cda, ld_number, buffer);
    };
    if (StoreTransformation(cda, *drive, *record) &&
        record.SendIfChanged(write, {.unchanged = "No actual transforms for ld %u\n", .subject = ld_number})) {
        return commit_error::kNone;
    }
    SC_LOG_ERROR("Failed to transform ld %u (id:0x08%X)\n", ld_number,
                 static_cast<std::uint32_t>(drive->flags.bits(kEditableLDTransformation)));
    return commit_error::kTransformation;
}

SA_COMMIT_ERRORS CommitTransformations(PCDA cda, const LogicalDriveSet& obstructed)
{
    TransformationSender sender(cda, obstructed);
    for (const bool drives_added : {false, true}) {
        for (const Sweep& sweep : kSweeps) sender.Run(sweep, drives_added);
    }
    return sender.AnyFailed() ? commit_error::kTransformation : commit_error::kNone;
}
