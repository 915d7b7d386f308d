// The replies whose length the controller decides. Each is read afresh, and a second time when the first buffer proves
// too short. The exported forms hand out the same buffers without their length.
#pragma once

#include "storc_cda_main/bmic.h"

Reply _SA_GetCompleteSenseLogicalDriveStatusBuffer(PCDA cda, std::uint16_t ld_number);

/// A wire::SURFACE_STATUS with all its tables.
Reply ReadCompleteSurfaceStatus(PCDA cda);

/// A wire::ERASE_STATE with the entry of `pd_number`, or with all entries for kInvalidPDNumber.
Reply ReadEraseStatus(PCDA cda, std::uint16_t pd_number);
/// The wire::ERASE_ENTRIES of such a reply.
wire::View EraseEntries(const Reply& erase_status);

/// A wire::SENSE_SENSORS_INFO_FIXED with all its entries. `subcommand` is wire::kAllSensors or kTemperatureSensors.
Reply _SA_GetSenseSensorInfoBuffer(PCDA cda, std::uint8_t subcommand);

/// A wire::MIRROR_DRIVE_PAIR_INFO with its whole table.
Reply ReadMirrorPairs(PCDA cda, std::uint16_t ld_number);
