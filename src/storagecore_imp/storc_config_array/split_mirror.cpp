// Splitting a backup off a mirrored array.
#include "storagecore/split_mirror.h"

#include "storagecore/controller_status.h"
#include "storagecore/encryption_status.h"
#include "storagecore/lu_cache.h"
#include "storagecore/update_buffers.h"
#include "storc_cda_main/long_replies.h"
#include "storc_common/defaults.h"
#include "storc_config_array/live_array.h"
#include "storc_config_controller/timestamps.h"
#include "storc_prop_logicaldrive/mirror_pairs.h"

using Config = wire::LOGICAL_DRIVE_CONFIG;

namespace {

constexpr const char* kSplit = "SA_CreateArraySplitMirrorBackup";

/// The same for every logical drive of the array.
struct Split {
    PCDA cda;
    // The data drives of the array when the plan was made. StoreSplit compares each record with
    // this set before changing it.
    DeviceSet all;
    DeviceSet kept;            ///< The drives that stay with the primary.
    std::size_t paired_bytes;  ///< The length of a map of all devices that the table of pairs covers.
    // Taken once, so that all backups of one split carry the same time.
    std::uint32_t time;
};

bool HasVolatileKeys(PCDA cda, std::uint16_t ld_number)
{
    constexpr std::uint32_t kVolatileKeyMask = 0x300;
    const std::uint32_t info = SA_GetLogicalDriveEncryptionInfo(cda, ld_number);
    // The mask covers bits 8 and 9, which are compared as one value: other settings of the two
    // bits do not count as volatile keys. A key state beyond idle is enough by itself.
    return (info & kVolatileKeyMask) == ld_encryption::kVolatileKeys ||
           ld_encryption::VolatileKeyState(info) > ld_encryption::kVolatileKeyIdle;
}

// Questions about the logical drives of the array, all of which must be fit for the split, because
// they share the same physical drives and are split together.
SA_CAN_SPLIT_MIRROR CheckLogicalDrives(PCDA cda, std::uint16_t array_number)
{
    using enum SA_CAN_SPLIT_MIRROR;
    const auto drives = LogicalDrivesOf(cda, array_number);
    if (drives.Any([cda](std::uint16_t number) { return HasVolatileKeys(cda, number); })) return kEncryptionInTheWay;
    if (drives.Any(
            [cda](std::uint16_t number) { return SA_GetLogicalDriveLUCacheNumber(cda, number) != kInvalidLDNumber; })) {
        return kHasLuCache;
    }
    // Each logical drive gains a backup, so the controller needs as many free numbers again. With
    // a limit of 64 and 62 drives in use, an array of two just fits and an array of three is
    // refused.
    if (cda->data_ld_count + cda->cache_ld_count + drives.Count() > MaxLogicalDrives(cda)) return kTooManyLogicalDrives;

    // The first drive sets the number of copies and the others must match it. An array that mixes
    // two-way and three-way mirrors is refused as not mirrored, since one choice of kept drives
    // has to serve them all.
    const unsigned copies = CopiesOf(cda, drives.Next(kInvalidLDNumber));
    if (copies < kTwoWay || drives.Any([&](std::uint16_t number) { return CopiesOf(cda, number) != copies; })) {
        return kNotMirrored;
    }
    return copies == kThreeWay && !SA_ControllerSupportsNWayRAID(cda) ? kTripleMirrorNotSupported : kAllowed;
}

// The next two give no drives for a table that does not divide the array into whole mirrors: a split by it could leave
// the primary without a copy of some of its data.

DeviceSet OneOfEachPair(const DeviceSet& drives, wire::View table)
{
    // Keeps whichever drive of a pair comes first. With the pairs 0-2 and 1-3, drives 0 and 1 are
    // kept, and 2 and 3 are passed over because their partners are already in the set.
    DeviceSet kept;
    for (const std::uint16_t drive : drives) {
        const std::uint16_t partner = MirrorPairEntry(table, drive).value_or(kInvalidPDNumber);
        // A drive paired with itself, a partner outside the array or a pair named from one side
        // only makes the whole table unusable. A missing entry has become kInvalidPDNumber and
        // fails as a partner outside the array.
        if (partner == drive || !drives.Has(partner) || MirrorPairEntry(table, partner) != drive) return {};
        if (!kept.Has(partner)) kept.Add(drive);
    }
    return kept;
}

// Here the table gives the number of a group instead of a partner. If drives 0 to 2 are in group 0
// and 3 to 5 in group 1, then 0, 1, 3 and 4 are kept, and 2 and 5 go to the backup.
DeviceSet TwoOfEachThree(const DeviceSet& drives, wire::View table)
{
    std::array<std::uint16_t, kMaxPhysicalDrivesSupported / kThreeWay> group_sizes{};
    DeviceSet kept;
    for (const std::uint16_t drive : drives) {
        const std::uint16_t group = MirrorPairEntry(table, drive).value_or(kInvalidNumber);
        // The number comes from the table and is used as an index on the next line, so it has to
        // be bounded first.
        if (group >= group_sizes.size()) return {};
        if (++group_sizes[group] <= kTwoWay) kept.Add(drive);
    }
    // A size of 0 is a group number not in use. Any other size but three means an incomplete or
    // overfull group, and no drives are returned.
    const auto is_whole = [](std::uint16_t size) { return size == 0 || size == kThreeWay; };
    return std::ranges::all_of(group_sizes, is_whole) ? kept : DeviceSet{};
}

// Works out the division of drives once, from the pairs of the first logical drive, and applies it
// to all of them. Returns nothing if the pairs can't be read or do not match the array; at that
// point no record has been changed.
std::optional<Split> PlanSplit(PCDA cda, std::uint16_t array_number)
{
    const std::uint16_t first = SA_EnumerateArrayLogicalDrives(cda, array_number, kInvalidLDNumber);
    if (!SA_ASSERT_IN(kSplit, first != kInvalidLDNumber, "ld_number != 0xFFFF",
                      "Failed to get first ld number of array")) {
        return std::nullopt;
    }
    const Reply pairs = ReadMirrorPairs(cda, first);
    if (!pairs) return std::nullopt;

    const wire::View table = MirrorPairTable(kSplit, cda, pairs.view());
    const DeviceSet all = FindArray(cda, array_number)->data_drives;
    // A three-way mirror keeps two copies and gives one away, so the primary stays mirrored. A
    // two-way mirror is left with one copy on each side.
    const DeviceSet kept = CopiesOf(cda, first) == kThreeWay ? TwoOfEachThree(all, table) : OneOfEachPair(all, table);
    if (kept.Empty()) {
        SC_LOG_ERROR("Mirror pair information does not match the drives of array %u\n", array_number);
        return std::nullopt;
    }
    const std::size_t devices = pairs.view().get(wire::MIRROR_DRIVE_PAIR_INFO::wMaximumPhysicalDevicesSupported);
    // One bit per device, so the division turns devices into bytes: 256 devices need a map of 32
    // bytes.
    return Split{cda, all, kept, devices / 8, __SA_GenerateTimestamp()};
}

/// Only worth a line: what counts is that the kept drives fit.
void LogShortMap(const Split& split, const Config& record)
{
    if (_SA_ControllerSupportsExtendedDriveMap(split.cda)) {
        SA_ASSERT_IN(kSplit, record.get(Config::wMaximumPhysicalDevicesSupported) / 8U >= split.paired_bytes,
                     "(BUFFER_MAX_PD_SUPPORTED(ld_buffer) / kBitsPerByte) >= "
                     "(SA_BYTE)(BUFFER_MAX_PD_SUPPORTED(drive_pair_info) / kBitsPerByte)",
                     "extended_drive_map size is smaller than new_drive_map size.");
    } else {
        SA_ASSERT_IN(kSplit, wire::kShortMapBytes >= split.paired_bytes,
                     "sizeof(ld_buffer->pbBigDriveAssignmentMap) >= "
                     "(SA_BYTE)(BUFFER_MAX_PD_SUPPORTED(drive_pair_info) / kBitsPerByte)",
                     "BigDriveAssignmentMap size is smaller than new_drive_map size.");
    }
}

// Turns the record of the mirror into that of the smaller primary. A false result may leave the
// record half changed, so the caller must discard it.
bool StoreSplit(const Split& split, std::uint16_t ld_number, std::uint16_t backup, Config& record)
{
    using enum wire::FaultTolerance;
    // It has been moved since the pairs were worked out.
    if (MembersIn(split.cda, record).data != split.all) return false;

    LogShortMap(split, record);
    record.set(Config::hidden, true);  // The controller applies this to the new drive.
    record.set(Config::mirror_operation, wire::MirrorOperation::kSplit);
    record.set(Config::mirror_partner, backup);
    // The link by which the halves find each other again: a later join compares this value with
    // the backup's own signature.
    record.set(Config::sibling_signature, __SA_GenerateLogicalDriveSignature(backup));
    // One copy leaves the mirror, so the level drops by one step: a triple mirror becomes a mirror
    // and a mirror loses its fault tolerance. A triple mirror of 6 drives thus goes on with 4 data
    // drives.
    record.set(Config::fault_tolerance, record.get(Config::fault_tolerance) == kTripleMirror ? kMirror : kNone);
    record.set(Config::data_drive_count, split.kept.Count());
    record.set(Config::spare_map_32, 0);
    StoreSplitMirrorVersion(record);
    // The record is stored with no spares, so the primary does not keep those it had.
    return StoreMembers(split.cda, ld_number, {.data = split.kept, .spares = {}}, record);
}

bool SendSplit(const Split& split, std::uint16_t ld_number, std::uint16_t backup)
{
    OwnedConfiguration record = ReadConfigurationForUpdate(split.cda, ld_number);
    if (!record) {
        SC_LOG_ERROR("Failed to get configuration information for ld %u\n", ld_number);
        return false;
    }
    // The order of these tests matters: the backup number is invalid when none was free, and the
    // record may be released only after StoreSplit has succeeded.
    if (backup != kInvalidLDNumber && StoreSplit(split, ld_number, backup, *record) &&
        SA_JoinSplitMirror(split.cda, ld_number, record.release())) {
        return true;
    }
    SC_LOG_ERROR("Fail to split ld %u\n", ld_number);
    return false;
}

// Reads the record of the logical drive that the split has just created, so it can run only after
// SendSplit has succeeded.
bool MarkAsBackup(const Split& split, std::uint16_t backup)
{
    OwnedConfiguration record = ReadConfigurationForUpdate(split.cda, backup);
    if (!record) {
        SC_LOG_ERROR("Failed to get configuration information for new ld %u\n", backup);
        return false;
    }
    record->set(Config::split_mirror_backup, true);
    record->set(Config::split_time, split.time);
    StoreSplitMirrorVersion(*record);
    if (SA_SetConfiguration(split.cda, backup, record.release())) return true;
    SC_LOG_ERROR("Failed to update information on backup ld %u\n", backup);
    return false;
}

// The label is a convenience: a failure is logged and returned to no one, and the split still
// counts as done.
void GiveDefaultLabel(PCDA cda, std::uint16_t backup)
{
    std::array<char, kMinDefaultLabelBufferLength> label{};
    if (!_SA_GetLogicalDriveDefaultLabel(backup, label.data(), label.size())) {
        SC_LOG_ERROR("Failed to get default ld label for backup ld %u\n", backup);
        return;
    }
    auto request = NewLabelRequest(cda, label.data());
    if (!request) {
        SC_LOG_ERROR("Failed to get set default ld label buffer on backup ld %u\n", backup);
        return;
    }
    SC_LOG_INFO("Setting default backup ld %u label\n", backup);
    if (!SA_LabelLogicalDrive(cda, backup, request.release())) {
        SC_LOG_ERROR("Set default backup ld %u label failed\n", backup);
    }
}

SA_ARRAY_CHANGE_RESULT SplitLogicalDrive(const Split& split, std::uint16_t ld_number, std::uint16_t backup)
{
    using enum SA_ARRAY_CHANGE_RESULT;
    if (!SendSplit(split, ld_number, backup)) return kNothingDone;
    // The mirror has already been divided at this point and is not put together again, hence
    // kPartlyDone and not kNothingDone.
    if (!MarkAsBackup(split, backup)) return kPartlyDone;
    GiveDefaultLabel(split.cda, backup);
    return kDone;
}

// Looks beyond `previous` for a number below the controller's limit that no logical drive has.
// SendSplit checks for the case that there is none.
std::uint16_t NextFreeNumber(PCDA cda, std::uint16_t previous)
{
    return NextNumber(previous, MaxLogicalDrives(cda),
                      [cda](std::uint16_t number) { return !SA_IsLogicalDrivePresent(cda, number); });
}

}  // namespace

