// A device descriptor says how to reach one controller, logical drive or physical device.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "syscore/export.h"

/// One self-contained block, little-endian and unaligned: its total length in 16 bits, then records of a type byte, a
/// 16-bit length and that much data. It may be copied byte by byte.
struct DeviceDescriptor;

/// The types of a descriptor's records. Texts are stored without a terminator.
enum SC_DEVICE_PROPERTY : std::uint8_t {
    kDevicePropertyPath = 0,             ///< Text.
    kDevicePropertyNode = 1,             ///< Text that names the driver and the controller.
    kDevicePropertyProtocol = 2,         ///< SC_PROTOCOL.
    kDevicePropertyProtocolAddress = 3,  ///< SC_PROTOCOL_ADDRESS.
    kDevicePropertyKind = 5,             ///< SC_DEVICE_KIND.
    kDevicePropertyNumber = 6,           ///< 16 bits: the logical drive or physical device; kControllerDeviceNumber.
    kDevicePropertyDriverName = 0x10,    ///< Text of at most 63 characters.
    kDevicePropertyPCILocation = 0x41,   ///< SC_PCI_LOCATION.

    // No descriptor on an ESXi host has these.
    kDevicePropertyUniqueID = 0x21,         ///< 'B' (binary) or 'S' (text), then a storage volume's id.
    kDevicePropertyVolumeShortText = 0x23,  ///< Up to 40 characters.
    kDevicePropertyVolumeLongText = 0x24,   ///< Up to 48 characters.
    kDevicePropertySlotKind = 0x42,         ///< 4 characters, the first 'S' or 'M'.
    kDevicePropertySlotNumber = 0x43,       ///< 32 bits.
};

inline constexpr std::uint16_t kControllerDeviceNumber = 0xFFFF;

/// The driver that reaches a device. The first four belong to other hosts.
enum class SC_PROTOCOL : std::uint16_t {
    kForeign0 = 0,
    kForeignBmicOnly = 1,  ///< Reaches logical drives only through the controller.
    kForeign2 = 2,
    kForeign3 = 3,
    kNhpsa = 5,
    kSmartPqi = 6,
    kNone = 0xFFFF,
};

enum class SC_DEVICE_KIND : std::uint16_t {
    kController = 1,
    kPhysicalDevice = 2,
    kFlaggedPhysicalDevice = 3,  ///< Its report entry has bit 0 of the device flags set.
    kEnclosureProcessor = 4,
    kExpander = 5,
    kCissType8 = 6,
    kUnknown = 7,
    kCissType7 = 8,
    kLogicalDrive = 9,
    kMarkedLogicalDrive = 10,  ///< Its report entry has 1 in byte 4.
};

/// All zero for the controller itself.
using SC_LUN_ADDRESS = std::array<std::uint8_t, 8>;

struct SC_PROTOCOL_ADDRESS {
    static constexpr std::uint8_t kTakesCommands = 1;  ///< BMIC, ATA and SCSI pass-through.
    static constexpr std::uint8_t kPhysical = 2;
    static constexpr std::uint8_t kLogical = 4;

    std::array<std::uint8_t, 3> prefix;
    std::uint8_t flags;
    SC_LUN_ADDRESS lun;
    std::array<std::uint8_t, 4> reserved;
};

struct SC_PCI_LOCATION {
    std::uint8_t function;
    std::uint8_t device;
    std::uint8_t bus;
    std::uint8_t segment;
    std::array<std::uint8_t, 4> reserved;
};

enum class SC_PROPERTY_RESULT : std::uint8_t { kSuccess = 0, kAbsent = 1, kWrongSize = 2 };

SC_BEGIN_INTERFACE

/// The length of the record's data; 0 when there is no such record.
std::uint16_t SC_GetDeviceSystemPropertySize(const DeviceDescriptor* descriptor, SC_DEVICE_PROPERTY type);
/// Zeroes the buffer, then copies the record's data if all of it fits.
SC_PROPERTY_RESULT SC_GetDeviceSystemProperty(const DeviceDescriptor* descriptor, SC_DEVICE_PROPERTY type, void* buffer,
                                              std::uint32_t size);
/// Overwrites a record with data of the same length.
SC_PROPERTY_RESULT SC_ChangeDeviceSystemProperty(DeviceDescriptor* descriptor, SC_DEVICE_PROPERTY type,
                                                 const void* data, std::uint32_t size);

std::uint16_t SC_GetDeviceDescriptorSize(const DeviceDescriptor* descriptor);
/// Null when out of memory. Free the copy with SC_DestroyDeviceDescriptor or _SA_free.
DeviceDescriptor* SC_CopyDeviceDescriptor(const DeviceDescriptor* descriptor);
/// Accepts null.
void SC_DestroyDeviceDescriptor(DeviceDescriptor* descriptor);

SC_PROTOCOL _SC_GetDeviceProtocol(const DeviceDescriptor* descriptor);

SC_END_INTERFACE

namespace syscore {

struct DestroyDescriptor {
    void operator()(DeviceDescriptor* descriptor) const { SC_DestroyDeviceDescriptor(descriptor); }
};
using OwnedDescriptor = std::unique_ptr<DeviceDescriptor, DestroyDescriptor>;

/// A record's data as a `T`; nothing when the record is absent or longer than a `T`.
template <typename T>
std::optional<T> GetProperty(const DeviceDescriptor* descriptor, SC_DEVICE_PROPERTY type)
{
    T value;
    if (SC_GetDeviceSystemProperty(descriptor, type, &value, sizeof value) != SC_PROPERTY_RESULT::kSuccess) return {};
    return value;
}

}  // namespace syscore
