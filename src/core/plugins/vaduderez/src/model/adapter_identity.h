// The plug-in and its host know an adapter by its PCI location, and each has a number of its own for it.
#pragma once

#include <optional>
#include <span>

#include "model/adapter.h"

namespace ESXI_Vaduderez {

/// The adapter's PCI location and our number for it.
PI::CAdapterID IdentityOf(const CVizirAzidodaZeviAdapter& adapter);

/// The first unique id that the host has given to the adapter's PCI location.
std::optional<std::int32_t> HostUniqueID(const CVizirAzidodaZeviAdapter& adapter,
                                         std::span<const PI::CAdapterID> host_ids);

}  // namespace ESXI_Vaduderez
