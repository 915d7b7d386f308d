// Where a device sits: its connector, box and bay.
#include "storagecore/controller.h"
#include "storagecore/physical_drive.h"
#include "storagecore/port.h"
#include "storc_cda_main/cached.h"
#include "storc_common/location.h"
#include "storc_prop_port/connectors.h"
#include "syscore/debug.h"

using Identify = wire::IDENTIFY_PHYSICAL_DRIVE;
using Subsystem = wire::SENSE_SUBSYSTEM_PARAMETERS;

namespace {

/// Nothing on a controller that has only short names.
std::optional<std::string_view> LongConnectorName(PCDA cda, const Identify& identify)
{
    // The box connector name takes precedence and is a single name for the device. The long names
    // checked after it are kept per path, so the active path selects one.
    if (SA_ControllerSupportsLongBoxConnectorName(cda)) return identify.get(Identify::box_connector_name);
    if (!SA_ControllerSupportsLongConnectorNames(cda)) return {};
    return identify.get(Identify::path_long_connector_names, identify.get(Identify::bActivePathNumber));
}

// Tests the connectors by index until the predicate accepts one. kInvalidConnectorIndex serves
// both as the starting value and, as the callers read it, as the answer for no match.
template <class Predicate>
std::uint16_t FindConnectorIndex(const Subsystem& subsystem, const Predicate& matches)
{
    return NextNumber(kInvalidConnectorIndex, ConnectorCount(subsystem), [&](std::uint16_t index) {
        const auto connector = FindConnector(subsystem, index);
        // The reported count can exceed the room in the tables. Such an index has no connector and
        // must be ruled out before the predicate dereferences it.
        return connector && matches(*connector);
    });
}

// Like is compared with like: a long name with the connectors' long names, a short one with the
// names in their port records. An absent long name, as opposed to an empty one, is what selects
// the short form.
std::uint16_t ConnectorByName(PCDA cda, const Subsystem& subsystem, const Identify& identify)
{
    const auto long_name = LongConnectorName(cda, identify);
    const std::string_view name = long_name.value_or(identify.get(Identify::connector_name));
    // An empty name would match the first connector whose name is also empty, so it counts as not
    // found.
    if (name.empty()) return kInvalidConnectorIndex;
    return FindConnectorIndex(subsystem, [&](const Connector& connector) {
        return name == (long_name ? connector.long_name : connector.port.get(wire::PORT_RECORD::name));
    });
}

std::uint16_t _SA_GetPhysicalDriveConnectorByNumber(const Subsystem& subsystem, const Identify& identify,
                                                    std::uint16_t pd_number)
{
    // The active path number comes from the device and indexes a table of kNumberedPathsPerDevice
    // entries, hence the check before the read.
    const std::uint8_t path = identify.get(Identify::bActivePathNumber);
    if (!SA_ASSERT(path < wire::kNumberedPathsPerDevice, "PD_IDENT_BUFFER->bActivePathNumber < 4",
                   "Active path index (%u) out of range for pd %u", path, pd_number)) {
        return kInvalidConnectorIndex;
    }
    const std::uint8_t number = identify.get(Identify::path_connector_numbers, path);
    return FindConnectorIndex(subsystem, [number](const Connector& connector) {
        // The number in the connector's record is compared, not its index; the two need not agree.
        return connector.record.get(wire::CONNECTOR_RECORD::number) == number;
    });
}

}  // namespace

