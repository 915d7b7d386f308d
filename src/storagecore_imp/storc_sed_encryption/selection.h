// The drives that a caller has chosen for one command, and what the checks ask about a drive. The caller holds
// `cda_lock`, except for CreateSelection, Select and SendSelection.
#pragma once

#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storagecore/sed_drives.h"
#include "storc_common/device_set.h"
#include "storc_sed_encryption/common.h"
#include "syscore/debug.h"

struct SedSelection {
    PCDA cda;
    DeviceSet drives;
};

// Distinct types, so that drives which were checked for one command cannot be sent with another.
struct SA_SED_OWNERSHIP_SELECTION : SedSelection {};
struct SA_SED_IMPORT_SELECTION : SedSelection {};
struct SA_SED_REVERT_SELECTION : SedSelection {};

bool HasForeignDrive(PCDA cda);

/// Hands out an empty selection. Each kind has its own values for the same answers.
template <class Result, class Selection>
Result CreateSelection(PCDA cda, Selection** selection)
{
    const CdaLock lock(cda);
    if (!selection) return Result::kNullArgument;
    if (!CanManageSeds(cda)) return Result::kNotSupported;
    if (IsSedManagementOff(cda)) return Result::kOff;
    if constexpr (std::is_same_v<Selection, SA_SED_IMPORT_SELECTION>) {
        if (!HasForeignDrive(cda)) return Result::kNoForeignDrive;
    }
    if (HasSedStatus(cda, kSedDrivesBlocked)) return Result::kBlocked;
    *selection = syscore::Allocate<Selection>(SedSelection{cda, {}}).release();
    return *selection ? Result::kCreated : Result::kOutOfMemory;
}

/// Adds the drive if `check` allows it.
template <class Selection, class Answer>
bool Select(Selection* selection, std::uint16_t pd_number, Answer (&check)(const Selection*, std::uint16_t))
{
    if (check(selection, pd_number) != Answer::kAllowed) return false;
    selection->drives.Add(pd_number);
    return true;
}

/// Whether `check` would still add each of the drives, as if it were chosen now. The lock is let go between the calls
/// of a caller, and meanwhile a drive may have joined an array, failed or changed hands. The caller holds `cda_lock`.
template <class Selection, class Answer>
bool IsStillFit(const Selection& selection, Answer (&check)(const Selection*, std::uint16_t))
{
    Selection others = selection;
    for (const std::uint16_t drive : selection.drives) {
        others.drives.Remove(drive);
        if (check(&others, drive) != Answer::kAllowed) {
            SC_LOG_ERROR("SED drive %u has changed since it was selected: nothing sent\n", drive);
            return false;
        }
        others.drives.Add(drive);
    }
    return true;
}

wire::SED_DRIVE_MAP DriveMapOf(const DeviceSet& drives);
/// Re-initializes also after a failure, which may have changed some of the drives.
bool SendDriveMap(const SedSelection& selection, std::uint32_t sub_command);

/// Sends the drives while `check` still allows each of them, and refuses all of them otherwise.
template <class Selection, class Answer>
SA_UPDATE_SED_DRIVES_RESULT SendSelection(const Selection* selection, std::uint32_t sub_command,
                                          Answer (&check)(const Selection*, std::uint16_t))
{
    using enum SA_UPDATE_SED_DRIVES_RESULT;
    if (!selection) return kNullRecord;
    if (selection->drives.Empty()) return kNoneSelected;

    const CdaLock lock(selection->cda);
    return IsStillFit(*selection, check) && SendDriveMap(*selection, sub_command) ? kSent : kFailed;
}

/// Whether the drive has any of these pd_encryption bits.
bool HasEncryptionInfo(PCDA cda, std::uint16_t pd_number, std::uint32_t bits);
/// Whether the drive has any of these pd_info bits.
bool HasBasicInfo(PCDA cda, std::uint16_t pd_number, std::uint32_t bits);
bool HasDriveFailed(PCDA cda, std::uint16_t pd_number);
/// Unassigned, or exposed to the host.
bool IsFreeDrive(PCDA cda, std::uint16_t pd_number);
/// Free, or not configurable, as a drive is while the controller lacks its key.
bool IsOutsideArrays(PCDA cda, std::uint16_t pd_number);
