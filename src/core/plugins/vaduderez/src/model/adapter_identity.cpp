#include "model/adapter_identity.h"

namespace ESXI_Vaduderez {

PI::CAdapterID IdentityOf(const CVizirAzidodaZeviAdapter& adapter)
{
    PI::CAdapterID id;
    id.m_Segment = static_cast<std::int32_t>(adapter.m_PCISegment);
    id.m_Bus = static_cast<std::int32_t>(adapter.m_PCIBus);
    id.m_Device = static_cast<std::int32_t>(adapter.m_PCIDevice);
    id.m_Function = static_cast<std::int32_t>(adapter.m_PCIFunction);
    id.m_AdapterNumber = adapter.m_AdapterNumber;
    return id;
}

std::optional<std::int32_t> HostUniqueID(const CVizirAzidodaZeviAdapter& adapter,
                                         std::span<const PI::CAdapterID> host_ids)
{
    const PI::CAdapterID own = IdentityOf(adapter);
    for (const PI::CAdapterID& id : host_ids) {
        const bool same_place = id.m_Segment == own.m_Segment && id.m_Bus == own.m_Bus && id.m_Device == own.m_Device &&
                                id.m_Function == own.m_Function;
        if (same_place && id.m_AdapterUniqueID != PI::kNotAssigned) return id.m_AdapterUniqueID;
    }
    return std::nullopt;
}

}  // namespace ESXI_Vaduderez
