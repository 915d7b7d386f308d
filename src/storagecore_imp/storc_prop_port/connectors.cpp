/*
 * Turns the controller's cached subsystem parameters into a description of one connector, and
 * answers smaller questions about modes, phys and numbers from it. SA_GetControllerConnectorInfo
 * is the centre: it gets the cached data, has FindConnector pick the table entries, then fills in
 * the hardware part and the modes. The modes come from the connector's own record where
 * ControllerHasConnectorModes holds, otherwise from the controller-wide mode. Indexes run through
 * the internal connectors and then the external ones. A connector number is a separate key, and
 * the last two functions convert between them.
 */
#include "storc_prop_port/connectors.h"

#include <bit>

#include "storagecore/controller.h"
#include "storagecore/controller_settings.h"
#include "storagecore/features.h"
#include "storc_cda_main/cached.h"
#include "syscore/debug.h"

using wire::CONNECTOR_RECORD;
using wire::CONTROLLER_PARAMETERS;
using wire::PORT_RECORD;
using Subsystem = wire::SENSE_SUBSYSTEM_PARAMETERS;

namespace {

// Group names the three parallel tables of either the internal or the external connectors, and
// position counts within that group. The long name is a view into subsystem, so the parameters
// must outlive the returned Connector.
template <class Group>
std::optional<Connector> ConnectorOfGroup(const Subsystem& subsystem, SA_CONNECTOR_LOCATION location,
                                          std::size_t position)
{
    // The counts come from the controller and may be larger than the tables, so the position is
    // checked against the room itself.
    if (position >= wire::kConnectorsPerGroup) return {};
    return Connector{location, subsystem.get(Group::ports, position), subsystem.get(Group::connectors, position),
                     subsystem.get(Group::long_names, position)};
}

void DescribeHardware(PCDA cda, const Connector& connector, _SA_CONNECTOR_INFO& info)
{
    info.location = connector.location;
    info.phy_map = connector.port.get(PORT_RECORD::phy_map);
    info.link_rate = connector.record.get(CONNECTOR_RECORD::link_rate);
    std::ranges::copy(connector.record.get(CONNECTOR_RECORD::sas_address), info.sas_address.begin());

    // Copying a string_view adds no terminator. At most one character less than the field is
    // copied, and the terminator is there because the caller has reset the structure beforehand.
    const bool long_names = SA_ControllerSupportsLongConnectorNames(cda);
    (long_names ? connector.long_name : connector.port.get(PORT_RECORD::name)).copy(info.name, sizeof info.name - 1);

    // The separate flag lets a reader tell an active map of 0 from a controller that does not
    // report one.
    if (SA_ControllerSupportsConnectorActivePhyMap(cda)) {
        info.active_phy_map = connector.record.get(CONNECTOR_RECORD::active_phy_map);
        info.active_phy_map_valid = true;
    }
    info.boot_connector =
        SA_ControllerSupportsBootConnectors(cda) && connector.record.get(CONNECTOR_RECORD::boot_connector);
}

void DescribeOwnModes(const CONNECTOR_RECORD& record, const CONTROLLER_PARAMETERS& parameters, _SA_CONNECTOR_INFO& info)
{
    info.connector_number = record.get(CONNECTOR_RECORD::number);
    // Mode codes above kUnknown are lowered to kUnknown, which relies on that being the highest
    // enumerator.
    info.current_mode = std::min(static_cast<SA_CONNECTOR_MODE>(record.get(CONNECTOR_RECORD::current_mode)),
                                 SA_CONNECTOR_MODE::kUnknown);
    // The pending modes are kept in the controller parameters by connector number, not by index. A
    // number outside that table leaves pending_mode at its default.
    if (info.connector_number < wire::kConnectorNumbers) {
        info.pending_mode = parameters.get(CONTROLLER_PARAMETERS::pending_connector_modes, info.connector_number);
    }

    // A field of 0 means that no restriction is stated, so all three modes are allowed. Otherwise
    // each mode needs its own flag.
    const bool unrestricted = record.get(CONNECTOR_RECORD::allowed_modes) == 0;
    info.raid_mode_allowed = unrestricted || record.get(CONNECTOR_RECORD::allows_raid);
    info.hba_mode_allowed = unrestricted || record.get(CONNECTOR_RECORD::allows_hba);
    info.mixed_mode_allowed = unrestricted || record.get(CONNECTOR_RECORD::allows_mixed);
}

// Controller modes with no counterpart among the connector modes become kUnknown.
SA_CONNECTOR_MODE ToConnectorMode(SA_CONTROLLER_MODE mode)
{
    switch (mode) {
        case SA_CONTROLLER_MODE::kRaid: return SA_CONNECTOR_MODE::kRaid;
        case SA_CONTROLLER_MODE::kHba: return SA_CONNECTOR_MODE::kHba;
        case SA_CONTROLLER_MODE::kMixed: return SA_CONNECTOR_MODE::kMixed;
        default: return SA_CONNECTOR_MODE::kUnknown;
    }
}

// Used when connectors have no modes of their own: each one then reports the mode of the whole
// controller, and its index stands in for its number.
void DescribeControllerModes(PCDA cda, std::uint16_t connector_index, _SA_CONNECTOR_INFO& info)
{
    const SA_CONTROLLER_MODE_INFO modes = SA_GetControllerModeInfo(cda);
    info.connector_number = static_cast<std::uint8_t>(connector_index);
    info.current_mode = ToConnectorMode(mode_info::Current(modes));
    info.pending_mode = ToConnectorMode(mode_info::Pending(modes));
    info.raid_mode_allowed = true;
    // Either of the two bits is enough to allow HBA mode. mixed_mode_allowed is not touched in
    // this function and keeps its default.
    info.hba_mode_allowed = (modes & (mode_info::kSwitchedInParameters | mode_info::kRarivIDUMode)) != 0;
}

/// The default description for a connector that is missing.
_SA_CONNECTOR_INFO InfoOf(PCDA cda, std::uint16_t connector_index)
{
    _SA_CONNECTOR_INFO info;
    // The result can be ignored because the callee resets the structure before the first step that
    // can fail with a non-null pointer.
    SA_GetControllerConnectorInfo(cda, connector_index, &info);
    return info;
}

}  // namespace

