// Whether the controller can take a live logical drive to another shape.
#pragma once

#include "storagecore/types.h"

struct LD_TRANSFORMATION_SETTINGS {
    std::uint16_t array_number = 0;  ///< Of the editable array; in the live settings, of the live one.
    std::uint16_t data_drive_count = 0;
    std::uint32_t block_size_bytes = 0;
    SA_RAID_LEVEL RAID_level = SA_RAID_LEVEL::kNotSet;
    std::uint8_t num_parity_groups = 0;
    std::uint32_t strip_size_blocks = 0;
    std::uint64_t drive_size_blocks = 0;
    std::uint64_t physical_drive_offset_block = 0;
    std::uint16_t usable_drive_count = 0;
    std::uint64_t physical_drive_blocks_per_drive = 0;
};

enum class SA_CAN_TRANSFORM : std::uint8_t {
    kAllowed = 1,  ///< Also for a drive that the controller does not have yet.
    kNotEnoughMemory = 2,
    kShrinksWhileMovingUp = 3,
    kNoBackupPower = 4,
    kFullStripeTooLarge = 5,
    kNoSuchDrive = 6,
};

/// The drive as it is staged; all zero when the editable configuration has no such drive.
void _SA_InitializeLogicalDriveTransformationSettings(PCDA cda, std::uint16_t ld_number,
                                                      LD_TRANSFORMATION_SETTINGS* settings);

/// `settings` is the proposed state. Its usable drive count and blocks per drive are worked out here, and stored.
SA_CAN_TRANSFORM _SA_CanTransformLogicalDrive(PCDA cda, std::uint16_t ld_number, LD_TRANSFORMATION_SETTINGS* settings);

/// The same check with the drive's live settings as the proposal. Needs no editable configuration.
SA_CAN_TRANSFORM _SA_IsLogicalDriveTransformable(PCDA cda, std::uint16_t ld_number);
