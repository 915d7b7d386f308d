/*
 * Fills a port from the storage core's record of one connector. The handle and connector index
 * must be set beforehand, as they select the record; a failed read leaves the other fields
 * untouched.
 */
#include <bit>

#include "model/port.h"
#include "model/value_maps.h"
#include "storagecore/port.h"
#include "text.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;

_ERROR_CODE CVizirAzidodaZeviPort::Scan()
{
    TraceCall("ENTER Scan()");
    _SA_CONNECTOR_INFO connector;
    if (!SA_GetControllerConnectorInfo(m_CDA, static_cast<std::uint16_t>(m_ConnectorIndex), &connector))
        return ERR_GENERAL;

    m_External = connector.location != SA_CONNECTOR_LOCATION::kInternal;
    // The cast compiles only while the address record is exactly eight bytes, and keeps their
    // order in memory.
    m_SASAddress = std::bit_cast<std::uint64_t>(connector.sas_address);
    m_PortNumber = connector.connector_number;
    m_Name = Format("SAS Port %d", m_PortNumber);
    m_LinkRate = connector.link_rate;
    m_RAIDModeAllowed = connector.raid_mode_allowed != 0;
    m_HBAModeAllowed = connector.hba_mode_allowed != 0;
    m_MixedModeAllowed = connector.mixed_mode_allowed != 0;
    // A mode missing from the map becomes kNoValue instead of failing the scan.
    m_CurrentMode = connectorModeMap.Find(connector.current_mode).value_or(kNoValue);
    m_PendingMode = connectorModeMap.Find(connector.pending_mode).value_or(kNoValue);
    TraceCall("LEAVE Scan() -> %d") << ERR_SUCCESS;
    return ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
