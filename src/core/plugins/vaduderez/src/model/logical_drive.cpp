#include "model/logical_drive.h"

#include <algorithm>

namespace ESXI_Vaduderez {

using namespace PI;

_ICON_ID CVizirAzidodaZeviLogicalDrive::GetStatusIcon(const std::vector<CLocateDevice>& located) const
{
    const bool lit = std::ranges::any_of(located, [this](const CLocateDevice& each) {
        return each.m_AdapterNumber == m_AdapterNumber && each.m_LogicalDriveNumber != kNotAssigned &&
               each.m_LogicalDriveNumber == m_Number;
    });
    switch (m_Status) {
        case VAL_FAILED: return lit ? ICON_RAID_FAIL_AURA : ICON_RAID_FAIL_NO;
        case VAL_DEGRADED:
        case VAL_PARTIALLY_DEGRADED: return lit ? ICON_RAID_WARN_AURA : ICON_RAID_WARN_NO;
        default: return lit ? ICON_RAID_OK_AURA : ICON_RAID_OK_NO;
    }
}

std::optional<std::uint8_t> CVizirAzidodaZeviLogicalDrive::Progress() const
{
    switch (m_Activity) {
        case VAL_RPI_IN_PROGRESS:
        case VAL_PARITY_INIT_IN_PROGRESS: return m_ParityInitProgress;
        case VAL_REBUILDING:
        case VAL_REBUILDING_SMART: return m_RebuildProgress;
        case VAL_MIGRATING:
        case VAL_MIGRATING_SMART: return m_TransformationProgress;
        default: return std::nullopt;
    }
}

}  // namespace ESXI_Vaduderez
