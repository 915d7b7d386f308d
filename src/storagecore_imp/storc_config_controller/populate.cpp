// Creating an editable configuration from the controller's state.
#include "storc_config_controller/populate.h"

#include "storagecore/array.h"
#include "storagecore/controller_status.h"
#include "storagecore/editable_array.h"
#include "storagecore/encryption_operations.h"
#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storagecore/logical_drive.h"
#include "storagecore/lu_cache.h"
#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storagecore/utils.h"
#include "storc_features/capability.h"
#include "syscore/debug.h"

namespace {

/// A member of an array is copied also when it does not answer.
const EDITABLE_PHYSICAL_DRIVE& CopyPhysicalDrive(PCDA cda, EDITABLE_CONFIGURATION& configuration, std::uint16_t number)
{
    SA_RequestIdentifyPhysicalDriveBuffer(cda, number);
    const PhysicalDriveRecord& live = cda->pd_record_list[number];
    return configuration.editable_physical_drives[number] = {.usage = live.usage,
                                                             .physical_block_size = live.physical_block_size,
                                                             .logical_block_size = live.logical_block_size,
                                                             .total_blocks = live.total_blocks,
                                                             .configurable_blocks = live.configurable_blocks};
}

void CopyConfigurableDrives(PCDA cda, EDITABLE_CONFIGURATION& configuration)
{
    for (const auto number : Enumerate(SA_EnumerateControllerPhysicalDrives, cda)) {
        if (!(SA_GetPhysicalDriveBasicInfo(cda, number) & (pd_info::kSolidState | pd_info::kRotating))) continue;
        if (SA_GetPhysicalDriveStatusInfo(cda, number) & pd_status::kNotConfigurable) continue;
        CopyPhysicalDrive(cda, configuration, number);
    }
}

bool CopyDataDrives(PCDA cda, EDITABLE_CONFIGURATION& configuration, const ArrayRecord& live, EDITABLE_ARRAY& array)
{
    for (const auto number : DataDrivesOf(live).Below(DeviceNumberLimit(cda))) {
        if (array.data_drive_count == array.data_drives.size()) return false;
        const auto& drive = CopyPhysicalDrive(cda, configuration, number);
        if (array.data_drive_count == 0) {
            array.common_drive_type = SA_GetPhysicalDriveBasicInfo(cda, number) & kCommonDriveTypeMask;
            array.common_drive_size_blocks = drive.configurable_blocks;
        }
        array.common_drive_size_blocks = std::min(array.common_drive_size_blocks, drive.configurable_blocks);
        if (array.common_block_size == 0)
            array.common_block_size = static_cast<std::uint16_t>(drive.logical_block_size);
        array.data_drives[array.data_drive_count++] = number;
    }
    if (array.common_block_size == 0) array.common_block_size = kDefaultBlockSize;
    return true;
}

bool CopySpareDrives(PCDA cda, EDITABLE_CONFIGURATION& configuration, EDITABLE_ARRAY& array)
{
    for (const auto number : Enumerate(SA_EnumerateArraySpareDrives, cda, array.live_array_number)) {
        if (array.spare_drive_count == array.spare_drives.size()) return false;
        CopyPhysicalDrive(cda, configuration, number);
        array.spare_drives[array.spare_drive_count++] = number;
    }
    return true;
}

void CopyLuCacheSettings(PCDA cda, EDITABLE_LOGICAL_DRIVE& drive)
{
    drive.lu_cache_ld_number = SA_GetLogicalDriveLUCacheNumber(cda, drive.ld_number);
    if (drive.lu_cache_ld_number == kInvalidLDNumber) return;

    const std::uint32_t info = SA_GetLogicalDriveLUCacheInfo(cda, drive.ld_number);
    drive.lu_cache_algorithm = lu_cache_info::Algorithm(info);
    if (drive.block_size_bytes != 0) {
        drive.lu_cache_line_size_blocks =
            lu_cache_info::LineSize(info) * lu_cache_info::kLineSizeUnit / drive.block_size_bytes;
    }
    drive.lu_cache_policy = lu_cache_info::RequestedWritePolicy(info);
    if (SA_ASSERT(drive.lu_cache_policy != 0, "editable_ld->lu_cache_policy != 0",
                  "Unable to determine requested lu cache write policy for ld %u", drive.ld_number)) {
        return;
    }
    drive.lu_cache_policy = lu_cache_info::ActualWritePolicy(info);
    SA_ASSERT(drive.lu_cache_policy != 0, "editable_ld->lu_cache_policy != 0",
              "Unable to determine actual lu cache write policy for ld %u", drive.ld_number);
}

FlagSet<LogicalDriveFlag> FlagsOfExistingDrive(SA_VOLUME_KIND kind, std::uint32_t encryption)
{
    using enum LogicalDriveFlag;
    FlagSet<LogicalDriveFlag> flags;
    flags.Set(kLocked, kLevelSet, kExisting, kStripSet, kSizeSet, kOffsetSet, kPlaced, kLabelUnchanged);
    flags.Assign(kEncrypted, encryption & ld_encryption::kEncrypted);
    // Should its status become unreadable, the drive must not pass for a plaintext one that is to be wiped.
    flags.Assign(kKeepData, flags.Has(kEncrypted));
    flags.Assign(kVolatileKeys, encryption & ld_encryption::kVolatileKeys);
    flags.Assign(kVolatileKeyBackup, encryption & ld_encryption::kVolatileKeyBackup);
    flags.Assign(kLuCache, kind == SA_VOLUME_KIND::kLuCache);
    flags.Assign(kSplitMirrorPrimary, kind == SA_VOLUME_KIND::kSplitMirrorPrimary);
    flags.Assign(kSplitMirrorBackup, kind == SA_VOLUME_KIND::kSplitMirrorBackup);
    flags.Assign(kSplitMirrorOrphan, kind == SA_VOLUME_KIND::kSplitMirrorOrphan);
    return flags;
}

bool CopyLogicalDrive(PCDA cda, EDITABLE_CONFIGURATION& configuration, std::uint16_t number, EDITABLE_ARRAY& array)
{
    if (!SA_ASSERT(number < kMaxLogicalDrivesSupported, "ld_number < kMaxLogicalDrivesSupported",
                   "ld number out of range")) {
        return true;
    }
    const auto live = FindLogicalDrive(cda, number);
    auto drive = syscore::Allocate<EDITABLE_LOGICAL_DRIVE>();
    if (!live || !drive) return false;

    const std::uint32_t raid = SA_GetLogicalDriveRAIDInfo(cda, number);
    const std::uint32_t basic = SA_GetLogicalDriveBasicInfo(cda, number);
    const std::uint32_t encryption = SA_GetLogicalDriveEncryptionInfo(cda, number);
    std::array<char, kMinVolumeLabelBufferLength> label{};
    SA_GetLogicalDriveVolumeLabel(cda, number, label.data(), label.size());

    drive->flags = FlagsOfExistingDrive(ld_info::Kind(basic), encryption);
    drive->ld_number = number;
    drive->editable_array_number = array.editable_array_number;
    drive->RAID_level = raid_info::Level(raid);
    drive->num_parity_groups = raid_info::ParityGroups(raid);
    drive->strip_size_blocks =
        static_cast<std::uint32_t>(SA_GetLogicalDriveSize(cda, number, SA_LOGICAL_DRIVE_SIZE_TYPE::kStripBlocks));
    drive->block_size_bytes = live->block_size;
    drive->physical_drive_offset_block = live->offset;
    drive->physical_drive_blocks_per_drive = live->blocks_per_drive;
    drive->drive_size_blocks = live->size_blocks;
    drive->sectors_per_track = live->configuration.get(wire::LOGICAL_DRIVE_CONFIG::sectors_per_track);
    drive->logical_drive_accelerator = ld_info::Accelerator(basic);
    std::copy_n(label.begin(), drive->logical_drive_label.size(), drive->logical_drive_label.begin());
    CopyLuCacheSettings(cda, *drive);

    if (drive->logical_drive_accelerator == SA_ACCELERATOR::kIoBypass) array.flags.Set(ArrayFlag::kIoBypass);
    if (encryption & ld_encryption::kSedEncrypted) array.flags.Set(ArrayFlag::kSedEncrypted);
    array.logical_drives[array.logical_drive_count++] = number;
    array.offset_to_creatable_space =
        SA_GetNextLogicalDriveAlignedOffset(cda, array.live_array_number, drive->EndBlock());

    configuration.editable_ld_list[number] = std::move(drive);
    ++configuration.editable_ld_count;
    return true;
}

bool CopyArray(PCDA cda, EDITABLE_CONFIGURATION& configuration, std::uint16_t number)
{
    using namespace array_type;
    const auto live = FindArray(cda, number);
    auto array = syscore::Allocate<EDITABLE_ARRAY>();
    if (!live || !array) return false;

    const SA_ARRAY_TYPE type = SA_GetArrayType(cda, number);
    array->flags.Assign(ArrayFlag::kSplitMirror,
                        type & (kSplitMirrorPrimary | kSplitMirrorBackup | kSplitMirrorOrphan));
    array->flags.Assign(ArrayFlag::kLuCache, type == kLuCache);
    array->flags.Assign(ArrayFlag::kOnBootConnector, live->on_boot_connector);
    array->editable_array_number = array->live_array_number = number;
    array->alignment_size_blocks = live->alignment_blocks;
    array->common_sed_type = _SA_GetArrayCommonSEDType(cda, number);
    if (!CopyDataDrives(cda, configuration, *live, *array) || !CopySpareDrives(cda, configuration, *array))
        return false;
    for (const auto ld_number : live->logical_drives()) {
        if (!CopyLogicalDrive(cda, configuration, ld_number, *array)) return false;
    }

    configuration.editable_array_list[number] = std::move(array);
    ++configuration.editable_array_count;
    return true;
}

void CopyDriveWriteCache(PCDA cda, EditableState& state)
{
    auto& policies = state.controller_drive_write_cache_policy;
    if (!SA_ControllerSupportsDriveWriteCacheForAllDrives(cda)) {
        policies.front() = ToUnderlying(SA_GetControllerDriveWriteCache(cda));
    } else if (const auto parameters = CachedControllerParameters(cda)) {
        std::ranges::copy(parameters->view(wire::CONTROLLER_PARAMETERS::drive_write_cache_policies).bytes(),
                          policies.begin());
    }
}

EditableBootVolume FindBootVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence)
{
    using enum SA_BOOT_DEVICE_TYPE;
    for (const auto type : {kLogicalDrive, kPhysicalDrive, kRemoteVolume}) {
        const std::uint16_t number = SA_GetControllerBootVolumeNumber(cda, precedence, type);
        if (number != kInvalidNumber) return {.type = type, .dev_number = number};
    }
    return {};
}

