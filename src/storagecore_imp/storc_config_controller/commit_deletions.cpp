// The first step of a commit, and what its failure means for the later ones.
#include "storagecore/logical_drive.h"
#include "storagecore/update_buffers.h"
#include "storc_config_controller/boot_volumes.h"
#include "storc_config_controller/commit.h"
#include "syscore/debug.h"

namespace {

/// Goes by the numbers and not by their count: clearing the configuration spares no drive.
bool DeletesEveryDrive(const Commit& commit)
{
    const auto model = CachedArrayModel(commit.cda);
    const auto is_kept = [&](std::uint16_t number) {
        return std::ranges::count(commit.staged.DeletedLogicalDrives(), number) == 0;
    };
    return model && !model->array_model_incomplete &&
           !Enumerate(SA_EnumerateControllerLogicalDrives, commit.cda).Any(is_kept);
}

bool DeleteAll(PCDA cda)
{
    SC_LOG_INFO("Deleting all lds\n");
    return DeleteEveryLogicalDrive(cda, /*register_disks=*/false);
}

bool DeleteSome(PCDA cda, std::span<const std::uint16_t> numbers, KeptPartitionTables& kept)
{
    bool done = true;
    for (const auto number : numbers) {
        const bool is_cache = ld_info::Kind(SA_GetLogicalDriveBasicInfo(cda, number)) == SA_VOLUME_KIND::kLuCache;
        if (is_cache && !__SA_DestroyLUCacheLogicalDrive(cda, number)) done = false;
    }
    for (const auto number : numbers) {
        _SA_InvalidateLogicalDrivePartitionTables(cda, number, kept);
        if (!__SA_DeleteLogicalDrive(cda, number)) done = false;
    }
    return done;
}

/// A drive whose status cannot be read may be encrypted.
bool MayBeEncrypted(PCDA cda, std::uint16_t number)
{
    return !CachedLogicalDriveStatus(cda, number) || IsEncrypted(cda, number);
}

void NoteSurvivors(Commit& commit)
{
    for (const auto number : commit.staged.DeletedLogicalDrives()) {
        if (IsGone(commit.cda, number)) continue;
        commit.survivors[number] = true;
        if (MayBeEncrypted(commit.cda, number)) commit.survivor_needs_key = true;
        if (const auto array = FindArray(commit.cda, SA_GetLogicalDriveArray(commit.cda, number))) {
            commit.disks_of_survivors |= array->data_drives | array->transient_drives | array->activated_spares;
            commit.kept_spares |= array->spare_drives;
        } else {
            // Its disks are unknown, so any may be one of them.
            commit.disks_of_survivors = ~wire::DeviceMap{};
        }
    }
}

/// A survivor stays the boot volume unless another one was chosen.
SA_COMMIT_ERRORS KeepBootingFromSurvivors(Commit& commit)
{
    SA_COMMIT_ERRORS errors = commit_error::kNone;
    auto& changes = commit.staged.controller_bootable_volume_flags;
    for (const BootSlot& slot : kBootSlots) {
        if (!changes.Has(slot.changed) || (commit.staged.*slot.volume).dev_number != kInvalidNumber) continue;
        const auto live =
            SA_GetControllerBootVolumeNumber(commit.cda, slot.precedence, SA_BOOT_DEVICE_TYPE::kLogicalDrive);
        if (live >= commit.survivors.size() || !commit.survivors[live]) continue;
        changes.Clear(slot.changed);
        errors |= commit_error::kControllerParameters;
    }
    return errors;
}

}  // namespace

SA_COMMIT_ERRORS DeleteLogicalDrives(Commit& commit)
{
    const auto numbers = commit.staged.DeletedLogicalDrives();
    if (numbers.empty()) return commit_error::kNone;

    KeptPartitionTables kept;
    for (const auto number : numbers) _SA_InvalidateLogicalDrivePartitionTables(commit.cda, number, kept);
    const bool all = DeletesEveryDrive(commit);
    if (all) commit.fresh = true;
    if (all ? DeleteAll(commit.cda) : DeleteSome(commit.cda, numbers, kept)) return commit_error::kNone;

    NoteSurvivors(commit);
    // A drive whose deletion failed still holds its data: its partitions are put back, so that the host finds them.
    kept.Restore(commit.cda, commit.survivors);
    return commit_error::kDeletion | KeepBootingFromSurvivors(commit);
}

bool Commit::IsObstructed(const EDITABLE_LOGICAL_DRIVE& drive) const
{
    if (survivors[drive.ld_number]) return true;
    const auto* array = FindEditableArray(cda, drive.editable_array_number);
    return array && (DeviceSet(array->DataDrives()).Overlaps(disks_of_survivors | kept_spares) ||
                     DeviceSet(array->SpareDrives()).Overlaps(disks_of_survivors));
}
