#pragma once

#include "model/model_object.h"

namespace ESXI_Vaduderez {

/// A controller's backup power source. An adapter has at most one.
class CVizirAzidodaZeviBBU : public Device {
public:
    PI::_ERROR_CODE Scan();

    std::string m_Location;  ///< Stays empty.
    std::string m_TypeText;
    std::int64_t m_Temperature = 0;  ///< Degrees Celsius.
    float m_Current = 0;             ///< As the controller reports it.
    float m_Voltage = 0;             ///< Volts, like the next.
    float m_DesignVoltage = 0;
    PI::_PROPERTY_VALUE m_Status = kNoValue;
};

}  // namespace ESXI_Vaduderez
