// The local time in the two forms that the controller keeps. Both are 0 when it cannot be read.
#pragma once

#include <cstdint>

/// Tells a new logical drive from the earlier ones of its number.
std::uint32_t __SA_GenerateLogicalDriveSignature(std::uint16_t ld_number);
/// From the top: 12 bits of the full year, 4 of the month (1 to 12), 5 of the day, 5 of the hour, 6 of the minute.
std::uint32_t __SA_GenerateTimestamp();
