// The two CISS reports, and the descriptors that are derived from their entries.
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <span>

#include "sysc_cdb.h"
#include "syscore/commands.h"
#include "syscore/descriptor_list.h"
#include "syscore/memory.h"

using namespace syscore;

namespace {

// Asks a controller for its logical or physical report and turns the 24-byte entries into device
// descriptors. _SC_ExecuteCISSReport reads the report, a second time when the first buffer was too
// small, and leaves a header that never claims more than the buffer holds; EntriesOf relies on
// that. An entry is reduced to a Device, which Describe writes over a copy of the controller's
// descriptor. ListAll and ListByNumber run these steps for the exported list functions, while the
// two CISS_Report functions hand out the report itself.
enum class CissType : std::uint8_t {
    kDrive1 = 1,
    kDrive2 = 2,
    kExpander = 5,
    kEnclosureProcessor = 6,
    kType7 = 7,
    kType8 = 8,
    kLastKnown = 9,
};

struct ReportHeader {
    boost::endian::big_uint32_t list_length;  ///< In bytes, without this header.
    std::array<std::uint8_t, 4> reserved;
};

struct ReportEntry {
    SC_LUN_ADDRESS lun;
    std::array<std::uint8_t, 8> unused;
    CissType type;       ///< Physical report only.
    std::uint8_t flags;  ///< Physical report only.
    std::array<std::uint8_t, 6> unused_tail;
};
// Both are laid straight over the bytes of the report, so another size would shift every entry
// that follows.
static_assert(sizeof(ReportHeader) == 8 && sizeof(ReportEntry) == 24);

constexpr std::uint8_t kDeviceFlag = 0x01;

// A logical drive's LUN address starts with its number, little-endian.
constexpr std::size_t kLogicalMarkByte = 4;
constexpr std::uint8_t kLogicalMark = 1;
// Marks an address that was made from a number alone. It differs from kLogicalMark, and the kind
// is set beside it, not read back from it.
constexpr std::uint8_t kSynthesizedMark = 0x40;

// A physical device's LUN address has two levels, each with a bus in the low six bits of one byte.
constexpr std::size_t kFirstBusByte = 3;
constexpr std::size_t kSecondTargetByte = 6;
constexpr std::size_t kSecondBusByte = 7;
constexpr std::uint8_t kBusMask = 0x3F;
constexpr int kTargetsPerBus = 256;

constexpr std::uint8_t kLogicalAddressing = SC_PROTOCOL_ADDRESS::kLogical | SC_PROTOCOL_ADDRESS::kTakesCommands;
constexpr std::uint8_t kPhysicalAddressing = SC_PROTOCOL_ADDRESS::kPhysical | SC_PROTOCOL_ADDRESS::kTakesCommands;

struct ReportCommand {
    Opcode opcode;
    std::uint8_t extended_format;
    // Room for the first read: 512 bytes take the header and 21 entries, 776 bytes take the header
    // and 32.
    std::uint32_t first_size;
    std::uint32_t timeout;
};
constexpr ReportCommand kLogicalReport{Opcode::kReportLogicalLuns, 0x01, 512, 0};
constexpr ReportCommand kPhysicalReport{Opcode::kReportPhysicalLuns, 0x02, 776, 1000};

/// The drivers carry 16 bits of a length. The tail of a longer report would stay zero and be taken for devices.
constexpr std::uint64_t kLongestReport = std::numeric_limits<std::uint16_t>::max();

using Report = OwnedArray<std::uint8_t>;

// The report must not be null.
ReportHeader& HeaderOf(const Report& report) { return *reinterpret_cast<ReportHeader*>(report.data()); }

std::uint64_t NeededSize(const Report& report)
{
    // Added in 64 bits: in 32 bits a length of 0xFFFFFFFF would wrap to 7 and seem to fit in the
    // buffer.
    return sizeof(ReportHeader) + std::uint64_t{HeaderOf(report).list_length};
}

std::span<const ReportEntry> EntriesOf(const Report& report)
{
    // A failed report thus reads as one without entries. The division below drops a partial entry
    // at the end: a length of 50 gives 2 entries.
    if (!report) return {};
    return {reinterpret_cast<const ReportEntry*>(report.data() + sizeof(ReportHeader)),
            HeaderOf(report).list_length / sizeof(ReportEntry)};
}

Report ReadReport(const DeviceDescriptor* descriptor, const ReportCommand& command, std::uint32_t size)
{
    // The buffer starts zeroed, so if no data arrives the header gives a length of 0 and no stale
    // bytes pass for entries.
    Report report(size);
    if (!report) return {};
    CissReportCdb cdb{.opcode = command.opcode, .format = command.extended_format, .allocation_length = size};
    SCSI_REQUEST request = MakeRequest(cdb, SC_DIRECTION::kRead, command.timeout, report.data(), size);
    // The buffer is dropped on failure, so a report that is not null comes from a command that
    // succeeded.
    if (SC_ExecuteSCSICommand(descriptor, &request) != SC_RESULT::kSuccess) return {};
    return report;
}

Report _SC_ExecuteCISSReport(const DeviceDescriptor* descriptor, const ReportCommand& command)
{
    Report report = ReadReport(descriptor, command, command.first_size);
    if (!report || NeededSize(report) <= report.size()) return report;
    // Refused as a whole, not cut short. The limit leaves room for 2,730 entries.
    if (NeededSize(report) > kLongestReport) return {};

    // With 40 physical devices the header says 960, so 968 bytes are needed and the first 776 did
    // not do. If this second read fails, the result is null; the partial first report is not used
    // instead.
    report = ReadReport(descriptor, command, static_cast<std::uint32_t>(NeededSize(report)));
    if (report && NeededSize(report) > report.size()) {
        // The list grew between the two reads. Whoever walks it trusts the header.
        const std::size_t entries = (report.size() - sizeof(ReportHeader)) / sizeof(ReportEntry);
        // Say 968 bytes were read and the header now says 984, for 41 entries: 960 / 24 keeps 40
        // entries, and the length goes back to 960.
        HeaderOf(report).list_length = static_cast<std::uint32_t>(entries * sizeof(ReportEntry));
    }
    return report;
}

/// What tells a device's descriptor from its controller's.
struct Device {
    SC_DEVICE_KIND kind;
    std::uint16_t number;
    std::uint8_t addressing;
    SC_LUN_ADDRESS lun;
};

// The copy keeps the controller's other records, which say how to reach it. The caller owns the
// result, which is null when the copy fails.
DeviceDescriptor* Describe(const DeviceDescriptor* controller, const Device& device)
{
    DeviceDescriptor* copy = SC_CopyDeviceDescriptor(controller);
    if (!copy) return nullptr;
    // Read first so that the prefix and the reserved bytes stay the controller's; only the flags
    // and the LUN address are replaced.
    auto address =
        GetProperty<SC_PROTOCOL_ADDRESS>(copy, kDevicePropertyProtocolAddress).value_or(SC_PROTOCOL_ADDRESS{});
    address.flags = device.addressing;
    address.lun = device.lun;
    // These calls overwrite records and add none, so the controller's descriptor must already have
    // all three, each of the same length as here.
    SC_ChangeDeviceSystemProperty(copy, kDevicePropertyProtocolAddress, &address, sizeof address);
    SC_ChangeDeviceSystemProperty(copy, kDevicePropertyKind, &device.kind, sizeof device.kind);
    SC_ChangeDeviceSystemProperty(copy, kDevicePropertyNumber, &device.number, sizeof device.number);
    return copy;
}

Device LogicalDevice(const ReportEntry& entry)
{
    // The mark decides only the kind. The number comes from the first two bytes, so 05 01 is drive
    // 261, and the address is kept as reported.
    const bool marked = entry.lun[kLogicalMarkByte] == kLogicalMark;
    return {marked ? SC_DEVICE_KIND::kMarkedLogicalDrive : SC_DEVICE_KIND::kLogicalDrive,
            boost::endian::load_little_u16(entry.lun.data()), kLogicalAddressing, entry.lun};
}

Device _SC_SetLogicalDeviceAddress(std::uint16_t number)
{
    // Number 261 becomes 05 01 00 00 40 00 00 00.
    SC_LUN_ADDRESS lun{};
    boost::endian::store_little_u16(lun.data(), number);
    lun[kLogicalMarkByte] = kSynthesizedMark;
    return {SC_DEVICE_KIND::kLogicalDrive, number, kLogicalAddressing, lun};
}

// The first entry with the number wins. A number that is not in the report still gets a Device,
// with an address derived from it, so that the caller's list keeps one descriptor a number.
Device FindLogicalDevice(std::span<const ReportEntry> entries, std::uint16_t number)
{
    for (const ReportEntry& entry : entries) {
        if (const Device device = LogicalDevice(entry); device.number == number) return device;
    }
    return _SC_SetLogicalDeviceAddress(number);
}

SC_DEVICE_KIND _SC_DeviceKindFromCISSType(const ReportEntry& entry)
{
    switch (entry.type) {
        case CissType::kExpander: return SC_DEVICE_KIND::kExpander;
        case CissType::kEnclosureProcessor: return SC_DEVICE_KIND::kEnclosureProcessor;
        case CissType::kType7: return SC_DEVICE_KIND::kCissType7;
        case CissType::kType8: return SC_DEVICE_KIND::kCissType8;
        default: break;
    }
    // The type is a raw byte from the report and may have a value without a name. Those above 9
    // are unknown; the rest that reach the next line, such as 0, 3 or 9, count as physical
    // devices.
    if (entry.type > CissType::kLastKnown) return SC_DEVICE_KIND::kUnknown;
    return entry.flags & kDeviceFlag ? SC_DEVICE_KIND::kFlaggedPhysicalDevice : SC_DEVICE_KIND::kPhysicalDevice;
}

std::uint16_t PhysicalNumber(const ReportEntry& entry)
{
    // Type 7 takes its number from the first byte of the address, not from bus and target.
    if (entry.type == CissType::kType7) return entry.lun.front();
    if (entry.lun[kFirstBusByte] & kBusMask) return 0;
    const int bus = entry.lun[kSecondBusByte] & kBusMask;
    // Buses count from 1: bus 1, target 5 is number 5, and bus 2, target 5 is 261. Bus 0 gives a
    // negative value that the cast wraps to 0xFF00 plus the target.
    return static_cast<std::uint16_t>((bus - 1) * kTargetsPerBus + entry.lun[kSecondTargetByte]);
}

Device PhysicalDevice(const ReportEntry& entry)
{
    return {_SC_DeviceKindFromCISSType(entry), PhysicalNumber(entry), kPhysicalAddressing, entry.lun};
}

Device FindPhysicalDevice(std::span<const ReportEntry> entries, std::initializer_list<CissType> types,
                          std::uint16_t number)
{
    for (const ReportEntry& entry : entries) {
        // The type has to match as well, since numbers are not unique across types: a type 7 entry
        // whose first byte is 5 has the same number as a drive on bus 1, target 5.
        if (std::ranges::find(types, entry.type) == types.end() || PhysicalNumber(entry) != number) continue;
        Device device = PhysicalDevice(entry);
        if (device.kind == SC_DEVICE_KIND::kExpander) device.addressing = SC_PROTOCOL_ADDRESS::kPhysical;
        return device;
    }
    // This has the controller's own LUN address, so it must not claim to take commands.
    return {SC_DEVICE_KIND::kController, number, SC_PROTOCOL_ADDRESS::kPhysical, {}};
}

DeviceDescriptorList* CreateEmptyList() { return Allocate<DeviceDescriptorList>().release(); }

DeviceDescriptorList* ListAll(const DeviceDescriptor* controller, const ReportCommand& command,
                              Device (*device_of)(const ReportEntry&))
{
    // Created before the report is read, so null means only that there was no memory; a failed
    // report leaves the list empty.
    DeviceDescriptorList* list = CreateEmptyList();
    if (!list) return nullptr;
    const Report report = _SC_ExecuteCISSReport(controller, command);
    for (const ReportEntry& entry : EntriesOf(report))
        _SC_AddDescriptorToList(list, Describe(controller, device_of(entry)));
    return list;
}

/// `find` gives the Device for the report's entries and one number.
template <typename Find>
DeviceDescriptorList* ListByNumber(const DeviceDescriptor* controller, const ReportCommand& command,
                                   std::span<const std::uint16_t> numbers, Find find)
{
    DeviceDescriptorList* list = CreateEmptyList();
    // Without numbers no command is sent.
    if (!list || numbers.empty()) return list;
    const Report report = _SC_ExecuteCISSReport(controller, command);
    // Needed although EntriesOf accepts a null report: `find` would take the empty entries for a
    // report without these devices and make up a descriptor for each number.
    if (!report) return list;
    for (const std::uint16_t number : numbers) {
        _SC_AddDescriptorToList(list, Describe(controller, find(EntriesOf(report), number)));
    }
    return list;
}

DeviceDescriptorList* _SC_CreatePhysicalDescriptorListByType(const DeviceDescriptor* controller,
                                                             std::span<const std::uint16_t> numbers,
                                                             std::initializer_list<CissType> types)
{
    // The captured list only refers to the caller's array of types. That array lasts for the whole
    // call, and the lambda is not kept beyond it.
    return ListByNumber(controller, kPhysicalReport, numbers,
                        [types](auto entries, auto number) { return FindPhysicalDevice(entries, types, number); });
}

}  // namespace