void CopySettings(PCDA cda, EditableState& state)
{
    state.controller_survival_mode = SA_GetControllerSurvivalPowerMode(cda);
    state.controller_rebuild_priority = SA_GetControllerRebuildPriority(cda);
    state.controller_transformation_priority = SA_GetControllerExpandPriority(cda);
    state.controller_write_cache_bypass_threshold = SA_GetControllerWCBT(cda);
    state.controller_notify_on_any_broadcast = SA_GetControllerNotifyOnAnyBroadcast(cda);
    CopyDriveWriteCache(cda, state);
    state.controller_spare_activation_mode = SA_GetControllerSAM(cda);
    state.controller_surface_scan_priority = SA_GetControllerSSAPriority(cda);
    state.controller_parallel_surface_scan_count = SA_GetControllerPSSCount(cda);
    state.controller_sanitize_lock = PendingSetting<SA_SANITIZE_LOCK>(SA_GetControllerSanitizeLock(cda));
    state.controller_primary_boot_volume = FindBootVolume(cda, SA_BOOT_PRECEDENCE::kPrimary);
    state.controller_secondary_boot_volume = FindBootVolume(cda, SA_BOOT_PRECEDENCE::kSecondary);
    state.controller_parity_RAID_DPO = SA_GetControllerDPO(cda);
    state.controller_RAID6x_IRP = SA_GetControllerIRP(cda);
    state.controller_inconsistency_event_notification = SA_GetControllerInconsistencyEventNotification(cda);
    state.controller_pd_elevator_sort = SA_GetControllerElevatorSort(cda);
    state.controller_max_drive_request_queue_depth = SA_GetControllerQueueDepth(cda);
    state.controller_fls_setting = SA_GetControllerFLS(cda);
    state.controller_mnp_analysis_delay = SA_GetControllerMNPDelay(cda);
    state.controller_nbwc = SA_GetControllerNBWC(cda);
    state.controller_wait_for_cache_room = SA_GetControllerWaitForCacheRoom(cda);
    state.controller_read_cache_percent = SA_GetControllerReadCachePercent(cda);
}

