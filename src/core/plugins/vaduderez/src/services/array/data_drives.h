// Growing and shrinking an array. Drives go by the storage core's numbers.
#pragma once

#include <span>

#include "plugin_state.h"

namespace ESXI_Vaduderez {

enum class Resize { kAdd, kRemove };

PI::_ERROR_CODE AddDisksToArray(PluginState& state, const CVizirAzidodaZeviArray& array,
                                std::span<const std::uint64_t> drives);
PI::_ERROR_CODE RemoveDisksFromArray(PluginState& state, const CVizirAzidodaZeviArray& array,
                                     std::span<const std::uint64_t> drives);

/// Success when some one drive could be added, or removed. ERR_GENERAL, as for the change, while the array's number
/// names another array (see StillNamesScannedArray).
PI::_ERROR_CODE CheckResize(PluginState& state, const CVizirAzidodaZeviArray& array, Resize resize);

/// Replaces the operation's properties with a JSON text: the drives that could each be added or removed, and how many.
/// While the array's number names another array, there are no properties and the result is ERR_GENERAL.
PI::_ERROR_CODE CollectResizeCandidates(PluginState& state, const CVizirAzidodaZeviArray& array,
                                        PI::COperation& operation);

}  // namespace ESXI_Vaduderez
