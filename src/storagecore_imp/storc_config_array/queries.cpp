// Enumerating and measuring editable arrays.
#include <algorithm>

#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storagecore/sizing.h"
#include "storc_config_array/compatibility.h"
#include "storc_config_array/data_drives.h"
#include "storc_config_array/layout.h"
#include "storc_config_controller/editable.h"

namespace {

enum class Direction : bool { kForwards, kBackwards };

using ListOfArray = std::span<const std::uint16_t> (EDITABLE_ARRAY::*)() const;

std::uint16_t NextInArray(PCDA cda, std::uint16_t array_number, ListOfArray list, std::uint16_t previous)
{
    const CdaLock lock(cda);
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    return array ? NextInList((array->*list)(), previous) : kInvalidNumber;
}

std::uint16_t NextInOrder(std::span<std::uint16_t> numbers, Direction direction, std::uint16_t previous)
{
    if (direction == Direction::kBackwards) std::ranges::reverse(numbers);
    return NextInList(numbers, previous);
}

std::uint16_t NextEditableByOffset(PCDA cda, std::uint16_t array_number, Direction direction, std::uint16_t previous)
{
    const CdaLock lock(cda);
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (!array) return kInvalidLDNumber;
    const ArrayLayout layout = StagedLayout(cda, *array);
    auto numbers = array->logical_drives;
    std::ranges::transform(layout.Drives(), numbers.begin(), &EDITABLE_LOGICAL_DRIVE::ld_number);
    return NextInOrder({numbers.data(), array->logical_drive_count}, direction, previous);
}

std::uint16_t NextLiveByOffset(PCDA cda, std::uint16_t array_number, Direction direction, std::uint16_t previous)
{
    const auto array = FindArray(cda, array_number);
    if (!array) return kInvalidLDNumber;
    auto numbers = array->logical_drive_numbers;
    return NextInOrder({numbers.data(), array->logical_drive_count}, direction, previous);
}

bool IsAddable(PCDA cda, const EDITABLE_ARRAY& array, std::uint16_t pd_number)
{
    const bool is_first = array.data_drive_count == 0;
    const std::uint8_t array_sed_type = is_first ? SedTypeOf(cda, pd_number) : array.common_sed_type;
    return (is_first || ConfigurableBlocks(cda, pd_number) >= array.common_drive_size_blocks) &&
           CompatibilityWithArray(cda, array, pd_number) == drive_compat::kAll &&
           StagedSedCompatibility(cda, pd_number, array_sed_type) == SedCompatibility::kCompatible &&
           IsConfigurable(cda, pd_number) && IsUnassigned(cda, pd_number);
}

}  // namespace

std::uint16_t SA_EnumerateEditableArrays(PCDA cda, std::uint16_t previous)
{
    const CdaLock lock(cda);
    return NextNumber(previous, kMaxArraysSupported, [&](auto number) { return FindEditableArray(cda, number); });
}

std::uint16_t SA_EnumerateEditableArrayDataDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous)
{
    return NextInArray(cda, array_number, &EDITABLE_ARRAY::DataDrives, previous);
}

std::uint16_t SA_EnumerateEditableArraySpareDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous)
{
    return NextInArray(cda, array_number, &EDITABLE_ARRAY::SpareDrives, previous);
}

std::uint16_t SA_EnumerateEditableArrayLogicalDrives(PCDA cda, std::uint16_t array_number, std::uint16_t previous)
{
    return NextInArray(cda, array_number, &EDITABLE_ARRAY::LogicalDrives, previous);
}

std::uint16_t SA_EnumerateEditableArrayLogicalDrivesByOffset(PCDA cda, std::uint16_t array_number,
                                                             std::uint16_t previous)
{
    return NextEditableByOffset(cda, array_number, Direction::kForwards, previous);
}

std::uint16_t SA_rEnumerateEditableArrayLogicalDrivesByOffset(PCDA cda, std::uint16_t array_number,
                                                              std::uint16_t previous)
{
    return NextEditableByOffset(cda, array_number, Direction::kBackwards, previous);
}

