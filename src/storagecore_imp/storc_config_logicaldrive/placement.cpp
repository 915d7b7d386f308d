// Placing a new logical drive on an array, and moving an existing one to another.
#include <algorithm>

#include "storagecore/editable_logical_drive.h"
#include "storagecore/encryption_status.h"
#include "storagecore/sizing.h"
#include "storc_config_array/conditions.h"
#include "storc_config_array/data_drives.h"
#include "storc_config_array/extents.h"
#include "storc_config_logicaldrive/lu_cache.h"
#include "storc_config_logicaldrive/size_limits.h"
#include "syscore/debug.h"

namespace {

using enum SA_CAN_SET_ARRAY;

// The values go by position: memory, backup power, stripe, and everything else. Swapping two of
// them would still compile but would report the wrong reason.
constexpr TransformationRefusals kRefusals{kNotEnoughMemory, kNoBackupPower, kStripeTooLarge, kArrayNotReady};
// A provisional line size for a new cache, replaced by ChooseLuCacheLine once a RAID level is
// picked. LacksCacheLines counts with the same value, so the check and the placement agree.
constexpr std::uint32_t kFirstLineSizeBlocks = 128;

// Edits its own copy of the drive and returns the layout of the target with that drive added;
// nothing is staged until ApplyLayout. The kind of array decides what the drive becomes: on a
// cache array it is turned into an LU cache, without a separate request.
ArrayLayout PlanPlacement(PCDA cda, const EDITABLE_ARRAY& target, EDITABLE_LOGICAL_DRIVE drive)
{
    drive.flags.Set(LogicalDriveFlag::kPlaced, LogicalDriveFlag::kOffsetSet);
    if (target.flags.Has(ArrayFlag::kLuCache)) {
        drive.flags.Set(kEditableLDLUCache);
        drive.logical_drive_accelerator = SA_ACCELERATOR::kNone;
        drive.lu_cache_line_size_blocks = kFirstLineSizeBlocks;
        drive.lu_cache_algorithm = DefaultLuCacheAlgorithm(cda);
    } else if (target.flags.Has(ArrayFlag::kIoBypass)) {
        drive.logical_drive_accelerator = SA_ACCELERATOR::kIoBypass;
    }
    // Stands apart from the choice above, because a cache array and an I/O bypass array can each
    // be SED encrypted as well.
    if (target.flags.Has(ArrayFlag::kSedEncrypted)) drive.flags.Set(LogicalDriveFlag::kEnableSedEncryption);
    return PlanArrival(StagedLayout(cda, target), drive);
}

// A move touches two arrays, and both layouts are needed to judge it: the target with the drive
// and the source without it.
struct MovePlan {
    ArrayLayout target;
    ArrayLayout source;
};

// I/O bypass belongs to the array and not to the drive. A drive that moves onto a bypass array
// takes it on, one that leaves such an array for an ordinary one falls back to no accelerator, and
// any other accelerator is carried along unchanged.
MovePlan PlanMove(PCDA cda, const EDITABLE_ARRAY& target, EDITABLE_LOGICAL_DRIVE drive)
{
    drive.flags.Set(LogicalDriveFlag::kSparesChanged);
    if (target.flags.Has(ArrayFlag::kIoBypass)) {
        drive.logical_drive_accelerator = SA_ACCELERATOR::kIoBypass;
    } else if (drive.logical_drive_accelerator == SA_ACCELERATOR::kIoBypass) {
        drive.logical_drive_accelerator = SA_ACCELERATOR::kNone;
    }
    return {PlanArrival(StagedLayout(cda, target), drive),
            PlanDeparture(StagedLayout(cda, *ArrayOf(cda, &drive)), drive.ld_number)};
}

// Arrays that are not for caches never lack lines. For the others the algorithm and line size are
// those that PlanPlacement will give the drive, as the drive itself does not have them yet.
bool LacksCacheLines(PCDA cda, const EDITABLE_ARRAY& target)
{
    return target.flags.Has(ArrayFlag::kLuCache) &&
           _SA_GetAvailableEditableLUCacheLines(cda, DefaultLuCacheAlgorithm(cda), kFirstLineSizeBlocks) <
               BytesToBlocks(kMinLuCacheBytes, target.common_block_size);
}

/// What a new drive and a moved one both ask of the array that they come to. `source` is null for a new one.
SA_CAN_SET_ARRAY CheckTarget(PCDA cda, const EDITABLE_ARRAY& target, const EDITABLE_ARRAY* source)
{
    if (LacksCacheLines(cda, target)) return kNoCacheLinesLeft;
    if (HasStatus(cda, target, array_status::kLogicalDriveNotLocked)) return kLogicalDriveNotLocked;
    if (source && HasStatus(cda, *source, array_status::kLogicalDriveNotLocked)) return kLogicalDriveNotLocked;
    // The offset comes from the staged layout, where a drive staged to leave has already given up
    // its room, although its data is still on the disks. If the staged layout would start at block
    // 1000 while live data reaches block 5000, the space is not yet free. The same holds if
    // another array still claims anything from the offset to the end of the disks.
    const std::uint64_t offset = StagedLayout(cda, target).NextOffset();
    if (offset < std::max(target.offset_to_creatable_space, EndOfLiveData(cda, target.DataDrives())) ||
        IsTakenByAnotherArray(cda, target, offset, kEndOfDisks)) {
        return kSpaceNotYetFree;
    }
    if (target.flags.Has(ArrayFlag::kSedEncrypted) && HasStagedSedStatus(cda, sed_status::kLocked)) return kSedLocked;
    return kAllowed;
}

// Status is a set of bits. A status of 0 is refused, and so is one with a single bit outside the
// tolerated set, whatever else is set. kOk with kRekeying passes. A failed logical drive is
// tolerated unless it is a SED one.
bool AcceptsNewDrive(PCDA cda, std::uint16_t array_number)
{
    using namespace array_status;
    constexpr SA_ARRAY_STATUS kTolerated =
        kOk | kLogicalDriveFailed | kInitializing | kTransforming | kRekeying | kTransformationStaged;
    const SA_ARRAY_STATUS status = SA_GetEditableArrayStatusInfo(cda, array_number);
    if (status == 0 || (status & ~kTolerated) != 0) return false;
    return (status & kLogicalDriveFailed) == 0 || !_SA_EditableArrayHasFailedSEDLogicalDrive(cda, array_number);
}

// Stricter than AcceptsNewDrive: the status has to equal one of these values, so even kOk combined
// with kInitializing is refused. With transformations already staged, the array takes another
// drive if moves are the sole kind queued.
bool AcceptsMovedDrive(PCDA cda, std::uint16_t array_number)
{
    const SA_ARRAY_STATUS status = SA_GetEditableArrayStatusInfo(cda, array_number);
    if (status == array_status::kOk || status == array_status::kInitializing) return true;
    return status == array_status::kTransformationStaged &&
           _SA_GetEditableArrayQueuedTransformations(cda, array_number) == ToUnderlying(LogicalDriveFlag::kMoved);
}

// An array that is still initializing may give up a drive even where AcceptsTransformation would
// say no.
bool ReleasesMovedDrive(PCDA cda, const EDITABLE_ARRAY& array)
{
    return SA_GetEditableArrayStatusInfo(cda, array.editable_array_number) == array_status::kInitializing ||
           AcceptsTransformation(cda, array);
}

// Pointers are compared to tell the drive's own array from a different one. A new drive can be
// placed once; this check offers no way to take it to a second array.
SA_CAN_SET_ARRAY CheckPlacement(PCDA cda, const EDITABLE_ARRAY& target, const EDITABLE_LOGICAL_DRIVE& drive)
{
    if (drive.IsLocked()) return kLocked;
    if (drive.IsPlaced()) return ArrayOf(cda, &drive) == &target ? kUnchanged : kAlreadyPlaced;
    if (const auto answer = CheckTarget(cda, target, nullptr); answer != kAllowed) return answer;
    if (!AcceptsNewDrive(cda, target.editable_array_number)) return kArrayNotReady;
    if (target.flags.Has(ArrayFlag::kSplitMirror)) return kWrongArrayType;
    if (StagedLayout(cda, target).FreeBlocksPerDrive() < kMinLogicalDriveBlocks) return kNoRoom;
    return kAllowed;
}

// Needs a drive that is on an array, which SA_CanSetEditableLogicalDriveArray ensures. Cheap tests
// of state and support come first, and the plan is drawn after them.
SA_CAN_SET_ARRAY CheckMove(PCDA cda, const EDITABLE_ARRAY& target, const EDITABLE_LOGICAL_DRIVE& drive)
{
    const EDITABLE_ARRAY& source = *ArrayOf(cda, &drive);
    if (source.data_drive_count != target.data_drive_count) return kDriveCountDiffers;
    if (&source == &target) return kUnchanged;
    if (const auto answer = CheckTarget(cda, target, &source); answer != kAllowed) return answer;
    if (!AcceptsMovedDrive(cda, target.editable_array_number) || !ReleasesMovedDrive(cda, source))
        return kArrayNotReady;
    if (SA_IsEditableControllerLUCacheEnabled(cda)) return kLuCacheExists;
    if (!SupportsTransformation(cda, kControllerSupportsLogicalDriveMove)) return kNotSupported;
    if (!IsControllerOk(cda) || IsEncryptionLocked(cda)) return kControllerNotReady;
    if (LacksCacheForTransformation(cda)) return kCacheNotUsable;
    if (source.flags.Has(ArrayFlag::kSplitMirror, ArrayFlag::kLuCache) || target.flags.Has(ArrayFlag::kLuCache)) {
        return kWrongArrayType;
    }

    const MovePlan plan = PlanMove(cda, target, drive);
    if (!plan.target.Fits()) return kNoRoom;
    if (drive.block_size_bytes != target.common_block_size) return kBlockSizeDiffers;
    if (drive.drive_size_blocks < MinimumSize(target, drive)) return kTooSmall;
    // The setter asserts the same condition on the source plan, so the two have to be changed
    // together.
    if (source.flags.Has(ArrayFlag::kHasNewLogicalDrive)) return kHoldsNewLogicalDrive;
    if (const auto refusal = RefusePlan(cda, plan.target, kRefusals)) return *refusal;
    if (const auto refusal = RefusePlan(cda, plan.source, kRefusals)) return *refusal;
    // Both arrays add their transformations to the queue, so the sum has to fit: with one from
    // each side, room for a single entry is not enough.
    if (IsQueueFull(cda, plan.target.FurtherTransformations() + plan.source.FurtherTransformations()))
        return kQueueFull;
    return ConflictsWithSpares(cda, target, drive.RAID_level) ? kRaid0WithAutoReplaceSpares : kAllowed;
}

}  // namespace

