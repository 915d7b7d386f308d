/*
 * Builds the simulated controllers, devices and logical drives that the handlers report on. A
 * controller comes first, then its devices, then the logical drives made from them, because each
 * step derives names, numbers and free space from what the controller already holds. Values the
 * caller leaves empty are computed from the controller's identity and the item's number, so the
 * same calls give the same machine. Requests that cannot be met throw std::invalid_argument.
 */
#include "sim/builders.h"

#include <stdexcept>

#include "handlers.h"

namespace sim {
namespace {

constexpr std::uint64_t kWwnBase = 0x5A11'0000'0000'0000;
constexpr std::uint64_t kVolumeIdBase = 0x6A11'0000'0000'0000;
constexpr std::uint32_t kSignatureBase = 0x5100'0000;
// 8,160 blocks; the default size of a logical drive is rounded down to a multiple of this.
constexpr std::uint64_t kCylinderBlocks = 255 * 32;
constexpr std::uint32_t kDefaultStripBytes = 256 * 1024;
// Bays run from 1 to 250 and then repeat, which keeps them within one byte: device 249 gets bay
// 250, device 250 gets bay 1.
constexpr std::uint16_t kBays = 250;

// Pads to four digits by adding 10,000 and dropping the leading 1: 7 becomes 10007 and then
// "0007". Numbers must stay below 10,000 to remain distinct.
std::string Numbered(const std::string& prefix, std::uint32_t number)
{
    constexpr std::uint32_t kFourDigits = 10'000;
    return prefix + std::to_string(kFourDigits + number).substr(1);
}

Device Drive(DeviceType type, const char* product, std::uint64_t blocks, std::uint32_t rpm)
{
    Device drive{.type = type,
                 .vendor = "SIMULA",
                 .product = product,
                 .firmware = "SD04",
                 .blocks = blocks,
                 .reserved_blocks = kReservedBlocks,
                 .block_size = 512,
                 .rpm = rpm};
    // SATA drives present themselves with the vendor "ATA" in place of their maker, and their
    // links run at 6 Gbps.
    if (type == DeviceType::kSata) {
        drive.vendor = "ATA";
        drive.link_rate = wire::link_rate::k6Gbps;
    }
    if (rpm == kSolidState) drive.endurance_used = 300;
    return drive;
}

Controller BareController(Kind kind, Driver driver, std::uint32_t number)
{
    // The driver sits above the low four bits, so numbers 0 to 15 stay distinct for each driver. A
    // driver value of 1 with number 2 gives 18, hence the serial SIMC0018 and PCI bus 18.
    const std::uint32_t identity = static_cast<std::uint32_t>(driver) << 4 | number;
    Controller controller{.kind = kind, .driver = driver, .number = number, .vendor = "SIMULA"};
    controller.pci.bus = static_cast<std::uint8_t>(identity);
    controller.serial = Numbered("SIMC", identity);
    // The identity starts at bit 32, leaving the low half free for connector and device names.
    controller.wwn = kWwnBase | std::uint64_t{identity} << 32;
    controller.settings = FactorySettings(kind);
    controller.connectors.resize(2);
    controller.enclosures[0].serial = controller.serial + "E00";
    controller.sensors = {{.location = 0, .celsius = 31, .maximum = 36}, {.location = 1, .celsius = 52, .maximum = 61}};
    return controller;
}

template <class Map>
std::uint16_t LowestFreeNumber(const Map& map)
{
    // Gaps are filled first: with 0, 1 and 3 taken, the result is 2.
    std::uint16_t number = 0;
    while (map.contains(number)) ++number;
    return number;
}

void Require(bool condition, const char* complaint)
{
    if (!condition) throw std::invalid_argument(complaint);
}

/// The first block behind the logical drives that have any of these drives.
std::uint64_t FirstFreeBlock(const Controller& controller, const Layout& layout)
{
    std::uint64_t end = 0;
    for (const auto& [number, other] : controller.logical_drives) {
        // Volumes that share no drive with the layout do not matter. Those that do must have
        // exactly the same members, and comparing the lists works because both are sorted.
        if (std::ranges::find_first_of(other.drives, layout.drives) == other.drives.end()) continue;
        Require(other.drives == layout.drives, "a drive belongs to another array");
        end = std::max(end, other.offset + other.BlocksPerDrive());
    }
    std::uint64_t alignment = 1;
    for (const std::uint16_t number : layout.drives) {
        // Each alignment is a power of two, so the largest one suits all the members.
        alignment = std::max(alignment, std::uint64_t{1} << controller.devices.at(number).physical_block_exponent);
    }
    // Rounds up: with an end of 1,001 and an alignment of 8 the result is 1,008, and an empty
    // array starts at 0.
    return (end + alignment - 1) / alignment * alignment;
}

/// The blocks that the smallest of the drives has from the layout's offset on.
std::uint64_t RoomPerDrive(const Controller& controller, const Layout& layout)
{
    std::uint64_t smallest = std::numeric_limits<std::uint64_t>::max();
    for (const std::uint16_t number : layout.drives) {
        smallest = std::min(smallest, controller.devices.at(number).UsableBlocks());
    }
    // Subtracting at most `smallest` gives 0 instead of wrapping around when the offset lies
    // beyond the smallest drive.
    return smallest - std::min(smallest, layout.offset);
}

}  // namespace

Device Hdd(std::uint64_t blocks) { return Drive(DeviceType::kSas, "HDD600S10K", blocks, 10'000); }

Device Hdd512e(std::uint64_t blocks)
{
    Device drive = Drive(DeviceType::kSata, "HDD4000A7E", blocks, 7'200);
    // 2^3 = 8 logical blocks of 512 bytes make up one physical block of 4,096, so volumes on this
    // drive start at multiples of 8.
    drive.physical_block_exponent = 3;
    return drive;
}

Device Hdd4k(std::uint64_t blocks)
{
    Device drive = Drive(DeviceType::kSas, "HDD2000S7N", blocks, 7'200);
    // The block count passed in is thus in units of 4,096 bytes.
    drive.block_size = 4096;
    return drive;
}

Device Ssd(std::uint64_t blocks) { return Drive(DeviceType::kSata, "SSD480A", blocks, kSolidState); }

Device NvmeSsd(std::uint64_t blocks) { return Drive(DeviceType::kNvme, "SSD960N", blocks, kSolidState); }

Device Expander()
{
    return {.type = DeviceType::kExpander, .vendor = "SIMULA", .product = "EXP36", .firmware = "1.20"};
}

Device EnclosureProcessor()
{
    return {.type = DeviceType::kEnclosureProcessor, .vendor = "SIMULA", .product = "SEP", .firmware = "1.20"};
}

Controller ModernController(std::uint32_t number)
{
    Controller controller = BareController(Kind::kModern, Driver::kSmartPqi, number);
    controller.product = "P3200-8i4e";
    controller.firmware = "3.01.14.062";
    controller.slot = static_cast<std::uint16_t>(number + 2);
    // Follows the two connectors of the bare controller, so the external one has index 2.
    controller.connectors.push_back({.external = true});
    return controller;
}

Controller LegacyController(std::uint32_t number)
{
    Controller controller = BareController(Kind::kLegacy, Driver::kNhpsa, number);
    controller.product = "P1100-8i";
    controller.firmware = "6.64";
    controller.slot = static_cast<std::uint16_t>(number + 1);
    return controller;
}

// Fills in just the names and the bay that the caller left unset, then stores the device. A device
// already at that number is replaced.
Device& AddDevice(Controller& controller, std::uint16_t number, Device device)
{
    Require(number < controller.DeviceNumbers(), "the controller has no such device number");
    // Device 5 gets the controller's name with 0x600 in the low half. Adding one keeps device 0
    // from sharing the controller's name, and the clear low byte leaves room for LUNs.
    if (device.wwid == 0) device.wwid = controller.wwn | (number + 1U) << 8;
    if (device.serial.empty()) device.serial = Numbered(controller.serial + "D", number);
    if (device.bay == kNoBay && device.IsDrive()) device.bay = static_cast<std::uint8_t>(number % kBays + 1);
    for (auto& [unused, enclosure] : controller.enclosures) {
        // DescribePlace relies on this flag to tell whether drives share the connector's phys, so
        // an expander stored without AddDevice would not be noticed.
        if (device.type == DeviceType::kExpander && SitsIn(device, enclosure)) enclosure.has_expander = true;
    }
    return controller.devices[number] = std::move(device);
}

// Each drive is a copy of the model. Leave the model's wwid, serial and bay unset so that
// AddDevice gives every copy its own; values set there would be shared.
Numbers AddDrives(Controller& controller, std::size_t count, Device model)
{
    Numbers numbers(count);
    for (std::uint16_t& number : numbers) {
        number = LowestFreeNumber(controller.devices);
        AddDevice(controller, number, model);
    }
    return numbers;
}

// The ID begins with the controller's distinguishing bits on the volume base and ends with the
// serial in big-endian order. The counter only rises here, so numbering does not restart when a
// logical drive's number is reused.
void Christen(Controller& controller, LogicalDrive& volume)
{
    const std::uint32_t serial = ++controller.volumes_created;
    std::ranges::copy(NameBytes(kVolumeIdBase | (controller.wwn & ~kWwnBase)), volume.id.begin());
    std::ranges::copy_backward(NameBytes(serial), volume.id.end());
    volume.signature = kSignatureBase + serial;
}

// A size of 0 asks for the largest volume that fits. The checks come before the controller is
// changed, so a refused request leaves it as it was and uses up no serial.
LogicalDrive& AddLogicalDrive(Controller& controller, Raid raid, Numbers drives, std::uint64_t blocks,
                              std::uint8_t parity_groups)
{
    const auto is_drive = [&](std::uint16_t number) {
        const Device* device = Find(controller.devices, number);
        // A block size of 0 would cause a division by zero when the strip is computed.
        return device && device->IsDrive() && device->block_size != 0;
    };
    // Sorting puts duplicates side by side for adjacent_find, and both FirstFreeBlock and
    // DescribeUse depend on the order.
    std::ranges::sort(drives);
    Require(std::ranges::all_of(drives, is_drive), "a member is not a drive");
    Require(std::ranges::adjacent_find(drives) == drives.end(), "a drive is named twice");
    const std::uint16_t number = LowestFreeNumber(controller.logical_drives);
    Require(number < kLogicalDriveNumbers, "no logical-drive number is free");

    LogicalDrive volume{{.raid = raid, .parity_groups = parity_groups, .drives = std::move(drives)}};
    Require(volume.UsableDrives() > 0 && volume.drives.size() % volume.Groups() == 0,
            "the number of drives does not suit the RAID level");
    volume.block_size = controller.devices.at(volume.drives.front()).block_size;
    // 256 KiB is 512 blocks of 512 bytes, or 64 of 4,096.
    volume.strip_blocks = static_cast<std::uint16_t>(kDefaultStripBytes / volume.block_size);
    // Has to be set before RoomPerDrive, which subtracts it.
    volume.offset = FirstFreeBlock(controller, volume);

    const std::uint64_t room = RoomPerDrive(controller, volume);
    // Only whole strips count. With room for 10,000 blocks, strips of 512 and two usable drives,
    // this is 9,728 * 2 = 19,456, which the next line cuts to 16,320, two cylinders.
    const std::uint64_t largest = (room - room % volume.strip_blocks) * volume.UsableDrives();
    volume.blocks = blocks != 0 ? blocks : largest - largest % kCylinderBlocks;
    Require(volume.blocks != 0 && volume.BlocksPerDrive() <= room, "the drives have no room for it");

    volume.label = "Logical Drive " + std::to_string(number + 1);
    Christen(controller, volume);
    return controller.logical_drives[number] = std::move(volume);
}

}  // namespace sim