// The sum is what the controller reports and may exceed the number of connectors that
// FindConnector can return.
std::size_t ConnectorCount(const Subsystem& subsystem)
{
    return subsystem.get(Subsystem::bInternalPortCount) + subsystem.get(Subsystem::bExternalPortCount);
}

std::optional<Connector> FindConnector(const Subsystem& subsystem, std::uint16_t index)
{
    using enum SA_CONNECTOR_LOCATION;
    const std::size_t internal_count = subsystem.get(Subsystem::bInternalPortCount);
    if (index >= ConnectorCount(subsystem)) return {};
    if (index < internal_count) return ConnectorOfGroup<wire::InternalConnectors>(subsystem, kInternal, index);
    // External connectors follow the internal ones. With 2 internal and 3 external connectors,
    // index 3 is the external connector at position 1.
    return ConnectorOfGroup<wire::ExternalConnectors>(subsystem, kExternal, index - internal_count);
}

// Also false when the identify-controller data is not cached, so callers request that buffer
// first.
bool ControllerHasConnectorModes(PCDA cda)
{
    const auto identify = CachedIdentifyController(cda);
    return identify && identify->HasConnectorModes(cda->generation);
}

// Returns false for a null info, for data that cannot be had and for an index without a connector.
// With a non-null info, the structure is then left in its default state, which InfoOf depends on.
bool SA_GetControllerConnectorInfo(PCDA cda, std::uint16_t connector_index, _SA_CONNECTOR_INFO* info)
{
    if (!info) return false;
    *info = {};
    if (!SA_RequestIdentifyControllerBuffer(cda)) return false;
    const auto subsystem = CachedSubsystemParameters(cda);
    const auto parameters = CachedControllerParameters(cda);
    if (!subsystem || !parameters) return false;

    SA_ASSERT(ConnectorCount(*subsystem) > 0,
              "cda->sense_subsystem_parameters_buffer.bInternalPortCount > 0 || "
              "cda->sense_subsystem_parameters_buffer.bExternalPortCount > 0",
              "No controller ports found");
    if (connector_index >= ConnectorCount(*subsystem)) {
        SC_LOG_ERROR("Requested port (index:%u) does not exist\n", kInvalidConnectorIndex);
    }
    // This lookup, not the range test above, decides failure. It also refuses an index that is
    // within the count but past the room in the tables.
    const auto connector = FindConnector(*subsystem, connector_index);
    if (!connector) return false;

    DescribeHardware(cda, *connector, *info);
    // The hardware part is the same for both kinds of controller; only the source of the number
    // and the modes differs.
    if (ControllerHasConnectorModes(cda)) {
        DescribeOwnModes(connector->record, *parameters, *info);
    } else {
        DescribeControllerModes(cda, connector_index, *info);
    }
    return true;
}

