// Staging the settings of the controller's cache.
#include <climits>

#include "storagecore/controller_status.h"
#include "storagecore/features.h"
#include "storc_common/defaults.h"
#include "storc_config_controller/staged_setting.h"

using enum ConfigurationFlag;

namespace {

/// The one reason for a disabled cache that still lets its bypass threshold be changed.
constexpr std::uint8_t kCacheErrorAllowingBypassThreshold = 26;

/// Why the cache cannot be configured at all, as the check's own code; else its kAllowed.
template <class Answer>
Answer CheckCache(PCDA cda)
{
    if (SA_ControllerCurrentModeIsHBA(cda) || SA_ControllerPendingModeIsHBA(cda)) return Answer::kHbaMode;
    if (!CachedCacheConfigStatus(cda).ValueOr(wire::CACHE_CONFIG_STATUS::cache_present, false)) return Answer::kNoCache;
    return IsCacheUnusable(cda) ? Answer::kCacheDisabled : Answer::kAllowed;
}

template <class Answer>
Answer CanChangeCacheSwitch(PCDA cda, SA_SWITCH EditableState::*field, SA_SWITCH setting, bool (&supported)(PCDA))
{
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return Answer::kNoConfiguration;
    if (IsEncryptionLocked(cda)) return Answer::kEncryptionLocked;
    if (setting > SA_SWITCH::kOn) return Answer::kOutOfRange;
    if (!supported(cda)) return Answer::kUnsupported;
    if (const auto answer = CheckCache<Answer>(cda); answer != Answer::kAllowed) return answer;
    if (staged->editable_ld_count == 0) return Answer::kNoLogicalDrives;
    if (!_SA_EditableConfigurationHasCachedDataLogicalDrive(cda)) return Answer::kNoCachedDrive;
    return setting == staged->*field ? Answer::kUnchanged : Answer::kAllowed;
}

struct PercentLimits {
    explicit PercentLimits(std::uint64_t packed)
        : minimum(static_cast<std::uint8_t>(packed)), maximum(static_cast<std::uint8_t>(packed >> CHAR_BIT))
    {
    }

    bool AreKnown() const { return minimum != kNoCachePercentLimit && maximum != kNoCachePercentLimit; }
    bool Admit(std::uint8_t percent) const { return percent >= minimum && percent <= maximum; }

    std::uint8_t minimum;
    std::uint8_t maximum;
};

}  // namespace

// Write caching without backup power

SA_SWITCH SA_GetEditableControllerNBWC(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_nbwc, SA_SWITCH::kUnavailable);
}

SA_CAN_CHANGE_NBWC SA_CanChangeEditableControllerNBWC(PCDA cda, SA_SWITCH setting)
{
    using enum SA_CAN_CHANGE_NBWC;
    const CdaLock lock(cda);
    const auto answer = CanChangeCacheSwitch<SA_CAN_CHANGE_NBWC>(cda, &EditableState::controller_nbwc, setting,
                                                                 SA_ControllerSupportsNBWC);
    if (answer != kAllowed || setting == SA_SWITCH::kOff) return answer;

    const std::uint8_t percent = SA_GetEditableControllerReadCachePercent(cda);
    const PercentLimits limits(SA_GetControllerNonBatteryBackedReadCachePercentLimits(cda));
    return percent != kUnknownPercent && limits.AreKnown() && !limits.Admit(percent) ? kReadPercentOutsideLimits
                                                                                     : kAllowed;
}

bool SA_ChangeEditableControllerNBWC(PCDA cda, SA_SWITCH setting)
{
    return Stage(__func__, SA_CanChangeEditableControllerNBWC, cda, &EditableState::controller_nbwc, setting,
                 kWriteCacheConfiguration);
}

// Waiting for room

SA_SWITCH SA_GetEditableControllerWaitForCacheRoom(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_wait_for_cache_room, SA_SWITCH::kUnavailable);
}

SA_CAN_CHANGE_WAIT_FOR_CACHE_ROOM SA_CanChangeEditableControllerWaitForCacheRoom(PCDA cda, SA_SWITCH setting)
{
    return CanChangeCacheSwitch<SA_CAN_CHANGE_WAIT_FOR_CACHE_ROOM>(cda, &EditableState::controller_wait_for_cache_room,
                                                                   setting, SA_ControllerSupportsWaitForCacheRoom);
}

