// RAID, HBA or mixed: now, and after the next reboot.
#include "storagecore/controller.h"
#include "storagecore/controller_settings.h"
#include "storagecore/port.h"
#include "storc_cda_main/cached.h"
#include "storc_common/flag_if.h"
#include "syscore/debug.h"

namespace {

using Identify = wire::IDENTIFY_CONTROLLER;
using Parameters = wire::CONTROLLER_PARAMETERS;
using Mode = SA_CONTROLLER_MODE;

struct Modes {
    Mode current;
    Mode pending;
};

Mode ToMode(wire::OperatingMode mode)
{
    switch (mode) {
        case wire::OperatingMode::kRaid: return Mode::kRaid;
        case wire::OperatingMode::kHba: return Mode::kHba;
        case wire::OperatingMode::kMixed: return Mode::kMixed;
        default: return Mode::kUnknown;
    }
}

/// The mode_info:: bits that say how this controller's mode is switched.
std::uint32_t WaysToSwitch(const CDA& cda, const Identify& identify)
{
    using namespace mode_info;
    const bool in_parameters = !identify.get(Identify::has_feature_pages) && identify.get(Identify::mode_in_parameters);
    return FlagIf(identify.HasConnectorModes(cda.generation), kConnectorModes) |
           FlagIf(in_parameters, kSwitchedInParameters) |
           FlagIf(in_parameters && identify.IsExtended() && identify.get(Identify::rarividu_mode), kRarivIDUMode);
}

/// The mode that all connectors will have in common, or mixed.
Mode PendingModeOfConnectors(PCDA cda)
{
    const std::uint16_t connectors = SA_GetControllerTotalConnectorCount(cda);
    if (!SA_ASSERT_IN("SA_GetControllerModeInfo", connectors > 0, "num_connectors > 0",
                      "Failed to get number of connectors")) {
        return Mode::kUnknown;
    }

    Mode common = Mode::kUnknown;
    for (std::uint16_t index = 0; index < connectors; ++index) {
        _SA_CONNECTOR_INFO connector;
        SA_GetControllerConnectorInfo(cda, index, &connector);
        const Mode mode = ToMode(connector.pending_mode);
        if (mode == Mode::kUnknown) return mode;
        common = index == 0 || mode == common ? mode : Mode::kMixed;
    }
    return common;
}

Mode PendingModeInParameters(PCDA cda)
{
    const auto parameters = CachedControllerParameters(cda);
    if (!parameters) return Mode::kUnavailable;
    if (parameters->get(Parameters::hba_mode_pending)) return Mode::kHba;
    return parameters->get(Parameters::mixed_mode_pending) ? Mode::kMixed : Mode::kRaid;
}

Modes FindModes(PCDA cda, const Identify& identify, std::uint32_t ways)
{
    const Mode stated = ToMode(identify.get(Identify::current_mode));
    if (ways & mode_info::kConnectorModes) return {stated, PendingModeOfConnectors(cda)};
    if (ways & mode_info::kRarivIDUMode) {
        return {stated == Mode::kMixed ? Mode::kUnknown : stated, PendingModeInParameters(cda)};
    }
    if (ways & mode_info::kSwitchedInParameters) {
        // Such a controller has no mixed mode, and switches at once.
        const Mode mode = PendingModeInParameters(cda);
        if (mode == Mode::kHba || mode == Mode::kMixed) return {Mode::kHba, Mode::kHba};
    }
    return {Mode::kRaid, Mode::kRaid};
}

Mode CurrentMode(PCDA cda) { return mode_info::Current(SA_GetControllerModeInfo(cda)); }
Mode PendingMode(PCDA cda) { return mode_info::Pending(SA_GetControllerModeInfo(cda)); }

}  // namespace

SA_CONTROLLER_MODE_INFO SA_GetControllerModeInfo(PCDA cda)
{
    const auto identify = CachedIdentifyController(cda);
    if (!identify) return 0;
    const std::uint32_t ways = WaysToSwitch(*cda, *identify);
    const Modes modes = FindModes(cda, *identify, ways);
    return ways | ToUnderlying(modes.current) | ToUnderlying(modes.pending) << mode_info::kPendingShift;
}

bool SA_ControllerCurrentModeIsRAID(PCDA cda) { return CurrentMode(cda) == Mode::kRaid; }
bool SA_ControllerCurrentModeIsHBA(PCDA cda) { return CurrentMode(cda) == Mode::kHba; }
bool SA_ControllerCurrentModeIsMixed(PCDA cda) { return CurrentMode(cda) == Mode::kMixed; }
bool SA_ControllerCurrentModeIsUnknown(PCDA cda) { return CurrentMode(cda) == Mode::kUnknown; }

bool SA_ControllerPendingModeIsRAID(PCDA cda) { return PendingMode(cda) == Mode::kRaid; }
bool SA_ControllerPendingModeIsHBA(PCDA cda) { return PendingMode(cda) == Mode::kHba; }
bool SA_ControllerPendingModeIsMixed(PCDA cda) { return PendingMode(cda) == Mode::kMixed; }
bool SA_ControllerPendingModeIsUnknown(PCDA cda) { return PendingMode(cda) == Mode::kUnknown; }
