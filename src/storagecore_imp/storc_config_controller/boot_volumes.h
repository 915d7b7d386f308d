#pragma once

#include "storc_config_controller/editable_records.h"

/// Where the editable configuration keeps one of the two boot volumes.
struct BootSlot {
    SA_BOOT_PRECEDENCE precedence;
    EditableBootVolume EditableState::*volume;
    BootVolumeFlag changed;
};

inline constexpr auto kBootSlots = std::to_array<BootSlot>({
    {SA_BOOT_PRECEDENCE::kPrimary, &EditableState::controller_primary_boot_volume, BootVolumeFlag::kPrimaryChanged},
    {SA_BOOT_PRECEDENCE::kSecondary, &EditableState::controller_secondary_boot_volume,
     BootVolumeFlag::kSecondaryChanged},
});

bool SupportsBootVolumes(PCDA cda);
bool IsValid(SA_BOOT_PRECEDENCE precedence);
