// The commit: whether it may run, and the order of its steps.
#include "storc_config_controller/commit.h"

#include "storagecore/controller_status.h"
#include "storagecore/encryption_status.h"
#include "storc_config_controller/populate.h"
#include "syscore/commands.h"
#include "syscore/debug.h"

namespace {

/// A step that fails does not stop the commit. The later ones leave out what counted on it.
constexpr auto kSteps = std::to_array<CommitStep>({
    DeleteLogicalDrives,
    WriteParametersEarly,
    StageSettingsOfFreshController,
    UpdateExistingDrives,
    EnableSedEncryption,
    SetUpEncryptionAndCreatePlaintextDrives,
    CreateEncryptedDrives,
    EncryptDiscardingData,
    WriteVolatileKeys,
    DisableEncryption,
    WriteLabels,
    WriteSurvivalPowerMode,
    WriteParameters,
    WriteSurfaceScan,
    WriteMnpDelay,
    __SA_CommitEditableControllerCacheConfig,
    FinishLogicalDrives,
    EncodeLogicalDrives,
    RekeyLogicalDrives,
    TransformLogicalDrives,
});

/// Unless it is activated ahead of the failure, a spare cannot help a RAID 0 drive.
bool HasSpareUnfitForRaid0(PCDA cda, const EditableState& staged)
{
    if (staged.controller_spare_activation_mode == SA_SPARE_ACTIVATION_MODE::kPredictive) return false;
    return EditableArrays(cda).Any([cda](const EDITABLE_ARRAY& array) {
        // Without this test, an array with spares and no logical drive would match below, since 0
        // equals 0.
        if (array.logical_drive_count == 0 || array.spare_drive_count == 0) return false;
        // The count catches an array that holds nothing but RAID 0 drives. With one RAID 0 drive
        // among two, 1 differs from 2, and the second test decides alone.
        return CountRaid0Drives(cda, array) == array.logical_drive_count || HasAutoReplaceSpareForRaid0(cda, array);
    });
}

// The label flag works the other way round: a drive counts as changed when kLabelUnchanged is
// missing.
bool IsChanged(const EDITABLE_LOGICAL_DRIVE& drive)
{
    using enum LogicalDriveFlag;
    return drive.flags.Has(kNew, kSparesChanged, kLuCacheChanged, kEnableSedEncryption, kTransformation) ||
           !drive.flags.Has(kLabelUnchanged);
}

// Called when at least one drive has changed. An unfinished new drive is reported ahead of an
// unpaired cache when both are present.
SA_CAN_COMMIT CheckChangedDrives(PCDA cda)
{
    const auto is_unfinished = [](const EDITABLE_LOGICAL_DRIVE& drive) { return drive.IsNew() && !drive.IsLocked(); };
    const auto is_unpaired_cache = [cda](const EDITABLE_LOGICAL_DRIVE& drive) {
        const auto* partner = FindEditableLogicalDrive(cda, drive.lu_cache_ld_number);
        // The pairing must hold in both directions: if drive 5 names drive 3, drive 3 must name 5.
        // A number that finds no drive counts as unpaired too.
        return drive.IsLuCache() && (!partner || partner->lu_cache_ld_number != drive.ld_number);
    };
    if (EditableLogicalDrives(cda).Any(is_unfinished)) return SA_CAN_COMMIT::kLogicalDriveNotLocked;
    return EditableLogicalDrives(cda).Any(is_unpaired_cache) ? SA_CAN_COMMIT::kLuCacheUnpaired
                                                             : SA_CAN_COMMIT::kAllowed;
}

// A count beyond the limit raises the assertion and then reads as nothing queued, so it does not
// make a commit allowed by itself.
bool HasQueuedTransformations(PCDA cda)
{
    const std::uint16_t queued = _SA_GetEditableLogicalDriveTransformationQueueCount(cda);
    return SA_ASSERT(queued <= kMaxQueuedTransformations, "queued_transformations <= kMaxLogicalDrivesSupported",
                     "Number of queued transformations exceeds max supported") &&
           queued != 0;
}

// Both the staged mode and the one the controller is in now must have logins. A first set-up, or a
// change from or to a mode without logins, therefore asks for none.
bool NeedsLogin(PCDA cda, const EditableState& staged)
{
    return staged.flags.Has(ConfigurationFlag::kEncryptionChange) && HasLogins(staged.encryption) &&
           HasLogins(EncryptionState(cda).Mode());
}

/// Whether the controller is known to be as it was when the editable configuration was created.
bool PassesCrcTest(PCDA cda)
{
    // A second configuration is filled from the controller and its crc compared with that of the
    // staged one. Failing to allocate or fill it counts as a failed test, because nothing is then
    // known about the controller. The callers must have checked that a staged configuration
    // exists, as it is dereferenced here.
    const auto current = syscore::Allocate<EDITABLE_CONFIGURATION>();
    if (!SA_ASSERT(current, "secondary_editable_config != NULL", "Failed to allocate secondary editable config") ||
        !_SA_PopulateEditableConfiguration(cda, *current)) {
        SC_LOG_ERROR("Could not test editable config crc\n");
        return false;
    }
    if (current->crc == cda->editable_configuration->crc) return true;
    SC_LOG_ERROR("Editable config crc check failed\n");
    return false;
}

}  // namespace

