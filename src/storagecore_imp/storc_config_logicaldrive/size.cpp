// Choosing the size of a new logical drive, and extending an existing one.
#include "storagecore/editable_logical_drive.h"
#include "storagecore/features.h"
#include "storagecore/sizing.h"
#include "storc_config_array/conditions.h"
#include "storc_config_logicaldrive/size_limits.h"
#include "syscore/debug.h"

namespace {

using enum SA_CAN_SET_SIZE;

// Handed to RefusePlan, so that its objection to a plan comes back as one of the answers of this
// check.
constexpr TransformationRefusals kRefusals{kNotEnoughMemory, kNoBackupPower, kStripeTooLarge, kCannotTransform};

// Divides bytes by the drive's own block size and drops the remainder: 1,000 bytes at 512 a block
// are 1 block. Any unit but bytes passes as blocks, so the caller must turn away other units
// first.
std::uint64_t InBlocks(const EDITABLE_LOGICAL_DRIVE& drive, SA_SIZE_UNIT unit, std::uint64_t size)
{
    return unit == SA_SIZE_UNIT::kBytes ? BytesToBlocks(size, drive.block_size_bytes) : size;
}

// Takes the drive by value, so the new size lands in a copy and the staged record keeps its size
// until ApplyLayout. Both checks and the setter plan through here, which keeps what is allowed and
// what is applied alike.
ArrayLayout Plan(PCDA cda, const EDITABLE_ARRAY& array, EDITABLE_LOGICAL_DRIVE drive, std::uint64_t blocks)
{
    drive.drive_size_blocks = __SA_GetLogicalDriveAdjustedSize(blocks);
    drive.flags.Set(LogicalDriveFlag::kSizeSet);
    return PlanReshaping(StagedLayout(cda, array), drive);
}

SA_CAN_SET_SIZE CheckNew(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive,
                         std::uint64_t blocks)
{
    if (blocks < MinimumSize(array, drive)) return kTooSmall;
    if (blocks > MaximumSize(cda, array, drive)) return kTooLarge;
    // A size within both limits can still give a layout that is not safe to commit, and that
    // counts as too large as well.
    return IsSafeToCommit(cda, Plan(cda, array, drive, blocks)) ? kAllowed : kTooLarge;
}

SA_CAN_SET_SIZE CheckExtension(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive,
                               std::uint64_t blocks)
{
    if (!SupportsTransformation(cda, kControllerSupportsLogicalDriveExtension)) return kNotSupported;
    if (SA_IsEditableControllerLUCacheEnabled(cda)) return kLuCacheExists;
    const std::uint64_t rounded = __SA_GetLogicalDriveAdjustedSize(blocks);
    // Both forms are compared because an existing size need not be a whole number of cylinders.
    // With cylinders of 8,160 blocks, asking for the present 10,000 rounds to 8,160, which would
    // otherwise look like shrinking.
    if (rounded == drive.drive_size_blocks || blocks == drive.drive_size_blocks) return kUnchanged;
    // Measured against the size on the controller, not the staged one, so an extension that is
    // only staged can be made smaller again.
    if (rounded < CurrentSize(cda, array, drive)) return kWouldShrink;
    if (!IsSizable(drive)) return kCannotTransform;
    if (blocks > MaximumExtendedSize(cda, array, drive)) return kTooLarge;
    const ArrayLayout plan = Plan(cda, array, drive, blocks);
    if (!plan.Fits()) return kTooLarge;

    // These readiness tests apply only while the array's status is OK; the tests after them apply
    // in either case.
    if (HasStatus(cda, array, array_status::kOk)) {
        if (!IsControllerOk(cda) || IsEncryptionLocked(cda)) return kControllerNotReady;
        if (LacksCacheForTransformation(cda)) return kCacheNotUsable;
    }
    if (!AcceptsTransformation(cda, array)) return kCannotTransform;
    if (array.flags.Has(ArrayFlag::kSplitMirror, ArrayFlag::kLuCache)) return kWrongArrayType;
    if (const auto refusal = RefusePlan(cda, plan, kRefusals)) return *refusal;
    return IsQueueFull(cda, plan.FurtherTransformations()) ? kQueueFull : kAllowed;
}

void LogSizing(const ArrayLayout& plan)
{
    using Blocks = unsigned long long;
    for (const auto& drive : plan.Affected()) {
        SC_LOG_INFO("Setting ld %u sizing: { off:%llu, pd-size:%llu, ld-size:%llu }\n", drive.ld_number,
                    Blocks{drive.physical_drive_offset_block}, Blocks{drive.physical_drive_blocks_per_drive},
                    Blocks{drive.drive_size_blocks});
    }
    SC_LOG_INFO("Next ld offset will be at %llu\n", Blocks{plan.NextOffset()});
}

}  // namespace

SA_CAN_SET_SIZE SA_CanSetEditableLogicalDriveSize(PCDA cda, std::uint16_t ld_number, SA_SIZE_UNIT unit,
                                                  std::uint64_t size)
{
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (drive && drive->IsNew() && drive->IsLocked()) return kLocked;
    const EDITABLE_ARRAY* array = ArrayOf(cda, drive);
    // The lines below use the drive without a null test of its own, so they rely on ArrayOf giving
    // no array for a missing drive.
    if (!array) return kNotPlaced;
    if (!drive->flags.Has(LogicalDriveFlag::kLevelSet)) return kNoRaidLevel;
    if (!drive->flags.Has(LogicalDriveFlag::kStripSet)) return kNoStripSize;
    // Bytes need a block size, since InBlocks would turn any byte count into 0 without one.
    if (unit != SA_SIZE_UNIT::kBlocks && (unit != SA_SIZE_UNIT::kBytes || drive->block_size_bytes == 0))
        return kBadUnit;

    const std::uint64_t blocks = InBlocks(*drive, unit, size);
    return drive->IsNew() ? CheckNew(cda, *array, *drive, blocks) : CheckExtension(cda, *array, *drive, blocks);
}

bool SA_SetEditableLogicalDriveSize(PCDA cda, std::uint16_t ld_number, SA_SIZE_UNIT unit, std::uint64_t size)
{
    // Runs the check with the same arguments. Its success is what lets the lines below dereference
    // the drive and its array without testing them.
    const StagedChange change(__func__, SA_CanSetEditableLogicalDriveSize, cda, ld_number, unit, size);
    if (!change) return false;

    const EDITABLE_LOGICAL_DRIVE& drive = *FindEditableLogicalDrive(cda, ld_number);
    const ArrayLayout plan = Plan(cda, *ArrayOf(cda, &drive), drive, InBlocks(drive, unit, size));
    ApplyLayout(cda, plan);
    LogSizing(plan);
    return true;
}
