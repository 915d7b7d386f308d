// The steps of a commit that create and change logical drives.
#include "storagecore/logical_drive.h"
#include "storagecore/update_buffers.h"
#include "storc_config_array/conditions.h"
#include "storc_config_array/live_array.h"
#include "storc_config_controller/commit.h"
#include "storc_config_controller/configuration_record.h"
#include "syscore/debug.h"

using enum LogicalDriveFlag;
using wire::LU_CACHE_CREATE;

namespace {

// One pass handles the new drives whose kEncrypted flag equals `encrypted`, so the plaintext and
// the encrypted step together cover each new drive once. A drive that fails does not end the pass;
// the returned value is `error` if at least one drive failed, and kNone if there was nothing to
// create.
SA_COMMIT_ERRORS CreateDrives(Commit& commit, bool encrypted, SA_COMMIT_ERRORS error)
{
    SA_COMMIT_ERRORS errors = commit_error::kNone;
    for (const auto& drive : EditableLogicalDrives(commit.cda)) {
        if (!drive.IsNew() || drive.flags.Has(kEncrypted) != encrypted) continue;
        // The first two branches refuse a drive before the controller is asked for anything. The
        // third creates it as part of its own condition, so its place at the end of the chain
        // matters.
        if (commit.IsObstructed(drive)) {
            SC_LOG_ERROR("Not creating ld %u: its place is still taken\n", drive.ld_number);
        } else if (encrypted && commit.encryption_setup_failed) {
            SC_LOG_ERROR("Not creating ld %u: the encryption set-up failed\n", drive.ld_number);
        } else if (__SA_CommitCreateLogicalDrive(commit.cda, drive.ld_number)) {
            commit.staged.flags.Set(ConfigurationFlag::kWriteCacheConfiguration);
            continue;
        }
        // Reached by both refusals and by a failed creation, since success has left through
        // `continue`. WriteParameters later reads this set to know which drives cannot be asked
        // for a boot identifier.
        commit.not_created[drive.ld_number] = true;
        errors |= error;
    }
    return errors;
}

/// A drive that moves is given the spares of the array that it is to reach.
bool AreSparesObstructed(const Commit& commit, const EDITABLE_LOGICAL_DRIVE& drive)
{
    if (drive.flags.Has(kMoved)) return commit.IsObstructed(drive);
    // A drive that stays in its array is checked by its staged spares alone: one spare in common
    // with disks_of_survivors is enough. An array that cannot be found counts as not obstructed.
    const auto* array = FindEditableArray(commit.cda, drive.editable_array_number);
    return array && DeviceSet(array->SpareDrives()).Overlaps(commit.disks_of_survivors);
}

// Used by UpdateExistingDrives for existing drives and again by FinishLogicalDrives for all
// drives. It keeps no record of an earlier attempt: kSparesChanged alone decides whether there is
// work. A missing or obstructed drive yields kSpares without a call to the controller.
SA_COMMIT_ERRORS WriteSpares(const Commit& commit, const EDITABLE_LOGICAL_DRIVE& drive)
{
    if (!drive.flags.Has(kSparesChanged)) return commit_error::kNone;
    if (commit.IsMissing(drive.ld_number) || AreSparesObstructed(commit, drive)) return commit_error::kSpares;
    return __SA_CommitEditableSpareDriveChanges(commit.cda, drive.ld_number);
}

/// No data may go onto a disk that is still a spare: a rebuild would overwrite it.
void NoteKeptSpares(Commit& commit, const EDITABLE_LOGICAL_DRIVE& drive)
{
    // The array is looked up by the number that SA_GetLogicalDriveArray gives, not by the staged
    // editable_array_number. After a spare change has failed, the staged spares are not the ones
    // in force.
    const auto array = FindArray(commit.cda, SA_GetLogicalDriveArray(commit.cda, drive.ld_number));
    if (array) commit.kept_spares |= array->spare_drives;
}

/// I/O bypass and the cache exclude each other: the one goes off before the cache is configured, and on after it.
SA_COMMIT_ERRORS WriteAccelerator(const Commit& commit, const EDITABLE_LOGICAL_DRIVE& drive, bool io_bypass)
{
    // For a drive staged as kIoBypass the comparison is true, so it is due only in the call with
    // io_bypass=true. With another accelerator it is false, and the drive is due only in the call
    // with false. Each changed drive is thus written in one of the two passes, and a new drive in
    // neither.
    const bool due = !drive.IsNew() && drive.flags.Has(kAcceleratorChanged) &&
                     (drive.logical_drive_accelerator == SA_ACCELERATOR::kIoBypass) == io_bypass;
    return due ? __SA_CommitEditableLogicalDriveAcceleratorChanges(commit.cda, drive.ld_number) : commit_error::kNone;
}

bool SendLabel(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    // The length comes from the label's own size(); no terminating zero is looked for.
    auto buffer = NewLabelRequest(cda, {drive.logical_drive_label.data(), drive.logical_drive_label.size()});
    if (!SA_ASSERT(buffer, "update_buffer != NULL", "Failed to get set ld label buffer")) return false;

    SC_LOG_INFO("Setting ld %u label\n", drive.ld_number);
    // release() gives the buffer away, so it is not freed here, whether the call succeeds or
    // fails.
    if (SA_LabelLogicalDrive(cda, drive.ld_number, buffer.release())) return true;
    SC_LOG_ERROR("Set ld %u label failed\n", drive.ld_number);
    return false;
}

// The cache drive is the target of the call, while the data drive travels inside the buffer. For
// cache ld 5 in front of data ld 2, data_drive is 2 and SA_CreateLUCache is called for 5.
bool SendNewLuCache(PCDA cda, const EDITABLE_LOGICAL_DRIVE& cache)
{
    auto buffer = syscore::Allocate<LU_CACHE_CREATE>();
    SC_LOG_INFO("Creating lu cache ld %u (data ld:%u)\n", cache.ld_number, cache.lu_cache_ld_number);
    if (!SA_ASSERT(buffer, "lu_cache_buffer != NULL", "Failed to get PLU_CACHE_CREATE buffer")) return false;
    buffer->set(LU_CACHE_CREATE::algorithm, cache.lu_cache_algorithm);
    buffer->set(LU_CACHE_CREATE::write_policy, cache.lu_cache_policy);
    buffer->set(LU_CACHE_CREATE::data_drive, cache.lu_cache_ld_number);
    buffer->set(LU_CACHE_CREATE::line_size_blocks, cache.lu_cache_line_size_blocks);
    buffer->set(LU_CACHE_CREATE::version, LU_CACHE_CREATE::kVersion);

    SC_LOG_INFO("Setting ld lu cache %u -> %u\n", cache.lu_cache_ld_number, cache.ld_number);
    return SA_CreateLUCache(cda, cache.ld_number, buffer.release());
}

/// A new cache drive that cannot be paired is of no use, and is deleted again.
bool PairLuCache(Commit& commit, const EDITABLE_LOGICAL_DRIVE& cache)
{
    // A cache drive that is not there leaves nothing to delete, so this return comes before the
    // clean-up below.
    if (commit.IsMissing(cache.ld_number)) return false;
    // A missing data drive skips the request and goes straight to the deletion, just as a failed
    // request does.
    if (!commit.IsMissing(cache.lu_cache_ld_number) && SendNewLuCache(commit.cda, cache)) return true;

    SC_LOG_ERROR("Failed to associate data ld %u and cache ld %u, deleting ld %u...\n", cache.lu_cache_ld_number,
                 cache.ld_number, cache.ld_number);
    // The pairing is taken down before the drive that belongs to it is deleted. The result stays
    // false after the clean-up, so WriteLuCache still reports kLuCache.
    __SA_DestroyLUCacheLogicalDrive(commit.cda, cache.ld_number);
    __SA_DeleteLogicalDrive(commit.cda, cache.ld_number);
    commit.not_created[cache.ld_number] = true;
    return false;
}

// Starts from the configuration that the controller holds and replaces the write policy alone, so
// staged changes to the algorithm, line size or data drive are not sent from here. Unlike
// PairLuCache, a failure deletes nothing.
bool ModifyLuCache(const Commit& commit, const EDITABLE_LOGICAL_DRIVE& cache)
{
    if (commit.IsMissing(cache.lu_cache_ld_number)) return false;
    syscore::Owned<LU_CACHE_CREATE> buffer(SA_RequestLUCacheConfigurationForUpdate(commit.cda, cache.ld_number));
    SC_LOG_INFO("Modifying lu cache ld %u (data ld:%u)\n", cache.ld_number, cache.lu_cache_ld_number);
    if (!SA_ASSERT(buffer, "lu_cache_buffer != NULL", "Failed to get PLU_CACHE_CREATE buffer")) return false;
    buffer->set(LU_CACHE_CREATE::write_policy, cache.lu_cache_policy);
    return SA_ModifyLUCache(commit.cda, cache.ld_number, buffer.release());
}

/// Staging transforms only drives whose disks all work. One that has lost a disk since, or whose new disks include a
/// failed one, is to be rebuilt first: moving its data now could take it off the only disk that still holds it.
bool HasLostDisk(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    using enum wire::LogicalDriveStatus;  // not the alias: clang refuses it here
    constexpr std::array kLosing{kFailed, kInterimRecovery, kReadyForRecovery, kRecovering};
    // Two sources are combined: the live status of the logical drive, and the state of each data
    // disk in its staged array, which may include disks that the live drive does not use yet.
    // Without a staged array the status alone decides.
    const auto* array = FindEditableArray(cda, drive.editable_array_number);
    return std::ranges::count(kLosing, LiveStatus(cda, drive)) != 0 ||
           (array && std::ranges::any_of(array->DataDrives(), [cda](std::uint16_t pd) { return HasFailed(cda, pd); }));
}

SA_COMMIT_ERRORS WriteLuCache(Commit& commit, const EDITABLE_LOGICAL_DRIVE& drive)
{
    // Has() is satisfied by either flag. A drive that is both new and changed is paired, since
    // IsNew() is asked first on the next line.
    if (!drive.IsLuCache() || !drive.flags.Has(kNew, kLuCacheChanged)) return commit_error::kNone;
    const bool done = drive.IsNew() ? PairLuCache(commit, drive) : ModifyLuCache(commit, drive);
    return done ? commit_error::kNone : commit_error::kLuCache;
}

}  // namespace

