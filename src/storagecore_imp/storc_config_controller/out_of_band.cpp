// Changing how the server's management processor reaches the controller.
#include <string_view>

#include "storagecore/controller_operations.h"
#include "storagecore/controller_status.h"
#include "storagecore/features.h"
#include "storagecore/update_buffers.h"
#include "storc_config_array/conditions.h"

namespace {

constexpr std::uint8_t kNoInterface = 0;
constexpr std::uint8_t kFirstInterface = 1;
constexpr std::uint8_t kSecondInterface = 2;
constexpr std::uint8_t kUnnamedInterface = 0xFF;  ///< Allowed, and written like the second.

/// The settings of an interface start with a choice, and go on with flags.
struct SettingsFormat {
    std::uint8_t choice_mask;
    std::uint8_t last_choice;
    std::uint8_t used_bits;

    bool Accepts(std::uint8_t settings) const { return (settings & choice_mask) <= last_choice; }
};

constexpr SettingsFormat kFirstFormat{.choice_mask = 0x7, .last_choice = 4, .used_bits = 0x0F};
constexpr SettingsFormat kSecondFormat{.choice_mask = 0x3, .last_choice = 2, .used_bits = 0x1F};

bool HasConfigurableInterface(PCDA cda)
{
    constexpr std::string_view kVendorWithFixedInterface = "KRO";
    std::array<char, kControllerVendorIDSize> vendor{};
    return (SA_ControllerSupportsOOBCommands(cda) & oob_command::kConfiguration) != 0 &&
           SA_GetControllerVendorID(cda, vendor.data(), vendor.size()) != kVendorWithFixedInterface;
}

}  // namespace

SA_CAN_SET_I2C_ADDRESS SA_CanSetControllerI2CAddress(PCDA cda, std::uint8_t address)
{
    using enum SA_CAN_SET_I2C_ADDRESS;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if ((SA_ControllerSupportsOOBCommands(cda) & oob_command::kSetI2cAddress) == 0) return kNotSupported;
    if ((SA_GetControllerOOBInterfaces(cda) & kOOBInterfaceI2C) == 0) return kNoI2cInterface;
    return address == SA_GetControllerI2CAddress(cda) ? kUnchanged : kAllowed;
}

bool SA_SetControllerI2CAddress(PCDA cda, std::uint8_t address)
{
    const CdaLock lock(cda);
    if (SA_CanSetControllerI2CAddress(cda, address) != SA_CAN_SET_I2C_ADDRESS::kAllowed) return false;
    syscore::Owned<wire::PBSI_CONFIGURATION> i2c(SA_RequestI2ConfigurationForUpdate(cda));
    if (!i2c) return false;
    i2c->set(wire::PBSI_CONFIGURATION::i2c_address, address);
    return SA_SetI2Configuration(cda, i2c.release());
}

SA_CAN_CHANGE_OOB SA_CanChangeControllerOOBConfiguration(PCDA cda, const SA_OOB_CONFIGURATION* configuration)
{
    using enum SA_CAN_CHANGE_OOB;
    if (!configuration) return kNoConfiguration;
    const std::uint8_t interface = configuration->interface;
    const std::uint8_t settings = configuration->settings;
    if (interface > kSecondInterface && interface != kUnnamedInterface) return kInvalidInterface;
    if (interface == kFirstInterface && !kFirstFormat.Accepts(settings)) return kInvalidFirstInterfaceSettings;
    if (interface == kSecondInterface && !kSecondFormat.Accepts(settings)) return kInvalidSecondInterfaceSettings;

    const CdaLock lock(cda);
    if (!HasConfigurableInterface(cda)) return kNotSupported;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    return IsControllerOk(cda) ? kAllowed : kControllerNotOk;
}

bool SA_DoChangeControllerOOBConfiguration(PCDA cda, SA_OOB_CONFIGURATION* configuration)
{
    using Pending = wire::OOB_CONFIGURATION;
    const CdaLock lock(cda);
    if (SA_CanChangeControllerOOBConfiguration(cda, configuration) != SA_CAN_CHANGE_OOB::kAllowed) return false;
    syscore::Owned<wire::OOB_MESSAGE_INTERFACE> record(SA_RequestOOBMessageInterfaceForUpdate(cda));
    if (!record) return false;

    Pending pending;
    if (configuration->interface != kNoInterface) {
        configuration->settings &=
            (configuration->interface == kFirstInterface ? kFirstFormat : kSecondFormat).used_bits;
        pending.set(Pending::interface_type, configuration->interface);
        pending.set(Pending::settings, configuration->settings);
        pending.set(Pending::further_settings, configuration->further_settings);
    }
    record->set(wire::OOB_MESSAGE_INTERFACE::pending, pending);
    return SA_SetOOBMessageInterface(cda, record.release());
}
