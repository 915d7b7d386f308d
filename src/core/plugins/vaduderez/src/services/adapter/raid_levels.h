// What an adapter tells the host about the RAID levels that it can build.
#pragma once

#include "plugin_state.h"

namespace ESXI_Vaduderez {

/// Replaces the operation's levels and drives. Its parameters may ask for the size limits on an array or on given
/// drives: a level that cannot be built there is then left out. Otherwise only the model is read. The array goes by
/// the number that the last scan gave it: no levels while that number names another array, and ERR_GENERAL.
PI::_ERROR_CODE GetRaidLevelInformation(PluginState& state, const CVizirAzidodaZeviAdapter& adapter,
                                        PI::COperation& operation);

/// Appends every pair of the adapter's levels. Which of them a logical drive allows is for that drive to say.
PI::_ERROR_CODE AdapterCreateCMigrationVec(const CVizirAzidodaZeviAdapter& adapter,
                                           std::vector<PI::CMigration>& migrations);

}  // namespace ESXI_Vaduderez