std::uint16_t SA_EnumerateArrayLogicalDrivesByOffset(PCDA cda, std::uint16_t array_number, std::uint16_t previous)
{
    return NextLiveByOffset(cda, array_number, Direction::kForwards, previous);
}

std::uint16_t SA_rEnumerateArrayLogicalDrivesByOffset(PCDA cda, std::uint16_t array_number, std::uint16_t previous)
{
    return NextLiveByOffset(cda, array_number, Direction::kBackwards, previous);
}

std::uint16_t SA_EnumerateEditableArrayAddablePhysicalDrives(PCDA cda, std::uint16_t array_number,
                                                             std::uint16_t previous)
{
    const CdaLock lock(cda);
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (!array) return kInvalidPDNumber;
    return Enumerate(SA_EnumerateControllerPhysicalDrives, cda)
        .Find([&](auto number) { return IsAddable(cda, *array, number); }, previous);
}

std::uint64_t SA_GetNextLogicalDriveAlignedOffset(PCDA cda, std::uint16_t array_number, std::uint64_t block)
{
    const auto array = FindArray(cda, array_number);
    return array ? _SA_GetNextLogicalDriveAlignedOffset(block, array->alignment_blocks) : 0;
}

std::uint64_t SA_GetNextEditableLogicalDriveAlignedOffset(PCDA cda, std::uint16_t array_number, std::uint64_t block)
{
    const CdaLock lock(cda);
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    return array ? _SA_GetNextLogicalDriveAlignedOffset(block, array->alignment_size_blocks) : 0;
}

std::uint64_t SA_GetEditableArrayNextLogicalDriveOffset(PCDA cda, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    return array ? StagedLayout(cda, *array).NextOffset() : 0;
}

std::uint64_t SA_GetEditableArraySize(PCDA cda, std::uint16_t array_number, SA_ARRAY_SIZE_TYPE type)
{
    using enum SA_ARRAY_SIZE_TYPE;
    const CdaLock lock(cda);
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (!array) return 0;

    const std::uint64_t total = array->common_drive_size_blocks * array->data_drive_count;
    const std::uint64_t free = StagedLayout(cda, *array).FreeBlocksPerDrive() * array->data_drive_count;
    switch (type) {
        case kTotalBlocks: return total;
        case kTotalBytes: return total * array->common_block_size;
        case kFreeBlocks: return free;
        case kFreeBytes: return free * array->common_block_size;
        case kBlockSize: return array->common_block_size;
    }
    return 0;
}

std::uint32_t SA_GetEditableArrayFlags(PCDA cda, std::uint16_t array_number)
{
    static constexpr std::pair<ArrayFlag, std::uint32_t> kPublicFlags[] = {
        {ArrayFlag::kNew, editable_array_info::kNew},
        {ArrayFlag::kIoBypass, editable_array_info::kIoBypass},
        {ArrayFlag::kLuCache, editable_array_info::kLuCache},
        {ArrayFlag::kOnBootConnector, editable_array_info::kOnBootConnector},
        {ArrayFlag::kSedEncrypted, editable_array_info::kSedEncrypted},
    };

    const CdaLock lock(cda);
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    std::uint32_t info = 0;
    for (const auto& [flag, bit] : kPublicFlags) {
        if (array && array->flags.Has(flag)) info |= bit;
    }
    return info;
}

SA_SPARE_TYPE SA_GetEditableArraySpareType(PCDA cda, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    const std::uint16_t first = SA_EnumerateEditableArraySpareDrives(cda, array_number, kInvalidPDNumber);
    switch (StagedUsage(cda, first)) {
        case SA_PHYSICAL_DRIVE_USAGE::kAutoReplaceSpare: return SA_SPARE_TYPE::kAutoReplace;
        case SA_PHYSICAL_DRIVE_USAGE::kDedicatedSpare:
        case SA_PHYSICAL_DRIVE_USAGE::kActivatedSpare: return SA_SPARE_TYPE::kDedicated;
        default: return SA_SPARE_TYPE::kNone;
    }
}
