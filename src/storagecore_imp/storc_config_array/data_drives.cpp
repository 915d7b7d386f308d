#include "storc_config_array/data_drives.h"

#include <algorithm>

#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storagecore/utils.h"
#include "storc_config_array/conditions.h"
#include "syscore/debug.h"

namespace {

/// Unlike FindEditablePhysicalDrive it also finds a member of an array that is missing, and so has no blocks.
EDITABLE_PHYSICAL_DRIVE* FindEntry(PCDA cda, std::uint16_t pd_number)
{
    EDITABLE_CONFIGURATION* configuration = FindEditableConfiguration(cda);
    if (!configuration || pd_number >= kMaxPhysicalDrivesSupported) return nullptr;
    return &configuration->editable_physical_drives[pd_number];
}

std::uint64_t AlignmentOf(PCDA cda, std::uint16_t pd_number)
{
    const auto drive = CachedDrive(cda, pd_number);
    if (!drive || drive->logical_block_size == 0 || drive->physical_block_size == 0) {
        SC_LOG_ERROR("Unknown logical/physical blocksize for PD %u\n", pd_number);
        return 1;
    }
    return SA_lcm(drive->logical_block_size, drive->physical_block_size) / drive->logical_block_size;
}

}  // namespace

bool Contains(DriveList drives, std::uint16_t pd_number) { return std::ranges::count(drives, pd_number) != 0; }

bool HasDuplicates(DriveList drives)
{
    for (std::size_t position = 0; position < drives.size(); ++position) {
        if (Contains(drives.first(position), drives[position])) return true;
    }
    return false;
}

SA_PHYSICAL_DRIVE_USAGE StagedUsage(PCDA cda, std::uint16_t pd_number)
{
    const EDITABLE_PHYSICAL_DRIVE* entry = FindEntry(cda, pd_number);
    return entry ? entry->usage : SA_PHYSICAL_DRIVE_USAGE::kNone;
}

void SetStagedUsage(PCDA cda, std::uint16_t pd_number, SA_PHYSICAL_DRIVE_USAGE usage)
{
    if (EDITABLE_PHYSICAL_DRIVE* entry = FindEntry(cda, pd_number)) entry->usage = usage;
}

bool IsUnassigned(PCDA cda, std::uint16_t pd_number)
{
    return StagedUsage(cda, pd_number) == SA_PHYSICAL_DRIVE_USAGE::kUnassigned;
}

std::uint64_t ConfigurableBlocks(PCDA cda, std::uint16_t pd_number)
{
    const EDITABLE_PHYSICAL_DRIVE* entry = FindEntry(cda, pd_number);
    return entry ? entry->configurable_blocks : 0;
}

std::uint64_t SmallestDriveBlocks(PCDA cda, DriveList drives)
{
    const auto blocks = [&](std::uint16_t number) { return ConfigurableBlocks(cda, number); };
    return drives.empty() ? 0 : blocks(std::ranges::min(drives, {}, blocks));
}

void ReleaseDataDrive(PCDA cda, std::uint16_t pd_number)
{
    using enum SA_PHYSICAL_DRIVE_USAGE;
    const bool is_free = SA_GetPhysicalDriveUsageInfo(cda, pd_number) == kUnassigned;
    SetStagedUsage(cda, pd_number, is_free ? kUnassigned : kTransientData);
}

void ReleaseSpareDrive(PCDA cda, std::uint16_t pd_number)
{
    const auto lists_it = [&](const EDITABLE_ARRAY& array) { return Contains(array.SpareDrives(), pd_number); };
    if (!EditableArrays(cda).Any(lists_it)) SetStagedUsage(cda, pd_number, SA_PHYSICAL_DRIVE_USAGE::kUnassigned);
}

bool IsConfigurable(PCDA cda, std::uint16_t pd_number)
{
    return (SA_GetPhysicalDriveStatusInfo(cda, pd_number) & pd_status::kNotConfigurable) == 0;
}

bool WouldActivateSpare(PCDA cda, std::uint16_t pd_number)
{
    return ActivatesSparesPredictively(cda) &&
           (SA_GetPhysicalDriveStatusInfo(cda, pd_number) & pd_status::kPredictiveFailure) != 0;
}

SedCompatibility StagedSedCompatibility(PCDA cda, std::uint16_t pd_number, std::uint8_t array_sed_type)
{
    return SedCompatibilityOf(cda, pd_number, array_sed_type,
                              FindEditableConfiguration(cda)->controller_sed_encryption_status);
}

bool HasStagedSedStatus(PCDA cda, std::uint64_t bits)
{
    return (FindEditableConfiguration(cda)->controller_sed_encryption_status & bits) == bits;
}

std::uint32_t CommonAlignment(PCDA cda, DriveList drives)
{
    std::uint64_t alignment = 1;
    for (const std::uint16_t number : drives) alignment = SA_lcm(alignment, AlignmentOf(cda, number));
    return static_cast<std::uint32_t>(alignment);
}

void TakeAsReference(PCDA cda, EDITABLE_ARRAY& array, std::uint16_t pd_number)
{
    array.common_drive_type = SA_GetPhysicalDriveBasicInfo(cda, pd_number) & kCommonDriveTypeMask;
    array.common_block_size = static_cast<std::uint16_t>(LogicalBlockSizeOf(cda, pd_number));
    if (array.common_block_size == 0) {
        SC_LOG_ERROR("Unknown logical blocksize for PD %u\n", pd_number);
        array.common_block_size = kDefaultBlockSize;
    }
    array.flags.Assign(ArrayFlag::kOnBootConnector, IsOnBootConnector(cda, pd_number));
}

bool SparesFit(PCDA cda, const EDITABLE_ARRAY& array)
{
    if (array.spare_drive_count == 0) return true;
    return array.data_drive_count != 0 &&
           SmallestDriveBlocks(cda, array.DataDrives()) <= SmallestDriveBlocks(cda, array.SpareDrives());
}
