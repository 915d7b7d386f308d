// The conditions for reading and for resetting a drive's monitor-and-performance (MNP) statistics.
#pragma once

#include "storagecore/types.h"

/// Whether the device is a stamped drive that the command can address.
bool HasMnpStatistics(PCDA cda, std::uint16_t pd_number);

/// Whether the drive's status lets its statistics be touched.
bool IsFitForMnpCommands(PCDA cda, std::uint16_t pd_number);
