// Connectors, enclosures and the devices in them.
#include "handlers.h"
#include "wire/enclosure.h"
#include "wire/subsystem_parameters.h"

namespace sim {
namespace {

using Subsystem = wire::SENSE_SUBSYSTEM_PARAMETERS;
using Box = wire::SENSE_BUS_PARAMETERS;
using Identity = wire::IDENTIFY_PHYSICAL_DRIVE;

// Connector n owns phys 4n to 4n + 3; the masks, SAS addresses and phy numbers below all rest on
// this.
constexpr std::size_t kPhysPerConnector = 4;
// The low four bits, 0xF. Being 64 bits wide, it can be shifted for connectors 0 to 15 without
// losing bits.
constexpr std::uint64_t kPhysOfFirstConnector = (1U << kPhysPerConnector) - 1;
// The lowest bay count an enclosure reports, even when its devices sit in fewer bays.
constexpr std::uint8_t kFewestBays = 8;
constexpr std::uint8_t kVendorWidth = 8;
constexpr std::uint8_t kAttachedToExpander = 5;
constexpr std::uint8_t kCarrierAuthenticated = 1;
constexpr std::uint16_t kEnclosureMapOffset = 1400;
// On the scale of Device::endurance_used; a drive at or above this value is reported as worn out.
constexpr std::uint16_t kAllEnduranceUsed = 10'000;

std::string ShortConnectorName(std::size_t connector) { return "C" + std::to_string(connector); }

/// Whether the controller knows of the device: it forgets a pulled drive unless a logical drive names it.
bool IsKnown(const Controller& controller, std::uint16_t number, const Device& device)
{
    return device.present || IsConfigured(controller, number);
}

// Group picks the reply's arrays for internal or external connectors. `number` counts across both
// kinds and gives the phys, address and name, while `position` is the slot within Group's arrays.
// Swapping them would go unnoticed until a controller has both kinds.
template <class Group>
void DescribeConnector(const Controller& controller, std::uint8_t number, std::size_t position, Subsystem& reply)
{
    // Connector 2 gets 0xF << 8, which is phys 8 to 11.
    const std::uint64_t phys = kPhysOfFirstConnector << (kPhysPerConnector * number);
    wire::PORT_RECORD port;
    port.set(wire::PORT_RECORD::phy_map, phys);
    port.set(wire::PORT_RECORD::name, ShortConnectorName(number));

    using R = wire::CONNECTOR_RECORD;
    R connector;
    // Addresses advance by four per connector, one for each phy, so connector 2 reports wwn + 8.
    connector.set(R::sas_address, NameBytes(controller.wwn + kPhysPerConnector * number));
    connector.set(R::link_rate, controller.IsModern() ? wire::link_rate::k12Gbps : wire::link_rate::k6Gbps);
    // For other controllers these three fields keep the record's defaults.
    if (controller.IsModern()) {
        connector.set(R::number, number);
        connector.set(R::current_mode, static_cast<std::uint8_t>(controller.connectors[number].mode));
        connector.set(R::active_phy_map, phys);
    }
    reply.set(Group::ports, position, port);
    reply.set(Group::connectors, position, connector);
    reply.set(Group::long_names, position, ConnectorName(number));
}

/// Drives and enclosures describe their paths with fields of the same names.
template <class R>
void DescribePaths(const std::vector<Path>& paths, R& reply)
{
    // Bit i and array element i describe the same path. A failed path still counts as present, so
    // a reader needs both masks to find the usable ones.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        reply.view(R::present_paths).set_bit(i);
        reply.view(R::failed_paths).set_bit(i, paths[i].failed);
        reply.set(R::path_connector_names, i, ShortConnectorName(paths[i].connector));
        reply.set(R::path_long_connector_names, i, ConnectorName(paths[i].connector));
        reply.set(R::path_box_numbers, i, paths[i].box);
    }
    // The top-level box number is that of the active path. Indexing with ActivePath means that the
    // list must hold at least one path.
    reply.set(R::bActivePathNumber, ActivePath(paths));
    reply.set(R::box_number, paths[ActivePath(paths)].box);
}

// Fills in what depends on the devices: the expander and SEP lists, the drive map and the bay
// count. It expects a fresh box, because the lists grow from the counts already stored in it.
void DescribeContents(const Controller& controller, const Enclosure& enclosure, Box& box)
{
    // Appends a number to one of the box's lists, using the stored count as the next free slot:
    // with a count of 2 the number goes into slot 2 and the count becomes 3. The number has to be
    // written before the count moves on.
    const auto list = [&](auto count, auto numbers, std::uint16_t number) {
        box.set(numbers, box.get(count), number);
        box.set(count, static_cast<std::uint8_t>(box.get(count) + 1));
    };
    // The map's offset and size go in before the loop, because Locate below gets nothing but the
    // box itself to find the map with.
    box.set(Box::device_map, controller.IsModern() ? kEnclosureMapOffset : std::uint16_t{0});
    box.set(Box::device_map_bits, controller.DeviceNumbers());
    std::uint8_t bays = kFewestBays;
    for (const auto& [number, device] : controller.devices) {
        // Skipped devices count for nothing here, not even for the bay count. A pulled drive that
        // a logical drive still names stays in the map.
        if (!SitsIn(device, enclosure) || !IsKnown(controller, number, device)) continue;
        if (device.type == DeviceType::kExpander) list(Box::expander_count, Box::expander_numbers, number);
        if (device.type == DeviceType::kEnclosureProcessor) list(Box::sep_count, Box::sep_numbers, number);
        if (device.IsDrive()) Box::device_map.Locate(box.view()).set_bit(number);
        // kNoBay marks a device without a bay and must not enter the maximum. Drives in bays 1 to
        // 4 leave the count at 8, while one in bay 12 raises it to 12.
        if (device.bay != kNoBay) bays = std::max(bays, device.bay);
    }
    box.set(Box::bay_count, bays);
}

// The three reports_ bits are fixed, so the box claims to monitor temperature, fans and power
// supplies whatever its state. The last three bits carry the enclosure's actual condition.
void DescribeCondition(const Enclosure& enclosure, Box& box)
{
    box.set(Box::external, enclosure.external);
    box.set(Box::internal, !enclosure.external);
    box.set(Box::reports_temperature, true);
    box.set(Box::reports_fans, true);
    box.set(Box::reports_power_supplies, true);
    box.set(Box::temperature_critical, enclosure.overheated);
    box.set(Box::fan_failed, enclosure.fan_failed);
    box.set(Box::power_supply_failed, enclosure.power_supply_failed);
}

// Just the interface code and the product string vary by enclosure; the other values are the same
// for all boxes.
void DescribeBackplane(const Enclosure& enclosure, Box& box)
{
    box.set(Box::backplane_interface, enclosure.backplane_code);
    box.set(Box::ubm_major_version, 1);
    box.set(Box::ubm_minor_version, 5);
    box.set(Box::ubm_pci_vendor_id, 0x5A11);
    box.set(Box::ubm_manager_device_code, 0x0101);
    box.set(Box::sPartNumber, "PN-550200");
    box.set(Box::sProductString, enclosure.product);
}

// Runs for drives, expanders and enclosure processors alike, so it sets nothing that needs a
// medium.
void DescribeIdentity(const Device& device, std::uint8_t lun, Identity& id)
{
    std::string model = device.vendor;
    // Pads or cuts the vendor to eight characters so that the product starts at a fixed column:
    // "ATA" is followed by five spaces, "SIMULA" by two.
    model.resize(kVendorWidth, ' ');
    model += device.product;
    id.set(Identity::sDriveModel, model);
    id.set(Identity::sFullLengthDeviceModel, model);
    id.set(Identity::sDriveSerialNumber, device.serial);
    id.set(Identity::sDriveFirmwareRevision, device.firmware);
    id.set(Identity::device_type, device.type);
    id.set(Identity::not_a_disk, !device.IsDrive());

    // Each LUN has its own name, counted up from the device's: LUN 1 reports wwid + 1. AddDevice
    // leaves the low byte of the names it makes clear, which gives room for this.
    const auto name = NameBytes(device.wwid + lun);
    id.set(Identity::bWWID, name);
    id.set(Identity::bDeviceUniqueID, name);
    if (device.type != DeviceType::kNvme) return;
    // An NVMe unique ID goes on after the eight name bytes with the namespace number as eight
    // big-endian bytes. Namespaces count from 1, so LUN 0 gives 1.
    id.view(Identity::bDeviceUniqueID).sub(name.size()).assign(NameBytes(lun + 1U));
    id.set(Identity::first_pci_value, 0x5A11);
    id.set(Identity::second_pci_value, 0x0960);
}

void DescribeMedium(const Device& drive, Identity& id)
{
    id.set(Identity::block_size, drive.block_size);
    id.set(Identity::physical_block_exponent, drive.physical_block_exponent);
    // The full count goes into the extended field on the next line; this one gets the value
    // limited by Saturated.
    id.set(Identity::total_blocks, Saturated(drive.blocks));
    id.set(Identity::extended_total_blocks, drive.blocks);
    id.set(Identity::reserved_blocks, drive.reserved_blocks);
    id.set(Identity::lun_count, drive.luns);
    id.set(Identity::rotational_speed, drive.rpm);

    // The speed alone tells the two kinds of medium apart. It also decides the sanitize method:
    // overwriting for spinning disks, block erase for solid state, never both.
    const bool solid_state = drive.rpm == kSolidState;
    id.set(Identity::solid_state, solid_state);
    id.set(Identity::has_wear_gauge, solid_state);
    id.set(Identity::endurance_used, drive.endurance_used);
    // Tested for spinning disks too, whose endurance_used the builders leave at its default. A new
    // solid-state drive from the builders starts at 300, far below the limit.
    id.set(Identity::smart_worn_out, drive.endurance_used >= kAllEnduranceUsed);
    id.set(Identity::sanitize_overwrite, !solid_state);
    id.set(Identity::sanitize_block_erase, solid_state);
    id.set(Identity::rpi_capable, true);
    id.set(Identity::write_cache_changeable, true);
    id.set(Identity::ncq_supported, drive.type == DeviceType::kSata);
    id.set(Identity::ncq_enabled, drive.type == DeviceType::kSata);
}

void DescribeHealth(const Device& drive, Identity& id)
{
    // The maximum is derived rather than recorded: a drive at 35 degrees reports 42, and the
    // figure moves with the current temperature.
    constexpr std::uint8_t kWarmestBy = 7;
    constexpr std::uint8_t kTooHot = 60;
    id.set(Identity::stamped, true);
    // An absent drive gets this far just because a logical drive names it. Its removal then takes
    // precedence over any failure recorded earlier.
    id.set(Identity::last_failure_reason,
           static_cast<std::uint8_t>(drive.present ? drive.failure : Failure::kHotRemoved));
    id.set(Identity::smart_supported, true);
    id.set(Identity::smart_enabled, true);
    id.set(Identity::smart_errors_since_power_on, drive.smart_tripped);
    id.set(Identity::masked_with_invalid_ccm, drive.invalid_metadata);
    // What counts is that a percentage exists, so an erase at 0 percent is already running.
    id.set(Identity::erase_running, drive.erase_percent.has_value());
    id.set(Identity::current_temperature, drive.temperature);
    id.set(Identity::maximum_temperature, static_cast<std::uint8_t>(drive.temperature + kWarmestBy));
    id.set(Identity::temperature_threshold, kTooHot);
    id.set(Identity::power_on_hours, drive.power_on_hours);
    id.set(Identity::carrier_authentication, kCarrierAuthenticated);
    id.set(Identity::carrier_application_version, 11);
    id.set(Identity::sed_flags, drive.sed_flags);
}

// Reads connector_mode back from the reply, so DescribePlace must have filled it in first.
void DescribeUse(const Controller& controller, std::uint16_t number, Identity& id)
{
    for (const auto& [unused, volume] : controller.logical_drives) {
        // The binary search needs the member list in ascending order, which AddLogicalDrive
        // ensures by sorting. Other code that changes the list has to keep it sorted.
        if (std::ranges::binary_search(volume.drives, number)) id.set(Identity::data_drive, true);
        if (Contains(volume.spares, number)) id.set(Identity::hot_spare, true);
    }
    // The host sees a drive directly if its connector is not in pure RAID mode and no logical
    // drive uses it. In a mixed mode, joining a logical drive therefore hides the drive.
    const bool exposed = Mode{id.get(Identity::connector_mode)} != Mode::kRaid && !IsConfigured(controller, number);
    id.set(Identity::exposed_to_host, exposed);
    id.set(Identity::hba_drive, exposed);
}

/// An expander takes all phys of its connector and shares them out; without one, each drive has a phy of its own.
void DescribePhys(const Controller& controller, const Device& device, bool shared, Identity& id)
{
    const bool is_expander = device.type == DeviceType::kExpander;
    const std::size_t first = kPhysPerConnector * device.paths[ActivePath(device.paths)].connector;
    for (std::size_t phy = 0; phy < kPhysPerConnector; ++phy) {
        // Without an expander the bay picks the phy, counting bays from 1: bay 6 gives (6 - 1) % 4
        // = 1, which on connector 1 is controller phy 5.
        const bool used = shared || is_expander || phy == (device.bay - 1U) % kPhysPerConnector;
        id.view(Identity::controller_phy_map).set_bit(first + phy, used);
    }

    // These are the device's own phys, not the controller's: four for an expander, otherwise one
    // per path.
    const std::size_t phys = is_expander ? kPhysPerConnector : device.paths.size();
    // The link runs at the slower side's rate, so a 12 Gbps drive behind a legacy controller
    // negotiates 6 Gbps but still reports 12 as its maximum.
    const std::uint8_t rate =
        std::min(device.link_rate, controller.IsModern() ? wire::link_rate::k12Gbps : wire::link_rate::k6Gbps);
    id.set(Identity::phy_count, static_cast<std::uint16_t>(phys));
    for (std::size_t phy = 0; phy < phys; ++phy) {
        // A drive behind an expander sees the expander as its neighbour. The expander itself, and
        // a directly cabled drive, see the controller.
        id.set(Identity::attached_device_types, phy,
               shared && !is_expander ? kAttachedToExpander : wire::attached_device::kController);
        id.set(Identity::maximum_link_rates, phy, device.link_rate);
        id.set(Identity::negotiated_link_rates, phy, rate);
        id.set(Identity::negotiated_physical_link_rates, phy, rate);
    }
}

void DescribePlace(const Controller& controller, const Device& device, Identity& id)
{
    DescribePaths(device.paths, id);
    // Unused slots need an explicit kNoNumber, because 0 is a real connector number.
    for (std::size_t i = 0; i < wire::kNumberedPathsPerDevice; ++i) {
        id.set(Identity::path_connector_numbers, i,
               i < device.paths.size() ? device.paths[i].connector : wire::kNoNumber);
    }
    const std::uint8_t number = device.paths[ActivePath(device.paths)].connector;
    // at() throws if the active path names a connector that the controller lacks.
    const Connector& connector = controller.connectors.at(number);
    id.set(Identity::connector_name, ShortConnectorName(number));
    id.set(Identity::box_connector_name, ConnectorName(number));
    id.set(Identity::connector_mode, static_cast<std::uint8_t>(connector.mode));
    id.set(Identity::on_external_connector, connector.external);
    id.set(Identity::bay_number, device.bay);

    // Takes the first enclosure that holds the device. If there is none, `housed` keeps the
    // iterator from being dereferenced in both uses below.
    const auto home =
        std::ranges::find_if(controller.enclosures, [&](const auto& entry) { return SitsIn(device, entry.second); });
    const bool housed = home != controller.enclosures.end();
    id.set(Identity::enclosure_number, housed ? static_cast<std::uint8_t>(home->first) : wire::kNoNumber);
    DescribePhys(controller, device, housed && home->second.has_expander, id);
}

}  // namespace

