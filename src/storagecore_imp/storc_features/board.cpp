// The board, its firmware and the way the host reaches it.
#include <cstdlib>
#include <cstring>

#include "storagecore/controller.h"
#include "storagecore/features.h"
#include "storc_common/flag_if.h"
#include "storc_common/flag_table.h"
#include "storc_features/capability.h"

namespace {

constexpr FlagRow kSupportFlags[] = {
    {Pages::sanitize_in_raid_mode, support_flag::kSanitizeInRaidMode},
    {Pages::sanitize_in_mixed_mode, support_flag::kSanitizeInMixedMode},
    {Pages::sanitize_in_hba_mode, support_flag::kSanitizeInHbaMode},
    {Pages::erase_in_raid_mode, support_flag::kEraseInRaidMode},
    {Pages::erase_in_mixed_mode, support_flag::kEraseInMixedMode},
    {Pages::erase_in_hba_mode, support_flag::kEraseInHbaMode},
    {Pages::drive_information, support_flag::kDriveInformation},
    {Pages::connector_information, support_flag::kConnectorInformation},
    {Pages::topology_settings, support_flag::kTopologySettings},
};

/// Requery came with version 4.50 of the fourth generation's firmware.
bool FirmwareHasRequery(PCDA cda)
{
    constexpr std::uint8_t kGeneration = 4;
    constexpr long kMajor = 4;
    constexpr char kFirstMinorDigit = '5';
    constexpr std::size_t kMinorPosition = 2;
    if (cda->generation != kGeneration) return false;

    char version[Identify::running_firmware.size + 1];
    const long major = std::strtol(SA_GetControllerFirmwareVersion(cda, version, sizeof version), nullptr, 10);
    return major > kMajor || (major == kMajor && version[kMinorPosition] >= kFirstMinorDigit);
}

}  // namespace

bool SA_ControllerSupportsRequeryCommand(PCDA cda)
{
    return AskController(
        cda, [](const Pages& pages) { return pages.get(Pages::requery); },
        [cda](const Identify&) { return IsReachedByBmicOnly(cda) || FirmwareHasRequery(cda); });
}

std::uint8_t SA_ControllerSupportsOOBCommands(PCDA cda)
{
    return AskController(
        cda, [](const Pages& pages) { return pages.get(Pages::oob_commands); },
        [cda](const Identify&) {
            return FlagIf(IsReachedByBmicOnly(cda), oob_command::kReadI2cAddress | oob_command::kSetI2cAddress);
        });
}

bool SA_ControllerSupportsPCIBusType(PCDA cda, SA_PCI_BUS_TYPE type)
{
    return type == SA_PCI_BUS_TYPE::kPciExpress && SA_GetPCIeGen(cda) != 0;
}

std::uint8_t SA_ControllerSupportsOnlineFirmwareActivation(PCDA cda)
{
    return FromPages(cda, Pages::online_firmware_activation);
}

std::uint8_t _SA_GetControllerOEMID(PCDA cda) { return FromPages(cda, Pages::oem_id); }

std::uint32_t SA_GetControllerSupportFlags(PCDA cda)
{
    const auto pages = CachedFeaturePages(cda);
    if (!pages) return 0;
    const bool survival = pages->get(Pages::survival_mode) && pages->get(Pages::survival_mode_settable) &&
                          !pages->get(Pages::survival_mode_forced);
    return static_cast<std::uint32_t>(CollectFlags(pages->view(), kSupportFlags)) |
           FlagIf(survival, support_flag::kSurvivalMode) |
           FlagIf(SA_ControllerSupports2TBDrives(cda), support_flag::kDrivesOver2Tb);
}

std::uint16_t SA_GetControllerSystemPropertySize(PCDA cda, SC_DEVICE_PROPERTY type)
{
    const CdaLock lock(cda);
    if (!lock) return 0;
    const DeviceDescriptor* descriptor = cda->descriptor.get();
    return type == kWholeDescriptor ? SC_GetDeviceDescriptorSize(descriptor)
                                    : SC_GetDeviceSystemPropertySize(descriptor, type);
}

SC_PROPERTY_RESULT SA_GetControllerSystemProperty(PCDA cda, SC_DEVICE_PROPERTY type, void* buffer, std::uint32_t size)
{
    const CdaLock lock(cda);
    if (!lock) return SC_PROPERTY_RESULT::kAbsent;
    const DeviceDescriptor* descriptor = cda->descriptor.get();
    if (type != kWholeDescriptor) return SC_GetDeviceSystemProperty(descriptor, type, buffer, size);

    const std::uint16_t length = SC_GetDeviceDescriptorSize(descriptor);
    if (!buffer || size < length) return SC_PROPERTY_RESULT::kWrongSize;
    std::memcpy(buffer, descriptor, length);
    return SC_PROPERTY_RESULT::kSuccess;
}
