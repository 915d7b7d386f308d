#pragma once

#include "model/model_object.h"

namespace ESXI_Vaduderez {

/// A connector of the controller.
class CVizirAzidodaZeviPort : public ModelObject {
public:
    /// ERR_GENERAL, with nothing changed, when the connector cannot be read.
    PI::_ERROR_CODE Scan();

    /// In hexadecimal, the first byte first. Empty for a port without an address.
    std::string SASAddressText() const;

    std::uint32_t m_ConnectorIndex = 0;  ///< From 0, over the internal and then the external connectors.
    std::uint32_t m_PortNumber = 0;      ///< The controller's own number, which name and location show.
    std::string m_Location;
    bool m_External = false;
    std::uint64_t m_SASAddress = 0;  ///< The eight bytes in memory order.
    std::uint8_t m_LinkRate = 0;
    PI::_PROPERTY_VALUE m_CurrentMode = kNoValue;
    PI::_PROPERTY_VALUE m_PendingMode = kNoValue;
    bool m_RAIDModeAllowed = false;
    bool m_HBAModeAllowed = false;
    bool m_MixedModeAllowed = false;
};

}  // namespace ESXI_Vaduderez
