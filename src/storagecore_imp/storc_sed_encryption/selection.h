// The drives that a caller has chosen for one command, and what the checks ask about a drive. The caller holds
// `cda_lock`, except for SendSelection.
#pragma once

#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storagecore/sed_drives.h"
#include "storc_common/device_set.h"
#include "storc_sed_encryption/common.h"

struct SedSelection {
    PCDA cda;
    DeviceSet drives;
};

// Distinct types, so that drives which were checked for one command cannot be sent with another.
struct SA_SED_OWNERSHIP_SELECTION : SedSelection {};
struct SA_SED_IMPORT_SELECTION : SedSelection {};
struct SA_SED_REVERT_SELECTION : SedSelection {};

/// Hands out an empty selection. False when out of memory.
template <class Selection>
bool CreateSelection(PCDA cda, Selection** selection)
{
    *selection = syscore::Allocate<Selection>(SedSelection{cda, {}}).release();
    return *selection != nullptr;
}

wire::SED_DRIVE_MAP DriveMapOf(const DeviceSet& drives);
/// Re-initializes also after a failure, which may have changed some of the drives.
SA_UPDATE_SED_DRIVES_RESULT SendSelection(const SedSelection* selection, std::uint32_t sub_command);

/// Whether the drive has any of these pd_encryption bits.
bool HasEncryptionInfo(PCDA cda, std::uint16_t pd_number, std::uint32_t bits);
/// Whether the drive has any of these pd_info bits.
bool HasBasicInfo(PCDA cda, std::uint16_t pd_number, std::uint32_t bits);
bool HasDriveFailed(PCDA cda, std::uint16_t pd_number);
/// Unassigned, or exposed to the host.
bool IsFreeDrive(PCDA cda, std::uint16_t pd_number);
/// Free, or not configurable, as a drive is while the controller lacks its key.
bool IsOutsideArrays(PCDA cda, std::uint16_t pd_number);