// Reports the controller's names and all its connectors, sorted into internal and external groups.
Reply SenseSubsystemParameters(Controller& controller, const Command&)
{
    Subsystem reply;
    reply.set(Subsystem::bPortName, NameBytes(controller.wwn));
    reply.set(Subsystem::sControllerSerialNumber, controller.serial);
    reply.set(Subsystem::platform_nvram_revision, 3);
    // A legacy reply declares that it ends where the driver version would begin, which is why the
    // version is set for modern controllers alone.
    reply.set(Subsystem::dwTotalStructureLength,
              controller.IsModern() ? Subsystem::kSize : Subsystem::sDriverVersion.offset);
    if (controller.IsModern()) reply.set(Subsystem::sDriverVersion, "2.1.24");

    std::uint8_t internal = 0;
    std::uint8_t external = 0;
    for (const Connector& connector : controller.connectors) {
        // The sum of both counters is the connector's index in the list, as each pass raises
        // exactly one of them. Internal, internal, external gives numbers 0, 1, 2 and positions 0,
        // 1, 0.
        const auto number = static_cast<std::uint8_t>(internal + external);
        if (connector.external) {
            DescribeConnector<wire::ExternalConnectors>(controller, number, external++, reply);
        } else {
            DescribeConnector<wire::InternalConnectors>(controller, number, internal++, reply);
        }
    }
    reply.set(Subsystem::bInternalPortCount, internal);
    reply.set(Subsystem::bExternalPortCount, external);
    return reply;
}