void CopyEncryption(PCDA cda, EditableState& state)
{
    using enum ConfigurationFlag;
    const std::uint64_t status = SA_GetControllerEncryptionStatus(cda);
    state.controller_sed_encryption_status = SA_GetControllerSEDEncryptionStatus(cda);
    state.encryption = EncryptionModeOf(status);
    if (state.encryption == SA_ENCRYPTION_MODE::kNone) return;

    state.flags.Set(kHasCryptoOfficerPassword, kHasMasterKey);
    state.flags.Assign(kPlaintextAllowed, status & encryption_status::kPlaintextVolumesAllowed);
    state.flags.Assign(kFirmwareLocked, status & encryption_status::kFirmwareLocked);
    state.flags.Assign(kEncryptionOn, status & encryption_status::kEnabled);
    state.encryption_boot_password_state = BootPasswordStateOf(status);
    auto& question = state.encryption_recovery_question;
    SA_GetEncryptionRecoveryQuestion(cda, question.data(), question.size());
    state.encryption_key_cache = SA_GetControllerEncryptionKeyCacheStatus(cda);
}

std::uint32_t CrcOf(const EDITABLE_CONFIGURATION& configuration)
{
    std::uint32_t crc = SA_crc32(static_cast<const EditableState*>(&configuration), sizeof(EditableState));
    for (const auto& array : configuration.editable_array_list) {
        if (array) crc ^= SA_crc32(array.get(), sizeof(EDITABLE_ARRAY));
    }
    for (const auto& drive : configuration.editable_ld_list) {
        if (drive) crc ^= SA_crc32(drive.get(), sizeof(EDITABLE_LOGICAL_DRIVE));
    }
    return crc;
}

