// The controller's identity, capabilities, parameters and event log.
#include <chrono>

#include "handlers.h"
#include "wire/event.h"

namespace sim {
namespace {

using Id = wire::IDENTIFY_CONTROLLER;
using Parameters = wire::CONTROLLER_PARAMETERS;

// Byte offset of the first presence map; the second follows it directly. With maps of 32 bytes the
// second starts at 592 and the structure ends at 624.
constexpr std::uint16_t kPresenceMaps = 560;

// Mixed is what remains when the connectors disagree or share some other mode. Without connectors
// the first test holds for lack of a counterexample, and the mode is RAID.
Mode CurrentMode(const Controller& controller)
{
    const auto all_are = [&](Mode mode) {
        return std::ranges::all_of(controller.connectors, [&](const Connector& each) { return each.mode == mode; });
    };
    if (all_are(Mode::kRaid)) return Mode::kRaid;
    return all_are(Mode::kHba) ? Mode::kHba : Mode::kMixed;
}

void DescribeInventory(const Controller& controller, Id& id)
{
    const std::uint16_t numbers = controller.DeviceNumbers();
    const auto map_bytes = static_cast<std::uint16_t>(wire::MapBytes(numbers));
    id.set(Id::max_physical_devices, numbers);
    id.set(Id::configured_logical_drives, static_cast<std::uint16_t>(controller.logical_drives.size()));
    id.set(Id::enclosure_count, static_cast<std::uint8_t>(controller.enclosures.size()));
    id.set(Id::drives_present, kPresenceMaps);
    id.set(Id::other_devices_present, static_cast<std::uint16_t>(kPresenceMaps + map_bytes));
    id.set(Id::dwTotalStructureLength, kPresenceMaps + 2U * map_bytes);

    // The maps are looked up only after their offsets have been stored in the record.
    const auto drives = Id::drives_present.Locate(id.view(), numbers);
    const auto others = Id::other_devices_present.Locate(id.view(), numbers);
    for (const auto& [number, device] : controller.devices) {
        // Each present device sets its bit in exactly one of the two maps; an absent one is in
        // neither.
        if (device.present) (device.IsDrive() ? drives : others).set_bit(number);
    }
}

// The clock counts seconds from the start of 1970 in UTC. A clock of 0 gives century 19, year 70,
// month 1, day 1 and a time of 0:00:00.
void SetClock(Parameters& parameters, std::int64_t clock)
{
    using namespace std::chrono;
    const sys_seconds now{seconds{clock}};
    // Rounding down instead of towards zero keeps the time of day positive before 1970 too: -1
    // becomes 23:59:59 on the last day of 1969.
    const sys_days midnight = floor<days>(now);
    const year_month_day date{midnight};
    const hh_mm_ss time{now - midnight};
    parameters.set(Parameters::clock_century, static_cast<int>(date.year()) / 100);
    parameters.set(Parameters::clock_year, static_cast<int>(date.year()) % 100);
    parameters.set(Parameters::clock_month, static_cast<unsigned>(date.month()));
    parameters.set(Parameters::clock_day, static_cast<unsigned>(date.day()));
    parameters.set(Parameters::clock_hour, static_cast<std::uint32_t>(time.hours().count()));
    parameters.set(Parameters::clock_minute, static_cast<std::uint32_t>(time.minutes().count()));
    parameters.set(Parameters::clock_second, static_cast<std::uint32_t>(time.seconds().count()));
}

}  // namespace

Reply IdentifyController(Controller& controller, const Command&)
{
    // The answer is filled into a copy, so the live values never get into the stored settings.
    Id id = controller.settings.identify;
    id.set(Id::sVendorID, controller.vendor);
    id.set(Id::sProductID, controller.product);
    id.set(Id::running_firmware, controller.firmware);
    id.set(Id::pending_firmware, controller.firmware);
    // The slot is capped before it is narrowed to one byte; otherwise slot 256 would be reported
    // as 0. The full number goes into slot_number if the record has room for it.
    id.set(Id::short_slot_number, static_cast<std::uint8_t>(std::min<std::uint16_t>(controller.slot, wire::kNoNumber)));
    // These fields are written only if this controller's record publishes them.
    if (id.Publishes(Id::current_mode)) id.set(Id::current_mode, CurrentMode(controller));
    if (id.Publishes(Id::slot_number)) id.set(Id::slot_number, controller.slot);
    if (id.get(Id::has_long_firmware_versions)) {
        id.set(Id::long_running_firmware, controller.firmware);
        id.set(Id::long_pending_firmware, controller.firmware);
    }
    DescribeInventory(controller, id);
    return id;
}

Reply SenseFeaturePages(Controller& controller, const Command& command)
{
    using R = wire::FEATURE_PAGES_REPLY;
    using Header = wire::FEATURE_PAGE_HEADER;
    const Settings& settings = controller.settings;
    // Pages cannot be asked for one by one; an index other than the one for all pages is refused.
    if (!settings.identify.get(Id::has_feature_pages) || command.index != wire::kAllFeaturePages) return Refuse();

    R reply;
    // The stored bytes bring the data of the pages. The loop then writes the headers over them,
    // each at the sum of the sizes of the slots before it, and the final sum is the length of all
    // pages.
    reply.set(R::pages, settings.features.bytes);
    std::size_t offset = 0;
    for (const wire::FeaturePageSlot& slot : wire::kFeaturePageSlots) {
        const auto header = reply.view(R::pages).sub(offset);
        header.set(Header::page, slot.page);
        header.set(Header::subpage, slot.subpage);
        header.set(Header::data_length, static_cast<std::uint16_t>(slot.data_length));
        offset += slot.size();
    }
    reply.set(R::pages_length, static_cast<std::uint16_t>(offset));
    return reply;
}

Reply SenseControllerParameters(Controller& controller, const Command&)
{
    Parameters parameters = controller.settings.parameters;
    // Older controllers get the stored parameters as they are, without connector modes or a clock.
    if (!controller.IsModern()) return parameters;

    for (std::size_t number = 0; number < controller.connectors.size(); ++number) {
        const Connector& connector = controller.connectors[number];
        // A connector with no change pending reports its current mode as the pending one.
        parameters.set(Parameters::pending_connector_modes, number, connector.pending_mode.value_or(connector.mode));
    }
    SetClock(parameters, controller.clock);
    return parameters;
}

Reply SenseExpansionAbility(Controller& controller, const Command&)
{
    auto expansion = controller.settings.expansion;
    // Transformations that run and those that wait both have an original, so both are counted.
    const auto transforms = [](const auto& entry) { return entry.second.original.has_value(); };
    expansion.set(wire::EXPANSION_ABILITY::queued_transformations,
                  static_cast<std::uint8_t>(std::ranges::count_if(controller.logical_drives, transforms)));
    return expansion;
}

Reply NextEvent(Controller& controller, const Command& command)
{
    using R = wire::_ControllerEvent;
    // Without this bit, events of the serial log class are passed over but stay queued for a
    // caller that asks for them.
    const bool with_serial_log = (command.index & wire::kEventIndexSerialLog) != 0;
    const auto event = std::ranges::find_if(controller.events, [&](const Event& each) {
        return with_serial_log || each.event_class != wire::kSerialLogEventClass;
    });
    R record;
    // When no event fits, the answer is a blank record and not a refusal, so a caller can poll
    // until it gets one.
    if (event == controller.events.end()) return record;

    record.set(R::event_class_code, event->event_class);
    record.set(R::event_subclass_code, event->subclass);
    record.set(R::event_detail_code, event->detail);
    record.set(R::message, event->message);
    // Reading an event consumes it. It is erased last, since the record is filled through the same
    // iterator.
    controller.events.erase(event);
    return record;
}

}  // namespace sim
