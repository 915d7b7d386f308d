// The single settings among the controller's parameters, and its clock.
#include <algorithm>

#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storagecore/physical_drive.h"
#include "storc_prop_controller/settings.h"
#include "syscore/platform.h"

namespace {

template <class Setting>
std::uint8_t PackSettings(Setting current, Setting pending)
{
    return static_cast<std::uint8_t>(ToUnderlying(current) | ToUnderlying(pending) << 4);
}

SA_SANITIZE_LOCK ToSanitizeLock(std::uint8_t code)
{
    return std::min(static_cast<SA_SANITIZE_LOCK>(code), SA_SANITIZE_LOCK::kUnknown);
}

SA_PCIE_ORDERING ToOrdering(std::uint8_t code)
{
    constexpr SA_PCIE_ORDERING kByCode[] = {SA_PCIE_ORDERING::kStrict, SA_PCIE_ORDERING::kRelaxed};
    return code < std::size(kByCode) ? kByCode[code] : SA_PCIE_ORDERING::kUnknown;
}

template <class Field>
std::uint32_t ScanDuration(PCDA cda, Field field)
{
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsExpanderMinimumScanDuration(cda)) return kScanDurationUnsupported;
    const auto parameters = CachedControllerParameters(cda);
    return parameters ? parameters->get(field) : kScanDurationUnreadable;
}

}  // namespace

SA_SWITCH SA_GetControllerDPO(PCDA cda)
{
    return OffIfSet(ParametersIf(cda, SA_ControllerSupportsDPO, HasLogicalDrives), Parameters::dpo_disabled);
}

SA_SWITCH SA_GetControllerIRP(PCDA cda)
{
    return OffIfSet(ParametersIf(cda, SA_ControllerSupportsIRP, HasLogicalDrives), Parameters::irp_disabled);
}

SA_SWITCH SA_GetControllerElevatorSort(PCDA cda)
{
    return OnIfSet(ParametersIf(cda, HasLogicalDrives), Parameters::elevator_sort);
}

SA_SWITCH SA_GetControllerInconsistencyEventNotification(PCDA cda)
{
    return OnIfSet(ParametersIf(cda, SA_ControllerSupportsInconsistencyEventNotification),
                   Parameters::inconsistency_event_notification);
}

SA_QUEUE_DEPTH SA_GetControllerQueueDepth(PCDA cda)
{
    using enum SA_QUEUE_DEPTH;
    const auto parameters = ParametersIf(cda, SA_ControllerSupportsQueueDepth, HasLogicalDrives);
    if (!parameters) return kUnavailable;
    for (const SA_QUEUE_DEPTH depth : {k2, k4, k8, k16, k32}) {
        if (parameters->get(Parameters::queue_depth) == 1U << ToUnderlying(depth)) return depth;
    }
    return kAutomatic;
}

std::uint8_t SA_GetControllerFLS(PCDA cda)
{
    const auto parameters = ParametersIf(cda, HasLogicalDrives, SA_ControllerSupportsFLS);
    if (!parameters) return kUnknownFLSSetting;
    const std::uint16_t setting = parameters->get(Parameters::fls_setting);
    return setting <= kMaxFLSSetting ? static_cast<std::uint8_t>(setting) : 0;
}

SA_SPARE_ACTIVATION_MODE SA_GetControllerSAM(PCDA cda)
{
    using enum SA_SPARE_ACTIVATION_MODE;
    const auto parameters = ParametersIf(cda, HasLogicalDrives);
    if (!parameters) return kUnavailable;
    const bool predictive =
        SA_ControllerSupportsPredictiveSpareRebuild(cda) && parameters->get(Parameters::predictive_spare_activation);
    return predictive ? kPredictive : kOnFailure;
}

SA_NOTIFY_ON_ANY_BROADCAST SA_GetControllerNotifyOnAnyBroadcast(PCDA cda)
{
    using enum SA_NOTIFY_ON_ANY_BROADCAST;
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsNotifyOnAnyBroadcast(cda)) return kUnsupported;
    const auto parameters = CachedControllerParameters(cda);
    if (!parameters) return kUnavailable;
    return parameters->get(Parameters::notify_on_any_broadcast) ? kOn : kOff;
}

