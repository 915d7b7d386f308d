// The two CISS reports, and the LUN addresses that they hand out.
#include "handlers.h"

namespace sim {
namespace {

// The length is in bytes and leaves out the header itself: three entries of 24 bytes give 72.
struct ReportHeader : wire::Record<8> {
    static constexpr wire::BigEndian<std::uint32_t, 0> list_length{};
};

// The fields overlap on purpose. The first eight bytes are the LUN address, seen as one number or
// by its parts. From byte 8 on, a logical drive has a volume id of 16 bytes, and a device has its
// WWID followed by its type.
struct ReportEntry : wire::Record<24> {
    static constexpr wire::U64<0> address{};
    static constexpr wire::U16<0> logical_drive{};
    static constexpr wire::U8<3> addressing_mode{};
    static constexpr wire::U8<4> second_level{};
    static constexpr wire::U8<6> target{};
    static constexpr wire::Bits<7, 0, 6> bus{};  ///< One more than the high byte of the device number.
    static constexpr wire::Bytes<8, 8> wwid{};
    static constexpr wire::Bytes<8, 16> volume_id{};
    static constexpr wire::Field<DeviceType, 16> device_type{};
    static constexpr wire::Bit<17, 0> not_a_disk{};
};

constexpr std::uint8_t kLogicalAddressing = 0x40;
constexpr std::uint8_t kMaskedPhysicalAddressing = 0xC0;
constexpr std::uint8_t kRemoteVolume = 1;

Reply Report(const std::vector<ReportEntry>& entries)
{
    ReportHeader header;
    header.set(ReportHeader::list_length, static_cast<std::uint32_t>(entries.size() * ReportEntry::kSize));
    Reply reply = header;
    for (const ReportEntry& entry : entries)
        reply.data.insert(reply.data.end(), entry.bytes.begin(), entry.bytes.end());
    return reply;
}

ReportEntry LogicalEntry(std::size_t number, wire::ByteSpan id)
{
    ReportEntry entry;
    entry.set(ReportEntry::logical_drive, static_cast<std::uint16_t>(number));
    entry.set(ReportEntry::addressing_mode, kLogicalAddressing);
    entry.set(ReportEntry::volume_id, id);
    return entry;
}

}  // namespace

// Hidden logical drives are left out, and the others keep their own numbers, so the list may have
// gaps.
Reply ReportLogicalLuns(Controller& controller, const Command&)
{
    std::vector<ReportEntry> entries;
    for (const auto& [number, volume] : controller.logical_drives) {
        if (!volume.hidden) entries.push_back(LogicalEntry(number, volume.id));
    }
    // Remote volumes have no number of their own and are counted from the end of the local range.
    std::size_t number = kLogicalDriveNumbers;
    for (const std::uint64_t id : controller.remote_volumes) {
        entries.push_back(LogicalEntry(number++, NameBytes(id)));
        entries.back().set(ReportEntry::second_level, kRemoteVolume);
    }
    return Report(entries);
}

Reply ReportPhysicalLuns(Controller& controller, const Command&)
{
    std::vector<ReportEntry> entries;
    for (const auto& [number, device] : controller.devices) {
        if (!device.present) continue;
        ReportEntry& entry = entries.emplace_back();
        entry.set(ReportEntry::addressing_mode, kMaskedPhysicalAddressing);
        entry.set(ReportEntry::target, static_cast<std::uint8_t>(number));
        // Device 300 is 1 * 256 + 44, so it gets target 44 and bus 2. The added one keeps the bus
        // from being 0, by which DecodeLun recognises addresses that are not a device's. The field
        // has six bits, so the high byte can be 62 at most.
        entry.set(ReportEntry::bus, static_cast<std::uint8_t>((number >> 8) + 1));
        entry.set(ReportEntry::wwid, NameBytes(device.wwid));
        entry.set(ReportEntry::device_type, device.type);
        entry.set(ReportEntry::not_a_disk, !device.IsDrive());
    }
    return Report(entries);
}

// Reverses the addresses of the two reports. The order of the tests matters: an address of all
// zeros means the controller, then any bus other than 0 means a device, and only then does the
// addressing mode count. Logical drive 0 is not mistaken for the controller because its mode byte
// is set.
void DecodeLun(wire::View lun, Command& command)
{
    const auto entry = lun.as<ReportEntry>();
    if (entry.get(ReportEntry::address) == 0) {
        command.target = Target::kController;
    } else if (const int bus = entry.get(ReportEntry::bus); bus != 0) {
        command.target = Target::kDevice;
        // Undoes the split made in ReportPhysicalLuns: bus 2 and target 44 give 1 * 256 + 44 =
        // 300.
        command.drive = static_cast<std::uint16_t>((bus - 1) << 8 | entry.get(ReportEntry::target));
    } else if (entry.get(ReportEntry::addressing_mode) == kLogicalAddressing ||
               entry.get(ReportEntry::second_level) == kLogicalAddressing) {  // as made up for an unlisted drive
        command.target = Target::kLogicalDrive;
        command.drive = entry.get(ReportEntry::logical_drive);
    } else {
        command.target = Target::kNobody;
    }
}

}  // namespace sim