SA_CAN_SET_ARRAY SA_CanSetEditableLogicalDriveArray(PCDA cda, std::uint16_t ld_number, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    // An existing drive without an array is treated as unknown, because CheckMove dereferences its
    // source array without a test.
    if (!drive || (!drive->IsNew() && !ArrayOf(cda, drive))) return kNoSuchLogicalDrive;
    const EDITABLE_ARRAY* target = FindEditableArray(cda, array_number);
    if (!target) return kNoSuchArray;
    if (target->data_drive_count == 0) return kNoDataDrives;
    return drive->IsNew() ? CheckPlacement(cda, *target, *drive) : CheckMove(cda, *target, *drive);
}

bool SA_SetEditableLogicalDriveArray(PCDA cda, std::uint16_t ld_number, std::uint16_t array_number)
{
    const StagedChange change(__func__, SA_CanSetEditableLogicalDriveArray, cda, ld_number, array_number);
    if (!change) return false;

    const EDITABLE_LOGICAL_DRIVE& drive = *FindEditableLogicalDrive(cda, ld_number);
    const EDITABLE_ARRAY& target = *FindEditableArray(cda, array_number);
    if (drive.IsNew()) {
        ApplyLayout(cda, PlanPlacement(cda, target, drive));
        return true;
    }

    // Both layouts are drawn before either is applied, so each starts from the staged state that
    // the check saw. Planning the target after applying the source would start from a
    // configuration already half changed.
    const MovePlan plan = PlanMove(cda, target, drive);
    SA_ASSERT(!plan.source.array.flags.Has(ArrayFlag::kHasNewLogicalDrive),
              "!(impacted_ld->flags & kEditableLDNewDrive)",
              "Moving ld from array with new ld which should not be allowed");
    ApplyLayout(cda, plan.source);
    ApplyLayout(cda, plan.target);
    return true;
}
