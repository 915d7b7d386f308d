// What the controller can do with its drives and connectors.
#include <algorithm>

#include "storagecore/controller.h"
#include "storagecore/controller_settings.h"
#include "storagecore/features.h"
#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storagecore/port.h"
#include "storc_common/flag_if.h"
#include "storc_common/flag_table.h"
#include "storc_features/capability.h"

namespace {

using Drive = wire::IDENTIFY_PHYSICAL_DRIVE;

struct ErasePermission {
    bool erase = false;
    bool sanitize = false;
};

ErasePermission PermissionOnConnectorOf(PCDA cda, std::uint16_t number)
{
    using enum wire::OperatingMode;
    _SA_CONNECTOR_INFO connector;
    SA_GetControllerConnectorInfo(cda, SA_GetConnectorIndexOfPhysicalDrive(cda, number), &connector);
    const SA_CONNECTOR_MODE mode = connector.current_mode;
    if (!FromPages(cda, Pages::has_erase_page)) return {mode == kRaid, mode == kRaid};

    switch (mode) {
        case kRaid: return {FromPages(cda, Pages::erase_in_raid_mode), FromPages(cda, Pages::sanitize_in_raid_mode)};
        case kHba: return {FromPages(cda, Pages::erase_in_hba_mode), FromPages(cda, Pages::sanitize_in_hba_mode)};
        case kMixed: return {FromPages(cda, Pages::erase_in_mixed_mode), FromPages(cda, Pages::sanitize_in_mixed_mode)};
        default: return {};
    }
}

std::uint16_t SanitizePatterns(const Drive& drive)
{
    using namespace erase_pattern;
    static constexpr FlagRow kRestricted[] = {
        {Drive::sanitize_overwrite, kSanitizeOverwrite},
        {Drive::sanitize_block_erase, kSanitizeBlockErase},
        {Drive::sanitize_crypto_erase, kSanitizeCryptoErase},
        {Drive::sanitize_after_power_loss, kSanitizeAfterPowerLoss},
    };
    static constexpr FlagRow kUnrestricted[] = {
        {Drive::sanitize_overwrite, kSanitizeOverwriteUnrestricted},
        {Drive::sanitize_block_erase, kSanitizeBlockEraseUnrestricted},
        {Drive::sanitize_crypto_erase, kSanitizeCryptoEraseUnrestricted},
    };
    if (drive.get(Drive::sanitize_unsupported)) return 0;
    std::uint64_t patterns = CollectFlags(drive.view(), kRestricted);
    if (drive.get(Drive::sanitize_unrestricted)) patterns |= CollectFlags(drive.view(), kUnrestricted);
    return static_cast<std::uint16_t>(patterns);
}

bool Allows(const _SA_CONNECTOR_INFO& connector, SA_CONNECTOR_MODE mode)
{
    switch (mode) {
        case SA_CONNECTOR_MODE::kRaid: return connector.raid_mode_allowed != 0;
        case SA_CONNECTOR_MODE::kHba: return connector.hba_mode_allowed != 0;
        case SA_CONNECTOR_MODE::kMixed: return connector.mixed_mode_allowed != 0;
        default: return false;
    }
}

}  // namespace

bool SA_ControllerSupportsPDInterface(PCDA cda, std::uint8_t interface_type)
{
    constexpr std::uint8_t kOnEveryController[] = {1, 2, 3, 4, 6, 17, 18, 19};
    constexpr std::uint8_t kLaterInterface = 5;
    constexpr std::uint8_t kFirstGenerationWithIt = 3;

    const CdaLock lock(cda);
    if (interface_type == kLaterInterface) return lock && cda->generation >= kFirstGenerationWithIt;
    return std::ranges::count(kOnEveryController, interface_type) != 0;
}

std::uint8_t SA_ControllerSupportsSanitizeLock(PCDA cda)
{
    return FromPages(cda, Pages::sanitize_lock) ? sanitize_lock_support::kFreeze | sanitize_lock_support::kAntiFreeze
                                                : 0;
}

std::uint8_t SA_PhysicalDriveSupportsSanitizeLock(PCDA cda, std::uint16_t number)
{
    const auto drive = FindModelledDrive(cda, number);
    if (!drive || !(SA_GetPhysicalDriveBasicInfo(cda, number) & pd_info::kSata)) return 0;
    return drive->identify_physical_drive_buffer.get(Drive::sanitize_lock_support);
}

std::uint16_t SA_PhysicalDriveSupportsErasePattern(PCDA cda, std::uint16_t number)
{
    constexpr std::uint8_t kFirstGenerationThatSanitizes = 4;
    const auto drive = FindModelledDrive(cda, number);
    if (!drive) return 0;

    const ErasePermission allowed = PermissionOnConnectorOf(cda, number);
    const bool erases = allowed.erase && SA_ControllerSupportsPhysicalDriveErase(cda) &&
                        _SA_IsPhysicalDriveSupportedForConfig(cda, number);
    const bool sanitizes = allowed.sanitize && SA_ControllerSupportsPhysicalDriveSanitize(cda) &&
                           cda->generation >= kFirstGenerationThatSanitizes;
    return FlagIf(erases, erase_pattern::kOverwrites) |
           FlagIf(sanitizes, SanitizePatterns(drive->identify_physical_drive_buffer));
}

bool _SA_PhysicalDriveSupportsWearGauge(PCDA cda, std::uint16_t number)
{
    const CdaLock lock(cda);
    return Supports(cda, {Pages::wear_gauges, Identify::wear_gauges}) &&
           CachedDriveIdentify(cda, number).ValueOr(Drive::has_wear_gauge, false);
}

bool SA_PhysicalDriveSupportsOEMExtendedDriveData(PCDA cda, std::uint16_t number)
{
    constexpr std::uint8_t kOemWithExtendedData = 1;
    const CdaLock lock(cda);
    return _SA_ControllerSupportsOEMExtendedDriveData(cda) && _SA_GetControllerOEMID(cda) == kOemWithExtendedData &&
           CachedDriveIdentify(cda, number).ValueOr(Drive::oem_id, 0) == kOemWithExtendedData;
}

std::uint16_t SA_ControllerSupportsPhyRates(PCDA cda)
{
    const CdaLock lock(cda);
    if (!FromPages(cda, Pages::has_phy_rates)) return 0;
    const std::uint8_t lowest = FromPages(cda, Pages::min_phy_rate);
    return static_cast<std::uint16_t>((lowest < wire::link_rate::kFirst ? 0 : lowest) |
                                      FromPages(cda, Pages::max_phy_rate) << 8);
}

std::uint8_t SA_GetControllerConnectorDiscoveryConfigurationSupport(PCDA cda)
{
    return FromPages(cda, Pages::discovery_configuration_support);
}

bool _SA_AnyConnectorSupportsOperatingMode(PCDA cda, SA_CONNECTOR_MODE mode)
{
    const CdaLock lock(cda);
    const std::uint16_t connectors = SA_GetControllerTotalConnectorCount(cda);
    for (std::uint16_t index = 0; index < connectors; ++index) {
        _SA_CONNECTOR_INFO connector;
        if (SA_GetControllerConnectorInfo(cda, index, &connector) && Allows(connector, mode)) return true;
    }
    return false;
}

bool SA_ControllerSupportsRarivIDUMode(PCDA cda)
{
    return (SA_GetControllerModeInfo(cda) & mode_info::kRarivIDUMode) != 0;
}

bool SA_ControllerSupportsMixedMode(PCDA cda)
{
    return (SA_GetControllerModeInfo(cda) & mode_info::kConnectorModes) != 0;
}
