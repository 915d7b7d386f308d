// How much of the controller's time its background work gets.
#include <algorithm>

#include "storagecore/features.h"
#include "storc_prop_controller/settings.h"

namespace {

using Surface = wire::SURFACE_STATUS;

constexpr std::uint8_t kFullRate = 100;

/// Software RAID has no memory of its own to transform with.
bool CanExpand(PCDA cda)
{
    if (!SA_ControllerIsSoftwareRAID(cda)) return true;
    const auto ability = CachedExpansionAbility(cda);
    return ability && ability->CanTransform();
}

template <class Field>
std::uint8_t RatePercent(const Locked<Parameters>& parameters, Field priority)
{
    if (!parameters) return kUnknownPercent;
    const int value = std::min(parameters->get(priority), Parameters::kHighestPriority);
    return static_cast<std::uint8_t>(value * kFullRate / Parameters::kHighestPriority);
}

}  // namespace

SA_EXPAND_PRIORITY SA_GetControllerExpandPriority(PCDA cda)
{
    using enum SA_EXPAND_PRIORITY;
    const auto parameters = ParametersIf(cda, HasLogicalDrives, CanExpand);
    if (!parameters) return kUnavailable;
    const std::uint8_t value = parameters->get(Parameters::expand_priority);
    if (value >= Parameters::kHighestPriority) return kHigh;
    return value == 0 ? kLow : kMedium;
}

std::uint8_t SA_GetControllerTransformationRatePercent(PCDA cda)
{
    return RatePercent(ParametersIf(cda, HasLogicalDrives, CanExpand), Parameters::expand_priority);
}

SA_REBUILD_PRIORITY SA_GetControllerRebuildPriority(PCDA cda)
{
    using enum SA_REBUILD_PRIORITY;
    constexpr std::uint8_t kLastRapidLow = 64;
    constexpr std::uint8_t kLastRapidMedium = 75;

    const auto parameters = ParametersIf(cda, HasLogicalDrives);
    if (!parameters) return kUnavailable;
    const std::uint8_t value = parameters->get(Parameters::rebuild_priority);
    if (value >= Parameters::kHighestPriority) return kHigh;
    if (!SA_ControllerSupportsRapidRebuild(cda)) return value == 0 ? kLow : kMedium;
    if (value <= kLastRapidLow) return kLow;
    return value <= kLastRapidMedium ? kMedium : kMediumHigh;
}

std::uint8_t SA_GetControllerRebuildRatePercent(PCDA cda)
{
    return RatePercent(ParametersIf(cda, HasLogicalDrives), Parameters::rebuild_priority);
}

std::uint16_t SA_GetControllerSSAPriority(PCDA cda)
{
    const CdaLock lock(cda);
    if (!HasLogicalDrives(cda)) return kUnknownSurfaceScanPriority;
    const std::uint32_t priority =
        CachedSurfaceStatus(cda).ValueOr(Surface::scan_priority, kUnknownSurfaceScanPriority);
    return priority <= kMaxSurfaceScanPriority ? static_cast<std::uint16_t>(priority) : kUnknownSurfaceScanPriority;
}

std::uint8_t SA_GetControllerSSARatePercent(PCDA cda)
{
    const CdaLock lock(cda);
    return _SA_GetControllerSSARatePercentFromPriority(SA_GetControllerSSAPriority(cda),
                                                       SA_GetControllerLogicalDriveCounts(cda));
}

std::uint8_t _SA_GetControllerSSARatePercentFromPriority(std::uint16_t priority, std::uint32_t logical_drive_counts)
{
    constexpr std::uint8_t kLowestRate = 1;
    // The straight line from 99 percent at a priority of 2 down to 1 percent at 300.
    constexpr int kIntercept = 14849;
    constexpr int kSlope = 49;
    constexpr int kScale = 149;

    if (priority == kUnknownSurfaceScanPriority && logical_drive_counts == 0) return kUnknownPercent;
    if (priority > kMaxSurfaceScanPriority) return kLowestRate;
    if (priority == 0) return 0;
    if (priority == 1) return kFullRate;
    return static_cast<std::uint8_t>((kIntercept - kSlope * priority) / kScale);
}

std::uint8_t SA_GetControllerPSSCount(PCDA cda)
{
    const CdaLock lock(cda);
    if (!HasLogicalDrives(cda) || !SA_ControllerSupportsPSS(cda)) return 0;
    const auto surface = CachedSurfaceStatus(cda);
    const std::uint8_t scans = surface.ValueOr(Surface::parallel_scans, 0);
    return scans <= surface.ValueOr(Surface::max_parallel_scans, 0) ? scans : 0;
}

std::uint16_t SA_GetControllerMNPDelay(PCDA cda)
{
    const CdaLock lock(cda);
    if (!HasLogicalDrives(cda)) return kUnknownMNPDelay;
    const std::uint16_t delay = Cached(cda, SA_RequestSenseMNPStatusBuffer, &CDA::mnp_status_buffer)
                                    .ValueOr(wire::MNP_STATUS::analysis_delay, kUnknownMNPDelay);
    return delay <= kMaxMNPDelay ? delay : kUnknownMNPDelay;
}
