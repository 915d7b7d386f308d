/*
 * Builds a Machine from a JSON file. ReadMachineFile loads the text, ReadMachine parses it and
 * goes through the controllers, and ReadController passes their lists on to the functions for
 * enclosures, devices, logical drives and events. Controllers and devices start as the ready-made
 * ones of their kind, and the keys present overwrite single fields. Lists are read in an order
 * that lets later ones refer to earlier ones. Whatever is wrong ends the reading with an error
 * that names the key.
 */
#include "sim/machine_file.h"

#include <rapidjson/error/en.h>

#include <fstream>
#include <sstream>

#include "handlers.h"
#include "json_node.h"
#include "sim/builders.h"

namespace sim {
namespace {

// The message in ReadPaths spells this number out, so change both together.
constexpr std::size_t kMostPaths = 4;
constexpr std::size_t kMostLuns = 4;

// The table holds functions rather than controllers, so only the chosen kind is built.
constexpr Named<Controller (*)(std::uint32_t)> kControllers[] = {
    {"modern", ModernController}, {"legacy", LegacyController}, {"largest", LargestController}};
constexpr Named<Driver> kDrivers[] = {{"nhpsa", Driver::kNhpsa}, {"smartpqi", Driver::kSmartPqi}};
constexpr Named<Battery> kBatteries[] = {{"none", Battery::kNone},
                                         {"charged", Battery::kCharged},
                                         {"charging", Battery::kCharging},
                                         {"failed", Battery::kFailed}};
// "10" and "50" give the same Raid as "1" and "5". ReadLogicalDrive tells "50" and "60" apart by
// their parity groups.
constexpr Named<Raid> kLevels[] = {
    {"0", Raid::k0},  {"1", Raid::k1}, {"10", Raid::k1}, {"5", Raid::k5},
    {"50", Raid::k5}, {"6", Raid::k6}, {"60", Raid::k6}, {"triple", Raid::kTripleMirror}};
// Each entry must be a function without arguments, and a lambda without captures converts to one.
constexpr Named<Device (*)()> kDevices[] = {
    {"hdd", [] { return Hdd(); }},
    {"hdd-512e", [] { return Hdd512e(); }},
    {"hdd-4k", [] { return Hdd4k(); }},
    {"ssd", [] { return Ssd(); }},
    {"nvme", [] { return NvmeSsd(); }},
    {"expander", Expander},
    {"enclosure-processor", EnclosureProcessor},
};

// `limit` is exclusive: the highest number accepted is limit - 1. The error names the "number"
// key, not the whole item.
template <class Map>
std::uint16_t ReadFreeNumber(JsonNode& node, const Map& taken, std::size_t limit)
{
    const JsonNode key = node.Required("number");
    const auto number = key.InRange<std::uint16_t>(0, limit - 1);
    if (taken.contains(number)) key.Reject("is used twice");
    return number;
}

void ReadPaths(JsonNode& node, const Controller& controller, std::vector<Path>& paths)
{
    const auto list = node.Find("paths");
    if (!list) return;
    // A list in the file replaces the paths of the ready-made device or enclosure as a whole;
    // without the key they stay.
    paths.clear();
    node.ForEach("paths", [&](JsonNode& item) {
        Path& path = paths.emplace_back();
        path.connector = item.Required("connector").InRange<std::uint8_t>(0, controller.connectors.size() - 1);
        item.Read("box", path.box);
        item.Read("failed", path.failed);
    });
    // Checked after reading, so an empty list is refused as well.
    if (paths.empty() || paths.size() > kMostPaths) list->Reject("must hold one to four paths");
}

void ReadEnclosure(JsonNode& node, Controller& controller)
{
    Enclosure& enclosure =
        controller.enclosures[node.Required("number").InRange<std::uint16_t>(0, kEnclosureNumbers - 1)];
    node.Read("vendor", enclosure.vendor);
    node.Read("product", enclosure.product);
    node.Read("serial", enclosure.serial);
    node.Read("external", enclosure.external);
    node.Read("fan_failed", enclosure.fan_failed);
    node.Read("overheated", enclosure.overheated);
    node.Read("power_supply_failed", enclosure.power_supply_failed);
    ReadPaths(node, controller, enclosure.paths);
}

void ReadDevice(JsonNode& node, Controller& controller)
{
    const std::uint16_t number = ReadFreeNumber(node, controller.devices, controller.DeviceNumbers());
    // OneOf returns the builder, and the last pair of parentheses calls it.
    Device device = node.Required("kind").OneOf(kDevices)();
    node.Read("vendor", device.vendor);
    node.Read("product", device.product);
    node.Read("serial", device.serial);
    node.Read("firmware", device.firmware);
    node.Read("blocks", device.blocks);
    node.Read("bay", device.bay);
    node.Read("present", device.present);
    node.Read("failure", device.failure);
    node.Read("smart_tripped", device.smart_tripped);
    node.Read("temperature", device.temperature);
    // Read would accept 0 and anything else that fits the type, so the range is given here.
    if (const auto luns = node.Find("luns")) device.luns = luns->InRange<std::uint8_t>(1, kMostLuns);
    ReadPaths(node, controller, device.paths);
    // The device is handed over last, with all its fields set.
    AddDevice(controller, number, std::move(device));
}

void ReadLogicalDrive(JsonNode& node, Controller& controller)
{
    const JsonNode level = node.Required("raid");
    const auto name = level.As<std::string>();
    std::uint8_t parity_groups = name == "50" || name == "60" ? 2 : 0;
    // Asked for only with "50" and "60", so that with any other level the key is rejected as
    // unknown.
    if (parity_groups != 0) node.Read("parity_groups", parity_groups);
    std::uint64_t blocks = 0;
    node.Read("blocks", blocks);

    const auto drives = node.Required("drives").As<Numbers>();
    LogicalDrive& volume = AddLogicalDrive(controller, level.OneOf(kLevels), drives, blocks, parity_groups);
    node.Read("label", volume.label);
    node.Read("spares", volume.spares);
    node.Read("auto_replace_spares", volume.auto_replace_spares);
    node.Read("status", volume.status);
    // Spares are looked up among the devices, which therefore have to be read before the logical
    // drives.
    for (const std::uint16_t spare : volume.spares) {
        if (!controller.devices.contains(spare)) node.Required("spares").Reject("names a drive that does not exist");
    }
}

void ReadEvent(JsonNode& node, Controller& controller)
{
    // Events keep the order of the file. Only "class" is required.
    Event& event = controller.events.emplace_back();
    event.event_class = node.Required("class").As<std::uint16_t>();
    node.Read("subclass", event.subclass);
    node.Read("detail", event.detail);
    node.Read("message", event.message);
}

Controller ReadController(JsonNode& node, const Machine& machine)
{
    const auto build = node.Required("kind").OneOf(kControllers);
    const auto key = node.Find("number");
    // Without the key the number is 0, so a second controller of the same driver has to state one.
    Controller controller = build(key ? key->InRange<std::uint32_t>(0, kControllersPerDriver - 1) : 0);
    node.Read("driver", controller.driver, kDrivers);
    // Has to follow the reading of "driver", because two controllers may share a number if their
    // drivers differ.
    for (const Controller& other : machine.controllers) {
        if (other.driver == controller.driver && other.number == controller.number) {
            node.Reject("needs a \"number\" that no other controller of its driver has");
        }
    }
    node.Read("pci_segment", controller.pci.segment);
    node.Read("pci_bus", controller.pci.bus);
    node.Read("slot", controller.slot);
    node.Read("vendor", controller.vendor);
    node.Read("product", controller.product);
    // The shelves of the "largest" kind got their serials from the builder's serial and do not
    // follow this key.
    node.Read("serial", controller.serial);
    node.Read("firmware", controller.firmware);
    node.Read("battery", controller.battery, kBatteries);
    node.ForEach("enclosures", [&](JsonNode& item) { ReadEnclosure(item, controller); });
    node.ForEach("devices", [&](JsonNode& item) { ReadDevice(item, controller); });
    node.ForEach("logical_drives", [&](JsonNode& item) { ReadLogicalDrive(item, controller); });
    node.ForEach("events", [&](JsonNode& item) { ReadEvent(item, controller); });
    return controller;
}

Machine ReadMachine(const std::string& text)
{
    rapidjson::Document document;
    // The iterative parser keeps its state on the heap, so deep nesting in the file cannot exhaust
    // the call stack.
    if (document.Parse<rapidjson::kParseIterativeFlag>(text).HasParseError()) {
        throw MachineFileError("at byte " + std::to_string(document.GetErrorOffset()) + ": " +
                               rapidjson::GetParseError_En(document.GetParseError()));
    }
    JsonNode root(document, "");
    // ForEach takes a missing list for an empty one, so the key is demanded here. An empty list is
    // accepted and gives a machine without controllers.
    root.Required("controllers");
    Machine machine;
    // The controller is read before it is appended, so ReadController compares it only with the
    // earlier ones.
    root.ForEach("controllers", [&](JsonNode& item) { machine.controllers.push_back(ReadController(item, machine)); });
    root.RejectUnknownKeys();
    return machine;
}

}  // namespace

Machine ReadMachineFile(const std::string& path)
{
    const std::ifstream file(path);
    if (!file) throw MachineFileError(path + ": cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    try {
        return ReadMachine(text.str());
    } catch (const MachineFileError& error) {
        // Puts the path in front, as in "machine.json: controllers[0].kind: is missing".
        throw MachineFileError(path + ": " + error.what());
    }
}

}  // namespace sim
