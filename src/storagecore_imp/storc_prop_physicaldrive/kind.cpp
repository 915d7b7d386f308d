// What sort of drive it is, how large, and what it is used for.
#include "storagecore/features.h"
#include "storagecore/physical_drive.h"
#include "storc_cda_main/cached.h"

using wire::DeviceType;
using Identify = wire::IDENTIFY_PHYSICAL_DRIVE;

namespace {

constexpr std::uint32_t kSpeedStep = 100;
constexpr unsigned kPciValueShift = 16;

std::uint32_t InterfaceBit(DeviceType type)
{
    switch (type) {
        case DeviceType::kSas: return pd_info::kSas;
        case DeviceType::kSata: return pd_info::kSata;
        case DeviceType::kNvme: return pd_info::kNvme;
        case DeviceType::kOtherInterface: return pd_info::kOtherInterface;
        default: return 0;
    }
}

bool IsSolidState(const Identify& identify)
{
    if (identify.get(Identify::device_type) == DeviceType::kNvme) return true;
    return identify.get(Identify::rotational_speed) == wire::kSolidStateSpeed && identify.get(Identify::solid_state);
}

std::uint32_t RotationClass(const Identify& identify)
{
    if (identify.get(Identify::host_aware_smr)) return pd_info::kHostAwareSmr;
    if (identify.get(Identify::host_managed_smr)) return pd_info::kHostManagedSmr;
    if (identify.get(Identify::device_managed_smr)) return pd_info::kDeviceManagedSmr;
    return 0;
}

std::uint32_t MediaBits(const PhysicalDriveRecord& drive)
{
    const Identify& identify = drive.identify_physical_drive_buffer;
    if (IsSolidState(identify)) return pd_info::kSolidState;
    const bool rotates = identify.get(Identify::rotational_speed) != 0 || drive.listed_present;
    return rotates ? pd_info::kRotating | RotationClass(identify) : 0;
}

struct BlockCounts {
    std::uint64_t total;
    std::uint64_t configurable;
    std::uint64_t reserved;
};

BlockCounts BlocksOfAllLuns(const PhysicalDriveRecord& drive)
{
    BlockCounts blocks{drive.total_blocks, drive.configurable_blocks,
                       drive.identify_physical_drive_buffer.get(Identify::reserved_blocks)};
    for (const ExtraLun& lun : drive.extra_luns) {
        if (!lun.valid) continue;
        blocks.total += lun.total_blocks;
        blocks.configurable += lun.total_blocks - std::min<std::uint64_t>(lun.reserved_blocks, lun.total_blocks);
        blocks.reserved += lun.reserved_blocks;
    }
    return blocks;
}

}  // namespace

std::uint32_t SA_GetPhysicalDriveBasicInfo(PCDA cda, std::uint16_t pd_number)
{
    const auto drive = FindModelledDrive(cda, pd_number);
    if (!drive) return 0;

    const Identify& identify = drive->identify_physical_drive_buffer;
    std::uint32_t info = InterfaceBit(identify.get(Identify::device_type)) | MediaBits(*drive);
    if (identify.get(Identify::lun_count) > 1) info |= pd_info::kMultiLun;
    if (drive->listed_present) info |= pd_info::kPresent;
    if (drive->on_boot_connector) info |= pd_info::kOnBootConnector;
    if (drive->attached) info |= pd_info::kAttached;
    return info;
}

SA_PHYSICAL_DRIVE_USAGE SA_GetPhysicalDriveUsageInfo(PCDA cda, std::uint16_t pd_number)
{
    return FindModelledDrive(cda, pd_number).ValueOr(&PhysicalDriveRecord::usage, SA_PHYSICAL_DRIVE_USAGE::kNone);
}

std::uint64_t SA_GetPhysicalDriveSize(PCDA cda, std::uint16_t pd_number, SA_PHYSICAL_DRIVE_SIZE_TYPE type)
{
    using enum SA_PHYSICAL_DRIVE_SIZE_TYPE;
    const auto drive = CachedDrive(cda, pd_number);
    if (!drive) return 0;

    const BlockCounts blocks = BlocksOfAllLuns(*drive);
    switch (type) {
        case kTotalBlocks: return blocks.total;
        case kTotalBytes: return blocks.total * drive->logical_block_size;
        case kConfigurableBlocks: return blocks.configurable;
        case kConfigurableBytes: return blocks.configurable * drive->logical_block_size;
        case kLogicalBlockSize: return drive->logical_block_size;
        case kPhysicalBlockSize: return drive->physical_block_size;
        case kReservedBlocks: return blocks.reserved;
        case kReservedBytes: return blocks.reserved * drive->logical_block_size;
    }
    return 0;
}

std::uint32_t SA_GetPhysicalDriveRotationalSpeed(PCDA cda, std::uint16_t pd_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify || identify->get(Identify::device_type) > DeviceType::kSas) return 0;

    // The speed that marks a solid-state drive rounds to 0.
    return (identify->get(Identify::rotational_speed) + kSpeedStep / 2) / kSpeedStep * kSpeedStep;
}

std::uint32_t SA_GetPhysicalDrivePCIValue(PCDA cda, std::uint16_t pd_number, SA_PHYSICAL_DRIVE_PCI_VALUE which)
{
    using enum SA_PHYSICAL_DRIVE_PCI_VALUE;
    const auto drive = FindModelledDrive(cda, pd_number);
    if (!drive || !SA_ControllerSupportsNVMe(cda)) return 0;

    const Identify& identify = drive->identify_physical_drive_buffer;
    if (identify.get(Identify::device_type) != DeviceType::kNvme) return 0;
    switch (which) {
        case kFirst: return std::uint32_t{identify.get(Identify::first_pci_value)} << kPciValueShift;
        case kSecond: return std::uint32_t{identify.get(Identify::second_pci_value)} << kPciValueShift;
    }
    return 0;
}
