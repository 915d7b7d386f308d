// Where the controller sits in the host, and how it is linked to it.
#include <optional>

#include "storagecore/controller.h"
#include "storagecore/features.h"
#include "storc_cda_main/cached.h"
#include "storc_common/text_result.h"
#include "syscore/debug.h"

namespace {

using Identify = wire::IDENTIFY_CONTROLLER;

constexpr std::string_view kUnknown = "UNKNOWN";

constexpr TextRule kLocationRule{
    kControllerPCILocationSize,
    {"buffer != NULL", "Destination for ctrl PCI location NULL"},
    {"buffer_size > 16", "Destination for ctrl PCI location not large enough"},
};
constexpr TextRule kSlotRule{
    kControllerSlotNumberSize,
    {"buffer != NULL", "Destination for ctrl slot number NULL"},
    {"buffer_size >= sizeof(\"UNKNOWN\")", "Destination for ctrl slot number not large enough"},
};

/// The value of one field, or with `high` of two, if the controller publishes it.
template <class Field>
std::uint32_t PublishedValue(const Identify& identify, const char* complaint, Field field, std::uint32_t high = 0)
{
    const bool published =
        SA_ASSERT_IN("SA_GetControllerPCIValue", identify.Publishes(field),
                     "cda->identify_controller_buffer.dwFixedStructureLength > %zu", "%s", Field::offset, complaint);
    return published ? high << 16 | identify.get(field) : 0;
}

std::optional<std::uint16_t> SlotFromController(PCDA cda)
{
    constexpr std::uint8_t kNoShortSlot = 0xFF;
    constexpr std::uint16_t kNoSlot = 0xFFFF;
    const auto identify = CachedIdentifyController(cda);
    if (!identify) return std::nullopt;

    const bool is_long = identify->Publishes(Identify::slot_number);
    const std::uint16_t slot =
        is_long ? identify->get(Identify::slot_number) : identify->get(Identify::short_slot_number);
    if (slot == (is_long ? kNoSlot : kNoShortSlot)) return std::nullopt;
    return slot;
}

std::optional<std::uint32_t> SlotFromHost(const DeviceDescriptor* descriptor)
{
    const auto kind = syscore::GetProperty<std::array<char, 4>>(descriptor, kDevicePropertySlotKind);
    if (!kind || (kind->front() != 'S' && kind->front() != 'M')) return std::nullopt;
    return syscore::GetProperty<std::uint32_t>(descriptor, kDevicePropertySlotNumber);
}

}  // namespace

std::uint32_t SA_GetControllerPCIValue(PCDA cda, SA_PCI_VALUE which)
{
    using enum SA_PCI_VALUE;
    const auto identify = CachedIdentifyController(cda);
    if (!identify) return 0;
    switch (which) {
        case kVendorAndDevice:
            return PublishedValue(*identify, "Ctrl does not report PCI vendor/device id values",
                                  Identify::pci_device_id, identify->get(Identify::pci_vendor_id));
        case kSubsystemVendorAndDevice:
            return PublishedValue(*identify, "Ctrl does not report PCI SS vendor/device id values",
                                  Identify::pci_subsystem_device_id, identify->get(Identify::pci_subsystem_vendor_id));
        case kMaxLinkRate:
            return PublishedValue(*identify, "Ctrl does not report PCI max link rate value",
                                  Identify::pci_max_link_rate);
        case kMaxLinkWidth:
            return PublishedValue(*identify, "Ctrl does not report PCI max link width value",
                                  Identify::pci_max_link_width);
        case kGeneration:
            return PublishedValue(*identify, "Ctrl does not report PCI generation value", Identify::pcie_generation);
        case kWidth: return PublishedValue(*identify, "Ctrl does not report PCI width value", Identify::pcie_width);
    }
    SC_LOG_ERROR("Invalid pci_value parameter.\n");
    return 0;
}

std::uint8_t SA_GetPCIeGen(PCDA cda) { return CachedIdentifyController(cda).ValueOr(Identify::pcie_generation, 0); }

std::uint8_t SA_GetPCIeWidth(PCDA cda) { return CachedIdentifyController(cda).ValueOr(Identify::pcie_width, 0); }

std::uint32_t SA_GetPCIeNegotiatedSpeed(PCDA cda)
{
    constexpr std::uint32_t kLaneSpeedByGeneration[] = {0, 250, 500, 985, 1969};
    const CdaLock lock(cda);
    const std::size_t generation = SA_GetPCIeGen(cda);
    return generation < std::size(kLaneSpeedByGeneration) ? kLaneSpeedByGeneration[generation] * SA_GetPCIeWidth(cda)
                                                          : 0;
}

char* SA_GetControllerPCILocation(PCDA cda, char* buffer, std::size_t size)
{
    const CdaLock lock(cda);
    TextResult text(buffer, size, kLocationRule);
    const auto location =
        lock ? syscore::GetProperty<SC_PCI_LOCATION>(cda->descriptor.get(), kDevicePropertyPCILocation) : std::nullopt;
    if (!location) {
        text.Append(kUnknown);
        return buffer;
    }
    text.AppendNumber(location->segment);
    text.Append(":");
    text.AppendNumber(location->bus);
    text.Append(":");
    text.AppendNumber(location->device);
    text.Append(".");
    text.AppendNumber(location->function);
    return buffer;
}

char* SA_GetControllerSlotNumber(PCDA cda, char* buffer, std::size_t size)
{
    constexpr std::uint16_t kSoftwareRaidSlot = 31;
    const CdaLock lock(cda);
    TextResult text(buffer, size, kSlotRule);
    if (!text) return buffer;

    std::optional<std::uint32_t> slot = SlotFromController(cda);
    if (slot == kSoftwareRaidSlot && SA_ControllerIsSoftwareRAID(cda)) {
        text.Append("0b");
        return buffer;
    }
    if (!slot && lock) slot = SlotFromHost(cda->descriptor.get());
    slot ? text.AppendNumber(*slot) : text.Append(kUnknown);
    return buffer;
}
