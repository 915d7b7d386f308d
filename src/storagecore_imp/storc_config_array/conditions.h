// What the checks on arrays and logical drives have in common. The caller holds `cda_lock`.
#pragma once

#include <optional>

#include "storc_config_array/layout.h"
#include "storc_config_controller/editable.h"
#include "storc_config_controller/transformation.h"

/// `capability` is one of the kControllerSupports... bits.
bool SupportsTransformation(PCDA cda, std::uint32_t capability);
/// The cache is not usable, and the controller cannot transform without it.
bool LacksCacheForTransformation(PCDA cda);
bool IsQueueFull(PCDA cda, std::size_t further_transformations);
/// How many logical drives the configuration may hold.
std::uint16_t MaxLogicalDrives(PCDA cda);
bool HasUnassignedDrive(const EDITABLE_CONFIGURATION& configuration);
bool ActivatesSparesPredictively(PCDA cda);

/// For a drive that exists on the controller.
SA_LOGICAL_DRIVE_STATUS LiveStatus(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive);
/// Or waits for it. False for a new drive.
bool IsRapidlyInitializing(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive);

/// Null for a drive that is null or not placed.
EDITABLE_ARRAY* ArrayOf(PCDA cda, const EDITABLE_LOGICAL_DRIVE* drive);
/// Whether the array's status has any of the array_status bits.
bool HasStatus(PCDA cda, const EDITABLE_ARRAY& array, SA_ARRAY_STATUS bits);
/// The LogicalDriveFlag::kTransformation bits of all its logical drives.
std::uint64_t _SA_GetEditableArrayQueuedTransformations(PCDA cda, std::uint16_t array_number);
/// The array is sound, and what is staged for it so far can be merged with a further transformation.
bool AcceptsTransformation(PCDA cda, const EDITABLE_ARRAY& array);
/// Neither half of a split mirror nor an LU cache on the controller.
bool MayChangeDataDrives(const EDITABLE_ARRAY& array);
/// A spare must not replace a drive of RAID 0 for good unless it can copy that drive before it fails.
bool ConflictsWithSpares(PCDA cda, const EDITABLE_ARRAY& array, SA_RAID_LEVEL level);

/// The answers of one check to a transformation that cannot be made.
template <class Reason>
struct TransformationRefusals {
    Reason memory;
    Reason backup_power;
    Reason stripe;
    Reason other;

    std::optional<Reason> For(SA_CAN_TRANSFORM answer) const
    {
        switch (answer) {
            case SA_CAN_TRANSFORM::kAllowed: return std::nullopt;
            case SA_CAN_TRANSFORM::kNotEnoughMemory: return memory;
            case SA_CAN_TRANSFORM::kNoBackupPower: return backup_power;
            case SA_CAN_TRANSFORM::kFullStripeTooLarge: return stripe;
            default: return other;
        }
    }
};

template <class Reason>
TransformationRefusals(Reason, Reason, Reason, Reason) -> TransformationRefusals<Reason>;

/// The first refusal among the affected drives that exist on the controller.
SA_CAN_TRANSFORM CanTransformAffectedDrives(PCDA cda, const ArrayLayout& layout);
/// Whether the commit could write every affected drive without passing the end of a disk or landing on live data.
bool IsSafeToCommit(PCDA cda, const ArrayLayout& layout);

/// Why the plan cannot be carried out, or nothing.
template <class Reason>
std::optional<Reason> RefusePlan(PCDA cda, const ArrayLayout& layout, const TransformationRefusals<Reason>& refusals)
{
    if (const auto refusal = refusals.For(CanTransformAffectedDrives(cda, layout))) return refusal;
    if (!IsSafeToCommit(cda, layout)) return refusals.other;
    return std::nullopt;
}
