// The controller's commands that act on physical drives.
#include "wire/drive_commands.h"

#include "handlers.h"
#include "sim/incidents.h"
#include "unconfirmed_values.h"
#include "wire/erase.h"

namespace sim {
namespace {

using Leds = wire::IDENTIFICATION_LEDS;

// The entries start right behind the header, so this is both the header length reported and the
// offset at which the entries are written.
constexpr std::uint32_t kEraseHeaderLength = 664;
constexpr std::uint8_t kEraseInProgress = 2;

// An unknown number, a device that is no drive and a drive that does not work all give a null
// pointer, so callers need a single test.
Device* FindWorkingDrive(Controller& controller, std::uint16_t number)
{
    Device* device = Find(controller.devices, number);
    return device && device->IsDrive() && device->Works() ? device : nullptr;
}

// The index combines the drive number with the request, so it matches only if it names the same
// drive as the command.
bool Asks(const Command& command, std::uint32_t what)
{
    return command.index == wire::DeviceIndex(command.drive, what);
}

}  // namespace

Reply SenseLeds(Controller& controller, const Command&)
{
    Leds leds;
    leds.set(Leds::duration, controller.led_duration);
    leds.set(Leds::elapsed, controller.led_elapsed);
    // This is never 0, and SetLeds relies on that to recognise a record that came from here.
    leds.set(Leds::maint_op, Leds::structure_length.end);
    leds.set(Leds::wMaximumPhysicalDevicesSupported, controller.DeviceNumbers());
    // There is one state byte for each device number, whether or not a device has it.
    leds.set(Leds::structure_length,
             static_cast<std::uint32_t>(Leds::structure_length.end + controller.DeviceNumbers()));
    for (const auto& [number, device] : controller.devices) {
        if (device.led_lit) leds.states().sub(number).set(wire::U8<0>{}, Leds::kLit);
    }
    return leds;
}

Reply SetLeds(Controller& controller, const Command& command)
{
    const auto leds = ViewOf(command.payload).as<Leds>();
    // A caller has to read the record, change it and write it back. One built from zeros is
    // objected to before any LED changes.
    if (leds.get(Leds::maint_op) == 0) return Object("the LED record was not read from the controller");

    controller.led_duration = leds.get(Leds::duration);
    controller.led_elapsed = leds.get(Leds::elapsed);
    // The record replaces the state of all devices, so one that it does not show as lit goes dark.
    for (auto& [number, device] : controller.devices) {
        device.led_lit = Leds::IsLit(leds.states().sub(number).get(wire::U8<0>{}));
    }
    return {};
}

Reply SenseEraseStatus(Controller& controller, const Command&)
{
    using R = wire::ERASE_STATE;
    using Entry = wire::ERASE_ENTRY;
    // There is an entry for each possible device number, not just for drives being erased, so a
    // reader can index by number.
    Bytes data(kEraseHeaderLength + controller.DeviceNumbers() * Entry::kSize);
    const auto reply = ViewOf(data);
    reply.set(R::header_length, kEraseHeaderLength);
    reply.set(R::wMaximumPhysicalDevicesSupported, controller.DeviceNumbers());
    reply.set(R::wMaximumLogicalDevicesSupported, kLogicalDriveNumbers);
    reply.set(R::dwTotalStructureLength, static_cast<std::uint32_t>(data.size()));
    for (const auto& [number, device] : controller.devices) {
        // A drive that is not being erased keeps its blank entry. An erase at 0 percent still
        // counts, as the test asks whether there is a value and not how large it is.
        if (!device.erase_percent) continue;
        Entry entry;
        entry.set(Entry::status, kEraseInProgress);
        entry.set(Entry::kind, wire::erase_kind::kOnePass);
        entry.set(Entry::percent, *device.erase_percent);
        reply.sub(kEraseHeaderLength).set(wire::ERASE_ENTRIES::entries, number, entry);
    }
    return data;
}

Reply SenseMnpStatistics(Controller& controller, const Command& command)
{
    const Device* drive = FindWorkingDrive(controller, command.drive);
    if (!drive || !Asks(command, wire::mnp_statistics::kSense)) return Refuse();
    wire::MNP_STATISTICS statistics;
    statistics.set(wire::MNP_STATISTICS::service_minutes, drive->service_minutes);
    return statistics;
}

Reply ResetMnpStatistics(Controller& controller, const Command& command)
{
    Device* drive = FindWorkingDrive(controller, command.drive);
    const bool is_signed = ViewOf(command.payload).get(wire::MNP_RESET::signature) == unconfirmed::kMnpResetSignature;
    // The plain reset needs no signature; the other form counts only with the expected one in the
    // payload.
    const bool is_reset = Asks(command, wire::mnp_statistics::kReset) ||
                          (Asks(command, wire::mnp_statistics::kResetWithSignature) && is_signed);
    if (!drive || !is_reset) return Refuse();
    drive->service_minutes = 0;
    return {};
}

Reply SenseDriveOemData(Controller& controller, const Command& command)
{
    const Device* drive = FindWorkingDrive(controller, command.drive);
    // The data returned is the serial number, byte for byte and with no terminator added.
    return drive ? Reply(Bytes(drive->serial.begin(), drive->serial.end())) : Refuse();
}

Reply RequeryDevice(Controller& controller, const Command& command)
{
    using R = wire::REQUERY_DEVICE;
    const auto request = ViewOf(command.payload).as<R>();
    const std::uint32_t device = request.get(R::device);
    // The value for all devices is tested first, as it is no device number to look up.
    const bool exists = device == R::kAllDevices || Find(controller.devices, device);
    return request.get(R::action) == R::kRequery && exists ? Reply{} : Refuse();
}

Reply RefreshSecurityStatus(Controller& controller, const Command& command)
{
    constexpr std::uint16_t kAllDrives = 0xFFFF;
    // The request is only checked and changes nothing; the drive must exist unless all are meant.
    return command.drive == kAllDrives || controller.devices.contains(command.drive) ? Reply{} : Refuse();
}

Reply DisableDrive(Controller& controller, const Command& command)
{
    // The drive is named in the payload here, not by the command's own drive field.
    const std::uint16_t number = ViewOf(command.payload).get(wire::DISABLE_DRIVE::device);
    const Device* drive = Find(controller.devices, number);
    // The drive must be present but need not work, or one that was taken offline could not be
    // enabled again.
    if (command.payload.size() != wire::DISABLE_DRIVE::kSize || !drive || !drive->IsDrive() || !drive->present) {
        return Refuse();
    }
    switch (command.index) {
        case wire::kDisableDriveIndex: TakeDriveOffline(controller, number); return {};
        case wire::kReenableDriveIndex: BringDriveOnline(controller, number); return {};
        default: return Refuse();
    }
}

}  // namespace sim
