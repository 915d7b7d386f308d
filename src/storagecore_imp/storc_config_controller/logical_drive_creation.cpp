// Creating a staged logical drive on the controller.
#include "storagecore/editable_logical_drive_settings.h"
#include "storagecore/features.h"
#include "storagecore/update_buffers.h"
#include "storc_config_controller/configuration_record.h"
#include "storc_config_controller/controller_writes.h"
#include "storc_config_controller/editable.h"
#include "storc_config_controller/timestamps.h"
#include "syscore/debug.h"

using Config = wire::LOGICAL_DRIVE_CONFIG;

namespace {

/// The version of the record that brought each feature.
enum class RecordVersion : std::uint8_t {
    kBase = 16,
    kAdditionalRaidInfo = 17,
    kNvme = 18,
    kLuCacheLineSize = 19,
    kWriteCacheByDriveType = 20,
};

RecordVersion VersionFor(PCDA cda)
{
    if (SA_ControllerSupportsDriveWriteCacheForAllDrives(cda)) return RecordVersion::kWriteCacheByDriveType;
    if (SA_ControllerSupportsConfigurableLUCacheLineSize(cda)) return RecordVersion::kLuCacheLineSize;
    const std::uint8_t raid_info = SA_ControllerSupportsAdditionalRAIDInfo(cda);
    if ((raid_info & additional_raid_info::kNvme) != 0) return RecordVersion::kNvme;
    return (raid_info & additional_raid_info::kBasic) != 0 ? RecordVersion::kAdditionalRaidInfo : RecordVersion::kBase;
}

void StoreNewDriveHeader(PCDA cda, std::uint16_t ld_number, Config& record)
{
    constexpr std::uint16_t kCompatibilityPort = 2;
    constexpr std::uint8_t kControllerOrder = 4;
    constexpr std::uint16_t kOperatingSystem = 0xFD00;
    record.set(Config::signature, __SA_GenerateLogicalDriveSignature(ld_number));
    record.set(Config::compatibility_port, kCompatibilityPort);
    record.set(Config::layout, wire::DriveLayout::kPlain);
    record.set(Config::operating_system, kOperatingSystem);
    record.set(Config::reserved_for_new_drive, 0);
    record.set(Config::controller_order, kControllerOrder);
    record.set(Config::version, ToUnderlying(VersionFor(cda)));
    StoreToolVersion(record);
}

void StoreRole(const EDITABLE_LOGICAL_DRIVE& drive, Config& record)
{
    if (drive.IsLuCache()) record.set(Config::role, Config::is_lu_cache.mask);
    record.set(Config::hidden, drive.IsLuCache());
    record.set(Config::created_by_tool, true);
}

/// Everything but the spares.
bool StoreNewDrive(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive, const EDITABLE_ARRAY& array, Config& record)
{
    StoreNewDriveHeader(cda, drive.ld_number, record);
    StoreRole(drive, record);
    const SA_INITIALIZATION_METHOD method = drive.logical_drive_initialization_method;
    record.set(Config::rapid_initialization, (method & initialization_method::kRapid) != 0);
    record.set(Config::opo_initialization, (method & initialization_method::kOpo) != 0);
    if (drive.flags.Has(LogicalDriveFlag::kEnableSedEncryption) && array.flags.Has(ArrayFlag::kSedEncrypted)) {
        record.set(Config::sed_encryption, true);
    }
    return StoreStagedLayout(cda, drive, record);
}

void LogCreation(const EDITABLE_LOGICAL_DRIVE& drive)
{
    SC_LOG_INFO(
        "Creating ld %u\n ->flags......0x%08X\n ->array......%u\n ->RAID.......%u\n ->npg........%u\n"
        " ->strip......%u\n ->blocksize..%u\n ->pd_offset..%llu\n ->pd_blocks..%llu\n ->size.......%llu\n"
        " ->accel......%u\n",
        drive.ld_number, static_cast<std::uint32_t>(drive.flags.bits()), drive.editable_array_number,
        ToUnderlying(drive.RAID_level), drive.num_parity_groups, drive.strip_size_blocks, drive.block_size_bytes,
        static_cast<unsigned long long>(drive.physical_drive_offset_block),
        static_cast<unsigned long long>(drive.physical_drive_blocks_per_drive),
        static_cast<unsigned long long>(drive.drive_size_blocks), ToUnderlying(drive.logical_drive_accelerator));
}

/// Spares on RAID 0 need predictive activation, which a controller without a logical drive may not have taken yet.
bool CreateWithoutSpares(PCDA cda, EDITABLE_LOGICAL_DRIVE& drive, const EDITABLE_ARRAY& array)
{
    const std::uint16_t number = drive.ld_number;
    SC_LOG_ERROR("First attempt to create ld %u failed: Re-trying w/o spares...\n", number);
    OwnedConfiguration record = ReadConfigurationForUpdate(cda, number);
    if (!SA_ASSERT(record, "ld_buffer != NULL", "Set config for ld failed")) return false;
    if (!StoreNewDrive(cda, drive, array, *record) || !SA_SetConfiguration(cda, number, record.release())) {
        SC_LOG_ERROR("Failed to create ld %u w/o spares\n", number);
        return false;
    }
    __SA_CommitEditableControllerParameters(cda);
    drive.flags.Set(LogicalDriveFlag::kSparesChanged);
    SC_LOG_INFO("LD %u created w/o spares (pending later change)\n", number);
    return true;
}

}  // namespace

bool __SA_CommitCreateLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    const EDITABLE_ARRAY* array = drive ? FindEditableArray(cda, drive->editable_array_number) : nullptr;
    if (!array) return false;
    OwnedConfiguration record = ReadConfigurationForUpdate(cda, ld_number);
    if (!SA_ASSERT(record, "ld_buffer != NULL", "Failed to get set config buffer for ld")) return false;

    if (StoreNewDrive(cda, *drive, *array, *record) &&
        __SA_ManageEditableLogicalDriveSpareDrives(cda, *drive, *record)) {
        LogCreation(*drive);
        if (SA_SetConfiguration(cda, ld_number, record.release())) return true;
        if (cda->array_count == 0 && drive->RAID_level == SA_RAID_LEVEL::kRaid0 && array->spare_drive_count != 0) {
            return CreateWithoutSpares(cda, *drive, *array);
        }
    }
    SC_LOG_ERROR("Failed to create ld %u\n", ld_number);
    return false;
}