bool HasDriveInWrongConnectorMode(PCDA cda)
{
    return SA_ControllerCurrentModeIsMixed(cda) &&
           Enumerate(SA_EnumerateControllerPhysicalDrives, cda).Any([cda](std::uint16_t number) {
               return CachedDrive(cda, number).ValueOr(&PhysicalDriveRecord::connector_mode_differs, false);
           });
}

bool IsControllerConfigurable(PCDA cda)
{
    const auto status = SA_GetControllerStatusInfo(cda);
    return controller_status::Status(status) == SA_CONTROLLER_STATUS::kOk &&
           controller_status::AreLogicalDrivesFine(status) &&
           !(SA_GetControllerEncryptionStatus(cda) & encryption_status::kChangesBlocked);
}

}  // namespace

DeviceSet DataDrivesOf(const ArrayRecord& array)
{
    return array.data_drives | array.failed_drives.Without(array.spare_drives);
}

bool _SA_PopulateEditableConfiguration(PCDA cda, EDITABLE_CONFIGURATION& configuration)
{
    if (SA_ReInitializeCDA(cda) != SA_INITIALIZE_RESULT::kSuccess) return false;
    // Without its capabilities, an encrypting controller and its logical drives would be copied as plaintext.
    if (!CapabilitiesAreKnown(cda)) return false;
    if (!SA_RequestArrayConfigurationInformation(cda) || cda->array_model_incomplete) return false;

    CopyConfigurableDrives(cda, configuration);
    for (std::uint16_t number = 0; number < cda->array_count; ++number) {
        if (!CopyArray(cda, configuration, number)) return false;
    }
    CopySettings(cda, configuration);
    CopyEncryption(cda, configuration);
    configuration.crc = CrcOf(configuration);
    return true;
}

SA_CAN_CREATE_CONFIGURATION SA_CanCreateEditableConfiguration(PCDA cda)
{
    using enum SA_CAN_CREATE_CONFIGURATION;
    const CdaLock lock(cda);
    if (!lock) return kControllerNotOk;
    if (cda->editable_configuration) return kAlreadyExists;
    if (HasDriveInWrongConnectorMode(cda)) return kConnectorModeDiffers;
    if (!IsControllerConfigurable(cda)) return kControllerNotOk;
    if (SA_GetControllerSEDEncryptionStatus(cda) & sed_status::kLocked) return kSedLocked;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    return kAllowed;
}

bool SA_CreateEditableConfiguration(PCDA cda)
{
    const CdaLock lock(cda);
    const auto answer = SA_CanCreateEditableConfiguration(cda);
    LogCheckedCall(__func__, cda, {}, ToUnderlying(answer));
    if (answer != SA_CAN_CREATE_CONFIGURATION::kAllowed) return false;

    auto configuration = syscore::Allocate<EDITABLE_CONFIGURATION>();
    if (!SA_ASSERT(configuration, "editable_config != NULL", "Failed to allocate editable config")) return false;
    if (!_SA_PopulateEditableConfiguration(cda, *configuration)) {
        SC_LOG_ERROR("Failed to read the whole configuration\n");
        return false;
    }
    cda->editable_configuration = configuration.release();
    cda->commit_flags = commit_error::kNone;
    SA_DebugLogEditableConfiguration(cda, kLogTrace);
    return true;
}
