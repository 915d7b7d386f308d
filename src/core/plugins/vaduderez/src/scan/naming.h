// The names and places by which the host and its user know adapters and arrays.
#pragma once

#include <string>

#include "model/object_model.h"

namespace ESXI_Vaduderez {

/// The number that the controller has in the model already, or else a number that no adapter of the model has.
std::int32_t AdapterNumberOf(const CVizirAzidodaZeviAdapter& adapter, const ObjectModel& model);

std::string AdapterLocation(const CVizirAzidodaZeviAdapter& adapter);

/// Sets the display name by the adapter's family. That of the RAID family also shortens the product id.
void NameAdapter(CVizirAzidodaZeviAdapter& adapter);

/// "A" to "Z", then "AA", "AB" and so on.
std::string ArrayLetters(std::uint16_t array_number);

}  // namespace ESXI_Vaduderez