bool SA_ChangeEditableControllerWaitForCacheRoom(PCDA cda, SA_SWITCH setting)
{
    return Stage(__func__, SA_CanChangeEditableControllerWaitForCacheRoom, cda,
                 &EditableState::controller_wait_for_cache_room, setting, kWriteCacheConfiguration);
}

// The write cache bypass threshold

std::uint32_t SA_GetEditableControllerWCBT(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_write_cache_bypass_threshold, 0);
}

SA_CAN_CHANGE_WCBT SA_CanChangeEditableControllerWCBT(PCDA cda, std::uint32_t threshold)
{
    using enum SA_CAN_CHANGE_WCBT;
    constexpr std::uint32_t kHighestThreshold = kDefaultWriteCacheBypassThreshold;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (!SA_ControllerSupportsWCBT(cda)) return kUnsupported;
    if (threshold == 0 || threshold > kHighestThreshold) return kOutOfRange;
    if (staged->editable_ld_count == 0) return kNoLogicalDrives;
    if (threshold == staged->controller_write_cache_bypass_threshold) return kUnchanged;
    const std::uint8_t error = controller_status::CacheErrorCode(SA_GetControllerStatusInfo(cda));
    return IsCacheUnusable(cda) && error != kCacheErrorAllowingBypassThreshold ? kCacheDisabled : kAllowed;
}

bool SA_ChangeEditableControllerWCBT(PCDA cda, std::uint32_t threshold)
{
    return Stage(__func__, SA_CanChangeEditableControllerWCBT, cda,
                 &EditableState::controller_write_cache_bypass_threshold, threshold, kWriteParameters);
}

// The share of the cache that serves reads

std::uint8_t SA_GetEditableControllerReadCachePercent(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_read_cache_percent, kUnknownPercent);
}

std::uint64_t SA_GetEditableControllerReadCachePercentLimits(PCDA cda)
{
    return ReadCachePercentLimits(cda, WriteCacheBasis::kEditableConfiguration);
}

SA_CAN_CHANGE_READ_CACHE_PERCENT SA_CanChangeEditableControllerReadCachePercentOnEmptyConfig(PCDA cda,
                                                                                             std::uint8_t percent)
{
    using enum SA_CAN_CHANGE_READ_CACHE_PERCENT;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (const auto answer = CheckCache<SA_CAN_CHANGE_READ_CACHE_PERCENT>(cda); answer != kAllowed) return answer;
    if (SA_IsEditableControllerLUCacheEnabled(cda)) return kLuCacheEnabled;
    if (SA_GetControllerBackupPowerSourceStatus(cda) != SA_BACKUP_POWER_SOURCE_STATUS::kCharged &&
        staged->controller_nbwc != SA_SWITCH::kOff && percent != kMaxPercent) {
        return kNoBackupPower;
    }
    if (percent % kCachePercentStep != 0 || percent > kMaxPercent) return kOutOfRange;
    if (!PercentLimits(SA_GetEditableControllerReadCachePercentLimits(cda)).Admit(percent)) return kOutsideLimits;
    return percent == staged->controller_read_cache_percent ? kUnchanged : kAllowed;
}

SA_CAN_CHANGE_READ_CACHE_PERCENT SA_CanChangeEditableControllerReadCachePercent(PCDA cda, std::uint8_t percent)
{
    using enum SA_CAN_CHANGE_READ_CACHE_PERCENT;
    const CdaLock lock(cda);
    const auto answer = SA_CanChangeEditableControllerReadCachePercentOnEmptyConfig(cda, percent);
    if (answer != kAllowed) return answer;
    if (cda->editable_configuration->editable_ld_count == 0) return kNoLogicalDrives;
    const auto uses_cache = [](const EDITABLE_LOGICAL_DRIVE& drive) {
        return drive.logical_drive_accelerator == SA_ACCELERATOR::kControllerCache;
    };
    return EditableLogicalDrives(cda).Any(uses_cache) ? kAllowed : kNoCachedDrive;
}

bool SA_ChangeEditableControllerReadCachePercent(PCDA cda, std::uint8_t percent)
{
    return Stage(__func__, SA_CanChangeEditableControllerReadCachePercent, cda,
                 &EditableState::controller_read_cache_percent, percent, kWriteCacheConfiguration);
}
