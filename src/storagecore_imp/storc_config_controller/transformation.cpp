// What the staged changes ask of the live logical drives, and whether the controller can do it.
#include "storc_config_controller/transformation.h"

#include <functional>

#include "storagecore/array.h"
#include "storagecore/controller_status.h"
#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storagecore/logical_drive.h"
#include "storagecore/sizing.h"
#include "storagecore/utils.h"
#include "storc_config_controller/populate.h"

namespace {

std::uint16_t UsableDriveCount(const LD_TRANSFORMATION_SETTINGS& settings)
{
    return __SA_GetUsableDriveCount(settings.data_drive_count, settings.RAID_level, settings.num_parity_groups);
}

/// Blank, and on no array, when the controller has no such drive.
LD_TRANSFORMATION_SETTINGS LiveSettings(PCDA cda, std::uint16_t ld_number)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    if (!drive) return {.array_number = kInvalidArrayNumber};

    const std::uint32_t raid = SA_GetLogicalDriveRAIDInfo(cda, ld_number);
    const std::uint64_t strip = SA_GetLogicalDriveSize(cda, ld_number, SA_LOGICAL_DRIVE_SIZE_TYPE::kStripBlocks);
    LD_TRANSFORMATION_SETTINGS settings{
        .array_number = drive->array_number,
        .data_drive_count = drive_counts::Data(SA_GetArrayPhysicalDriveCounts(cda, drive->array_number)),
        .block_size_bytes = drive->block_size,
        .RAID_level = raid_info::Level(raid),
        .num_parity_groups = raid_info::ParityGroups(raid),
        .strip_size_blocks = static_cast<std::uint32_t>(strip),
        .drive_size_blocks = drive->size_blocks,
        .physical_drive_offset_block = drive->offset,
        .physical_drive_blocks_per_drive = drive->blocks_per_drive,
    };
    settings.usable_drive_count = UsableDriveCount(settings);
    return settings;
}

/// Deleting an editable array renumbers the later ones, so the two numbers cannot be compared.
bool IsLiveArray(const EDITABLE_ARRAY& array, std::uint16_t live_array_number)
{
    return !array.IsNew() && array.live_array_number == live_array_number;
}

bool StaysOnItsArray(PCDA cda, const LD_TRANSFORMATION_SETTINGS& live, const LD_TRANSFORMATION_SETTINGS& proposed)
{
    const auto* array = FindEditableArray(cda, proposed.array_number);
    return array ? IsLiveArray(*array, live.array_number) : proposed.array_number == live.array_number;
}

/// The controller holds a run of blocks in which the stripes of both layouts come out even.
std::uint64_t MemoryNeeded(const LD_TRANSFORMATION_SETTINGS& live, const LD_TRANSFORMATION_SETTINGS& proposed)
{
    const auto stripe = [](const LD_TRANSFORMATION_SETTINGS& settings) {
        return std::uint64_t{settings.strip_size_blocks} * settings.usable_drive_count;
    };
    if (live.strip_size_blocks == proposed.strip_size_blocks) return proposed.block_size_bytes * stripe(proposed);
    return std::max(live.block_size_bytes, proposed.block_size_bytes) * SA_lcm(stripe(live), stripe(proposed));
}

bool HasPowerForTransformation(PCDA cda)
{
    return (SA_ControllerSupportsTransformations(cda) & kControllerSupportsTransformationWithoutCache) ||
           SA_GetControllerBackupPowerSourceStatus(cda) == SA_BACKUP_POWER_SOURCE_STATUS::kCharged;
}

void MarkShift(const LD_TRANSFORMATION_SETTINGS& live, EDITABLE_LOGICAL_DRIVE& drive)
{
    using enum LogicalDriveFlag;
    const std::uint64_t live_end = live.physical_drive_offset_block + live.physical_drive_blocks_per_drive;
    drive.flags.Assign(kEndsEarlier, drive.EndBlock() < live_end);
    drive.flags.Assign(kEndsLater, drive.EndBlock() > live_end);
    drive.flags.Assign(kStartsEarlier, drive.physical_drive_offset_block < live.physical_drive_offset_block);
    drive.flags.Assign(kStartsLater, drive.physical_drive_offset_block > live.physical_drive_offset_block);
}

void MarkDriveChanges(PCDA cda, const EDITABLE_ARRAY& array, EDITABLE_LOGICAL_DRIVE& drive)
{
    using enum LogicalDriveFlag;
    const auto live = FindArray(cda, array.live_array_number);
    if (!live) return;

    // A failed drive that the editable array started with has not been added, even if the live map lacks it.
    const DeviceSet staged(array.DataDrives());
    const std::uint16_t added = staged.Without(DataDrivesOf(*live)).Count();
    const std::uint16_t removed = live->data_drives.Below(DeviceNumberLimit(cda)).Without(staged).Count();
    drive.flags.Assign(kDrivesReplaced, added != 0 && removed != 0);
    drive.flags.Assign(kDrivesAdded, added > removed);
    drive.flags.Assign(kDrivesRemoved, removed > added);
}

