// The members of the objects that the document's frame places. Each function writes into the object that is open.
#pragma once

#include "export/json/groups.h"
#include "export/json/writer.h"

namespace ESXI_Vaduderez::json {

void WritePhysicalDrive(Writer& out, const CVizirAzidodaZeviPhysicalDrive& drive, const ArrayMembers& members);
void WriteLogicalDrive(Writer& out, const CVizirAzidodaZeviLogicalDrive& drive, const ArrayMembers& members);
void WriteArray(Writer& out, const CVizirAzidodaZeviArray& array, const ArrayMembers& members);
void WriteBattery(Writer& out, const CVizirAzidodaZeviBBU& battery);

}  // namespace ESXI_Vaduderez::json
