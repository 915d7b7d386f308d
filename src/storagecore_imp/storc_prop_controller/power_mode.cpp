#include <bit>

#include "storagecore/controller_settings.h"
#include "storagecore/features.h"
#include "storc_cda_main/cached.h"
#include "syscore/debug.h"

namespace {

using Power = wire::POWER_MODE;
using Mode = SA_POWER_MODE;

constexpr unsigned kWarningsShift = 4;
constexpr unsigned kSupportShift = 11;

Locked<Power> CachedPowerMode(PCDA cda) { return Cached(cda, SA_RequestGetPowerModeBuffer, &CDA::power_mode_buffer); }

Mode ToMode(std::uint32_t code)
{
    switch (code) {
        case ToUnderlying(wire::PowerMode::kMinimum): return Mode::kMinimum;
        case ToUnderlying(wire::PowerMode::kBalanced): return Mode::kBalanced;
        case ToUnderlying(wire::PowerMode::kMaximum): return Mode::kMaximum;
        default: return Mode::kInvalid;
    }
}

/// `supported` holds power_mode_support:: bits, which are also the controller's own codes.
Mode DefaultMode(PCDA cda, std::uint8_t supported)
{
    using namespace power_mode_support;
    constexpr std::uint8_t kGenerationWithoutDefault = 4;

    if (cda->generation == kGenerationWithoutDefault) {
        SA_ASSERT_IN("SA_GetPowerModeInformation", supported & kMaximum, "power_mode_info & 0x2000",
                     "Expected controller to support max power mode");
    } else {
        const std::uint8_t stated = Cached(cda, SA_RequestGetDefaultPowerModeBuffer, &CDA::default_power_mode)
                                        .ValueOr(wire::DEFAULT_POWER_MODE::modes, 0);
        for (const std::uint8_t mode : {kBalanced, kMaximum, kMinimum}) {
            if (stated & supported & mode) return ToMode(mode);
        }
    }
    return ToMode(std::bit_floor(supported));
}

Mode CurrentMode(PCDA cda) { return power_info::Current(SA_GetPowerModeInformation(cda)); }
Mode PendingMode(PCDA cda) { return power_info::Pending(SA_GetPowerModeInformation(cda)); }
std::uint32_t Warnings(PCDA cda) { return SA_GetPowerModeInformation(cda) & power_info::kWarnings; }

}  // namespace

SA_POWER_MODE_INFO SA_GetPowerModeInformation(PCDA cda)
{
    const CdaLock lock(cda);
    const std::uint8_t supported = SA_ControllerSupportsPowerModes(cda);
    if (supported == 0) return 0;

    SA_POWER_MODE_INFO info = supported << kSupportShift;
    if (const auto power = CachedPowerMode(cda)) {
        info |= ToUnderlying(ToMode(power->get(Power::current_mode))) |
                ToUnderlying(ToMode(power->get(Power::pending_mode))) << power_info::kPendingShift |
                power->get(Power::warnings) << kWarningsShift;
    }
    return info | ToUnderlying(DefaultMode(cda, supported)) << power_info::kDefaultShift;
}

bool SA_CurrentPowerModeIsInvalid(PCDA cda) { return CurrentMode(cda) == Mode::kInvalid; }
bool SA_CurrentPowerModeIsMin(PCDA cda) { return CurrentMode(cda) == Mode::kMinimum; }
bool SA_CurrentPowerModeIsBalanced(PCDA cda) { return CurrentMode(cda) == Mode::kBalanced; }
bool SA_CurrentPowerModeIsMax(PCDA cda) { return CurrentMode(cda) == Mode::kMaximum; }

bool SA_PendingPowerModeIsInvalid(PCDA cda) { return PendingMode(cda) == Mode::kInvalid; }
bool SA_PendingPowerModeIsMin(PCDA cda) { return PendingMode(cda) == Mode::kMinimum; }
bool SA_PendingPowerModeIsBalanced(PCDA cda) { return PendingMode(cda) == Mode::kBalanced; }
bool SA_PendingPowerModeIsMax(PCDA cda) { return PendingMode(cda) == Mode::kMaximum; }

bool SA_PowerModeWarningRebootRequired(PCDA cda) { return Warnings(cda) == power_info::kRebootRequired; }
bool SA_PowerModeWarningTemp(PCDA cda) { return Warnings(cda) == power_info::kTemperature; }
bool SA_PowerModeWarningNewMode(PCDA cda) { return Warnings(cda) == power_info::kNewMode; }
bool SA_PowerModeWarningConfigChange(PCDA cda) { return Warnings(cda) == power_info::kConfigurationChange; }
bool SA_PowerModeWarningRebootPower(PCDA cda) { return Warnings(cda) == power_info::kRebootForPower; }
bool SA_PowerModeWarningRebootPerformance(PCDA cda) { return Warnings(cda) == power_info::kRebootForPerformance; }

SA_SWITCH SA_GetControllerSurvivalPowerMode(PCDA cda)
{
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsSurvivalPowerMode(cda)) return SA_SWITCH::kUnavailable;
    const auto power = CachedPowerMode(cda);
    if (!power) return SA_SWITCH::kUnavailable;
    const auto mode = static_cast<SA_SWITCH>(power->get(Power::survival_mode));
    return mode <= SA_SWITCH::kOn ? mode : SA_SWITCH::kUnavailable;
}
