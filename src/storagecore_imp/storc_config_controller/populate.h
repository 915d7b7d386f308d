#pragma once

#include "storc_config_controller/editable.h"

/// Re-initializes the data area and fills a fresh record, with its CRC, from the controller. False when the record
/// would lack an array or a logical drive: their numbers, space and drives would look free.
[[nodiscard]] bool _SA_PopulateEditableConfiguration(PCDA cda, EDITABLE_CONFIGURATION& configuration);

/// The drives that an editable array starts with as its data drives.
DeviceSet DataDrivesOf(const ArrayRecord& array);
