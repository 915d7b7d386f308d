// An enclosure has nothing to set, and lists one operation that it cannot execute.

#include "services/listing.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;
using Enclosure = CVizirAzidodaZeviEnclosure;

namespace {

bool Status(const PluginState&, const Enclosure& enclosure, CProperty& property)
{
    return ShowChoice(property, enclosure.m_Status, std::array{VAL_OK, VAL_WARNING, VAL_FAILED},
                      enclosure.m_StatusIcon);
}

constexpr PropertyRow<Enclosure> kProperties[] = {
    {PROP_ADAPTER_NUMBER, Always<&Enclosure::m_AdapterNumber>, HELP_NONE, kInternal},
    {PROP_ENCL_NUMBER, Always<&Enclosure::m_Number>, HELP_ENCLOSURE_ENCL_NUMBER},
    {PROP_PORT_NUMBER, Always<&Enclosure::m_PortNumber>, HELP_NONE, kInternal},
    {PROP_UNIQUE_ID, Always<&Enclosure::m_Location>, HELP_NONE, kInternal},
    {PROP_NAME, Always<&Enclosure::m_Name>, HELP_ENCLOSURE_NAME},
    {PROP_STATUS, Status, HELP_ENCLOSURE_STATUS},
    {PROP_HARDWARE_VERSION, Always<&Enclosure::m_FirmwareVersion>, HELP_ENCLOSURE_HARDWARE_VERSION},
    {PROP_PRODUCT, Always<&Enclosure::m_Model>, HELP_ENCLOSURE_PRODUCT},
};

constexpr OperationRow<Enclosure> kOperations[] = {
    {{OP_FORMAT_DEVICE, 2, 2, 1, 1, false, -1, 3, CONFIRM_FORMAT_DEVICE}},
};

}  // namespace

_ERROR_CODE GetEnclosureProperties(const PluginState& state, const Enclosure& enclosure,
                                   std::vector<CProperty>& properties, _PROPERTY_ID filter)
{
    const TracedCall call("ENTER GetEnclosureProperties ()", "LEAVE GetEnclosureProperties() -> %d");
    return ListProperties(kProperties, state, enclosure, properties, filter);
}

_ERROR_CODE SetEnclosureProperty(PluginState&, Enclosure&, const CProperty&) { return ERR_INVALID_PROPERTY; }

_ERROR_CODE GetEnclosureOperations(const PluginState& state, const Enclosure& enclosure,
                                   std::vector<COperation>& operations)
{
    const TracedCall call("ENTER GetEnclosureOperations ()", "LEAVE GetEnclosureOperations() -> %d");
    return ListOperations(kOperations, state, enclosure, operations);
}

_ERROR_CODE CheckEnclosureOperation(PluginState&, Enclosure&, COperation&)
{
    const TracedCall call("ENTER CheckEnclosureOperation()", "LEAVE CheckEnclosureOperation() -> %d");
    return ERR_SUCCESS;
}

_ERROR_CODE ExecuteEnclosureOperation(PluginState&, Enclosure&, COperation&)
{
    TracedCall call("ENTER ExecuteEnclosureOperation()", "LEAVE ExecuteEnclosureOperation() -> %d");
    return call.Returns(ERR_INVALID_OPERATION);
}

}  // namespace ESXI_Vaduderez
