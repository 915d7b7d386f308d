// Deleting logical drives, and the boot volumes that named them.
#include "storagecore/logical_drive.h"
#include "storagecore/update_buffers.h"
#include "storc_cda_main/cached.h"
#include "storc_common/record_update.h"
#include "storc_config_controller/configuration_record.h"
#include "storc_config_controller/logical_drive_writes.h"
#include "syscore/debug.h"
#include "unconfirmed_values.h"

using syscore::Owned;
using Parameters = wire::CONTROLLER_PARAMETERS;

std::optional<SA_BOOT_PRECEDENCE> BootPrecedenceOf(PCDA cda, SA_BOOT_DEVICE_TYPE type, std::uint16_t number)
{
    using enum SA_BOOT_PRECEDENCE;
    const auto boots_as = [&](SA_BOOT_PRECEDENCE which) {
        return SA_GetControllerBootVolumeNumber(cda, which, type) == number;
    };
    if (boots_as(kPrimary)) return boots_as(kSecondary) ? kBoth : kPrimary;
    return boots_as(kSecondary) ? std::optional(kSecondary) : std::nullopt;
}

bool __SA_DeleteLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    const auto boot_precedence = BootPrecedenceOf(cda, SA_BOOT_DEVICE_TYPE::kLogicalDrive, ld_number);
    OwnedConfiguration record = ReadConfigurationForUpdate(cda, ld_number);
    SC_LOG_INFO("Deleting ld %u\n", ld_number);
    if (!SA_ASSERT(record, "ld_buffer != NULL", "Failed to get buffer to delete ld")) return false;

    record->set(wire::LOGICAL_DRIVE_CONFIG::data_drive_count, 0);
    if (!SA_SetConfiguration(cda, ld_number, record.release())) {
        SC_LOG_ERROR("Failed to delete ld %u\n", ld_number);
        return false;
    }
    if (boot_precedence) __SA_SetBootableVolume(cda, *boot_precedence, {});
    return true;
}

bool IsGone(PCDA cda, std::uint16_t ld_number)
{
    wire::LOGICAL_DRIVE_CONFIG record;
    return SA_GetSenseConfigurationBuffer(cda, ld_number, &record) &&
           record.get(wire::LOGICAL_DRIVE_CONFIG::data_drive_count) == 0;
}

bool __SA_DeleteAllLogicalDrives(PCDA cda)
{
    // A drive that cannot be read is not enumerated, and so survives.
    bool all_deleted = _SA_IsArrayModelComplete(cda);
    const auto drives = Enumerate(SA_EnumerateControllerLogicalDrives, cda);
    for (const std::uint16_t number : drives) {
        const bool is_cache = ld_info::Kind(SA_GetLogicalDriveBasicInfo(cda, number)) == SA_VOLUME_KIND::kLuCache;
        if (is_cache && !__SA_DestroyLUCacheLogicalDrive(cda, number)) {
            SC_LOG_ERROR("Failed to destroy lu cache ld %u\n", number);
        }
    }
    for (const std::uint16_t number : drives) {
        all_deleted &= SA_ASSERT(__SA_DeleteLogicalDrive(cda, number), "success", "Failed to delete ld %u", number);
    }
    return all_deleted;
}

bool DeleteEveryLogicalDrive(PCDA cda, bool register_disks)
{
    constexpr std::uint8_t kFirstGenerationWithClear = 4;
    if (cda->generation < kFirstGenerationWithClear) return __SA_DeleteAllLogicalDrives(cda);
    return SA_ClearConfiguration(cda, wire::ClearKind::kAllLogicalDrives, unconfirmed::kClearAllTarget, register_disks);
}

bool __SA_DestroyLUCacheLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    SC_LOG_INFO("Deleting cache ld %u\n", ld_number);
    Owned<wire::LU_CACHE_CREATE> record(SA_RequestLUCacheConfigurationForUpdate(cda, ld_number));
    return SA_ASSERT(record, "lu_cache_buffer != NULL", "Failed to get LU_CACHE_CREATE buffer") &&
           SA_ASSERT(SA_ForceDestoryLUCache(cda, ld_number, record.release()), "success",
                     "Failed to force-destory lu cache ld %u", ld_number);
}

bool __SA_SetBootableVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence, const BootVolumeIdentifier& identifier)
{
    using enum SA_BOOT_PRECEDENCE;
    RecordUpdate parameters(SA_GetControllerParametersBufferForUpdate(cda));
    if (!SA_ASSERT(parameters, "update_buffer != NULL", "Failed to get buffer for ctrl boot volume buffer"))
        return false;

    if (precedence == kPrimary || precedence == kBoth) parameters->set(Parameters::primary_boot_lun, identifier);
    if (precedence == kSecondary || precedence == kBoth) parameters->set(Parameters::secondary_boot_lun, identifier);
    const UpdateTexts texts{.unchanged = "No change to precedence:%u boot volumes\n",
                            .failed = "Failed to set precedence:%u boot volumes\n",
                            .subject = ToUnderlying(precedence),
                            .unchanged_level = kLogError};
    return parameters.SendIfChanged(std::bind_front(SA_UpdateControllerParameters, cda), texts);
}
