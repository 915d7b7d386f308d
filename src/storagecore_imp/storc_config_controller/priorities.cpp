// Staging how much of the controller's time goes to rebuilds, transformations and background checks.
#include "storc_config_controller/priorities.h"
#include "storagecore/features.h"
#include "storc_config_controller/staged_setting.h"

using enum ConfigurationFlag;

namespace {

// Points on the controller's scale of priorities
constexpr std::uint8_t kLowest = 0;
constexpr std::uint8_t kModerate = 64;
constexpr std::uint8_t kRapidMedium = 72;
constexpr std::uint8_t kMediumHigh = 76;
constexpr std::uint8_t kHighest = wire::CONTROLLER_PARAMETERS::kHighestPriority;

constexpr unsigned ToScale(std::uint8_t percent) { return percent * unsigned{kHighest} / kMaxPercent; }

SA_REBUILD_PRIORITY RebuildPriorityOf(PCDA cda, std::uint8_t percent)
{
    const unsigned value = ToScale(percent);
    if (value >= kHighest) return SA_REBUILD_PRIORITY::kHigh;
    const bool rapid = SA_ControllerSupportsRapidRebuild(cda);
    if (rapid && value >= kMediumHigh) return SA_REBUILD_PRIORITY::kMediumHigh;
    return value > (rapid ? kModerate : kLowest) ? SA_REBUILD_PRIORITY::kMedium : SA_REBUILD_PRIORITY::kLow;
}

SA_EXPAND_PRIORITY ExpandPriorityOf(std::uint8_t percent)
{
    const unsigned value = ToScale(percent);
    if (value >= kHighest) return SA_EXPAND_PRIORITY::kHigh;
    return value >= kModerate ? SA_EXPAND_PRIORITY::kMedium : SA_EXPAND_PRIORITY::kLow;
}

/// 0 switches the scan off and 100 has it run all the time. From 2 to 99 the idle delay falls from 296 to 2.
SA_SSA_PRIORITY SurfaceScanPriorityOf(std::uint8_t percent)
{
    constexpr int kIntercept = 14849, kSlope = 149, kDivisor = 49;
    constexpr std::uint16_t kOff = 0, kContinuous = 1;
    if (percent == 0) return kOff;
    if (percent == kMaxPercent) return kContinuous;
    return static_cast<SA_SSA_PRIORITY>((kIntercept - kSlope * percent) / kDivisor);
}

bool CanTransformAtAll(PCDA cda)
{
    if (!SA_ControllerIsSoftwareRAID(cda)) return true;
    const auto ability = CachedExpansionAbility(cda);
    return ability && ability->CanTransform();
}

SA_CHANGE_PERCENT_RESULT PercentResult(bool staged)
{
    return staged ? SA_CHANGE_PERCENT_RESULT::kStaged : SA_CHANGE_PERCENT_RESULT::kRefused;
}

}  // namespace

std::uint8_t ToControllerScale(PCDA cda, SA_REBUILD_PRIORITY priority)
{
    const bool rapid = SA_ControllerSupportsRapidRebuild(cda);
    switch (priority) {
        case SA_REBUILD_PRIORITY::kLow: return rapid ? kModerate : kLowest;
        case SA_REBUILD_PRIORITY::kMedium: return rapid ? kRapidMedium : kModerate;
        case SA_REBUILD_PRIORITY::kMediumHigh: return kMediumHigh;
        case SA_REBUILD_PRIORITY::kHigh: return kHighest;
        default: return rapid ? kHighest : kModerate;
    }
}

std::uint8_t ToControllerScale(SA_EXPAND_PRIORITY priority)
{
    if (priority == SA_EXPAND_PRIORITY::kLow) return kLowest;
    return priority == SA_EXPAND_PRIORITY::kHigh ? kHighest : kModerate;
}

// Rebuilds

SA_REBUILD_PRIORITY SA_GetEditableControllerRebuildPriority(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_rebuild_priority, SA_REBUILD_PRIORITY::kUnavailable);
}

SA_CAN_CHANGE_REBUILD_PRIORITY SA_CanChangeEditableControllerRebuildPriority(PCDA cda, SA_REBUILD_PRIORITY priority)
{
    using enum SA_CAN_CHANGE_REBUILD_PRIORITY;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (priority > SA_REBUILD_PRIORITY::kHigh) return kOutOfRange;
    if (priority == SA_REBUILD_PRIORITY::kMediumHigh && !SA_ControllerSupportsRapidRebuild(cda)) return kNoRapidRebuild;
    if (staged->editable_ld_count == 0) return kNoLogicalDrives;
    return priority == staged->controller_rebuild_priority ? kUnchanged : kAllowed;
}

bool SA_ChangeEditableControllerRebuildPriority(PCDA cda, SA_REBUILD_PRIORITY priority)
{
    return Stage(__func__, SA_CanChangeEditableControllerRebuildPriority, cda,
                 &EditableState::controller_rebuild_priority, priority, kWriteParameters);
}

std::uint8_t SA_GetEditableControllerRebuildRatePercent(PCDA cda)
{
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged || staged->editable_ld_count == 0) return kUnknownPercent;
    if (staged->controller_rebuild_priority == SA_REBUILD_PRIORITY::kUnavailable) return kUnknownPercent;
    return static_cast<std::uint8_t>(ToControllerScale(cda, staged->controller_rebuild_priority) * kMaxPercent /
                                     kHighest);
}

