// What the getters of a logical drive share.
#pragma once

#include "storagecore/features.h"
#include "storagecore/logical_drive.h"
#include "storagecore/logical_drive_status.h"
#include "storc_cda_main/cached.h"

/// Whether the controller has room for a logical drive of this number, in use or not.
inline bool IsLogicalDriveNumber(PCDA cda, std::uint16_t ld_number)
{
    return ld_number < kMaxLogicalDrivesSupported && ld_number < LogicalDriveNumberLimit(cda);
}

inline SA_RAID_LEVEL LogicalDriveLevel(PCDA cda, std::uint16_t ld_number)
{
    return raid_info::Level(SA_GetLogicalDriveRAIDInfo(cda, ld_number));
}

inline SA_VOLUME_KIND LogicalDriveKind(PCDA cda, std::uint16_t ld_number)
{
    return ld_info::Kind(SA_GetLogicalDriveBasicInfo(cda, ld_number));
}

inline SA_LOGICAL_DRIVE_STATUS LogicalDriveStatusCode(PCDA cda, std::uint16_t ld_number)
{
    return ld_status::Code(SA_GetLogicalDriveStatusInfo(cda, ld_number));
}
