// Creating editable logical drives, and the plain questions about them.
#include "storagecore/editable_logical_drive.h"
#include "storagecore/editable_logical_drive_settings.h"
#include "storagecore/logical_drive.h"
#include "storagecore/sizing.h"
#include "storc_common/defaults.h"
#include "storc_config_array/conditions.h"
#include "storc_config_logicaldrive/lu_cache.h"
#include "storc_config_logicaldrive/size_limits.h"

namespace {

bool HasRoom(PCDA cda, const EDITABLE_ARRAY& array)
{
    return SA_GetEditableArraySize(cda, array.editable_array_number, SA_ARRAY_SIZE_TYPE::kFreeBytes) >
           array.common_block_size * kMinLogicalDriveBlocks;
}

void Initialize(EDITABLE_LOGICAL_DRIVE& drive, std::uint16_t ld_number, bool encrypted)
{
    drive.ld_number = ld_number;
    drive.block_size_bytes = kDefaultBlockSize;
    drive.sectors_per_track = kDefaultSectorsPerTrack;
    drive.flags.Set(kEditableLDNewDrive);
    drive.flags.Assign(LogicalDriveFlag::kEncrypted, encrypted);
    const bool labelled =
        _SA_GetLogicalDriveDefaultLabel(ld_number, drive.logical_drive_label.data(), kMinDefaultLabelBufferLength);
    drive.flags.Assign(LogicalDriveFlag::kLabelUnchanged, !labelled);
}

}  // namespace

SA_CAN_CREATE_LOGICAL_DRIVE SA_CanCreateEditableLogicalDrive(PCDA cda)
{
    using enum SA_CAN_CREATE_LOGICAL_DRIVE;
    const CdaLock lock(cda);
    const EDITABLE_CONFIGURATION* configuration = FindEditableConfiguration(cda);
    if (!configuration) return kNoConfiguration;
    if (configuration->editable_ld_count >= MaxLogicalDrives(cda)) return kLimitReached;
    if (!HasUnassignedDrive(*configuration) &&
        !EditableArrays(cda).Any([&](const auto& array) { return HasRoom(cda, array); })) {
        return kNoRoom;
    }
    return IsEncryptionLocked(cda) ? kEncryptionLocked : kAllowed;
}

std::uint16_t SA_CreateEditableLogicalDrive(PCDA cda)
{
    const StagedChange change(__func__, SA_CanCreateEditableLogicalDrive, cda);
    if (!change) return kInvalidLDNumber;
    const std::uint16_t number = NextNumber(kInvalidLDNumber, MaxLogicalDrives(cda),
                                            [&](auto candidate) { return !change->editable_ld_list[candidate]; });
    if (number == kInvalidLDNumber) return kInvalidLDNumber;

    auto& slot = change->editable_ld_list[number];
    slot = syscore::Allocate<EDITABLE_LOGICAL_DRIVE>();
    if (!slot) return kInvalidLDNumber;
    Initialize(*slot, number, change->flags.Has(ConfigurationFlag::kEncryptionOn));
    ++change->editable_ld_count;
    return number;
}

std::uint16_t SA_EnumerateEditableLogicalDrives(PCDA cda, std::uint16_t previous)
{
    const CdaLock lock(cda);
    return NextNumber(previous, kMaxLogicalDrivesSupported,
                      [&](auto number) { return FindEditableLogicalDrive(cda, number); });
}

std::uint32_t SA_GetEditableLogicalDriveRAIDInfo(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive || !drive->flags.Has(LogicalDriveFlag::kLevelSet)) return raid_info::Pack(SA_RAID_LEVEL::kUnknown, 0);
    return raid_info::Pack(drive->RAID_level, drive->num_parity_groups);
}

std::uint16_t SA_GetEditableLogicalDriveArray(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    const EDITABLE_ARRAY* array = ArrayOf(cda, FindEditableLogicalDrive(cda, ld_number));
    return array ? array->editable_array_number : kInvalidArrayNumber;
}

SA_EDITABLE_LOGICAL_DRIVE_TYPE SA_GetEditableLogicalDriveType(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return SA_VOLUME_KIND::kNone;
    if (drive->IsLuCache()) return SA_VOLUME_KIND::kLuCache;
    if (drive->flags.Has(LogicalDriveFlag::kSplitMirrorPrimary)) return SA_VOLUME_KIND::kSplitMirrorPrimary;
    if (drive->flags.Has(LogicalDriveFlag::kSplitMirrorBackup)) return SA_VOLUME_KIND::kSplitMirrorBackup;
    if (drive->flags.Has(LogicalDriveFlag::kSplitMirrorOrphan)) return SA_VOLUME_KIND::kSplitMirrorOrphan;
    return SA_VOLUME_KIND::kData;
}

SA_EDITABLE_LOGICAL_DRIVE_FLAGS SA_GetEditableLogicalDriveFlags(PCDA cda, std::uint16_t ld_number)
{
    namespace info = editable_ld_info;
    const CdaLock lock(cda);
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return 0;

    const bool is_new = drive->IsNew();
    const auto has = [&](LogicalDriveFlag flag) { return drive->flags.Has(flag); };
    const auto initializes = [&](SA_INITIALIZATION_METHOD method) {
        return is_new && (drive->logical_drive_initialization_method & method) != 0;
    };
    const std::pair<std::uint32_t, bool> facts[] = {
        {info::kNew, is_new},
        {info::kLocked, drive->IsLocked()},
        {info::kRapidInitialization, initializes(initialization_method::kRapid)},
        {info::kOpoInitialization, initializes(initialization_method::kOpo)},
        {info::kTransformationQueued, !is_new && drive->IsTransforming()},
        {info::kEncodeQueued, !is_new && has(LogicalDriveFlag::kEncode)},
        {info::kRaidLevelMissing, is_new && !has(LogicalDriveFlag::kLevelSet)},
        {info::kStripSizeMissing, is_new && !has(LogicalDriveFlag::kStripSet)},
        {info::kSizeMissing, is_new && !has(LogicalDriveFlag::kSizeSet)},
        {info::kArrayMissing, is_new && !drive->IsPlaced()},
        {info::kEncrypted, has(LogicalDriveFlag::kEncrypted)},
        {info::kVolatileKeys, has(LogicalDriveFlag::kVolatileKeys)},
        {info::kVolatileKeyBackup, has(LogicalDriveFlag::kVolatileKeyBackup)},
        {info::kLuCachePairingMissing, LacksPairing(*drive)},
    };

    SA_EDITABLE_LOGICAL_DRIVE_FLAGS flags = 0;
    for (const auto& [bit, holds] : facts) {
        if (holds) flags |= bit;
    }
    return flags;
}
