// The connectors as the controller's subsystem parameters list them.
#pragma once

#include <optional>

#include "storagecore/port.h"
#include "wire/connector.h"
#include "wire/subsystem_parameters.h"

struct Connector {
    SA_CONNECTOR_LOCATION location;
    wire::PORT_RECORD port;
    wire::CONNECTOR_RECORD record;
    std::string_view long_name;  ///< Points into the parameters.
};

std::size_t ConnectorCount(const wire::SENSE_SUBSYSTEM_PARAMETERS& subsystem);

/// Nothing for an index beyond the count, or beyond the room in the tables.
std::optional<Connector> FindConnector(const wire::SENSE_SUBSYSTEM_PARAMETERS& subsystem, std::uint16_t index);

/// Whether each connector has a number and a mode of its own.
bool ControllerHasConnectorModes(PCDA cda);
