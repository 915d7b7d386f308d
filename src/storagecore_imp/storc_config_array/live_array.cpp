#include "storc_config_array/live_array.h"

#include "storagecore/encryption_status.h"
#include "storagecore/physical_drive_status.h"
#include "storc_common/raid_table.h"
#include "syscore/debug.h"

using Config = wire::LOGICAL_DRIVE_CONFIG;

namespace {

template <class Map>
DeviceSet DrivesIn(PCDA cda, const Config& record, Map map)
{
    if (!_SA_ControllerSupportsExtendedDriveMap(cda)) {
        return wire::ToDeviceMap(record.view().sub(Map::short_map, wire::kShortMapBytes));
    }
    const std::uint16_t bits = record.get(Config::wMaximumPhysicalDevicesSupported);
    return DeviceSet(map.Read(record.view(), bits)).Below(bits);
}

class DriveNumbers {
public:
    explicit DriveNumbers(const DeviceSet& drives)
    {
        for (const std::uint16_t number : drives) numbers_[count_++] = number;
    }

    std::span<const std::uint16_t> list() const { return {numbers_.data(), count_}; }

private:
    std::array<std::uint16_t, kMaxPhysicalDrivesSupported> numbers_{};
    std::size_t count_ = 0;
};

}  // namespace

SA_ARRAY_STATUS LiveArrayStatus(PCDA cda, std::uint16_t array_number)
{
    return _SA_IsArrayModelComplete(cda) ? SA_GetArrayStatusInfo(cda, array_number) : 0;
}

bool IsSedLocked(PCDA cda) { return (SA_GetControllerSEDEncryptionStatus(cda) & sed_status::kLocked) != 0; }

bool HasLuCacheArray(PCDA cda) { return SA_GetControllerCacheArrayCount(cda) != 0; }

bool IsArraySedEncrypted(PCDA cda, std::uint16_t array_number)
{
    const std::uint16_t first = SA_EnumerateArrayLogicalDrives(cda, array_number, kInvalidLDNumber);
    return first != kInvalidLDNumber &&
           (SA_GetLogicalDriveEncryptionInfo(cda, first) & ld_encryption::kSedEncrypted) != 0;
}

unsigned CopiesOf(PCDA cda, std::uint16_t ld_number)
{
    const RaidRule* rule = FindRaidRule(LogicalDriveLevel(cda, ld_number));
    return rule ? rule->copies : 1;
}

bool HasFailed(PCDA cda, std::uint16_t pd_number)
{
    return pd_status::Severity(SA_GetPhysicalDriveStatusInfo(cda, pd_number)) == SA_DRIVE_SEVERITY::kFailed;
}

DeviceSet WithoutFailedDrives(PCDA cda, const DeviceSet& drives)
{
    DeviceSet working = drives;
    for (const std::uint16_t number : drives.Below(DeviceNumberLimit(cda))) {
        if (HasFailed(cda, number)) working.Remove(number);
    }
    return working;
}

std::uint64_t LiveConfigurableBlocks(PCDA cda, std::uint16_t pd_number)
{
    return CachedDrive(cda, pd_number).ValueOr(&PhysicalDriveRecord::configurable_blocks, 0);
}

Members MembersIn(PCDA cda, const Config& record)
{
    return {DrivesIn(cda, record, Config::data_drives), DrivesIn(cda, record, Config::spare_drives)};
}

bool StoreMembers(PCDA cda, std::uint16_t ld_number, const Members& members, Config& record)
{
    if (members.data.Empty()) {
        SC_LOG_ERROR("No data drives in the assignment map of ld %u\n", ld_number);
        return false;
    }
    const std::uint32_t drive_map_32 = record.get(Config::drive_map_32);
    const std::uint32_t spare_map_32 = record.get(Config::spare_map_32);
    const bool stored = StoreDataDrives(cda, ld_number, DriveNumbers(members.data).list(), record) &&
                        StoreSpareDrives(cda, ld_number, DriveNumbers(members.spares).list(), record);
    record.set(Config::drive_map_32, drive_map_32);
    record.set(Config::spare_map_32, spare_map_32);
    return stored;
}

void StoreSplitMirrorVersion(Config& record)
{
    record.set(Config::version, Config::kNewestVersion);
    StoreToolVersion(record);
}
