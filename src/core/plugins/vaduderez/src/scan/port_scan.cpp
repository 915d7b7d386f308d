#include <bit>

#include "model/port.h"
#include "model/value_map.h"
#include "storagecore/port.h"
#include "text.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

using namespace PI;

constexpr auto kModes = MakeValueMap<SA_CONNECTOR_MODE, _PROPERTY_VALUE>({
    {SA_CONNECTOR_MODE::kRaid, VAL_RAID},
    {SA_CONNECTOR_MODE::kHba, VAL_HBA},
    {SA_CONNECTOR_MODE::kMixed, VAL_MIXED},
});

}  // namespace

_ERROR_CODE CVizirAzidodaZeviPort::Scan()
{
    TraceCall("ENTER Scan()");
    _SA_CONNECTOR_INFO connector;
    if (!SA_GetControllerConnectorInfo(m_CDA, static_cast<std::uint16_t>(m_ConnectorIndex), &connector))
        return ERR_GENERAL;

    m_External = connector.location != SA_CONNECTOR_LOCATION::kInternal;
    m_SASAddress = std::bit_cast<std::uint64_t>(connector.sas_address);
    m_PortNumber = connector.connector_number;
    m_Name = Format("SAS Port %d", m_PortNumber);
    m_LinkRate = connector.link_rate;
    m_RAIDModeAllowed = connector.raid_mode_allowed != 0;
    m_HBAModeAllowed = connector.hba_mode_allowed != 0;
    m_MixedModeAllowed = connector.mixed_mode_allowed != 0;
    m_CurrentMode = kModes.Find(connector.current_mode).value_or(kNoValue);
    m_PendingMode = kModes.Find(connector.pending_mode).value_or(kNoValue);
    TraceCall("LEAVE Scan() -> %d") << ERR_SUCCESS;
    return ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