// Errors are gathered and the loop goes on, so one drive that fails does not hold back the others.
// Accelerator changes other than to I/O bypass are made here; FinishLogicalDrives makes the rest.
SA_COMMIT_ERRORS UpdateExistingDrives(Commit& commit)
{
    SA_COMMIT_ERRORS errors = commit_error::kNone;
    for (const auto& drive : EditableLogicalDrives(commit.cda)) {
        if (drive.IsNew()) continue;
        const SA_COMMIT_ERRORS spare_errors = WriteSpares(commit, drive);
        // The live spares are noted only when the change failed, because they then remain spares
        // on the controller, contrary to what was staged.
        if (spare_errors != commit_error::kNone) NoteKeptSpares(commit, drive);
        errors |= spare_errors;
        errors |= WriteAccelerator(commit, drive, /*io_bypass=*/false);
    }
    return errors;
}

SA_COMMIT_ERRORS CreatePlaintextDrives(Commit& commit)
{
    return CreateDrives(commit, /*encrypted=*/false, commit_error::kCreatePlaintext);
}

SA_COMMIT_ERRORS CreateEncryptedDrives(Commit& commit)
{
    return CreateDrives(commit, /*encrypted=*/true, commit_error::kCreateEncrypted);
}

SA_COMMIT_ERRORS WriteLabels(Commit& commit)
{
    // The flag is a negative one: a drive on which kLabelUnchanged was not set gets its label
    // written.
    const auto has_new_label = [](const EDITABLE_LOGICAL_DRIVE& drive) { return !drive.flags.Has(kLabelUnchanged); };
    const auto label = [&](const EDITABLE_LOGICAL_DRIVE& drive) {
        SC_LOG_INFO("Label ld %u\n", drive.ld_number);
        if (SendLabel(commit.cda, drive)) return true;
        SC_LOG_ERROR("Failed to label ld %u\n", drive.ld_number);
        return false;
    };
    return commit.ForEachDrive(has_new_label, label, commit_error::kLabel);
}

