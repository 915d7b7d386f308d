// The documents behind the CONFIGURATION property. The constructors of PI::CArray and PI::CLogicalDrive read them back.
#pragma once

#include "pi/configuration.h"
#include "vek/xml.h"

namespace ESXI_Vaduderez {

/// Each replaces what the document held.
void ArrayConfigToXml(const PI::CArray& array, VEK::XML::xml_document& document);
void LogicalDriveConfigToXml(const PI::CLogicalDrive& drive, VEK::XML::xml_document& document);

}  // namespace ESXI_Vaduderez