// This query and the seven after it build a fresh description per call and compare one field of
// it. For a missing connector they compare the default value, so false does not prove that the
// connector exists.
bool SA_ConnectorCurrentModeIsRAID(PCDA cda, std::uint16_t connector_index)
{
    return InfoOf(cda, connector_index).current_mode == SA_CONNECTOR_MODE::kRaid;
}

bool SA_ConnectorCurrentModeIsHBA(PCDA cda, std::uint16_t connector_index)
{
    return InfoOf(cda, connector_index).current_mode == SA_CONNECTOR_MODE::kHba;
}

bool SA_ConnectorCurrentModeIsMixed(PCDA cda, std::uint16_t connector_index)
{
    return InfoOf(cda, connector_index).current_mode == SA_CONNECTOR_MODE::kMixed;
}

bool SA_ConnectorCurrentModeIsUnknown(PCDA cda, std::uint16_t connector_index)
{
    return InfoOf(cda, connector_index).current_mode == SA_CONNECTOR_MODE::kUnknown;
}

bool SA_ConnectorPendingModeIsRAID(PCDA cda, std::uint16_t connector_index)
{
    return InfoOf(cda, connector_index).pending_mode == SA_CONNECTOR_MODE::kRaid;
}

bool SA_ConnectorPendingModeIsHBA(PCDA cda, std::uint16_t connector_index)
{
    return InfoOf(cda, connector_index).pending_mode == SA_CONNECTOR_MODE::kHba;
}

bool SA_ConnectorPendingModeIsMixed(PCDA cda, std::uint16_t connector_index)
{
    return InfoOf(cda, connector_index).pending_mode == SA_CONNECTOR_MODE::kMixed;
}

bool SA_ConnectorPendingModeIsUnknown(PCDA cda, std::uint16_t connector_index)
{
    return InfoOf(cda, connector_index).pending_mode == SA_CONNECTOR_MODE::kUnknown;
}

bool SA_ConnectorIsBootConnector(PCDA cda, std::uint16_t connector_index)
{
    // Stays false on a controller without support for boot connectors, whatever the record holds.
    return InfoOf(cda, connector_index).boot_connector != 0;
}

std::uint8_t SA_GetConnectorPhyCount(PCDA cda, std::uint16_t connector_index)
{
    // Counts the phys that belong to the connector, not those active now. A map of 0x0F gives 4.
    return static_cast<std::uint8_t>(std::popcount(InfoOf(cda, connector_index).phy_map));
}

std::uint8_t _SA_GetConnectorNumberFromIndex(PCDA cda, std::uint16_t connector_index)
{
    _SA_CONNECTOR_INFO info;
    // The range test comes first, so an index past the total does not reach the description and
    // its error log.
    const bool found = connector_index < SA_GetControllerTotalConnectorCount(cda) &&
                       SA_GetControllerConnectorInfo(cda, connector_index, &info);
    const std::uint8_t number = found ? info.connector_number : kInvalidConnectorNumber;
    SA_ASSERT(number != kInvalidConnectorNumber, "connector_number != kInvalidConnectorNumber",
              "Connector index (%u) returned an invalid connector number", connector_index);
    return number;
}

// The reverse of _SA_GetConnectorNumberFromIndex, found by describing each connector in turn.
// Where connectors have no numbers of their own, the number found is the index itself.
std::uint16_t _SA_GetConnectorIndexFromNumber(PCDA cda, std::uint8_t connector_number)
{
    return NextNumber(kInvalidConnectorIndex, SA_GetControllerTotalConnectorCount(cda), [&](std::uint16_t index) {
        _SA_CONNECTOR_INFO info;
        return SA_GetControllerConnectorInfo(cda, index, &info) && info.connector_number == connector_number;
    });
}