// Has to run after the drives have been created, since new drives get their spares here and a new
// cache drive is paired with a data drive that must exist by then.
SA_COMMIT_ERRORS FinishLogicalDrives(Commit& commit)
{
    SA_COMMIT_ERRORS errors = commit_error::kNone;
    for (const auto& drive : EditableLogicalDrives(commit.cda)) {
        errors |= WriteSpares(commit, drive);
        errors |= WriteAccelerator(commit, drive, /*io_bypass=*/true);
        errors |= WriteLuCache(commit, drive);
    }
    return errors;
}

SA_COMMIT_ERRORS TransformLogicalDrives(Commit& commit)
{
    // Holds the drives that CommitTransformations is told to leave alone. Drives that are not
    // transforming are passed over and not entered.
    LogicalDriveSet obstructed;
    for (const auto& drive : EditableLogicalDrives(commit.cda)) {
        if (!drive.IsTransforming()) continue;
        const bool lost_disk = HasLostDisk(commit.cda, drive);
        if (lost_disk) SC_LOG_ERROR("Not transforming ld %u: a disk has failed since it was staged\n", drive.ld_number);
        obstructed[drive.ld_number] = lost_disk || commit.IsObstructed(drive);
    }
    return CommitTransformations(commit.cda, obstructed);
}
