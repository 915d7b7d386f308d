// Model objects as the interface library's configuration records.
#pragma once

#include <vector>

#include "model/topology.h"
#include "pi/configuration.h"

namespace ESXI_Vaduderez {

PI::CLogicalDrive CVaduLogicalDriveToCLogicalDrive(const CVizirAzidodaZeviLogicalDrive& drive,
                                                   const std::vector<CVizirAzidodaZeviPhysicalDrive>& physical_drives);

PI::CArray CVaduArrayToCArray(const CVizirAzidodaZeviArray& array,
                              const std::vector<CVizirAzidodaZeviLogicalDrive>& logical_drives,
                              const std::vector<CVizirAzidodaZeviPhysicalDrive>& physical_drives);

}  // namespace ESXI_Vaduderez