SA_CAN_SPLIT_MIRROR SA_CanCreateArraySplitMirrorBackup(PCDA cda, std::uint16_t array_number)
{
    using enum SA_CAN_SPLIT_MIRROR;
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsSplitMirrorBackup(cda)) return kNotSupported;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (IsSedLocked(cda)) return kSedLocked;
    if (LiveArrayStatus(cda, array_number) != array_status::kOk) return kArrayNotOk;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (SA_GetArrayType(cda, array_number) != array_type::kData) return kWrongArrayType;
    if (const auto answer = CheckLogicalDrives(cda, array_number); answer != kAllowed) return answer;
    // Wider than the check in CheckLogicalDrives, which looks at this array's drives: here an LU
    // cache array anywhere on the controller is enough to refuse.
    return HasLuCacheArray(cda) ? kLuCacheExists : kAllowed;
}

std::uint16_t SA_CreateArraySplitMirrorBackup(PCDA cda, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    if (SA_CanCreateArraySplitMirrorBackup(cda, array_number) != SA_CAN_SPLIT_MIRROR::kAllowed)
        return kInvalidArrayNumber;
    const auto split = PlanSplit(cda, array_number);
    if (!split) return kInvalidArrayNumber;

    // The model knows nothing of the backups made so far, so each search starts behind the last.
    std::uint16_t backup = kInvalidLDNumber;
    const auto result = RewriteEach(LogicalDrivesOf(cda, array_number), AfterFailure::kStop, [&](std::uint16_t number) {
        // If 2 and 3 are free, the first drive gets 2 and the second gets 3, although the model
        // still shows 2 as free. The variable lives outside the lambda so that it carries over to
        // the next drive.
        backup = NextFreeNumber(cda, backup);
        return SplitLogicalDrive(*split, number, backup);
    });
    // Done whatever the outcome, since some drives may have been split before a failure. The
    // lookup below also needs it, as the old model has no array for the new backups.
    SA_ReInitializeCDA(cda);
    // The last backup stands for them all. An incomplete split returns kInvalidArrayNumber even if
    // some backups were made.
    return result == SA_ARRAY_CHANGE_RESULT::kDone ? SA_GetLogicalDriveArray(cda, backup) : kInvalidArrayNumber;
}