// The order of the tests decides which answer is given when several apply. The caller holds the
// lock, and a missing configuration is an answer of its own, not an error.
SA_CAN_COMMIT _SA_CanCommitEditableConfiguration(PCDA cda)
{
    using enum SA_CAN_COMMIT;
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda, /*refresh=*/true)) return kFirmwareActivationRunning;
    if (staged->encryption != SA_ENCRYPTION_MODE::kNone) {
        if (!staged->flags.Has(ConfigurationFlag::kHasCryptoOfficerPassword)) return kNoCryptoOfficerPassword;
        if (!staged->flags.Has(ConfigurationFlag::kHasMasterKey)) return kNoMasterKey;
    }
    if (HasSpareUnfitForRaid0(cda, *staged)) return kSpareUnfitForRaid0;
    // One changed drive is enough to commit, so the tests below for deletions, other changes and
    // queued transformations matter only when no drive has changed.
    if (EditableLogicalDrives(cda).Any(IsChanged)) return CheckChangedDrives(cda);
    if (staged->deleted_ld_count != 0 || staged->flags.Has(ConfigurationFlag::kAnyChange)) return kAllowed;
    return HasQueuedTransformations(cda) ? kAllowed : kNothingToCommit;
}

SA_CAN_COMMIT SA_CanCommitEditableConfiguration(PCDA cda)
{
    const CdaLock lock(cda);
    const auto answer = _SA_CanCommitEditableConfiguration(cda);
    if (answer != SA_CAN_COMMIT::kAllowed) return answer;
    // The dereference relies on the answer above: kAllowed is not given without an editable
    // configuration.
    return NeedsLogin(cda, *cda->editable_configuration) ? SA_CAN_COMMIT::kLoginNeeded : answer;
}

SA_COMMIT_RESULT __SA_CommitEditableConfiguration(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password,
                                                  std::size_t length)
{
    SA_DebugLogEditableConfiguration(cda, kLogTrace);
    // Only to refresh the state of a firmware activation.
    SA_CanCommitEditableConfiguration(cda);
    auto& staged = *cda->editable_configuration;
    // Role and password are kept in the staged configuration because Commit::login() reads them
    // from there for each command. The encryption set-up may replace them halfway through.
    staged.commit_role = role;
    Credential(password, length).StoreIn(staged.commit_password);

    // The encryption state and the drive count are taken before the first step, so that later
    // steps can still tell what the controller was like before this commit changed it.
    Commit commit{.cda = cda,
                  .staged = staged,
                  .encryption = EncryptionState(cda),
                  .fresh = SA_GetControllerLogicalDriveCounts(cda) == 0};
    // Each step gets the same Commit, which is how a drive that one step failed to delete or
    // create is known to the next. The error bits are joined, so two failing steps leave both
    // their bits.
    for (const CommitStep step : kSteps) cda->commit_flags |= step(commit);

    SC_ExecuteRegNewDiskMessage(cda->descriptor.get());
    // This waits for the last step, as the steps count on the array model showing the controller
    // as it was.
    SA_ReInitializeCDA(cda);
    // `staged` and `commit` refer to this configuration, so neither may be used from here on. The
    // error flags live in the CDA and outlast it.
    SA_DestroyEditableConfiguration(cda);
    return cda->commit_flags == commit_error::kNone ? SA_COMMIT_RESULT::kDone : SA_COMMIT_RESULT::kDoneWithErrors;
}

