// What becomes of a split-mirror backup: an array of its own, or half of a mirror again.
#include "storagecore/controller_status.h"
#include "storagecore/encryption_status.h"
#include "storagecore/split_mirror.h"
#include "storagecore/update_buffers.h"
#include "storc_config_array/live_array.h"
#include "syscore/commands.h"
#include "syscore/debug.h"

using Config = wire::LOGICAL_DRIVE_CONFIG;

namespace {

// Used both for activation and for a join, as neither leaves a backup behind. Once the sibling's
// signature is cleared, the record no longer names the half it was split from.
void ForgetSplit(Config& record)
{
    record.set(Config::hidden, false);
    record.set(Config::split_mirror_backup, false);
    record.set(Config::sibling_signature, 0);
    record.set(Config::split_time, 0);
    StoreSplitMirrorVersion(record);
}

// Makes the backup an ordinary logical drive by changing its own record only; the primary is
// neither read nor written.
bool Activate(PCDA cda, std::uint16_t ld_number)
{
    OwnedConfiguration record = ReadConfigurationForUpdate(cda, ld_number);
    if (!SA_ASSERT_IN("SA_ActivateArraySplitMirrorBackup", record, "ld_buffer != ((void *)0)",
                      "Failed to allocate buffer to activate split mirror of array")) {
        return false;
    }
    ForgetSplit(*record);
    return SA_SetConfiguration(cda, ld_number, record.release());
}

// One side must be RAID 0, that is a single copy. The other may be RAID 0 too, which gives a
// two-way mirror, or have two copies, which gives a three-way mirror if the controller supports
// it. Two mirrors never fit, as 2 + 2 copies would be too many. Both orders are tried because
// either side may be the single copy.
bool LevelsFit(PCDA cda, std::uint16_t one, std::uint16_t other)
{
    const auto is_plain = [cda](std::uint16_t number) {
        return LogicalDriveLevel(cda, number) == SA_RAID_LEVEL::kRaid0;
    };
    const auto takes_a_copy = [&](std::uint16_t number) {
        return is_plain(number) || (CopiesOf(cda, number) == kTwoWay && SA_ControllerSupportsNWayRAID(cda));
    };
    return (is_plain(one) && takes_a_copy(other)) || (is_plain(other) && takes_a_copy(one));
}

bool AreHalvesOfOneMirror(PCDA cda, std::uint16_t one, std::uint16_t other)
{
    const auto a = FindLogicalDrive(cda, one);
    const auto b = FindLogicalDrive(cda, other);
    if (!a || !b || one == other) return false;

    // Each record has to name the other's signature. One direction is not enough, since one half
    // may have been activated or joined elsewhere and have forgotten the other.
    const auto names = [](const Config& record, const Config& sibling) {
        return record.get(Config::sibling_signature) == sibling.get(Config::signature);
    };
    const auto encryption = [cda](std::uint16_t number) {
        return SA_GetLogicalDriveEncryptionInfo(cda, number) & ld_encryption::kControllerMask;
    };
    // Beyond the names, both halves must have the same place, size, strip, accelerator setting and
    // controller encryption to become one logical drive again.
    return names(a->configuration, b->configuration) && names(b->configuration, a->configuration) &&
           a->offset == b->offset && LevelsFit(cda, one, other) && a->size_blocks == b->size_blocks &&
           a->configuration.get(Config::strip_size_blocks) == b->configuration.get(Config::strip_size_blocks) &&
           a->accelerator == b->accelerator && encryption(one) == encryption(other);
}

/// Every logical drive must have its other half there: a join overwrites them all, even one that has been activated.
std::uint16_t FindBackupOf(PCDA cda, std::uint16_t array_number)
{
    const auto own = LogicalDrivesOf(cda, array_number);
    return Enumerate(SA_EnumerateArrays, cda, array_type::kSplitMirrorBackup).Find([&](std::uint16_t candidate) {
        const auto theirs = LogicalDrivesOf(cda, candidate);
        const auto has_other_half = [&](std::uint16_t one) {
            return theirs.Any([&](std::uint16_t other) { return AreHalvesOfOneMirror(cda, one, other); });
        };
        // The counts must be equal as well: if the array has two logical drives and the candidate
        // three, both of the two could find their halves and the third would still be left over.
        return theirs.Count() == own.Count() && own.CountIf(has_other_half) == own.Count();
    });
}

/// The same for every logical drive. The keeper's data is copied over the giver's.
struct Join {
    PCDA cda;
    std::uint16_t keeper;
    std::uint16_t giver;
    wire::MirrorOperation operation;

