#include "storc_sed_encryption/selection.h"

bool HasForeignDrive(PCDA cda) { return SA_EnumerateControllerForeignSED(cda, kInvalidPDNumber) != kInvalidPDNumber; }

wire::SED_DRIVE_MAP DriveMapOf(const DeviceSet& drives)
{
    wire::SED_DRIVE_MAP map;
    wire::StoreDeviceMap(map.view(), drives.map());
    return map;
}

bool SendDriveMap(const SedSelection& selection, std::uint32_t sub_command)
{
    const bool sent = BmicWrite(selection.cda, SedCommand(sub_command), DriveMapOf(selection.drives).view());
    SA_ReInitializeCDA(selection.cda);
    return sent;
}

bool HasEncryptionInfo(PCDA cda, std::uint16_t pd_number, std::uint32_t bits)
{
    return (SA_GetPhysicalDriveEncryptionInfo(cda, pd_number) & bits) != 0;
}

bool HasBasicInfo(PCDA cda, std::uint16_t pd_number, std::uint32_t bits)
{
    return (SA_GetPhysicalDriveBasicInfo(cda, pd_number) & bits) != 0;
}

bool HasDriveFailed(PCDA cda, std::uint16_t pd_number)
{
    return (SA_GetPhysicalDriveStatusInfo(cda, pd_number) & pd_status::kFailed) != 0;
}

bool IsFreeDrive(PCDA cda, std::uint16_t pd_number)
{
    const SA_PHYSICAL_DRIVE_USAGE usage = SA_GetPhysicalDriveUsageInfo(cda, pd_number);
    return usage == SA_PHYSICAL_DRIVE_USAGE::kUnassigned || usage == SA_PHYSICAL_DRIVE_USAGE::kHba;
}

bool IsOutsideArrays(PCDA cda, std::uint16_t pd_number)
{
    return IsFreeDrive(cda, pd_number) ||
           SA_GetPhysicalDriveUsageInfo(cda, pd_number) == SA_PHYSICAL_DRIVE_USAGE::kNotConfigurable;
}
