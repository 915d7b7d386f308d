// The ready-made machines.
#include "sim/builders.h"

namespace sim {
namespace {

/// 100 GiB, less what does not fill a cylinder.
constexpr std::uint64_t kHundredGigabytes = 209'712'000;

// Drives 0 and 1 form the mirror; the other two belong to no logical drive.
Controller DefaultLegacyController()
{
    Controller controller = LegacyController();
    AddDrives(controller, 4);
    AddLogicalDrive(controller, Raid::k1, {0, 1}).label = "Boot";
    return controller;
}

Controller DefaultModernController()
{
    Controller controller = ModernController();
    AddDrives(controller, 9);
    AddDrives(controller, 2, Ssd());
    // Numbers 16 and 17 are given outright and lie above those of the eleven drives.
    AddDevice(controller, 16, Expander());
    AddDevice(controller, 17, EnclosureProcessor());
    controller.enclosures[0].product = "BACKPLANE 12SFF";

    AddLogicalDrive(controller, Raid::k1, {0, 1}, kHundredGigabytes).label = "System";
    // Three drives in RAID 5 leave two for data, so each has to hold about half of these blocks.
    LogicalDrive& data = AddLogicalDrive(controller, Raid::k5, {2, 3, 4}, 8 * kHundredGigabytes);
    data.label = "Datastore";
    data.spares = {5};
    return controller;
}

constexpr std::uint8_t kShelves = 8;
constexpr std::uint8_t kShelfDrives = 46;
// A shelf of 46 drives makes four arrays of eleven and leaves two drives unconfigured. With two
// logical drives on each array, that is 8 per shelf and 64 on all eight shelves.
constexpr std::uint8_t kArrayDrives = 11;

void AddShelf(Controller& controller, std::uint8_t shelf)
{
    const auto connectors = controller.connectors.size();
    // Shelves are dealt out to the connectors in turn, and the box number rises with each round.
    // With four connectors, shelf 5 would be box 5 / 4 + 1 = 2 on connector 5 % 4 = 1.
    const Path path{static_cast<std::uint8_t>(shelf % connectors), static_cast<std::uint8_t>(shelf / connectors + 1)};
    controller.enclosures[shelf] = {.product = "SHELF 46SFF",
                                    .serial = controller.serial + "E0" + std::to_string(shelf),
                                    .paths = {path},
                                    .external = controller.connectors[path.connector].external};
    const auto add = [&](Device device, std::uint8_t bay = kNoBay) {
        device.paths = {path};
        device.bay = bay;
        // The number that AddDrives assigns is passed back, so the arrays need no assumption about
        // which numbers were free.
        return AddDrives(controller, 1, std::move(device)).front();
    };

    Numbers array;
    for (std::uint8_t bay = 1; bay <= kShelfDrives; ++bay) {
        array.push_back(add(Hdd(), bay));
        if (array.size() < kArrayDrives) continue;
        // Both logical drives share the same eleven drives. RAID 5 spreads the blocks over ten of
        // them and RAID 6 over nine, so a drive must hold about 210 + 233 million blocks.
        AddLogicalDrive(controller, Raid::k5, array, 10 * kHundredGigabytes);
        AddLogicalDrive(controller, Raid::k6, array, 10 * kHundredGigabytes);
        array.clear();
    }
    add(Expander());
    add(EnclosureProcessor());
}

}  // namespace

Machine DefaultMachine() { return {{DefaultLegacyController(), DefaultModernController()}}; }

Controller LargestController(std::uint32_t number)
{
    Controller controller = ModernController(number);
    for (std::uint8_t shelf = 0; shelf < kShelves; ++shelf) AddShelf(controller, shelf);
    return controller;
}

// The numbers run from 0. Discover has room for kControllersPerDriver controllers of one driver,
// so more than that would not all be listed.
Machine LargestMachine(std::uint32_t controllers)
{
    Machine machine;
    for (std::uint32_t number = 0; number < controllers; ++number) {
        machine.controllers.push_back(LargestController(number));
    }
    return machine;
}

}  // namespace sim
