/*
 * Works out which strips a logical drive may have and stages a new choice. The controller's
 * limits, the RAID level, the drive count and the drive type are reduced to one StripRange of
 * exponents, which serves both the range query and the check. For a new drive the check ends with
 * that range, while an existing drive must also pass the tests for a migration. The setter runs
 * the same check through StagedChange and then applies the reshaped layout.
 */
#include "storc_config_logicaldrive/strip_size.h"

#include <algorithm>
#include <bit>

#include "storagecore/editable_logical_drive.h"
#include "storagecore/features.h"
#include "storagecore/physical_drive.h"
#include "storagecore/sizing.h"
#include "storc_common/raid_table.h"
#include "storc_config_array/conditions.h"
#include "storc_config_logicaldrive/migration.h"
#include "storc_config_logicaldrive/size_limits.h"
#include "syscore/debug.h"

namespace {

// The 8 KiB and 1 MiB exponents stand in for limits that the controller reports as 0; the other
// two cap the preferred strip.
constexpr std::uint8_t kExponent8KiB = 13;
constexpr std::uint8_t kExponent128KiB = 17;
constexpr std::uint8_t kExponent256KiB = 18;
constexpr std::uint8_t kExponent1MiB = 20;

std::uint8_t ExponentOr(std::uint64_t bytes, std::uint8_t unreported)
{
    // Takes the highest set bit, so a limit that is no power of two rounds down: 262,144 and
    // 300,000 bytes both give 18.
    return bytes == 0 ? unreported : static_cast<std::uint8_t>(std::bit_width(bytes) - 1);
}

std::uint64_t LargestStrip(PCDA cda, SA_RAID_LEVEL level, bool is_nvme)
{
    using enum SA_STRIP_SIZE_LIMIT;
    // Indexed by the number of parity drives in the level's rule, so that number must stay below 3
    // unless this table grows. A level without a rule counts as having no parity.
    constexpr SA_STRIP_SIZE_LIMIT kByParityDrives[] = {kMaxWithoutParity, kMaxRaid5, kMaxRaid6};
    const RaidRule* rule = FindRaidRule(level);
    const std::uint64_t largest =
        SA_GetControllerStripSizeSupport(cda, kByParityDrives[rule ? rule->parity_drives : 0]);
    const std::uint64_t nvme_limit = is_nvme ? SA_GetControllerStripSizeSupport(cda, kMaxNvme) : 0;
    // A reported NVMe limit of 0 means no separate limit, and must not pull the minimum down to 0.
    return nvme_limit == 0 ? largest : std::min(largest, nvme_limit);
}

// Halves the strip until the full stripe fits the limit. With a width of 10 and a limit of 4 MiB,
// 1 MiB strips make 10 MiB and 512 KiB strips 5 MiB, so the result is 18, for 256 KiB.
std::uint8_t WithinFullStripeLimit(PCDA cda, std::uint16_t stripe_width, std::uint8_t exponent)
{
    const std::uint64_t limit = SA_GetControllerStripSizeSupport(cda, SA_STRIP_SIZE_LIMIT::kMaxFullStripe);
    if (!SA_ASSERT(limit > 0, "max_controller_strip_size_bytes > 0",
                   "Error: Failed to determine max safe full stripe size")) {
        // Without a limit to compare with, the loop would run the exponent down to 0 for any width
        // above 0, so the strip is left as it was.
        return exponent;
    }
    while (exponent > 0 && stripe_width * StripBytes(exponent) > limit) --exponent;
    return exponent;
}

// Compares in blocks. With exponents 13 to 18 and 512-byte blocks the range is 16 to 512 blocks:
// 64 is allowed, 100 is no power of two and 1,024 is out of range. A block size of 0 makes both
// ends 0, so every strip is refused.
SA_CAN_SET_STRIP CheckRange(const StripRange& range, std::uint32_t block_size, std::uint32_t blocks)
{
    using enum SA_CAN_SET_STRIP;
    const auto strip = [&](unsigned exponent) { return BytesToBlocks(StripBytes(exponent), block_size); };
    if (blocks == 0 || blocks < strip(range.minimum) || blocks > strip(range.maximum)) return kOutOfRange;
    for (unsigned exponent = range.minimum; exponent <= range.maximum; ++exponent) {
        if (blocks == strip(exponent)) return kAllowed;
    }
    return kNotAPowerOfTwo;
}

/// A new drive loses the size that was chosen for its earlier strip.
EDITABLE_LOGICAL_DRIVE WithStrip(EDITABLE_LOGICAL_DRIVE drive, std::uint32_t blocks)
{
    drive.strip_size_blocks = blocks;
    // An existing drive keeps its size and flags here, since only its strip is to change.
    if (drive.IsNew()) {
        drive.drive_size_blocks = 0;
        drive.flags.Clear(LogicalDriveFlag::kSizeSet);
        drive.flags.Set(LogicalDriveFlag::kStripSet);
    }
    return drive;
}

SA_CAN_SET_STRIP CheckMigration(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive,
                                std::uint32_t blocks)
{
    using enum SA_CAN_SET_STRIP;
    if (!SupportsTransformation(cda, kControllerSupportsStripSizeMigration)) return kNotSupported;
    if (SA_IsEditableControllerLUCacheEnabled(cda)) return kLuCacheExists;
    if (blocks == drive.strip_size_blocks) return kUnchanged;
    // Checks the same changed copy that the setter later plans with; the staged drive is not
    // touched.
    return CheckNewShape<SA_CAN_SET_STRIP>(cda, array, WithStrip(drive, blocks));
}

}  // namespace

