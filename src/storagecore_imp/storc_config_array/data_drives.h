// The physical drives of an editable array. The caller holds `cda_lock` and has an editable configuration.
#pragma once

#include "storc_config_array/compatibility.h"

using DriveList = std::span<const std::uint16_t>;

bool Contains(DriveList drives, std::uint16_t pd_number);
bool HasDuplicates(DriveList drives);

// The editable drive table. A device that is not in it has no usage and no blocks.
SA_PHYSICAL_DRIVE_USAGE StagedUsage(PCDA cda, std::uint16_t pd_number);
void SetStagedUsage(PCDA cda, std::uint16_t pd_number, SA_PHYSICAL_DRIVE_USAGE usage);
bool IsUnassigned(PCDA cda, std::uint16_t pd_number);
std::uint64_t ConfigurableBlocks(PCDA cda, std::uint16_t pd_number);
/// The configurable blocks of the smallest; 0 without drives.
std::uint64_t SmallestDriveBlocks(PCDA cda, DriveList drives);
/// For a drive that leaves its array: it is free at once only when the controller has no use for it either.
void ReleaseDataDrive(PCDA cda, std::uint16_t pd_number);
/// For a spare that has left an array: it stays a spare while another array lists it.
void ReleaseSpareDrive(PCDA cda, std::uint16_t pd_number);

bool IsConfigurable(PCDA cda, std::uint16_t pd_number);
/// With predictive spare activation, a drive that is expected to fail would be replaced at once.
bool WouldActivateSpare(PCDA cda, std::uint16_t pd_number);
SedCompatibility StagedSedCompatibility(PCDA cda, std::uint16_t pd_number, std::uint8_t array_sed_type);
/// Whether the controller had all these sed_status bits when the configuration was created.
bool HasStagedSedStatus(PCDA cda, std::uint64_t bits);

/// The multiple of blocks at which a logical drive starts on a physical block of every drive.
std::uint32_t CommonAlignment(PCDA cda, DriveList drives);
/// Makes the drive the one that all further drives of the array are compared with.
void TakeAsReference(PCDA cda, EDITABLE_ARRAY& array, std::uint16_t pd_number);
/// Whether each spare could stand in for the smallest data drive. True without spares, false without data drives.
bool SparesFit(PCDA cda, const EDITABLE_ARRAY& array);
