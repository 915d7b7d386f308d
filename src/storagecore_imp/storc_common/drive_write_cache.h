// The write cache policies of a controller that has one for each drive type and usage, live or staged.
#pragma once

#include <span>

#include "storagecore/controller_settings.h"

/// A byte for each drive type, with two bits for each usage.
using DriveWriteCachePolicies = std::span<const std::uint8_t>;

/// Whether a connector can be in a mode that has such drives.
bool HasDrivesOfUsage(PCDA cda, SA_DRIVE_WRITE_CACHE_USAGE usage);

/// kInvalid for a drive type, a usage or a policy that the controller does not know.
SA_DRIVE_WRITE_CACHE_POLICY PolicyOfDriveType(PCDA cda, DriveWriteCachePolicies policies, std::uint8_t drive_type,
                                              SA_DRIVE_WRITE_CACHE_USAGE usage);
/// kEnabled or kDisabled when that holds for every drive type, else kInvalid.
SA_DRIVE_WRITE_CACHE_POLICY CommonPolicyOfConfiguredDrives(PCDA cda, DriveWriteCachePolicies policies);

/// The byte of one drive type with the policy of one usage replaced.
std::uint8_t WithPolicy(std::uint8_t policies, SA_DRIVE_WRITE_CACHE_USAGE usage, SA_DRIVE_WRITE_CACHE_POLICY policy);