std::uint8_t* CISS_Report_LogicalEx(const DeviceDescriptor* descriptor)
{
    // The caller gets the whole block, header included, or null when the report failed.
    return _SC_ExecuteCISSReport(descriptor, kLogicalReport).release();
}

std::uint8_t* CISS_Report_PhysicalEx(const DeviceDescriptor* descriptor)
{
    return _SC_ExecuteCISSReport(descriptor, kPhysicalReport).release();
}

DeviceDescriptorList* SC_CreateAllLogicalDeviceDescriptorList(const DeviceDescriptor* controller)
{
    return ListAll(controller, kLogicalReport, LogicalDevice);
}

DeviceDescriptorList* SC_CreateLogicalDeviceDescriptorList(const DeviceDescriptor* controller,
                                                           const std::uint16_t* numbers, std::uint16_t count)
{
    return ListByNumber(controller, kLogicalReport, {numbers, count}, FindLogicalDevice);
}

DeviceDescriptor* SC_CreateSingleLogicalDeviceDescriptor(const DeviceDescriptor* controller, std::uint16_t number)
{
    // Without a report the mark of the drive is not known, so the kind is kLogicalDrive even for a
    // drive that the report would show as marked.
    return Describe(controller, _SC_SetLogicalDeviceAddress(number));
}

DeviceDescriptorList* SC_CreateAllPhysicalDeviceDescriptorList(const DeviceDescriptor* controller)
{
    // A descriptor without a kind record fails this test too, since an empty optional equals no
    // value. No command is sent then.
    if (GetProperty<SC_DEVICE_KIND>(controller, kDevicePropertyKind) != SC_DEVICE_KIND::kController) {
        return CreateEmptyList();
    }
    return ListAll(controller, kPhysicalReport, PhysicalDevice);
}

DeviceDescriptorList* SC_CreatePhysicalDriveDescriptorList(const DeviceDescriptor* controller,
                                                           const std::uint16_t* numbers, std::uint16_t count)
{
    // Both drive types are searched together, so a number finds whichever of the two comes first
    // in the report.
    return _SC_CreatePhysicalDescriptorListByType(controller, {numbers, count}, {CissType::kDrive1, CissType::kDrive2});
}

DeviceDescriptorList* SC_CreateSEPDescriptorList(const DeviceDescriptor* controller, const std::uint16_t* numbers,
                                                 std::uint16_t count)
{
    return _SC_CreatePhysicalDescriptorListByType(controller, {numbers, count}, {CissType::kEnclosureProcessor});
}
