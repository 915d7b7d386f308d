#pragma once

#include "model/model_object.h"

namespace ESXI_Vaduderez {

/// An enclosure, known by its expander: m_Number is the expander's device number.
class CVizirAzidodaZeviEnclosure : public Device {
public:
    /// ERR_INVALID_PROPERTY, with only WWID and location text read, when that text names no port.
    PI::_ERROR_CODE Scan();

    std::int32_t m_PortNumber = PI::kNotAssigned;  ///< From m_LocationText; matched with the ports' connector indexes.
    std::string m_Location;
    std::string m_LocationText;  ///< The expander's connector and box.
    std::string m_WWID;
    std::string m_Model;
    std::string m_FirmwareVersion;
    PI::_ICON_ID m_StatusIcon = PI::ICON_CHASSIS_OK_NO;
    PI::_PROPERTY_VALUE m_Status = kNoValue;
};

}  // namespace ESXI_Vaduderez
