// A port has nothing to set or to do.

#include "services/listing.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;
using Port = CVizirAzidodaZeviPort;

namespace {

// An address of 0 counts as none: the && then skips Show, so no text is made and the result is
// false.
bool SASAddress(const PluginState&, const Port& port, CProperty& property)
{
    return port.m_SASAddress != 0 && Show(property, port.SASAddressText());
}

// Each row pairs an id with the function that fills the property, so a new property needs only a
// new row. A row that names no help id or flag takes the defaults of PropertyRow.
constexpr PropertyRow<Port> kProperties[] = {
    {PROP_NAME, Always<&Port::m_Name>},
    {PROP_CURRENT_CONNECTOR_MODE, ChoiceIfSet<kModeChoices, &Port::m_CurrentMode>},
    {PROP_PORT_NUMBER, Always<&Port::m_ConnectorIndex>},
    {PROP_UNIQUE_ID, Always<&Port::m_Location>, HELP_NONE, kInternal},
    {PROP_SAS_ADDRESS, SASAddress},
    {PROP_EXTERNAL_CONNECTOR, Always<&Port::m_External>},
};

}  // namespace

_ERROR_CODE GetPortProperties(const PluginState& state, const Port& port, std::vector<CProperty>& properties,
                              _PROPERTY_ID filter)
{
    const TracedCall call("ENTER GetPortProperties()", "LEAVE GetPortProperties() -> %d");
    return ListProperties(kProperties, state, port, properties, filter);
}

_ERROR_CODE SetPortProperty(PluginState&, Port&, const CProperty&) { return ERR_INVALID_PROPERTY; }

_ERROR_CODE GetPortOperations(const PluginState&, const Port&, std::vector<COperation>& operations)
{
    // Drops whatever the caller's vector held, so that no operation of another object seems to
    // belong to the port.
    operations.clear();
    return ERR_SUCCESS;
}

// Agrees with the empty list above: checking and executing both refuse every operation.
_ERROR_CODE CheckPortOperation(PluginState&, Port&, COperation&) { return ERR_INVALID_OPERATION; }

_ERROR_CODE ExecutePortOperation(PluginState&, Port&, COperation&) { return ERR_INVALID_OPERATION; }

}  // namespace ESXI_Vaduderez