char* SA_GetPhysicalDriveLocation(PCDA cda, std::uint16_t pd_number, SA_LOCATION_FORMAT format, char* buffer,
                                  std::size_t size)
{
    SA_ASSERT(buffer, "location_buffer != NULL", "Destination for device location NULL");
    TextResult text(buffer, size);
    // The buffer is tested before the cache is consulted. As in SA_GetPhysicalDevicePathName, the
    // caller's pointer is returned on every exit.
    if (!text) return buffer;
    const auto drive = CachedDrive(cda, pd_number);
    if (!drive) return buffer;

    const Identify& identify = drive->identify_physical_drive_buffer;
    Location location{.long_connector_name = LongConnectorName(cda, identify).value_or(""),
                      .short_connector_name = identify.get(Identify::connector_name),
                      .box = identify.get(Identify::box_number)};
    // The type lookup runs only if the is_drive flag is not set. A device that is not a drive by
    // either test gets a location without a bay.
    if (drive->is_drive || SA_PhysicalDeviceType(cda, pd_number) == SA_PHYSICAL_DEVICE_TYPE::kDrive) {
        location.bay = identify.get(Identify::bay_number);
    }
    // LocationTextSize needs to know whether there is a bay, so this follows the step above. A
    // buffer too small for the full text is not appended to.
    if (size >= LocationTextSize(format, location.bay.has_value())) AppendLocation(text, location, format);
    return buffer;
}

std::uint16_t SA_GetConnectorIndexOfPhysicalDrive(PCDA cda, std::uint16_t pd_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    // The identify-controller data must be there first. ControllerHasConnectorModes answers false
    // without it, and the second attempt by number would then be skipped.
    if (!identify || !SA_RequestIdentifyControllerBuffer(cda)) return kInvalidConnectorIndex;
    const auto subsystem = CachedSubsystemParameters(cda);
    if (!subsystem) return kInvalidConnectorIndex;

    // The name decides first. The number is tried only when no name matched and the connectors
    // have numbers of their own.
    const std::uint16_t index = ConnectorByName(cda, *subsystem, *identify);
    if (index != kInvalidConnectorIndex || !ControllerHasConnectorModes(cda)) return index;
    return _SA_GetPhysicalDriveConnectorByNumber(*subsystem, *identify, pd_number);
}

std::uint16_t SA_GetPhysicalDriveConnectorIndex(PCDA cda, std::uint16_t pd_number)
{
    return SA_GetConnectorIndexOfPhysicalDrive(cda, pd_number);
}

// Covers the connectors of all numbered paths, whereas SA_GetConnectorIndexOfPhysicalDrive gives a
// single one. Pass the last result as previous to go on.
std::uint16_t SA_EnumeratePhysicalDriveConnectors(PCDA cda, std::uint16_t pd_number, std::uint16_t previous)
{
    const auto drive = FindDrive(cda, pd_number);
    if (!drive) return kInvalidConnectorIndex;

    std::array<std::uint16_t, wire::kNumberedPathsPerDevice> indexes{};
    std::size_t count = 0;
    for (std::size_t path = 0; path < indexes.size(); ++path) {
        const std::uint8_t number = drive->identify_physical_drive_buffer.get(Identify::path_connector_numbers, path);
        if (number == kInvalidConnectorNumber) continue;
        // Each path costs a search over the connectors that builds a full description for every
        // index it tests.
        const std::uint16_t index = _SA_GetConnectorIndexFromNumber(cda, number);
        if (index != kInvalidConnectorIndex) indexes[count++] = index;
    }
    // Only the filled part is handed on, because unused entries hold 0, which is a valid connector
    // index. Path numbers 1, invalid, 1, 2 fill three entries if both connectors are found. The
    // repeated index is not filtered out here but left to NextDistinct.
    return NextDistinct(std::span(indexes).first(count), previous);
}

SA_DEVICE_CONNECTOR_LOCATION SA_GetPhysicalDeviceConnectorLocation(PCDA cda, std::uint16_t pd_number)
{
    using enum SA_DEVICE_CONNECTOR_LOCATION;
    const auto drive = FindDrive(cda, pd_number);
    // A device that is not found is kept apart from one on an internal connector.
    if (!drive) return kUnavailable;
    return drive->identify_physical_drive_buffer.get(Identify::on_external_connector) ? kExternal : kInternal;
}

std::uint32_t SA_GetPhysicalDeviceStorageEnclosureNumber(PCDA cda, std::uint16_t pd_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    return identify ? identify->get(Identify::enclosure_number) : kUnknownStorageEnclosure;
}