void RefreshFlags(PCDA cda, const EDITABLE_ARRAY& array, EDITABLE_LOGICAL_DRIVE& drive)
{
    using enum LogicalDriveFlag;
    const auto live = LiveSettings(cda, drive.ld_number);
    auto& flags = drive.flags;
    flags.Clear(kTransformation, kEndsEarlier, kEndsLater, kEncryptDiscardingData);

    if (flags.Has(kEncrypted) &&
        !(SA_GetLogicalDriveEncryptionInfo(cda, drive.ld_number) & ld_encryption::kEncrypted)) {
        flags.Set(flags.Has(kKeepData) ? kEncode : kEncryptDiscardingData);
    }
    flags.Assign(kResized, drive.drive_size_blocks != live.drive_size_blocks);
    flags.Assign(kMigrated, drive.RAID_level != live.RAID_level || drive.num_parity_groups != live.num_parity_groups ||
                                drive.strip_size_blocks != live.strip_size_blocks);
    if (IsLiveArray(array, live.array_number)) {
        MarkShift(live, drive);
        MarkDriveChanges(cda, array, drive);
    } else {
        flags.Set(kMoved);
        flags.Assign(kEnableSedEncryption, array.IsNew() && array.flags.Has(ArrayFlag::kSedEncrypted));
    }
}

}  // namespace

void _SA_RefreshEditableLogicalDriveTransformationFlags(PCDA cda)
{
    for (auto& drive : EditableLogicalDrives(cda)) {
        const auto* array = FindEditableArray(cda, drive.editable_array_number);
        if (!drive.IsNew() && array) RefreshFlags(cda, *array, drive);
    }
}

std::uint16_t _SA_GetEditableLogicalDriveTransformationQueueCount(PCDA cda)
{
    using Ability = wire::EXPANSION_ABILITY;
    const auto ability = CachedExpansionAbility(cda);
    const bool reported = ability.ValueOr(Ability::dwFixedStructureLength, 0) >= Ability::queued_transformations.end;
    const unsigned queued = reported ? ability->get(Ability::queued_transformations) : 0;
    const unsigned staged = EditableLogicalDrives(cda).CountIf(std::mem_fn(&EDITABLE_LOGICAL_DRIVE::IsTransforming));
    return static_cast<std::uint16_t>(queued + staged);
}

void _SA_InitializeLogicalDriveTransformationSettings(PCDA cda, std::uint16_t ld_number,
                                                      LD_TRANSFORMATION_SETTINGS* settings)
{
    const CdaLock lock(cda);
    *settings = {};
    const auto* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return;

    const auto* array = FindEditableArray(cda, drive->editable_array_number);
    *settings = {
        .array_number = drive->editable_array_number,
        .data_drive_count = array ? array->data_drive_count : std::uint16_t{0},
        .block_size_bytes = drive->block_size_bytes,
        .RAID_level = drive->RAID_level,
        .num_parity_groups = drive->num_parity_groups,
        .strip_size_blocks = drive->strip_size_blocks,
        .drive_size_blocks = drive->drive_size_blocks,
        .physical_drive_offset_block = drive->physical_drive_offset_block,
        .physical_drive_blocks_per_drive = drive->physical_drive_blocks_per_drive,
    };
    settings->usable_drive_count = UsableDriveCount(*settings);
}

SA_CAN_TRANSFORM _SA_CanTransformLogicalDrive(PCDA cda, std::uint16_t ld_number, LD_TRANSFORMATION_SETTINGS* settings)
{
    using enum SA_CAN_TRANSFORM;
    const auto model = CachedArrayModel(cda);
    if (!model || ld_number >= LogicalDriveNumberLimit(cda)) return kNoSuchDrive;

    LD_TRANSFORMATION_SETTINGS& proposed = *settings;
    proposed.usable_drive_count = UsableDriveCount(proposed);
    proposed.physical_drive_blocks_per_drive = __SA_GetLogicalDriveUsageBlocks(
        proposed.drive_size_blocks, proposed.strip_size_blocks, proposed.usable_drive_count);
    if (!FindLogicalDrive(cda, ld_number)) return kAllowed;

    const auto live = LiveSettings(cda, ld_number);
    if (!HasPowerForTransformation(cda)) return kNoBackupPower;
    if (MemoryNeeded(live, proposed) > SA_GetControllerTransformationMemorySize(cda)) return kNotEnoughMemory;
    if (StaysOnItsArray(cda, live, proposed) &&
        proposed.physical_drive_offset_block > live.physical_drive_offset_block &&
        proposed.physical_drive_blocks_per_drive < live.physical_drive_blocks_per_drive) {
        return kShrinksWhileMovingUp;
    }
    if (!__SA_IsFullStripeSizeSafe(cda, proposed.data_drive_count, proposed.RAID_level, proposed.num_parity_groups,
                                   std::uint64_t{proposed.strip_size_blocks} * proposed.block_size_bytes)) {
        return kFullStripeTooLarge;
    }
    return kAllowed;
}

SA_CAN_TRANSFORM _SA_IsLogicalDriveTransformable(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    auto settings = LiveSettings(cda, ld_number);
    return _SA_CanTransformLogicalDrive(cda, ld_number, &settings);
}
