// Which logical drives there are, and how each is laid out.
#include "storc_common/raid_table.h"
#include "storc_prop_logicaldrive/common.h"
#include "syscore/debug.h"

namespace {

using Config = wire::LOGICAL_DRIVE_CONFIG;

constexpr std::uint16_t kCopiesInTripleMirror = 3;

SA_RAID_LEVEL RaidLevel(const Config& config)
{
    using enum SA_RAID_LEVEL;
    const bool plain = config.get(Config::layout) == wire::DriveLayout::kPlain;
    const std::uint16_t redundant_drives = config.get(Config::redundant_drive_count);
    switch (config.get(Config::fault_tolerance)) {
        case wire::FaultTolerance::kNone: return kRaid0;
        case wire::FaultTolerance::kMirror: return redundant_drives == 1 ? kRaid1 : kRaid10;
        case wire::FaultTolerance::kParity: return plain ? kRaid5 : kRaid50;
        case wire::FaultTolerance::kDoubleParity: return plain ? kRaid6 : kRaid60;
        case wire::FaultTolerance::kTripleMirror:
            if (!plain) return kUnknown;
            return redundant_drives < kCopiesInTripleMirror ? kTripleMirror : kStripedTripleMirror;
    }
    return kUnknown;
}

std::uint8_t ParityGroups(const Config& config)
{
    return config.get(Config::layout) == wire::DriveLayout::kParityGroups ? config.get(Config::parity_groups) : 0;
}

/// 0 for an unknown level, and for a configuration with fewer drives than its level needs.
unsigned DataDrivesPerGroup(const Config& config)
{
    const RaidRule* rule = FindRaidRule(RaidLevel(config));
    if (!rule) return 0;
    const unsigned width = StripeWidth(config.get(Config::data_drive_count), rule->level, ParityGroups(config));
    return width > rule->parity_drives ? width - rule->parity_drives : 0;
}

}  // namespace

bool SA_IsLogicalDrivePresent(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    return IsLogicalDriveNumber(cda, ld_number) && FindLogicalDrive(cda, ld_number);
}

std::uint16_t SA_EnumerateControllerLogicalDrives(PCDA cda, std::uint16_t previous)
{
    const auto model = CachedArrayModel(cda);
    if (!model) return kInvalidLDNumber;
    return NextNumber(previous, kMaxLogicalDrivesSupported,
                      [cda](std::uint16_t number) { return SA_IsLogicalDrivePresent(cda, number); });
}

std::uint16_t SA_GetArrayLogicalDriveNumberFromIndex(PCDA cda, std::uint16_t array_number, std::uint16_t index)
{
    const auto array = FindArray(cda, array_number);
    return array && index < array->logical_drive_count ? array->logical_drives()[index] : kInvalidLDNumber;
}

std::uint16_t SA_GetLogicalDriveArray(PCDA cda, std::uint16_t ld_number)
{
    return FindLogicalDrive(cda, ld_number).ValueOr(&LogicalDriveRecord::array_number, kInvalidArrayNumber);
}

std::uint16_t SA_GetLogicalDriveSplitMirrorNumber(PCDA cda, std::uint16_t ld_number)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    if (!drive || !CachedLogicalDriveStatus(cda, ld_number)) return kInvalidLDNumber;
    const std::uint32_t sibling_signature = drive->configuration.get(Config::sibling_signature);
    // A drive without any signature would pass for its own sibling.
    if (sibling_signature == 0) return kInvalidLDNumber;

    const std::uint32_t sibling =
        __SA_FindSplitMirrorSibling(cda, drive->configuration.get(Config::signature), sibling_signature);
    return sibling == kNoSplitMirrorSibling ? kInvalidLDNumber : static_cast<std::uint16_t>(sibling);
}

std::uint32_t SA_GetLogicalDriveRAIDInfo(PCDA cda, std::uint16_t ld_number)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    return drive ? raid_info::Pack(RaidLevel(drive->configuration), ParityGroups(drive->configuration)) : 0;
}

std::uint32_t SA_GetLogicalDriveBasicInfo(PCDA cda, std::uint16_t ld_number)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    return drive ? ld_info::Pack(drive->kind, drive->accelerator) : 0;
}

std::uint64_t SA_GetLogicalDriveSize(PCDA cda, std::uint16_t ld_number, SA_LOGICAL_DRIVE_SIZE_TYPE type)
{
    if (!SA_ASSERT(ld_number < kMaxLogicalDrivesSupported, "ld_number < kMaxLogicalDrivesSupported",
                   "ld number out of range")) {
        return 0;
    }
    const auto drive = FindLogicalDrive(cda, ld_number);
    if (!drive) return 0;

    const std::uint64_t strip = drive->configuration.get(Config::strip_size_blocks);
    const std::uint64_t stripe = strip * DataDrivesPerGroup(drive->configuration);
    using enum SA_LOGICAL_DRIVE_SIZE_TYPE;
    switch (type) {
        case kBlocks: return drive->size_blocks;
        case kBytes: return drive->size_blocks * drive->block_size;
        case kStripBlocks: return strip;
        case kStripBytes: return strip * drive->block_size;
        case kFullStripeBlocks: return stripe;
        case kFullStripeBytes: return stripe * drive->block_size;
        default: return drive->block_size;
    }
}

std::uint32_t SA_GetLogicalDriveGeometry(PCDA cda, std::uint16_t ld_number)
{
    using Identify = wire::IDENTIFY_LOGICAL_DRIVE;
    const auto identify = CachedLogicalDriveIdentify(cda, ld_number);
    if (!identify) return 0;
    return ld_geometry::Pack(identify->get(Identify::cylinders), identify->get(Identify::heads),
                             identify->get(Identify::sectors_per_track));
}
