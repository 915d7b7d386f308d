// The SCSI commands that go to the LUN of a device, of a logical drive or of the controller itself.
#include "wire/scsi.h"

#include "handlers.h"

namespace sim {
namespace {

constexpr wire::BigEndian<std::uint64_t, 2> kBlockAddress{};
constexpr wire::BigEndian<std::uint32_t, 10> kBlockCount{};

enum class Peripheral : std::uint8_t { kDisk = 0x00, kArrayController = 0x0C, kEnclosure = 0x0D };

struct StandardInquiry : wire::Record<36> {
    static constexpr wire::Field<Peripheral, 0> peripheral{};
    static constexpr wire::U8<2> version{};
    static constexpr wire::U8<3> format{};
    static constexpr wire::U8<4> additional_length{};
    static constexpr wire::Text<8, 8, ' '> vendor{};
    static constexpr wire::Text<16, 16, ' '> product{};
    static constexpr wire::Text<32, 4, ' '> revision{};

    static constexpr std::uint8_t kSpc4 = 6;
    static constexpr std::uint8_t kFormat = 2;
};

constexpr std::uint8_t kSupportedPages = 0x00;

constexpr std::uint8_t kNotReady = 0x02;
constexpr std::uint8_t kHardwareError = 0x04;
constexpr std::uint8_t kIllegalRequest = 0x05;

Reply NoSuchUnit() { return CheckCondition(FixedSense(kIllegalRequest, 0x25)); }
Reply UnitFailed() { return CheckCondition(FixedSense(kHardwareError, 0x3E, 0x01)); }
Reply UnitStopped() { return CheckCondition(FixedSense(kNotReady, 0x04, 0x02)); }

/// What the three kinds of addressee have in common.
struct Unit {
    Peripheral peripheral;
    std::string_view vendor, product, revision, serial;
    bool failed = false;
    bool stopped = false;
    Sectors* sectors = nullptr;
    std::uint64_t blocks = 0;
    std::size_t block_size = 0;
};

Unit UnitOf(Device& device)
{
    return {.peripheral = device.IsDrive() ? Peripheral::kDisk : Peripheral::kEnclosure,
            .vendor = device.vendor,
            .product = device.product,
            .revision = device.firmware,
            .serial = device.serial,
            .failed = !device.Works(),
            .stopped = !device.spinning,
            .sectors = &device.sectors,
            .blocks = device.blocks,
            .block_size = device.block_size};
}

std::optional<Unit> FindUnit(Controller& controller, const Command& command)
{
    Unit unit{Peripheral::kArrayController, controller.vendor, controller.product, controller.firmware,
              controller.serial};
    if (command.target == Target::kController) return unit;

    Device* device = Find(controller.devices, command.drive);
    if (command.target == Target::kDevice && device && device->present) return UnitOf(*device);

    LogicalDrive* volume = Find(controller.logical_drives, command.drive);
    if (command.target != Target::kLogicalDrive || !volume) return std::nullopt;
    unit.peripheral = Peripheral::kDisk;
    unit.product = "LOGICAL VOLUME";
    unit.failed = StatusOf(controller, *volume) == Status::kFailed;
    unit.sectors = &volume->sectors;
    unit.blocks = volume->blocks;
    unit.block_size = volume->block_size;
    return unit;
}

/// The refusal of a unit that cannot transfer blocks now.
std::optional<Reply> WhyNotReady(const std::optional<Unit>& unit)
{
    if (!unit) return NoSuchUnit();
    if (unit->failed) return UnitFailed();
    if (unit->stopped) return UnitStopped();
    return std::nullopt;
}

Reply VitalProductPage(const Unit& unit, std::uint8_t page)
{
    if (page != kSupportedPages && page != wire::kUnitSerialNumberPage) return Refuse();
    Bytes data = page == kSupportedPages ? Bytes{kSupportedPages, wire::kUnitSerialNumberPage}
                                         : Bytes(unit.serial.begin(), unit.serial.end());
    const Bytes header{static_cast<std::uint8_t>(unit.peripheral), page, 0, static_cast<std::uint8_t>(data.size())};
    data.insert(data.begin(), header.begin(), header.end());
    return data;
}

struct BlockRange {
    explicit BlockRange(const Command& command)
        : first(ViewOf(command.cdb).get(kBlockAddress)), count(ViewOf(command.cdb).get(kBlockCount))
    {
    }

    bool Fits(const Unit& unit, std::size_t length) const
    {
        return unit.sectors && first <= unit.blocks && count <= unit.blocks - first &&
               count * unit.block_size <= length;
    }

    std::uint64_t first;
    std::uint64_t count;
};

}  // namespace

Reply TestUnitReady(Controller& controller, const Command& command)
{
    return WhyNotReady(FindUnit(controller, command)).value_or(Reply{});
}

Reply Inquiry(Controller& controller, const Command& command)
{
    const auto unit = FindUnit(controller, command);
    if (!unit) return NoSuchUnit();
    const wire::View cdb = ViewOf(command.cdb);
    if (cdb.get(wire::INQUIRY_CDB::vital_product_data))
        return VitalProductPage(*unit, cdb.get(wire::INQUIRY_CDB::page));

    using R = StandardInquiry;
    R data;
    data.set(R::peripheral, unit->peripheral);
    data.set(R::version, R::kSpc4);
    data.set(R::format, R::kFormat);
    data.set(R::additional_length, R::kSize - R::additional_length.end);
    data.set(R::vendor, unit->vendor);
    data.set(R::product, unit->product);
    data.set(R::revision, unit->revision);
    return data;
}

Reply StartStopUnit(Controller& controller, const Command& command)
{
    Device* device = Find(controller.devices, command.drive);
    if (command.target != Target::kDevice || !device || !device->IsDrive()) return Refuse();
    if (!device->Works()) return UnitFailed();
    device->spinning = ViewOf(command.cdb).get(wire::START_STOP_UNIT_CDB::start);
    return {};
}

Reply ReadBlocks(Controller& controller, const Command& command)
{
    const auto unit = FindUnit(controller, command);
    if (auto refusal = WhyNotReady(unit)) return *refusal;
    const BlockRange range(command);
    if (!range.Fits(*unit, command.length)) return Refuse();

    Bytes data(range.count * unit->block_size);
    for (std::uint64_t i = 0; i < range.count; ++i) {
        const Bytes* block = Find(*unit->sectors, range.first + i);
        if (block) ViewOf(data).sub(i * unit->block_size, unit->block_size).assign(*block);
    }
    return data;
}

Reply WriteBlocks(Controller& controller, const Command& command)
{
    const auto unit = FindUnit(controller, command);
    if (auto refusal = WhyNotReady(unit)) return *refusal;
    const BlockRange range(command);
    if (!range.Fits(*unit, command.payload.size())) {
        return Object("a write at block " + std::to_string(range.first) + " passes the end of its unit or of its data");
    }

    for (std::uint64_t i = 0; i < range.count; ++i) {
        const auto block = ViewOf(command.payload).sub(i * unit->block_size, unit->block_size).bytes();
        (*unit->sectors)[range.first + i].assign(block.begin(), block.end());
    }
    return {};
}

}  // namespace sim
