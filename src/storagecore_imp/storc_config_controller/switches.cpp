// Staging the single settings of the background checks, the I/O path, the devices and the power.
#include "storagecore/features.h"
#include "storc_config_controller/staged_setting.h"

using enum ConfigurationFlag;

namespace {

template <class Value>
SA_CAN_CHANGE_SCAN_SETTING CanChangeScanSetting(PCDA cda, Value EditableState::*field, Value value, bool in_range,
                                                bool (&supported)(PCDA))
{
    using enum SA_CAN_CHANGE_SCAN_SETTING;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (!in_range) return kOutOfRange;
    if (!supported(cda)) return kUnsupported;
    if (staged->editable_ld_count == 0) return kNoLogicalDrives;
    return value == staged->*field ? kUnchanged : kAllowed;
}

bool SupportsSanitizeLock(PCDA cda, SA_SANITIZE_LOCK setting)
{
    using namespace sanitize_lock_support;
    const std::uint8_t supported = SA_ControllerSupportsSanitizeLock(cda);
    if (setting == SA_SANITIZE_LOCK::kNone) return (supported & (kFreeze | kAntiFreeze)) != 0;
    return (supported & (setting == SA_SANITIZE_LOCK::kFreeze ? kFreeze : kAntiFreeze)) != 0;
}

bool IsSurvivalModeSettable(PCDA cda)
{
    const auto features = CachedFeaturePages(cda);
    return features.ValueOr(wire::SENSE_FEATURE::survival_mode_settable, false) &&
           !features->get(wire::SENSE_FEATURE::survival_mode_forced);
}

}  // namespace

// Parallel surface scans

std::uint8_t SA_GetEditableControllerPSSCount(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_parallel_surface_scan_count, 0);
}

SA_CAN_CHANGE_SCAN_SETTING SA_CanChangeEditableControllerPSSCount(PCDA cda, std::uint8_t count)
{
    const CdaLock lock(cda);
    const std::uint8_t limit = SA_ControllerSupportsMaxPSSCount(cda);
    return CanChangeScanSetting(cda, &EditableState::controller_parallel_surface_scan_count, count,
                                count != 0 && (limit == 0 || count <= limit), SA_ControllerSupportsPSS);
}

bool SA_ChangeEditableControllerPSSCount(PCDA cda, std::uint8_t count)
{
    return Stage(__func__, SA_CanChangeEditableControllerPSSCount, cda,
                 &EditableState::controller_parallel_surface_scan_count, count, kWriteSurfaceScan);
}

// The inconsistency repair policy

SA_SWITCH SA_GetEditableControllerIRP(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_RAID6x_IRP, SA_SWITCH::kUnavailable);
}

SA_CAN_CHANGE_SCAN_SETTING SA_CanChangeEditableControllerIRP(PCDA cda, SA_SWITCH setting)
{
    return CanChangeScanSetting(cda, &EditableState::controller_RAID6x_IRP, setting, setting <= SA_SWITCH::kOn,
                                SA_ControllerSupportsIRP);
}

bool SA_ChangeEditableControllerIRP(PCDA cda, SA_SWITCH setting)
{
    return Stage(__func__, SA_CanChangeEditableControllerIRP, cda, &EditableState::controller_RAID6x_IRP, setting,
                 kWriteParameters);
}

// Events about inconsistencies

SA_SWITCH SA_GetEditableControllerInconsistencyEventNotification(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_inconsistency_event_notification, SA_SWITCH::kUnavailable);
}

SA_CAN_CHANGE_SCAN_SETTING SA_CanChangeEditableControllerInconsistencyEventNotification(PCDA cda, SA_SWITCH setting)
{
    return CanChangeScanSetting(cda, &EditableState::controller_inconsistency_event_notification, setting,
                                setting <= SA_SWITCH::kOn, SA_ControllerSupportsInconsistencyEventNotification);
}