SA_COMMIT_RESULT SA_CommitEditableConfiguration(PCDA cda)
{
    // The check called next takes the same lock again, so the lock has to allow nesting within a
    // thread.
    const CdaLock lock(cda);
    auto answer = SA_CanCommitEditableConfiguration(cda);
    // The crc test comes second because it needs a staged configuration and reads the controller
    // again, which a refused commit can do without.
    if (answer == SA_CAN_COMMIT::kAllowed && !PassesCrcTest(cda)) answer = SA_CAN_COMMIT::kCrcTestFailed;
    LogCheckedCall(__func__, cda, {}, ToUnderlying(answer));
    if (answer == SA_CAN_COMMIT::kCrcTestFailed) return SA_COMMIT_RESULT::kControllerChanged;
    if (answer != SA_CAN_COMMIT::kAllowed) return SA_COMMIT_RESULT::kRefused;

    // No login is passed: a configuration that needs one was answered with kLoginNeeded and
    // refused above.
    const auto result = __SA_CommitEditableConfiguration(cda, SA_ENCRYPTION_ROLE::kNone, nullptr, 0);
    SC_LOG_TRACE("%s(%p):%u/%llx\n", __func__, static_cast<void*>(cda), ToUnderlying(result),
                 static_cast<unsigned long long>(cda->commit_flags));
    return result;
}

SA_CAN_COMMIT SA_CanCommitEncryptedEditableConfigurationSafe(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password,
                                                             std::size_t size)
{
    using enum SA_CAN_COMMIT;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (role != SA_ENCRYPTION_ROLE::kCryptoOfficer && staged->flags.Has(ConfigurationFlag::kNeedsCryptoOfficer))
        return kCryptoOfficerNeeded;
    // The password is verified only when a change to the encryption is staged.
    if (staged->flags.Has(ConfigurationFlag::kEncryptionChange) &&
        !SA_VerifyEncryptionPasswordSafe(cda, role, password, size))
        return kWrongPassword;
    // The inner check is used because SA_CanCommitEditableConfiguration would answer kLoginNeeded
    // although a login has been given.
    return _SA_CanCommitEditableConfiguration(cda);
}

SA_COMMIT_RESULT SA_CommitEncryptedEditableConfigurationSafe(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password,
                                                             std::size_t size)
{
    const CdaLock lock(cda);
    const auto answer = SA_CanCommitEncryptedEditableConfigurationSafe(cda, role, password, size);
    // Of the password, the address and the size are logged, not its characters.
    SC_LOG_TRACE("%s(%p, %u, %p, %zu):%u\n", __func__, static_cast<void*>(cda), ToUnderlying(role),
                 static_cast<const void*>(password), size, ToUnderlying(answer));
    if (answer != SA_CAN_COMMIT::kAllowed) return SA_COMMIT_RESULT::kRefused;
    // A login does not make a configuration that somebody else changed meanwhile safe to overwrite. The test also reads
    // the controller again, so that the steps notice a disk that has been lost since staging.
    if (!PassesCrcTest(cda)) return SA_COMMIT_RESULT::kControllerChanged;
    return __SA_CommitEditableConfiguration(cda, role, password, size);
}

SA_COMMIT_ERRORS SA_GetEditableConfigurationCommitErrors(PCDA cda)
{
    const CdaLock lock(cda);
    // The flags can still be read after the commit has destroyed its configuration. Without the
    // lock the answer is that there are no errors.
    return lock ? cda->commit_flags : commit_error::kNone;
}
