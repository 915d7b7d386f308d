#pragma once

#include <optional>

#include "storc_config_controller/editable_records.h"

/// Exponents of two, in bytes.
struct StripRange {
    std::uint8_t minimum = 0;
    std::uint8_t maximum = 0;
    std::uint8_t preferred = 0;
};

constexpr std::uint64_t StripBytes(unsigned exponent) { return std::uint64_t{1} << exponent; }

/// The strips that the controller offers for a level on `data_drives` drives of an array's `common_drive_type`.
std::optional<StripRange> __SA_GetEditableLogicalDriveMaxStripSize(PCDA cda, SA_RAID_LEVEL level,
                                                                   std::uint8_t parity_groups, std::uint32_t drive_type,
                                                                   std::uint16_t data_drives);
/// The same for the level of `drive` on `array`.
std::optional<StripRange> StripRangeOf(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive);
