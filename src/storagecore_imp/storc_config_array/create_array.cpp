// Creating editable arrays.
#include "storagecore/controller_status.h"
#include "storagecore/editable_settings.h"
#include "storagecore/features.h"
#include "storc_config_array/conditions.h"
#include "storc_config_array/data_drives.h"

namespace {

bool IsAtLimit(PCDA cda, const EDITABLE_CONFIGURATION& configuration)
{
    return configuration.editable_ld_count >= MaxLogicalDrives(cda) ||
           configuration.editable_array_count >= kMaxArraysSupported;
}

/// Null when out of memory.
EDITABLE_ARRAY* AppendArray(EDITABLE_CONFIGURATION& configuration)
{
    auto& slot = configuration.editable_array_list[configuration.editable_array_count];
    slot = syscore::Allocate<EDITABLE_ARRAY>();
    if (!slot) return nullptr;
    slot->flags.Set(ArrayFlag::kNew);
    slot->editable_array_number = configuration.editable_array_count++;
    return slot.get();
}

bool HasDriveForLuCache(PCDA cda)
{
    return Enumerate(SA_EnumerateEditablePhysicalDrives, cda).Any([&](auto number) {
        return IsUnassigned(cda, number) && SuitsLuCache(cda, number) &&
               LogicalBlockSizeOf(cda, number) == kLuCacheBlockSize;
    });
}

std::uint8_t SmallestReadCachePercent(PCDA cda)
{
    return static_cast<std::uint8_t>(SA_GetEditableControllerReadCachePercentLimits(cda));
}

bool IsCacheReadyForLuCache(PCDA cda, const EDITABLE_CONFIGURATION& configuration)
{
    const std::uint8_t percent = SmallestReadCachePercent(cda);
    if (percent != configuration.controller_read_cache_percent) {
        const auto answer = SA_CanChangeEditableControllerReadCachePercentOnEmptyConfig(cda, percent);
        if (answer != decltype(answer)::kAllowed) return false;
    }
    return !IsCacheUnusable(cda) &&
           SA_GetControllerBackupPowerSourceStatus(cda) == SA_BACKUP_POWER_SOURCE_STATUS::kCharged;
}

}  // namespace

SA_CAN_CREATE_ARRAY SA_CanCreateEditableArray(PCDA cda)
{
    using enum SA_CAN_CREATE_ARRAY;
    const CdaLock lock(cda);
    const EDITABLE_CONFIGURATION* configuration = FindEditableConfiguration(cda);
    if (!configuration) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (IsAtLimit(cda, *configuration)) return kLimitReached;
    if (!HasUnassignedDrive(*configuration)) return kNoUnassignedDrive;
    return kAllowed;
}

std::uint16_t SA_CreateEditableArray(PCDA cda)
{
    const StagedChange change(__func__, SA_CanCreateEditableArray, cda);
    const EDITABLE_ARRAY* array = change ? AppendArray(*change) : nullptr;
    return array ? array->editable_array_number : kInvalidArrayNumber;
}

SA_CAN_CREATE_LU_CACHE_ARRAY SA_CanCreateEditableLUCacheArray(PCDA cda)
{
    using enum SA_CAN_CREATE_LU_CACHE_ARRAY;
    constexpr SA_ARRAY_STATUS kBusy =
        array_status::kTransforming | array_status::kRekeying | array_status::kTransformationStaged;

    const CdaLock lock(cda);
    const EDITABLE_CONFIGURATION* configuration = FindEditableConfiguration(cda);
    if (!configuration) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if ((SA_ControllerSupportsLUCache(cda) & lu_cache_support::kEnabled) == 0) return kNotSupported;
    if (IsAtLimit(cda, *configuration)) return kLimitReached;
    if (SA_IsEditableControllerLUCacheEnabled(cda)) return kAlreadyExists;
    if (!HasDriveForLuCache(cda)) return kNoSuitableDrive;
    if (!IsCacheReadyForLuCache(cda, *configuration)) return kCacheNotReady;
    if (EditableArrays(cda).Any([&](const auto& array) { return HasStatus(cda, array, kBusy); })) {
        return kArrayTransforming;
    }
    return kAllowed;
}

std::uint16_t SA_CreateEditableLUCacheArray(PCDA cda)
{
    const StagedChange change(__func__, SA_CanCreateEditableLUCacheArray, cda);
    EDITABLE_ARRAY* array = change ? AppendArray(*change) : nullptr;
    if (!array) return kInvalidArrayNumber;

    array->flags.Set(ArrayFlag::kLuCache);
    const std::uint8_t percent = SmallestReadCachePercent(cda);
    if (std::exchange(change->controller_read_cache_percent, percent) != percent) {
        change->flags.Set(ConfigurationFlag::kWriteCacheConfiguration);
    }
    return array->editable_array_number;
}