bool SA_ChangeEditableControllerInconsistencyEventNotification(PCDA cda, SA_SWITCH setting)
{
    return Stage(__func__, SA_CanChangeEditableControllerInconsistencyEventNotification, cda,
                 &EditableState::controller_inconsistency_event_notification, setting, kWriteParameters);
}

// The monitoring and performance analysis

std::uint16_t SA_GetEditableControllerMNPDelay(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_mnp_analysis_delay, kUnknownMNPDelay);
}

SA_CAN_CHANGE_SETTING SA_CanChangeEditableControllerMNPDelay(PCDA cda, std::uint16_t minutes)
{
    using enum SA_CAN_CHANGE_SETTING;
    // Here the range is the last thing to be tested.
    const auto answer = CanChangeSetting(cda, &EditableState::controller_mnp_analysis_delay, minutes,
                                         std::numeric_limits<std::uint16_t>::max());
    return answer == kAllowed && minutes > kMaxMNPDelay ? kOutOfRange : answer;
}

bool SA_ChangeEditableControllerMNPDelay(PCDA cda, std::uint16_t minutes)
{
    return Stage(__func__, SA_CanChangeEditableControllerMNPDelay, cda, &EditableState::controller_mnp_analysis_delay,
                 minutes, kWriteMnpDelay);
}

// Degraded performance optimization

SA_SWITCH SA_GetEditableControllerDPO(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_parity_RAID_DPO, SA_SWITCH::kUnavailable);
}

SA_CAN_CHANGE_TUNING SA_CanChangeEditableControllerDPO(PCDA cda, SA_SWITCH setting)
{
    using enum SA_CAN_CHANGE_TUNING;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (!SA_ControllerSupportsDPO(cda)) return kUnsupported;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (setting > SA_SWITCH::kOn) return kOutOfRange;
    if (staged->editable_ld_count == 0) return kNoLogicalDrives;
    return setting == staged->controller_parity_RAID_DPO ? kUnchanged : kAllowed;
}

bool SA_ChangeEditableControllerDPO(PCDA cda, SA_SWITCH setting)
{
    return Stage(__func__, SA_CanChangeEditableControllerDPO, cda, &EditableState::controller_parity_RAID_DPO, setting,
                 kWriteParameters);
}

// Elevator sort

SA_SWITCH SA_GetEditableControllerElevatorSort(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_pd_elevator_sort, SA_SWITCH::kUnavailable);
}

SA_CAN_CHANGE_SETTING SA_CanChangeEditableControllerElevatorSort(PCDA cda, SA_SWITCH setting)
{
    return CanChangeSetting(cda, &EditableState::controller_pd_elevator_sort, setting, SA_SWITCH::kOn);
}

bool SA_ChangeEditableControllerElevatorSort(PCDA cda, SA_SWITCH setting)
{
    return Stage(__func__, SA_CanChangeEditableControllerElevatorSort, cda, &EditableState::controller_pd_elevator_sort,
                 setting, kWriteParameters);
}

// Queue depth

SA_QUEUE_DEPTH SA_GetEditableControllerQueueDepth(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_max_drive_request_queue_depth, SA_QUEUE_DEPTH::kUnavailable);
}

SA_CAN_CHANGE_TUNING SA_CanChangeEditableControllerQueueDepth(PCDA cda, SA_QUEUE_DEPTH depth)
{
    using enum SA_CAN_CHANGE_TUNING;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (depth > SA_QUEUE_DEPTH::k32) return kOutOfRange;
    if (staged->editable_ld_count == 0) return kNoLogicalDrives;
    if (depth == staged->controller_max_drive_request_queue_depth) return kUnchanged;
    return SA_ControllerSupportsQueueDepth(cda) ? kAllowed : kUnsupported;
}

bool SA_ChangeEditableControllerQueueDepth(PCDA cda, SA_QUEUE_DEPTH depth)
{
    return Stage(__func__, SA_CanChangeEditableControllerQueueDepth, cda,
                 &EditableState::controller_max_drive_request_queue_depth, depth, kWriteParameters);
}

// The flexible latency scheduler

