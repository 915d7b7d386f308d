// Choosing the RAID level of a new logical drive, and migrating an existing one to another.
#include "storagecore/editable_logical_drive.h"
#include "storagecore/sizing.h"
#include "storc_common/raid_table.h"
#include "storc_config_array/conditions.h"
#include "storc_config_logicaldrive/lu_cache.h"
#include "storc_config_logicaldrive/migration.h"
#include "storc_config_logicaldrive/size_limits.h"
#include "storc_config_logicaldrive/strip_size.h"
#include "syscore/debug.h"

namespace {

// The alignment step for offsets in HasRoomForLevel, converted there to the array's blocks.
constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::uint8_t kSmallestStripExponent = 9;

// Returns a changed copy, which lets the check and the setter describe the wanted drive in the
// same way while the staged one stays untouched.
EDITABLE_LOGICAL_DRIVE WithLevel(EDITABLE_LOGICAL_DRIVE drive, SA_RAID_LEVEL level, std::uint8_t parity_groups)
{
    drive.RAID_level = level;
    drive.num_parity_groups = parity_groups;
    return drive;
}

// A cache needs more than the level itself: the controller must offer its write policy at that
// level. While the cache has no policy yet, one of the two is enough, since the choice is still
// open; afterwards it has to be the policy already chosen.
bool IsLevelSupported(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    using enum SA_LU_CACHE_WRITE_POLICY;
    if (!SA_ControllerSupportsRAIDLevel(cda, drive.RAID_level)) return false;
    if (!drive.IsLuCache()) return true;
    const auto offers = [&](auto policy) {
        return SA_ControllerSupportsLUCacheRAIDPolicy(cda, drive.RAID_level, policy);
    };
    return PolicyOf(drive) == kNone ? offers(kWriteBack) || offers(kWriteThrough) : offers(PolicyOf(drive));
}

/// Whether a new drive of the smallest size would fit in its place.
bool HasRoomForLevel(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive)
{
    // The next offset lies behind the drive itself, so the blocks it now occupies are added back.
    // On disks of 1000 blocks with a next offset of 900, a drive that takes 200 has 300 to work
    // with. The sum is formed first, so that the drive's own share still counts if the offset is
    // past the end.
    const std::uint64_t room = SubtractOrZero(drive.physical_drive_blocks_per_drive + array.common_drive_size_blocks,
                                              StagedLayout(cda, array).NextOffset());
    const auto granularity = static_cast<std::uint32_t>(BytesToBlocks(kMiB, array.common_block_size));
    // The smallest size is shared out over the drives that hold data at the wanted level, then
    // aligned to 1 MiB, or 2048 blocks of 512 bytes. CheckNew validates the level beforehand, as
    // UsableDrives is a divisor here.
    return room >=
           _SA_GetNextLogicalDriveAlignedOffset(kMinLogicalDriveBlocks / UsableDrives(array, drive), granularity);
}

// `staged` is the drive as it stands and `wanted` a copy with the new level. The level is judged
// with the smallest strip possible, because a larger stripe can be avoided later by choosing a
// smaller strip.
SA_CAN_SET_RAID_LEVEL CheckNew(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& staged,
                               const EDITABLE_LOGICAL_DRIVE& wanted)
{
    using enum SA_CAN_SET_RAID_LEVEL;
    const SA_RAID_LEVEL level = wanted.RAID_level;
    const std::uint8_t groups = wanted.num_parity_groups;
    // Parity groups matter just for levels that have them; for the others a different count still
    // means no change. A level that was never set cannot be unchanged, whatever the field holds.
    if (staged.flags.Has(LogicalDriveFlag::kLevelSet) && staged.RAID_level == level &&
        (!HasParityGroups(level) || staged.num_parity_groups == groups)) {
        return kUnchanged;
    }
    if (!IsLevelSupported(cda, wanted)) return kLevelNotSupported;
    if (!__SA_IsValidRAIDForArray(array.data_drive_count, level, groups)) return kInvalidRaidLevel;

    const auto range = StripRangeOf(cda, array, wanted);
    std::uint64_t smallest_strip = range ? StripBytes(range->minimum) : 0;
    // For a cache the strip follows from its line, so the general strip range does not supply the
    // smallest one. Zero means that no supported line can be split over this level.
    if (wanted.IsLuCache()) {
        smallest_strip = SmallestLuCacheLine(cda, array, wanted).strip_bytes;
        if (smallest_strip == 0) return kInvalidRaidLevel;
    }
    if (!range || !__SA_IsFullStripeSizeSafe(cda, array.data_drive_count, level, groups, smallest_strip)) {
        return kStripeTooLarge;
    }
    if (!HasRoomForLevel(cda, array, wanted)) return kNoRoom;
    return ConflictsWithSpares(cda, array, level) ? kRaid0WithAutoReplaceSpares : kAllowed;
}

// Concerns a drive that exists already, so its data has to be transformed. Support, validity and
// the kUnchanged case are settled first; CheckNewShape then draws the plan and asks about room,
// resources and the queue.
SA_CAN_SET_RAID_LEVEL CheckMigration(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& staged,
                                     const EDITABLE_LOGICAL_DRIVE& wanted)
{
    using enum SA_CAN_SET_RAID_LEVEL;
    const SA_RAID_LEVEL level = wanted.RAID_level;

    if (!SupportsTransformation(cda, kControllerSupportsRAIDMigration)) return kNotSupported;
    if (SA_IsEditableControllerLUCacheEnabled(cda)) return kLuCacheExists;
    // An encryption lock holds up encrypted drives alone; others may still migrate.
    if (staged.flags.Has(LogicalDriveFlag::kEncrypted) && IsEncryptionLocked(cda)) return kControllerNotReady;
    if (!SA_ControllerSupportsRAIDLevel(cda, level)) return kLevelNotSupported;
    if (!__SA_IsValidRAIDForArray(array.data_drive_count, level, wanted.num_parity_groups)) return kInvalidRaidLevel;
    if (staged.RAID_level == level && staged.num_parity_groups == wanted.num_parity_groups) return kUnchanged;
    if (const auto answer = CheckNewShape<SA_CAN_SET_RAID_LEVEL>(cda, array, wanted); answer != kAllowed) return answer;
    return ConflictsWithSpares(cda, array, level) ? kRaid0WithAutoReplaceSpares : kAllowed;
}

void SetStrip(EDITABLE_LOGICAL_DRIVE& drive, std::uint64_t bytes)
{
    drive.strip_size_blocks = static_cast<std::uint32_t>(BytesToBlocks(bytes, drive.block_size_bytes));
    drive.flags.Set(LogicalDriveFlag::kStripSet);
}

// The RAID level must already be in `drive`, since it decides which line fits. CheckNew has
// refused levels without a fitting line, so the result is expected to be non-zero.
void ChooseLuCacheLine(PCDA cda, const EDITABLE_ARRAY& array, EDITABLE_LOGICAL_DRIVE& drive)
{
    SA_ASSERT(drive.block_size_bytes > 0, "editable_ld->block_size_bytes > 0",
              "Failed to get logical drive block size");
    const LuCacheLine line = SmallestLuCacheLine(cda, array, drive);
    drive.lu_cache_line_size_blocks = static_cast<std::uint32_t>(BytesToBlocks(line.bytes, drive.block_size_bytes));
    SetStrip(drive, line.strip_bytes);
}

// A missing range becomes an empty StripRange, whose exponent then has to pass the same assertion.
// If it does not, the strip is set to 0 instead of being computed from a bad exponent.
void ChooseDefaultStrip(PCDA cda, const EDITABLE_ARRAY& array, EDITABLE_LOGICAL_DRIVE& drive)
{
    const std::uint8_t exponent = StripRangeOf(cda, array, drive).value_or(StripRange{}).preferred;
    const bool known = SA_ASSERT(exponent >= kSmallestStripExponent && drive.block_size_bytes > 0,
                                 "(default_strip_size_exp >= 9) && (editable_ld->block_size_bytes > 0)",
                                 "Failed to get default strip size or logical drive block size");
    SetStrip(drive, known ? StripBytes(exponent) : 0);
}

/// Takes back what was chosen for the drive's earlier level.
void StartOver(PCDA cda, const EDITABLE_ARRAY& array, EDITABLE_LOGICAL_DRIVE& drive, bool with_defaults)
{
    drive.logical_drive_initialization_method = initialization_method::kDefault;
    drive.drive_size_blocks = 0;
    drive.flags.Clear(LogicalDriveFlag::kStripSet, LogicalDriveFlag::kSizeSet);
    // LU cache pairing and line size changes both refuse a cache without this flag.
    drive.flags.Set(LogicalDriveFlag::kLevelSet);
    // Done even without defaults: a cache's line and strip depend on the level, so values from the
    // earlier level cannot stay.
    if (drive.IsLuCache()) ChooseLuCacheLine(cda, array, drive);
    if (!with_defaults) return;

    if (!drive.IsLuCache()) ChooseDefaultStrip(cda, array, drive);
    // Comes after the strip is chosen, because the drive is handed over as it will be staged.
    // Without defaults this point is not reached, and the size stays 0 with its flag cleared.
    drive.drive_size_blocks = MaximumSize(cda, array, drive);
    drive.flags.Set(LogicalDriveFlag::kSizeSet);
}

}  // namespace

