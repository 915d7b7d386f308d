// Which arrays there are, and what each is made of.
#include "storagecore/array.h"
#include "storagecore/logical_drive.h"
#include "storagecore/physical_drive.h"
#include "storagecore/sizing.h"
#include "storc_cda_main/cached.h"

namespace {

/// Empty for an array that does not exist.
DeviceSet Drives(PCDA cda, std::uint16_t array_number, DeviceSet ArrayRecord::*which)
{
    const auto array = FindArray(cda, array_number);
    return array ? (*array.*which).Below(DeviceNumberLimit(cda)) : DeviceSet{};
}

bool IsOperational(PCDA cda, std::uint16_t drive)
{
    return CachedDriveIdentify(cda, drive).ValueOr(wire::IDENTIFY_PHYSICAL_DRIVE::present_and_operational, false);
}

/// A drive that has failed may report no size, and is passed over.
std::uint64_t SmallestDriveBlocks(PCDA cda, const DeviceSet& drives)
{
    std::uint64_t smallest = 0;
    for (const std::uint16_t drive : drives) {
        const std::uint64_t blocks = CachedDrive(cda, drive).ValueOr(&PhysicalDriveRecord::configurable_blocks, 0);
        if (blocks != 0 && (smallest == 0 || blocks < smallest)) smallest = blocks;
    }
    return smallest;
}

std::uint64_t FirstFreeBlock(PCDA cda, const ArrayRecord& array)
{
    const LogicalDriveRecord& last = cda->ld_record_list[array.logical_drives().back()];
    return _SA_GetNextLogicalDriveAlignedOffset(last.offset + last.blocks_per_drive, array.alignment_blocks);
}

std::uint8_t MediaBit(std::uint32_t drive_info)
{
    if ((drive_info & pd_info::kSolidState) != 0) return array_media::kSolidState;
    return (drive_info & pd_info::kRotating) != 0 ? array_media::kRotating : 0;
}

std::uint8_t InterfaceBit(std::uint32_t drive_info)
{
    if ((drive_info & pd_info::kSas) != 0) return array_media::kSas;
    if ((drive_info & pd_info::kSata) != 0) return array_media::kSata;
    return (drive_info & pd_info::kNvme) != 0 ? array_media::kNvme : 0;
}

}  // namespace

SA_ARRAY_TYPE SA_GetArrayType(PCDA cda, std::uint16_t array_number)
{
    using namespace array_type;
    constexpr SA_ARRAY_TYPE kByKind[] = {
        0, kData, kLuCache, kSplitMirrorPrimary, kSplitMirrorBackup, kSplitMirrorOrphan};
    return kByKind[ToUnderlying(FindArray(cda, array_number).ValueOr(&ArrayRecord::kind, SA_VOLUME_KIND::kNone))];
}

std::uint16_t SA_EnumerateArrays(PCDA cda, SA_ARRAY_TYPE type_mask, std::uint16_t previous)
{
    const auto model = CachedArrayModel(cda);
    return NextNumber(previous, model.ValueOr(&CDA::array_count, 0),
                      [&](std::uint16_t array) { return (SA_GetArrayType(cda, array) & type_mask) != 0; });
}

std::uint16_t SA_EnumerateAllArrays(PCDA cda, std::uint16_t previous)
{
    return SA_EnumerateArrays(cda, array_type::kAll, previous);
}

std::uint16_t SA_EnumerateArrayPhysicalDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous)
{
    const CdaLock lock(cda);
    return std::min(SA_EnumerateArrayDataDrives(cda, array_number, previous),
                    SA_EnumerateArraySpareDrives(cda, array_number, previous));
}

std::uint16_t SA_EnumerateArrayDataDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous)
{
    return Drives(cda, array_number, &ArrayRecord::data_drives).Next(previous);
}

std::uint16_t SA_EnumerateArraySpareDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous)
{
    return Drives(cda, array_number, &ArrayRecord::spare_drives).Next(previous);
}

std::uint16_t SA_EnumerateArraySharedActiveSpareDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous)
{
    return Drives(cda, array_number, &ArrayRecord::activated_spares).Next(previous);
}

std::uint16_t SA_EnumerateArrayLogicalDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous)
{
    const auto array = FindArray(cda, array_number);
    return array ? NextInList(array->logical_drives(), previous) : kInvalidLDNumber;
}