std::uint8_t SA_GetControllerSanitizeLock(PCDA cda)
{
    const CdaLock lock(cda);
    if (SA_ControllerSupportsSanitizeLock(cda) == 0) return 0;
    const auto parameters = CachedControllerParameters(cda);
    if (!parameters) return PackSettings(SA_SANITIZE_LOCK::kUnknown, SA_SANITIZE_LOCK::kUnknown);
    return PackSettings(ToSanitizeLock(parameters->get(Parameters::current_sanitize_lock)),
                        ToSanitizeLock(parameters->get(Parameters::pending_sanitize_lock)));
}

std::uint8_t SA_GetControllerPCIeOrdering(PCDA cda)
{
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsPCIeRelaxedOrdering(cda)) return 0;
    const auto parameters = CachedControllerParameters(cda);
    if (!parameters) return PackSettings(SA_PCIE_ORDERING::kUnknown, SA_PCIE_ORDERING::kUnknown);
    return PackSettings(ToOrdering(parameters->get(Parameters::current_pcie_ordering)),
                        ToOrdering(parameters->get(Parameters::pending_pcie_ordering)));
}

std::uint8_t SA_GetControllerOSBootableDriveCount(PCDA cda)
{
    return CachedControllerParameters(cda).ValueOr(Parameters::os_bootable_drive_count, 0);
}

SA_EVENT_LOG_POLICY SA_GetControllerPersistentEventLogPolicy(PCDA cda)
{
    using enum SA_EVENT_LOG_POLICY;
    const auto parameters = ParametersIf(cda, SA_ControllerSupportsSettingPersistentEventLogPolicy);
    if (!parameters) return kUnavailable;
    return parameters->get(Parameters::event_log_keeps_newest) ? kKeepNewest : kKeepOldest;
}

std::uint32_t SA_GetControllerExpanderMinimumScanDuration(PCDA cda)
{
    return ScanDuration(cda, Parameters::expander_minimum_scan_duration);
}

std::uint32_t SA_GetControllerExpanderMaximumAllowableScanDuration(PCDA cda)
{
    return ScanDuration(cda, Parameters::expander_maximum_scan_duration);
}

std::time_t SA_GetControllerTime(PCDA cda)
{
    constexpr std::time_t kNoTime = -1;
    constexpr std::uint32_t kYearsPerCentury = 100;
    constexpr std::uint32_t kFirstYear = 1900;
    constexpr int kDaylightSavingUnknown = -1;

    const auto parameters = CachedControllerParameters(cda);
    if (parameters.ValueOr(Parameters::dwTotalStructureLength, 0) < Parameters::clock_second.end) return kNoTime;

    const std::uint32_t year =
        parameters->get(Parameters::clock_century) * kYearsPerCentury + parameters->get(Parameters::clock_year);
    std::tm clock{};
    clock.tm_year = static_cast<int>(year - kFirstYear);
    clock.tm_mon = static_cast<int>(parameters->get(Parameters::clock_month) - 1);
    clock.tm_mday = static_cast<int>(parameters->get(Parameters::clock_day));
    clock.tm_hour = static_cast<int>(parameters->get(Parameters::clock_hour));
    clock.tm_min = static_cast<int>(parameters->get(Parameters::clock_minute));
    clock.tm_sec = static_cast<int>(parameters->get(Parameters::clock_second));
    clock.tm_isdst = kDaylightSavingUnknown;
    return SA_mktime(&clock);
}

bool _SA_ControllerHasSelfEncryptingDrives(PCDA cda)
{
    const CdaLock lock(cda);
    return Enumerate(SA_EnumerateControllerPhysicalDrives, cda).Any([cda](std::uint16_t number) {
        return (SA_GetPhysicalDriveEncryptionInfo(cda, number) & pd_encryption::kSelfEncrypting) != 0;
    });
}