// `count` goes in as the room in `values` and comes out as the number written. A level without
// parity groups yields the single value 0. The default is the first value, or 0 if there is none,
// which still counts as success.
SA_GET_PARITY_GROUP_COUNTS SA_GetEditableArrayParityGroupCountValues(PCDA cda, std::uint16_t array_number,
                                                                     SA_RAID_LEVEL level, std::size_t* count,
                                                                     std::uint8_t* values, std::uint8_t* default_value)
{
    using enum SA_GET_PARITY_GROUP_COUNTS;
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    if (!count || !values || !default_value || *count == 0) return kNullArgument;
    const EDITABLE_ARRAY* array = FindEditableArray(cda, array_number);
    if (!array) return kNoSuchArray;
    if (array->data_drive_count == 0) return kNoDataDrives;

    // Remembers the capacity and resets the count in one step; early returns above leave the
    // caller's count as it was.
    const std::size_t room = std::exchange(*count, 0);
    if (HasParityGroups(level)) {
        // Stops quietly when the room is used up: with room for 2 and three valid counts, the
        // caller gets the two smallest and kSuccess.
        for (std::uint8_t groups = kMinParityGroups; groups < array->data_drive_count && *count < room; ++groups) {
            if (__SA_IsValidRAIDForArray(array->data_drive_count, level, groups)) values[(*count)++] = groups;
        }
    } else {
        values[(*count)++] = 0;
    }
    *default_value = *count == 0 ? 0 : values[0];
    return kSuccess;
}

