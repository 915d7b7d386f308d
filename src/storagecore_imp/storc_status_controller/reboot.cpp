// Why the controller wants a reboot: a setting that waits for one, or the firmware's own word.
#include "storagecore/controller.h"
#include "storagecore/controller_settings.h"
#include "storagecore/controller_status.h"
#include "storagecore/features.h"
#include "storagecore/port.h"
#include "storc_cda_main/cached.h"
#include "storc_common/flag_if.h"

namespace {

using namespace reboot_reason;

struct Translation {
    std::uint32_t any_of;
    SA_REBOOT_REASONS reason;
};

constexpr Translation kPowerWarnings[] = {
    {power_info::kRebootRequired, kPowerMode},
    {power_info::kRebootForPower | power_info::kRebootForPerformance, kPowerOrPerformance},
    {power_info::kRebootForOtherReason, kUnspecified},
};

constexpr Translation kFirmwareReasons[] = {
    {1U << 0, kFirmwareReason0},        {1U << 1, kFirmwareReason1},  {1U << 2, kPowerMode},
    {1U << 3, kDiscoveryConfiguration}, {1U << 4, kOobConfiguration}, {1U << 5, kFirmwareReason5},
    {1U << 6, kFirmwareReason6},        {1U << 8, kEncryption},       {1U << 9, kFirmwareReason9},
    {1U << 31, kUnspecified},           {0x7FFFFC80, kUnknown},
};

SA_REBOOT_REASONS Translate(std::uint32_t word, std::span<const Translation> table)
{
    SA_REBOOT_REASONS reasons = 0;
    for (const Translation& row : table) reasons |= FlagIf((word & row.any_of) != 0, row.reason);
    return reasons;
}

bool ModeIsPending(PCDA cda, std::uint16_t connector)
{
    _SA_CONNECTOR_INFO info;
    return SA_GetControllerConnectorInfo(cda, connector, &info) && info.current_mode != info.pending_mode;
}

bool DiscoveryIsPending(PCDA cda, std::uint16_t connector)
{
    constexpr auto kRead = SA_GET_DISCOVERY_CONFIGURATION::kSuccess;
    SA_DISCOVERY_CONFIGURATION active{};
    SA_DISCOVERY_CONFIGURATION pending{};
    return SA_GetConnectorActiveDiscoveryConfiguration(cda, connector, &active) == kRead &&
           SA_GetConnectorPendingDiscoveryConfiguration(cda, connector, &pending) == kRead && active != pending;
}

bool OnAnyConnector(PCDA cda, bool (&holds)(PCDA, std::uint16_t))
{
    return NextNumber(kInvalidConnectorIndex, SA_GetControllerTotalConnectorCount(cda),
                      [&](std::uint16_t connector) { return holds(cda, connector); }) != kInvalidConnectorIndex;
}

bool OobIsPending(PCDA cda)
{
    SA_OOB_CONFIGURATION active;
    SA_OOB_CONFIGURATION pending;
    return SA_GetControllerActiveOOBConfiguration(cda, &active) == SA_GET_OOB_RESULT::kFilled &&
           SA_GetControllerPendingOOBConfiguration(cda, &pending) == SA_GET_OOB_RESULT::kFilled && active != pending;
}

bool SanitizeLockIsPending(PCDA cda)
{
    const std::uint8_t both = SA_GetControllerSanitizeLock(cda);
    return CurrentSetting<SA_SANITIZE_LOCK>(both) != PendingSetting<SA_SANITIZE_LOCK>(both);
}

}  // namespace

SA_REBOOT_REASONS SA_ControllerRebootRequired(PCDA cda)
{
    const CdaLock lock(cda);
    SA_REBOOT_REASONS reasons = Translate(SA_GetPowerModeInformation(cda), kPowerWarnings);
    if (OnAnyConnector(cda, ModeIsPending)) reasons |= kConnectorMode;
    if (OobIsPending(cda)) reasons |= kOobConfiguration;
    if (OnAnyConnector(cda, DiscoveryIsPending)) reasons |= kDiscoveryConfiguration;
    if (SanitizeLockIsPending(cda)) reasons |= kSanitizeLock;
    if (SA_ControllerSupportsRebootReasons(cda)) {
        reasons |= Translate(CachedIdentifyController(cda).ValueOr(wire::IDENTIFY_CONTROLLER::reboot_reasons, 0),
                             kFirmwareReasons);
    }
    return reasons;
}
