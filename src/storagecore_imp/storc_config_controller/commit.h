// The inside of a commit. It runs under `cda_lock`, and until its end the array model shows the controller as it was.
#pragma once

#include "storc_config_controller/editable.h"
#include "storc_config_controller/logical_drive_writes.h"
#include "storc_encryption/conditions.h"

/// What the steps of one commit know, and tell the later ones.
struct Commit {
    PCDA cda;
    EDITABLE_CONFIGURATION& staged;
    EncryptionState encryption;  ///< As it was before the commit.
    /// The controller has, or is left with, no logical drive, and so none of the settings that it keeps on them.
    bool fresh = false;

    /// The drives whose deletion failed. They keep their numbers and their disks.
    LogicalDriveSet survivors{};
    /// One of them holds data under the controller's key, or may: the encryption stays as it is.
    bool survivor_needs_key = false;
    DeviceSet disks_of_survivors{};
    /// The spares of the survivors, and of the drives whose spares could not be rewritten.
    DeviceSet kept_spares{};
    /// The new drives that do not exist. Their numbers name nothing, or a survivor.
    LogicalDriveSet not_created{};
    /// A drive that is created now might not be encrypted.
    bool encryption_setup_failed = false;

    /// Changes when the set-up gives its role a new password.
    Login login() const { return {staged.commit_role, staged.commit_password}; }
    /// Whether the controller's own encryption was on before the commit.
    bool IsEncrypting() const { return encryption.IsOn() && encryption.IsConfigured(); }

    /// Whether the drive's number or disks were to be freed by a step that failed.
    bool IsObstructed(const EDITABLE_LOGICAL_DRIVE& drive) const;
    bool IsMissing(std::uint16_t ld_number) const { return ld_number < not_created.size() && not_created[ld_number]; }

    /// Calls `send` with each drive that is `wanted`, in the order of their numbers. Gives `error` when that returns
    /// false for one, or when one was left out because it could not be created.
    template <class Wanted, class Send>
    SA_COMMIT_ERRORS ForEachDrive(const Wanted& wanted, const Send& send, SA_COMMIT_ERRORS error) const
    {
        SA_COMMIT_ERRORS errors = commit_error::kNone;
        for (const auto& drive : EditableLogicalDrives(cda)) {
            if (wanted(drive) && (IsMissing(drive.ld_number) || !send(drive))) errors |= error;
        }
        return errors;
    }
};

/// All of SA_CanCommitEditableConfiguration but its demand for a login.
SA_CAN_COMMIT _SA_CanCommitEditableConfiguration(PCDA cda);

/// Runs every step, whatever the check says, and destroys the editable configuration, which must exist. `password` may
/// be null, and ends at its terminator or after `length` characters.
SA_COMMIT_RESULT __SA_CommitEditableConfiguration(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password,
                                                  std::size_t length);

// The steps. Each does nothing unless something is staged for it.

using CommitStep = SA_COMMIT_ERRORS (*)(Commit&);

SA_COMMIT_ERRORS DeleteLogicalDrives(Commit& commit);
SA_COMMIT_ERRORS UpdateExistingDrives(Commit& commit);
SA_COMMIT_ERRORS EnableSedEncryption(Commit& commit);
SA_COMMIT_ERRORS CreatePlaintextDrives(Commit& commit);
SA_COMMIT_ERRORS CreateEncryptedDrives(Commit& commit);
SA_COMMIT_ERRORS WriteLabels(Commit& commit);
SA_COMMIT_ERRORS FinishLogicalDrives(Commit& commit);
SA_COMMIT_ERRORS TransformLogicalDrives(Commit& commit);

SA_COMMIT_ERRORS WriteParametersEarly(Commit& commit);
SA_COMMIT_ERRORS StageSettingsOfFreshController(Commit& commit);
SA_COMMIT_ERRORS WriteSurvivalPowerMode(Commit& commit);
SA_COMMIT_ERRORS WriteParameters(Commit& commit);
SA_COMMIT_ERRORS WriteSurfaceScan(Commit& commit);
SA_COMMIT_ERRORS WriteMnpDelay(Commit& commit);
SA_COMMIT_ERRORS __SA_CommitEditableControllerCacheConfig(Commit& commit);

SA_COMMIT_ERRORS __SA_CommitEditableEncryptionConfiguration(Commit& commit);
SA_COMMIT_ERRORS SetUpEncryptionAndCreatePlaintextDrives(Commit& commit);
SA_COMMIT_ERRORS EncryptDiscardingData(Commit& commit);
SA_COMMIT_ERRORS WriteVolatileKeys(Commit& commit);
SA_COMMIT_ERRORS DisableEncryption(Commit& commit);
SA_COMMIT_ERRORS EncodeLogicalDrives(Commit& commit);
SA_COMMIT_ERRORS RekeyLogicalDrives(Commit& commit);

/// The staged key management and plaintext setting, with encryption on or off.
bool SendKeyManagementMode(const Commit& commit, bool enabled);