std::uint32_t SA_GetArrayLogicalDriveCount(PCDA cda, std::uint16_t array_number)
{
    return FindArray(cda, array_number).ValueOr(&ArrayRecord::logical_drive_count, 0);
}

std::uint32_t SA_GetArrayPhysicalDriveCounts(PCDA cda, std::uint16_t array_number)
{
    const auto array = FindArray(cda, array_number);
    if (!array || !SA_RequestIdentifyControllerBuffer(cda)) return 0;
    const auto count = [&](auto which) -> std::uint32_t { return Drives(cda, array_number, which).Count(); };
    return drive_counts::Pack(count(&ArrayRecord::data_drives) + array->missing_drive_count,
                              count(&ArrayRecord::spare_drives), count(&ArrayRecord::transient_drives),
                              count(&ArrayRecord::failed_drives) + array->missing_drive_count);
}

std::uint64_t SA_GetArraySize(PCDA cda, std::uint16_t array_number, SA_ARRAY_SIZE_TYPE type)
{
    using enum SA_ARRAY_SIZE_TYPE;
    const auto array = FindArray(cda, array_number);
    if (!array) return 0;
    if (type == kBlockSize) return array->block_size;

    const DeviceSet drives = Drives(cda, array_number, &ArrayRecord::data_drives);
    std::uint64_t per_drive = SmallestDriveBlocks(cda, drives);
    if (type == kFreeBlocks || type == kFreeBytes) per_drive -= std::min(FirstFreeBlock(cda, *array), per_drive);
    const std::uint64_t blocks = per_drive * drives.Count();
    return type == kTotalBytes || type == kFreeBytes ? blocks * array->block_size : blocks;
}

std::uint8_t SA_GetArrayMediaInterfaceType(PCDA cda, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    for (const std::uint16_t drive : Drives(cda, array_number, &ArrayRecord::data_drives)) {
        if (!IsOperational(cda, drive)) continue;
        const std::uint32_t info = SA_GetPhysicalDriveBasicInfo(cda, drive);
        return MediaBit(info) | InterfaceBit(info);
    }
    return 0;
}

std::uint64_t SA_GetArrayPhysicalDriveBlockSize(PCDA cda, std::uint16_t array_number)
{
    constexpr std::uint64_t kUnknownBlockCount = ~std::uint64_t{0};
    const CdaLock lock(cda);
    for (const std::uint16_t drive : Drives(cda, array_number, &ArrayRecord::data_drives)) {
        if (!IsOperational(cda, drive) || cda->pd_record_list[drive].total_blocks == kUnknownBlockCount) continue;
        return SA_GetPhysicalDriveSize(cda, drive, SA_PHYSICAL_DRIVE_SIZE_TYPE::kLogicalBlockSize);
    }
    return 0;
}

SA_SPARE_TYPE SA_GetArraySpareType(PCDA cda, std::uint16_t array_number)
{
    using enum SA_PHYSICAL_DRIVE_USAGE;
    const CdaLock lock(cda);
    for (const std::uint16_t spare : Drives(cda, array_number, &ArrayRecord::spare_drives)) {
        if (!IsOperational(cda, spare)) continue;
        const SA_PHYSICAL_DRIVE_USAGE usage = cda->pd_record_list[spare].usage;
        if (usage == kAutoReplaceSpare) return SA_SPARE_TYPE::kAutoReplace;
        if (usage == kDedicatedSpare || usage == kActivatedSpare) return SA_SPARE_TYPE::kDedicated;
    }
    return SA_SPARE_TYPE::kNone;
}

SA_ARRAY_ACCELERATION_MODE SA_GetArrayAccelerationMode(PCDA cda, std::uint16_t array_number)
{
    using enum SA_ARRAY_ACCELERATION_MODE;
    const auto array = FindArray(cda, array_number);
    if (!array) return kUnavailable;
    return array->io_bypass ? kIoBypass : kOther;
}

std::uint16_t SA_GetArraySplitMirrorNumber(PCDA cda, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    for (const std::uint16_t drive : Enumerate(SA_EnumerateArrayLogicalDrives, cda, array_number)) {
        const std::uint16_t sibling = SA_GetLogicalDriveSplitMirrorNumber(cda, drive);
        if (sibling != kInvalidLDNumber) return SA_GetLogicalDriveArray(cda, sibling);
    }
    return kInvalidArrayNumber;
}
