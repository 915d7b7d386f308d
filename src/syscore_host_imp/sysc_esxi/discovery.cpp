// Asks the two drivers for their controllers.
#include <cstdio>
#include <cstring>

#include "sysc_esxi/management_handle.h"
#include "sysc_host.h"
#include "sysc_info.h"
#include "syscore/debug.h"

using namespace syscore;

namespace {

constexpr std::size_t kMaxDriverNameLength = 63;
constexpr SC_PROTOCOL_ADDRESS kControllerAddress{.flags = SC_PROTOCOL_ADDRESS::kTakesCommands};
constexpr SC_DEVICE_KIND kControllerKind = SC_DEVICE_KIND::kController;

bool Discover(const MgmtApiSignature& signature, DRIVER_DISCOVERY_BUFFER& buffer)
{
    const ManagementHandle api(signature);
    std::uint32_t unused = 0;
    return api && api.Invoke(DriverCallback::kDiscoverControllers, buffer, unused) == 0;
}

SC_PCI_LOCATION PciLocationOf(const DRIVER_CONTROLLER_ENTRY& entry)
{
    constexpr unsigned kFunctions = DRIVER_CONTROLLER_ENTRY::kFunctionsPerDevice;
    return {.function = static_cast<std::uint8_t>(entry.pci_device_function % kFunctions),
            .device = static_cast<std::uint8_t>(entry.pci_device_function / kFunctions),
            .bus = entry.pci_bus,
            .segment = static_cast<std::uint8_t>(entry.pci_segment)};
}

OwnedDescriptor DescribeController(SC_PROTOCOL driver, std::string_view driver_name,
                                   const DRIVER_CONTROLLER_ENTRY& entry)
{
    std::array<char, sizeof "drvr:65535_ctrl:4294967295"> node;
    std::snprintf(node.data(), node.size(), "drvr:%02u_ctrl:%02u", static_cast<std::uint16_t>(driver),
                  entry.controller_number.value());
    const SC_PCI_LOCATION location = PciLocationOf(entry);
    const DescriptorRecord records[] = {
        TextRecord(kDevicePropertyPath, "dummypath"),
        TextRecord(kDevicePropertyNode, node.data()),
        ValueRecord(kDevicePropertyProtocol, driver),
        ValueRecord(kDevicePropertyProtocolAddress, kControllerAddress),
        ValueRecord(kDevicePropertyKind, kControllerKind),
        ValueRecord(kDevicePropertyNumber, kControllerDeviceNumber),
        ValueRecord(kDevicePropertyPCILocation, location),
        TextRecord(kDevicePropertyDriverName, driver_name),
    };

    const std::size_t length = DescriptorLength(records);
    SC_LOG_INFO("DeviceDescriptor length = %zu\n", length);
    if (!SA_ASSERT_IN("PerformNativeDriverDiscoveryFor", length <= kMaxDescriptorLength,
                      "descriptor_total_length <= (size_t)((SA_WORD)-1)", "DeviceDescriptor too long")) {
        return nullptr;
    }
    return BuildDescriptor(records);
}

void PerformNativeDriverDiscoveryFor(DeviceDescriptorList* list, SC_PROTOCOL driver, const MgmtApiSignature& signature)
{
    DRIVER_DISCOVERY_BUFFER buffer;
    if (!Discover(signature, buffer)) return;
    const char* name = buffer.driver_name.data();
    const std::string_view driver_name(name, strnlen(name, kMaxDriverNameLength));
    for (const DRIVER_CONTROLLER_ENTRY& entry : buffer.controllers) {
        if (entry.controller_number == DRIVER_CONTROLLER_ENTRY::kEmpty) continue;
        _SC_AddDescriptorToList(list, DescribeController(driver, driver_name, entry).release());
    }
}

}  // namespace

void _SC_GetControllerDescriptorList(DeviceDescriptorList* list)
{
    PerformNativeDriverDiscoveryFor(list, SC_PROTOCOL::kNhpsa, hpsaMgmtApiSig);
    PerformNativeDriverDiscoveryFor(list, SC_PROTOCOL::kSmartPqi, pqiMgmtApiSig);
}