SA_CAN_CHANGE_REBUILD_PERCENT SA_CanChangeEditableControllerRebuildPercent(PCDA cda, std::uint8_t percent)
{
    using enum SA_CAN_CHANGE_REBUILD_PERCENT;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (percent > kMaxPercent) return kOutOfRange;
    if (percent == SA_GetEditableControllerRebuildRatePercent(cda)) return kUnchanged;
    return staged->editable_ld_count == 0 ? kNoLogicalDrives : kAllowed;
}

SA_CHANGE_PERCENT_RESULT SA_ChangeEditableControllerRebuildPercent(PCDA cda, std::uint8_t percent)
{
    const StagedChange change(__func__, SA_CanChangeEditableControllerRebuildPercent, cda, percent);
    if (!change) return SA_CHANGE_PERCENT_RESULT::kRefused;
    change->controller_rebuild_priority = RebuildPriorityOf(cda, percent);
    change->flags.Set(kWriteParameters);
    return SA_CHANGE_PERCENT_RESULT::kStaged;
}

// Transformations

SA_EXPAND_PRIORITY SA_GetEditableControllerExpandPriority(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_transformation_priority, SA_EXPAND_PRIORITY::kUnavailable);
}

SA_CAN_CHANGE_TUNING SA_CanChangeEditableControllerExpandPriority(PCDA cda, SA_EXPAND_PRIORITY priority)
{
    using enum SA_CAN_CHANGE_TUNING;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (priority > SA_EXPAND_PRIORITY::kHigh) return kOutOfRange;
    if (staged->editable_ld_count == 0) return kNoLogicalDrives;
    if (priority == staged->controller_transformation_priority) return kUnchanged;
    return CanTransformAtAll(cda) ? kAllowed : kUnsupported;
}

bool SA_ChangeEditableControllerExpandPriority(PCDA cda, SA_EXPAND_PRIORITY priority)
{
    return Stage(__func__, SA_CanChangeEditableControllerExpandPriority, cda,
                 &EditableState::controller_transformation_priority, priority, kWriteParameters);
}

std::uint8_t SA_GetEditableControllerExpandPercent(PCDA cda)
{
    // The lowest percentage that is staged as kMedium.
    constexpr std::uint8_t kMediumPercent = 55;
    switch (SA_GetEditableControllerExpandPriority(cda)) {
        case SA_EXPAND_PRIORITY::kLow: return 0;
        case SA_EXPAND_PRIORITY::kHigh: return kMaxPercent;
        case SA_EXPAND_PRIORITY::kUnavailable: return kUnknownPercent;
        default: return kMediumPercent;
    }
}

SA_CAN_CHANGE_EXPAND_PERCENT SA_CanChangeEditableControllerExpandPercent(PCDA cda, std::uint8_t percent)
{
    using enum SA_CAN_CHANGE_EXPAND_PERCENT;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (percent > kMaxPercent) return kOutOfRange;
    if (percent == SA_GetEditableControllerExpandPercent(cda)) return kUnchanged;
    if (staged->editable_ld_count == 0) return kNoLogicalDrives;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    return CanTransformAtAll(cda) ? kAllowed : kUnsupported;
}

SA_CHANGE_PERCENT_RESULT SA_ChangeEditableControllerExpandPercent(PCDA cda, std::uint8_t percent)
{
    const StagedChange change(__func__, SA_CanChangeEditableControllerExpandPercent, cda, percent);
    if (!change) return SA_CHANGE_PERCENT_RESULT::kRefused;
    change->controller_transformation_priority = ExpandPriorityOf(percent);
    change->flags.Set(kWriteParameters);
    return SA_CHANGE_PERCENT_RESULT::kStaged;
}

// The surface scan

std::uint32_t SA_GetEditableControllerSSAPriority(PCDA cda)
{
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    return staged ? staged->controller_surface_scan_priority : std::numeric_limits<std::uint32_t>::max();
}

SA_CAN_CHANGE_SETTING SA_CanChangeEditableControllerSSAPriority(PCDA cda, SA_SSA_PRIORITY priority)
{
    return CanChangeSetting(cda, &EditableState::controller_surface_scan_priority, priority, kMaxSurfaceScanPriority);
}

bool SA_ChangeEditableControllerSSAPriority(PCDA cda, SA_SSA_PRIORITY priority)
{
    return Stage(__func__, SA_CanChangeEditableControllerSSAPriority, cda,
                 &EditableState::controller_surface_scan_priority, priority, kWriteSurfaceScan);
}

std::uint8_t SA_GetEditableControllerSSARatePercent(PCDA cda)
{
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kUnknownPercent;
    return _SA_GetControllerSSARatePercentFromPriority(staged->controller_surface_scan_priority,
                                                       staged->editable_ld_count);
}

SA_CAN_CHANGE_SSA_PERCENT SA_CanChangeEditableControllerSSAPercent(PCDA cda, std::uint8_t percent)
{
    using enum SA_CAN_CHANGE_SSA_PERCENT;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (percent > kMaxPercent || percent == 1) return kOutOfRange;
    if (staged->editable_ld_count == 0) return kNoLogicalDrives;
    return percent == SA_GetEditableControllerSSARatePercent(cda) ? kUnchanged : kAllowed;
}

SA_CHANGE_PERCENT_RESULT SA_ChangeEditableControllerSSAPercent(PCDA cda, std::uint8_t percent)
{
    const StagedChange change(__func__, SA_CanChangeEditableControllerSSAPercent, cda, percent);
    return PercentResult(change && SA_ChangeEditableControllerSSAPriority(cda, SurfaceScanPriorityOf(percent)));
}
