#include "model/port.h"

#include <boost/endian/conversion.hpp>

#include "text.h"

namespace ESXI_Vaduderez {

std::string CVizirAzidodaZeviPort::SASAddressText() const
{
    return m_SASAddress == 0 ? "" : Format("0x%08X", boost::endian::big_to_native(m_SASAddress));
}

}  // namespace ESXI_Vaduderez
