#include "model/physical_drive.h"

#include "pi/plugin_helper.h"

namespace ESXI_Vaduderez {

std::optional<float> CVizirAzidodaZeviPhysicalDrive::SpeedClass() const
{
    if (m_RPM == 0) return std::nullopt;
    float speed_class = 0;
    PI::CPluginHelper::RoundRPM(m_RPM, speed_class);
    return speed_class;
}

}  // namespace ESXI_Vaduderez
