#pragma once

#include "storagecore/types.h"

/// Frees an editable logical drive, unpairs it, and has the commit delete it if it exists on the controller. Its
/// array's list is left to the caller, who holds `cda_lock`.
void DiscardLogicalDrive(PCDA cda, std::uint16_t ld_number);