bool __SA_IsFullStripeSizeSafe(PCDA cda, std::uint16_t data_drives, SA_RAID_LEVEL level, std::uint8_t parity_groups,
                               std::uint64_t strip_bytes)
{
    if (!IsParityLevel(level)) return true;
    // A width of 0 counts as unsafe, although a product of 0 would pass any limit.
    const std::uint16_t width = StripeWidth(data_drives, level, parity_groups);
    return width != 0 &&
           width * strip_bytes <= SA_GetControllerStripSizeSupport(cda, SA_STRIP_SIZE_LIMIT::kMaxFullStripe);
}

std::optional<StripRange> __SA_GetEditableLogicalDriveMaxStripSize(PCDA cda, SA_RAID_LEVEL level,
                                                                   std::uint8_t parity_groups, std::uint32_t drive_type,
                                                                   std::uint16_t data_drives)
{
    using enum SA_STRIP_SIZE_LIMIT;
    const bool has_parity = IsParityLevel(level);
    const bool is_nvme = (drive_type & pd_info::kNvme) != 0;
    const std::uint16_t width = StripeWidth(data_drives, level, parity_groups);

    StripRange range;
    range.minimum = ExponentOr(SA_GetControllerStripSizeSupport(cda, has_parity ? kMinWithParity : kMinWithoutParity),
                               kExponent8KiB);
    range.maximum = ExponentOr(LargestStrip(cda, level, is_nvme), kExponent1MiB);
    // Only levels with parity are held to the full stripe limit, as in __SA_IsFullStripeSizeSafe.
    if (has_parity) range.maximum = WithinFullStripeLimit(cda, width, range.maximum);
    // Must follow the full stripe limit, so that the preferred strip never exceeds the final
    // maximum.
    range.preferred = std::min(is_nvme ? kExponent128KiB : kExponent256KiB, range.maximum);
    // An exponent of 0 at either end, or a parity level without a stripe width, means that there
    // is no range to offer.
    if (range.minimum == 0 || range.maximum == 0 || (has_parity && width == 0)) return std::nullopt;
    return range;
}

std::optional<StripRange> StripRangeOf(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive)
{
    return __SA_GetEditableLogicalDriveMaxStripSize(cda, drive.RAID_level, drive.num_parity_groups,
                                                    array.common_drive_type, array.data_drive_count);
}

SA_GET_STRIP_RANGE SA_GetEditableLogicalDriveStripSizeRange(PCDA cda, std::uint16_t ld_number, std::uint8_t* minimum,
                                                            std::uint8_t* maximum, std::uint8_t* default_value)
{
    using enum SA_GET_STRIP_RANGE;
    // Each output is optional and skipped when null. Giving an empty range first leaves zeros in
    // the others on every refusal.
    const auto give = [&](const StripRange& range) {
        if (minimum) *minimum = range.minimum;
        if (maximum) *maximum = range.maximum;
        if (default_value) *default_value = range.preferred;
    };
    give({});

    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    const EDITABLE_ARRAY* array = ArrayOf(cda, drive);
    if (!array) return kNotPlaced;
    if (!drive->flags.Has(LogicalDriveFlag::kLevelSet)) return kNoRaidLevel;
    if (drive->IsLuCache()) return kLuCacheDrive;
    const auto range = StripRangeOf(cda, *array, *drive);
    if (!range) return kNoRange;
    give(*range);
    return kSuccess;
}

SA_CAN_SET_STRIP SA_CanSetEditableLogicalDriveStripSize(PCDA cda, std::uint16_t ld_number, std::uint32_t blocks)
{
    using enum SA_CAN_SET_STRIP;
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (drive && drive->IsNew() && drive->IsLocked()) return kLocked;
    const EDITABLE_ARRAY* array = ArrayOf(cda, drive);
    if (!array) return kNotPlaced;
    if (!drive->flags.Has(LogicalDriveFlag::kLevelSet)) return kNoRaidLevel;
    // Only a new drive is compared here. An existing one goes through the range first and is
    // compared in CheckMigration.
    if (drive->IsNew() && drive->flags.Has(LogicalDriveFlag::kStripSet) && drive->strip_size_blocks == blocks) {
        return kUnchanged;
    }
    // The strip of an LU cache drive cannot be chosen here, so any value gets this answer.
    if (drive->IsLuCache()) return kUnchanged;
    if (drive->flags.Has(LogicalDriveFlag::kEncrypted) && IsEncryptionLocked(cda)) return kControllerNotReady;

    const auto range = StripRangeOf(cda, *array, *drive);
    const SA_CAN_SET_STRIP answer = range ? CheckRange(*range, drive->block_size_bytes, blocks) : kOutOfRange;
    // A new drive has nothing on the controller to migrate, so the range alone decides for it.
    return answer != kAllowed || drive->IsNew() ? answer : CheckMigration(cda, *array, *drive, blocks);
}

bool SA_SetEditableLogicalDriveStripSize(PCDA cda, std::uint16_t ld_number, std::uint32_t blocks)
{
    const StagedChange change(__func__, SA_CanSetEditableLogicalDriveStripSize, cda, ld_number, blocks);
    if (!change) return false;

    const EDITABLE_LOGICAL_DRIVE& drive = *FindEditableLogicalDrive(cda, ld_number);
    // WithStrip also clears the size of a new drive, so its size has to be set again after each
    // change of strip.
    ApplyLayout(cda, PlanReshaping(StagedLayout(cda, *ArrayOf(cda, &drive)), WithStrip(drive, blocks)));
    return true;
}
