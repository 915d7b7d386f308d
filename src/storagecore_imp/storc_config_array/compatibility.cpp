#include "storc_config_array/compatibility.h"

#include "storagecore/editable_array.h"
#include "storagecore/encryption_status.h"
#include "storagecore/physical_drive.h"
#include "storc_config_controller/editable.h"

bool IsOnBootConnector(PCDA cda, std::uint16_t pd_number)
{
    return CachedDrive(cda, pd_number).ValueOr(&PhysicalDriveRecord::on_boot_connector, false);
}

std::uint64_t LogicalBlockSizeOf(PCDA cda, std::uint16_t pd_number)
{
    return SA_GetPhysicalDriveSize(cda, pd_number, SA_PHYSICAL_DRIVE_SIZE_TYPE::kLogicalBlockSize);
}

std::uint8_t __SA_PhysicalDriveCompat(PCDA cda, std::uint16_t pd_number, std::uint32_t basic_info,
                                      std::uint64_t block_size, bool on_boot_connector)
{
    const std::uint32_t differences = SA_GetPhysicalDriveBasicInfo(cda, pd_number) ^ basic_info;
    std::uint8_t mask = drive_compat::kAll;
    if ((differences & pd_info::kRotationClassMask) != 0) mask ^= drive_compat::kRotation;
    if ((differences & pd_info::kMediaMask) != 0) mask ^= drive_compat::kMedia;
    if ((differences & pd_info::kInterfaceMask) != 0) mask ^= drive_compat::kInterface;
    if (LogicalBlockSizeOf(cda, pd_number) != block_size) mask ^= drive_compat::kBlockSize;
    if (IsOnBootConnector(cda, pd_number) != on_boot_connector) mask ^= drive_compat::kConnectorKind;
    return mask;
}

std::uint8_t __SA_PhysicalDriveCompatWithArrayDrive(PCDA cda, std::uint16_t array_pd_number, std::uint16_t pd_number)
{
    return __SA_PhysicalDriveCompat(cda, array_pd_number, SA_GetPhysicalDriveBasicInfo(cda, pd_number),
                                    LogicalBlockSizeOf(cda, pd_number), IsOnBootConnector(cda, pd_number));
}

std::uint8_t CompatibilityWithArray(PCDA cda, const EDITABLE_ARRAY& array, std::uint16_t pd_number)
{
    if (array.data_drive_count == 0) return drive_compat::kAll;
    return __SA_PhysicalDriveCompat(cda, pd_number, array.common_drive_type, array.common_block_size,
                                    array.flags.Has(ArrayFlag::kOnBootConnector));
}

std::uint8_t _SA_GetPhysicalDriveArraySEDType(std::uint32_t encryption_info)
{
    const auto has = [&](std::uint32_t bit) { return (encryption_info & bit) != 0; };
    if (!has(pd_encryption::kSelfEncrypting) || has(pd_encryption::kThirdKind)) return sed_type::kNone;
    if (has(pd_encryption::kSecondKind)) return sed_type::kSecondKind;
    return has(pd_encryption::kFirstKind) ? sed_type::kFirstKind : sed_type::kNone;
}

std::uint8_t SedTypeOf(PCDA cda, std::uint16_t pd_number)
{
    return _SA_GetPhysicalDriveArraySEDType(SA_GetPhysicalDriveEncryptionInfo(cda, pd_number));
}

std::uint8_t _SA_GetEditableArrayCommonSEDType(PCDA cda, const EDITABLE_ARRAY& array)
{
    std::uint8_t types = 0;
    for (const std::uint16_t number : array.DataDrives()) types |= SedTypeOf(cda, number);
    for (const std::uint16_t number : array.SpareDrives()) types |= SedTypeOf(cda, number);
    return types;
}

std::uint8_t _SA_GetArrayCommonSEDType(PCDA cda, std::uint16_t array_number)
{
    std::uint8_t types = 0;
    for (const auto number : Enumerate(SA_EnumerateArrayPhysicalDrives, cda, array_number)) {
        types |= SedTypeOf(cda, number);
    }
    return types;
}

SedCompatibility SedCompatibilityOf(PCDA cda, std::uint16_t pd_number, std::uint8_t array_sed_type,
                                    std::uint64_t controller_status)
{
    using enum SedCompatibility;
    constexpr std::uint32_t kUnusable =
        pd_encryption::kBlocksClearingCcm | pd_encryption::kUnfitForArrays | pd_encryption::kLocked;

    if ((controller_status & sed_status::kOn) == 0) return kCompatible;
    const std::uint32_t info = SA_GetPhysicalDriveEncryptionInfo(cda, pd_number);
    if ((info & pd_encryption::kThirdKind) != 0 || _SA_GetPhysicalDriveArraySEDType(info) != array_sed_type) {
        return kTypeDiffers;
    }
    return pd_encryption::IsForeign(info) || (info & kUnusable) != 0 ? kNotUsable : kCompatible;
}

bool _SA_IsSSDArray(PCDA cda, std::uint16_t array_number)
{
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    return array && (array->common_drive_type & pd_info::kSolidState) != 0;
}

bool SuitsLuCache(PCDA cda, std::uint16_t pd_number)
{
    const std::uint32_t info = SA_GetPhysicalDriveBasicInfo(cda, pd_number);
    return (info & (pd_info::kSolidState | pd_info::kOnBootConnector)) == pd_info::kSolidState;
}