Reply SenseConnectorDiscovery(Controller& controller, const Command& command)
{
    using R = wire::CONNECTOR_DISCOVERY_CONFIGURATION;
    R configuration;  // by default, every connector detects its protocol
    switch (command.index) {
        case wire::connector_discovery::kSenseActive: configuration = controller.settings.active_discovery; break;
        case wire::connector_discovery::kSensePending: configuration = controller.settings.pending_discovery; break;
        case wire::connector_discovery::kSenseDefault: break;
        default: return Refuse();
    }
    // Set after the switch, since assigning the stored settings replaces the whole record.
    configuration.set(R::bConnectorCount, static_cast<std::uint8_t>(controller.connectors.size()));
    return configuration;
}

Reply SenseBusParameters(Controller& controller, const Command& command)
{
    // A number out of range is refused, but a valid number with no enclosure gets a default
    // record, in which bInquiryValid has not been set.
    if (command.index >= kEnclosureNumbers) return Refuse();
    Box box;
    const Enclosure* enclosure = Find(controller.enclosures, command.index);
    if (!enclosure) return box;

    box.set(Box::fixed_length, Box::ubmBackplaneInfo.end);
    box.set(Box::total_length, kEnclosureMapOffset + wire::MapBytes(wire::kDeviceNumbers));
    box.set(Box::bInquiryValid, true);
    box.set(Box::sVendorID, enclosure->vendor);
    box.set(Box::sProductID, enclosure->product);
    box.set(Box::sChassisSerialNumber, enclosure->serial);
    DescribePaths(enclosure->paths, box);
    DescribeCondition(*enclosure, box);
    DescribeBackplane(*enclosure, box);
    DescribeContents(controller, *enclosure, box);
    return box;
}