SA_CAN_SET_RAID_LEVEL SA_CanSetEditableLogicalDriveRAIDLevel(PCDA cda, std::uint16_t ld_number, SA_RAID_LEVEL level,
                                                             std::uint8_t parity_groups)
{
    using enum SA_CAN_SET_RAID_LEVEL;
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    // The lock is tested here for new drives; an existing one goes through the tests of
    // CheckMigration instead.
    if (drive && drive->IsNew() && drive->IsLocked()) return kLocked;
    const EDITABLE_ARRAY* array = ArrayOf(cda, drive);
    if (!array) return kNotPlaced;

    const EDITABLE_LOGICAL_DRIVE wanted = WithLevel(*drive, level, parity_groups);
    return drive->IsNew() ? CheckNew(cda, *array, *drive, wanted) : CheckMigration(cda, *array, *drive, wanted);
}

bool SA_SetEditableLogicalDriveRAIDLevel(PCDA cda, std::uint16_t ld_number, SA_RAID_LEVEL level,
                                         std::uint8_t parity_groups, bool with_defaults)
{
    const StagedChange change(__func__, SA_CanSetEditableLogicalDriveRAIDLevel, cda, ld_number, level, parity_groups);
    if (!change) return false;

    EDITABLE_LOGICAL_DRIVE drive = WithLevel(*FindEditableLogicalDrive(cda, ld_number), level, parity_groups);
    const EDITABLE_ARRAY& array = *ArrayOf(cda, &drive);
    // A new drive holds no data, so its strip and size can be chosen afresh. An existing one keeps
    // both, and `with_defaults` has no effect on it.
    if (drive.IsNew()) StartOver(cda, array, drive, with_defaults);
    ApplyLayout(cda, PlanReshaping(StagedLayout(cda, array), drive));
    return true;
}