    // Matching by offset is enough here, because FindBackupOf has accepted the two arrays only
    // with halves at equal offsets.
    std::uint16_t CounterpartOf(std::uint16_t ld_number) const
    {
        const auto& drives = cda->ld_record_list;
        return LogicalDrivesOf(cda, giver).Find([&](std::uint16_t other) {
            return drives[other].offset == drives[ld_number].offset;
        });
    }

    // The number of data drives the joined array must have, taken from the model. JoinLogicalDrive
    // holds it against the drives in the records.
    std::uint16_t DriveCount() const
    {
        return drive_counts::Data(SA_GetArrayPhysicalDriveCounts(cda, keeper)) +
               drive_counts::Data(SA_GetArrayPhysicalDriveCounts(cda, giver));
    }
};

bool JoinLogicalDrive(const Join& join, std::uint16_t ld_number)
{
    PCDA cda = join.cda;
    const std::uint16_t counterpart = join.CounterpartOf(ld_number);
    // Both records are needed, but only the keeper's is changed and sent. The counterpart's is
    // read for its drives and freed on return.
    OwnedConfiguration record = ReadConfigurationForUpdate(cda, ld_number);
    const OwnedConfiguration other = ReadConfigurationForUpdate(cda, counterpart);
    if (!record || !other) return false;

    Members members = MembersIn(cda, *record);
    // Only the data drives of the giver are added; the spares stay those of the keeper's record.
    members.data |= MembersIn(cda, *other).data;
    const std::uint16_t drives = join.DriveCount();
    // The union is smaller than the sum if a drive is in both halves: two halves of 2 drives that
    // share one give 3 and not 4. Nothing is sent in that case.
    if (members.data.Count() != drives || !StoreMembers(cda, ld_number, members, *record)) return false;

    // One side with two copies and one with a single copy make three. LevelsFit has ruled out two
    // copies on both sides.
    const bool three_way = CopiesOf(cda, ld_number) == kTwoWay || CopiesOf(cda, counterpart) == kTwoWay;
    record->set(Config::fault_tolerance,
                three_way ? wire::FaultTolerance::kTripleMirror : wire::FaultTolerance::kMirror);
    // Two of every three drives hold the further copies: with 6 drives, 6 * 2 / 3 = 4. Multiplying
    // first keeps the integer division exact for any multiple of three.
    if (three_way) record->set(Config::redundant_drive_count, static_cast<std::uint16_t>(drives * kTwoWay / kThreeWay));
    record->set(Config::data_drive_count, drives);
    record->set(Config::mirror_operation, join.operation);
    record->set(Config::mirror_partner, counterpart);
    // Clears the split fields but leaves the operation and partner set just above, which the join
    // needs.
    ForgetSplit(*record);
    return SA_JoinSplitMirror(cda, ld_number, record.release());
}

}  // namespace

SA_CAN_ACTIVATE_BACKUP SA_CanActivateArraySplitMirrorBackup(PCDA cda, std::uint16_t backup_array_number)
{
    using enum SA_CAN_ACTIVATE_BACKUP;
    constexpr SA_ARRAY_TYPE kBackups = array_type::kSplitMirrorBackup | array_type::kSplitMirrorOrphan;
    const CdaLock lock(cda);
    if (HasLuCacheArray(cda)) return kLuCacheExists;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    // The type is tested as a bit set, so an orphan, whose primary need not be found, can be
    // activated like a backup.
    if ((SA_GetArrayType(cda, backup_array_number) & kBackups) == 0) return kNotABackup;
    if (!IsControllerOk(cda)) return kControllerNotOk;
    if (!SA_ControllerSupportsResyncAndRollback(cda)) return kNotSupported;
    return LiveArrayStatus(cda, backup_array_number) == array_status::kOk ? kAllowed : kArrayNotOk;
}

