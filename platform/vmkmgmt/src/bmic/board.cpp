// The controller as a board: power, sensors, manufacturing data, out-of-band access, firmware activation, clock.
#include <chrono>

#include "handlers.h"

namespace sim {
namespace {

// Turns one Sensor into a reply entry; SenseSensors places one for each sensor. The kind is
// temperature whatever the location.
wire::SENSOR_INFO Describe(const Sensor& sensor)
{
    using R = wire::SENSOR_INFO;
    // Every sensor gets these same three rising limits, whatever its own recorded maximum.
    constexpr std::uint32_t kThresholds[] = {95, 100, 105};
    R entry;
    entry.set(R::kind, wire::kTemperatureSensors);
    entry.set(R::location, sensor.location);
    entry.set(R::reading, sensor.celsius);
    entry.set(R::max_reading, sensor.maximum);
    for (std::size_t i = 0; i < std::size(kThresholds); ++i) entry.set(R::thresholds, i, kThresholds[i]);
    return entry;
}

}  // namespace

// The two requests are answered in different shapes: the present mode as the whole stored record,
// the default mode as a single byte that stays the same whatever mode is set.
Reply SensePowerMode(Controller& controller, const Command& command)
{
    if (command.index == wire::power::kSenseMode) return controller.settings.power;
    if (command.index != wire::power::kSenseDefaultMode) return Refuse();
    return Bytes{static_cast<std::uint8_t>(wire::PowerMode::kMaximum)};
}

Reply SenseSensors(Controller& controller, const Command&)
{
    using Header = wire::SENSE_SENSORS_INFO_FIXED;
    const std::size_t count = controller.sensors.size();
    // The offset of the entry after the last is also the length of the reply, so a controller
    // without sensors answers with the header alone and a count of 0.
    Bytes data(Header::EntryOffset(count));
    ViewOf(data).set(Header::number_of_sensors, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        ViewOf(data).sub(Header::EntryOffset(i)).assign(Describe(controller.sensors[i]).bytes);
    }
    return data;
}

// Only the product and the serial come from the controller; the other fields are the same for each
// one.
Reply SenseManufacturingData(Controller& controller, const Command& command)
{
    using R = wire::MANUFACTURING_DATA;
    if (command.index != wire::kManufacturingDataIndex) return Refuse();
    R data;
    data.set(R::first_code, BytesOf("20240314"));
    data.set(R::first_text, BytesOf(controller.product));
    data.set(R::second_text, BytesOf(controller.serial));
    data.set(R::second_code, BytesOf("REV-B"));
    data.set(R::third_code, 1);
    data.set(R::part_number, BytesOf("PN-550100"));
    return data;
}

Reply SenseOutOfBand(Controller& controller, const Command& command)
{
    if (command.index == wire::out_of_band::kSenseI2cConfiguration) return controller.settings.i2c;
    if (command.index == wire::out_of_band::kSenseMessageInterface) return controller.settings.out_of_band;
    return Refuse();
}

Reply SetOutOfBand(Controller& controller, const Command& command)
{
    using Interface = wire::OOB_MESSAGE_INTERFACE;
    using I2c = wire::PBSI_CONFIGURATION;
    constexpr unsigned kAddressShift = 24;
    Settings& settings = controller.settings;
    if (command.index == wire::out_of_band::kSetMessageInterface) {
        // Only the pending part is taken from the payload, so the settings in force stay as they
        // are until Reboot makes the pending ones current.
        settings.out_of_band.set(Interface::pending, ViewOf(command.payload).as<Interface>().get(Interface::pending));
    } else if (command.index % (1U << kAddressShift) == 0) {
        settings.i2c.set(I2c::i2c_address, static_cast<std::uint8_t>(command.index >> kAddressShift));
        // The settings have no payload of their own; they come in the low byte of the command's
        // drive field.
        settings.i2c.set(I2c::settings, static_cast<std::uint8_t>(command.drive));
    } else {
        return Refuse();
    }
    return {};
}

Reply SetTime(Controller& controller, const Command& command)
{
    using namespace std::chrono;
    using R = wire::CONTROLLER_TIME;
    const auto request = ViewOf(command.payload).as<R>();
    // Each field holds two decimal digits, one in each half of the byte: 0x25 gives 2 * 10 + 5 =
    // 25. With century 0x20 and year 0x25 the year is 2025.
    const auto bcd = [&](auto field) { return request.get(field) / 16U * 10U + request.get(field) % 16U; };
    const year_month_day date{year(static_cast<int>(bcd(R::century) * 100 + bcd(R::year))), month(bcd(R::month)),
                              day(bcd(R::day))};
    // Both tags and the date are checked before the clock is touched, so a refused request, such
    // as one for 30 February, leaves the old time in place.
    if (request.get(R::start_tag) != R::kStartTag || request.get(R::end_tag) != R::kEndTag || !date.ok())
        return Refuse();

    const sys_seconds now = sys_days(date) + hours(bcd(R::hour)) + minutes(bcd(R::minute)) + seconds(bcd(R::second));
    // No time zone is applied, because Controller::clock counts local time.
    controller.clock = now.time_since_epoch().count();
    return {};
}

Reply SenseFirmwareActivation(Controller& controller, const Command& command)
{
    return command.index == wire::kOfaStatusIndex ? Reply(controller.settings.firmware_activation) : Refuse();
}

}  // namespace sim