std::uint8_t SA_GetEditableControllerFLS(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_fls_setting, kUnknownFLSSetting);
}

SA_CAN_CHANGE_SETTING SA_CanChangeEditableControllerFLS(PCDA cda, std::uint8_t setting)
{
    return CanChangeSetting(cda, &EditableState::controller_fls_setting, setting, kMaxFLSSetting);
}

bool SA_ChangeEditableControllerFLS(PCDA cda, std::uint8_t setting)
{
    return Stage(__func__, SA_CanChangeEditableControllerFLS, cda, &EditableState::controller_fls_setting, setting,
                 kWriteParameters);
}

// Broadcasts

SA_NOTIFY_ON_ANY_BROADCAST SA_GetEditableControllerNotifyOnAnyBroadcast(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_notify_on_any_broadcast, SA_NOTIFY_ON_ANY_BROADCAST::kUnavailable);
}

SA_CAN_CHANGE_DEVICE_SETTING SA_CanChangeEditableControllerNotifyOnAnyBroadcast(PCDA cda,
                                                                                SA_NOTIFY_ON_ANY_BROADCAST setting)
{
    using enum SA_CAN_CHANGE_DEVICE_SETTING;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (setting != SA_NOTIFY_ON_ANY_BROADCAST::kOff && setting != SA_NOTIFY_ON_ANY_BROADCAST::kOn) return kOutOfRange;
    if (setting == staged->controller_notify_on_any_broadcast) return kUnchanged;
    return SA_ControllerSupportsNotifyOnAnyBroadcast(cda) ? kAllowed : kUnsupported;
}

bool SA_ChangeEditableControllerNotifyOnAnyBroadcast(PCDA cda, SA_NOTIFY_ON_ANY_BROADCAST setting)
{
    return Stage(__func__, SA_CanChangeEditableControllerNotifyOnAnyBroadcast, cda,
                 &EditableState::controller_notify_on_any_broadcast, setting, kWriteParameters);
}

// The sanitize lock

SA_SANITIZE_LOCK SA_GetEditableControllerSanitizeLock(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_sanitize_lock, SA_SANITIZE_LOCK::kUnknown);
}

SA_CAN_CHANGE_DEVICE_SETTING SA_CanChangeEditableControllerSanitizeLock(PCDA cda, SA_SANITIZE_LOCK setting)
{
    using enum SA_CAN_CHANGE_DEVICE_SETTING;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (setting > SA_SANITIZE_LOCK::kAntiFreeze) return kOutOfRange;
    if (setting == staged->controller_sanitize_lock) return kUnchanged;
    return SupportsSanitizeLock(cda, setting) ? kAllowed : kUnsupported;
}

bool SA_ChangeEditableControllerSanitizeLock(PCDA cda, SA_SANITIZE_LOCK setting)
{
    return Stage(__func__, SA_CanChangeEditableControllerSanitizeLock, cda, &EditableState::controller_sanitize_lock,
                 setting, kWriteParameters);
}

// The survival power mode

SA_SWITCH SA_GetEditableControllerSurvivalPowerMode(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_survival_mode, SA_SWITCH::kUnavailable);
}

SA_CAN_CHANGE_SURVIVAL_MODE SA_CanChangeEditableControllerSurvivalPowerMode(PCDA cda, SA_SWITCH setting)
{
    using enum SA_CAN_CHANGE_SURVIVAL_MODE;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (setting > SA_SWITCH::kOn) return kOutOfRange;
    if (!SA_ControllerSupportsSurvivalPowerMode(cda)) return kUnsupported;
    if (!IsSurvivalModeSettable(cda)) return kNotSettable;
    return setting == staged->controller_survival_mode ? kUnchanged : kAllowed;
}

bool SA_ChangeEditableControllerSurvivalPowerMode(PCDA cda, SA_SWITCH setting)
{
    return Stage(__func__, SA_CanChangeEditableControllerSurvivalPowerMode, cda,
                 &EditableState::controller_survival_mode, setting, kWriteSurvivalPowerMode);
}