bool SA_ActivateArraySplitMirrorBackup(PCDA cda, std::uint16_t backup_array_number)
{
    const CdaLock lock(cda);
    if (SA_CanActivateArraySplitMirrorBackup(cda, backup_array_number) != SA_CAN_ACTIVATE_BACKUP::kAllowed)
        return false;

    // Each backup is changed through its own record, so a failure does not hold up the others; a
    // split or a join stops instead.
    const auto result = RewriteEach(LogicalDrivesOf(cda, backup_array_number), AfterFailure::kGoOn,
                                    [cda](std::uint16_t number) { return DoneIf(Activate(cda, number)); });
    // Sent if at least one logical drive was activated, even when the call as a whole then returns
    // false.
    if (result != SA_ARRAY_CHANGE_RESULT::kNothingDone) SC_ExecuteRegNewDiskMessage(cda->descriptor.get());
    SA_ReInitializeCDA(cda);
    return result == SA_ARRAY_CHANGE_RESULT::kDone;
}

// Looks for the backup before the type is judged, so a backup in poor state is reported as
// kArrayNotOk ahead of the answers about the type.
SA_CAN_JOIN_MIRROR SA_CanJoinArraySplitMirror(PCDA cda, std::uint16_t array_number)
{
    using enum SA_CAN_JOIN_MIRROR;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (IsSedLocked(cda)) return kSedLocked;
    if (!IsControllerOk(cda)) return kControllerNotOk;
    if (!SA_ControllerSupportsSplitMirrorBackup(cda)) return kNotSupported;
    if (LiveArrayStatus(cda, array_number) != array_status::kOk) return kArrayNotOk;
    const std::uint16_t backup = FindBackupOf(cda, array_number);
    if (backup != kInvalidArrayNumber && LiveArrayStatus(cda, backup) != array_status::kOk) return kArrayNotOk;

    const SA_ARRAY_TYPE type = SA_GetArrayType(cda, array_number);
    if (type == array_type::kLuCache) return kLuCacheArray;
    if (type != array_type::kSplitMirrorPrimary) return kNotAPrimary;
    // Has to come before the next line, which uses the backup as an array number.
    if (backup == kInvalidArrayNumber) return kNoBackup;
    if (IsArraySedEncrypted(cda, array_number) != IsArraySedEncrypted(cda, backup)) return kSedEncryptionDiffers;
    return HasLuCacheArray(cda) ? kLuCacheExists : kAllowed;
}

bool SA_JoinArraySplitMirror(PCDA cda, std::uint16_t array_number, SA_JOIN_MODE mode)
{
    const CdaLock lock(cda);
    if (SA_CanJoinArraySplitMirror(cda, array_number) != SA_CAN_JOIN_MIRROR::kAllowed) return false;
    if (mode != SA_JOIN_MODE::kKeepBackup && mode != SA_JOIN_MODE::kKeepPrimary) return false;

    // The lock has been held since the check, which found a backup, so the search is repeated here
    // without a new test for none.
    const std::uint16_t backup = FindBackupOf(cda, array_number);
    // The mode decides which side is overwritten. kKeepBackup makes the backup the keeper and
    // rolls the primary back to it; kKeepPrimary copies the primary over the backup.
    const Join join = mode == SA_JOIN_MODE::kKeepBackup
                          ? Join{cda, backup, array_number, wire::MirrorOperation::kRollBack}
                          : Join{cda, array_number, backup, wire::MirrorOperation::kJoin};
    // Goes through the keeper's logical drives, whose records are sent, and stops at the first
    // failure.
    const auto result = RewriteEach(LogicalDrivesOf(cda, join.keeper), AfterFailure::kStop,
                                    [&](std::uint16_t number) { return DoneIf(JoinLogicalDrive(join, number)); });
    // Needed after a failure as well, because the logical drives before it may already have been
    // joined.
    SA_ReInitializeCDA(cda);
    return result == SA_ARRAY_CHANGE_RESULT::kDone;
}
