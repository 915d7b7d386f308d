// How the server's management processor reaches the controller.
#include "storagecore/controller_settings.h"
#include "storagecore/features.h"
#include "storagecore/update_buffers.h"
#include "storc_common/flag_if.h"
#include "storc_features/capability.h"

namespace {

using Interface = wire::OOB_MESSAGE_INTERFACE;
using Configuration = wire::OOB_CONFIGURATION;

template <class Field>
SA_GET_OOB_RESULT GetConfiguration(PCDA cda, Field which, SA_OOB_CONFIGURATION* configuration)
{
    using enum SA_GET_OOB_RESULT;
    if (!configuration) return kNoRecord;
    *configuration = {};

    const CdaLock lock(cda);
    if (!(SA_ControllerSupportsOOBCommands(cda) & oob_command::kConfiguration)) return kUnsupported;
    const auto reply = Cached(cda, SA_RequestOOBMessageInterfaceBuffer, &CDA::oob_message_interface);
    if (!reply) return kUnreadable;

    const Configuration raw = reply->get(which);
    *configuration = {raw.get(Configuration::interface_type), raw.get(Configuration::settings),
                      raw.get(Configuration::further_settings)};
    return kFilled;
}

}  // namespace

std::uint8_t SA_GetControllerOOBInterfaces(PCDA cda)
{
    return AskController(
        cda, [](const Pages& pages) { return pages.get(Pages::oob_interfaces); },
        [cda](const Identify&) { return FlagIf(IsReachedByBmicOnly(cda), kOOBInterfaceI2C); });
}

std::uint16_t SA_GetControllerI2CAddress(PCDA cda)
{
    const CdaLock lock(cda);
    if (!(SA_GetControllerOOBInterfaces(cda) & kOOBInterfaceI2C) ||
        !(SA_ControllerSupportsOOBCommands(cda) & oob_command::kReadI2cAddress)) {
        return kUnknownI2CAddress;
    }
    const syscore::Owned<wire::PBSI_CONFIGURATION> i2c(SA_RequestI2ConfigurationForUpdate(cda));
    return i2c ? i2c->get(wire::PBSI_CONFIGURATION::i2c_address) : kUnknownI2CAddress;
}

SA_GET_OOB_RESULT SA_GetControllerActiveOOBConfiguration(PCDA cda, SA_OOB_CONFIGURATION* configuration)
{
    return GetConfiguration(cda, Interface::active, configuration);
}

SA_GET_OOB_RESULT SA_GetControllerPendingOOBConfiguration(PCDA cda, SA_OOB_CONFIGURATION* configuration)
{
    return GetConfiguration(cda, Interface::pending, configuration);
}