// Has three outcomes: a refusal for an impossible number or LUN, a record of unknown type for an
// empty or forgotten number, and a full description otherwise.
Reply IdentifyPhysicalDrive(Controller& controller, const Command& command)
{
    if (command.drive >= controller.DeviceNumbers()) return Refuse();
    Identity id;
    const Device* device = Find(controller.devices, command.drive);
    if (!device || !IsKnown(controller, command.drive, *device)) {
        id.set(Identity::device_type, DeviceType::kUnknown);
        return id;
    }
    // The device number of this command comes from another CDB byte, which leaves the low byte of
    // the drive field for the LUN.
    const auto lun = static_cast<std::uint8_t>(DriveField(command));
    // LUN 0 is accepted whatever the device's LUN count says; a drive with two LUNs also accepts 1
    // and refuses 2.
    if (lun != 0 && lun >= device->luns) return Refuse();

    id.set(Identity::present_and_operational, device->Works());
    DescribeIdentity(*device, lun, id);
    DescribePlace(controller, *device, id);
    // Expanders and enclosure processors have an identity and a place, but no medium, health or
    // use to report.
    if (!device->IsDrive()) return id;
    DescribeMedium(*device, id);
    DescribeHealth(*device, id);
    DescribeUse(controller, command.drive, id);
    return id;
}

}  // namespace sim
