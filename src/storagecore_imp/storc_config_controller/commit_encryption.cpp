// The steps of a commit that give logical drives their keys.
#include "storc_config_controller/commit.h"
#include "syscore/debug.h"

using enum LogicalDriveFlag;

namespace {

/// One command for each drive that is `wanted`. Both texts take the drive's number.
template <class Wanted>
SA_COMMIT_ERRORS Rekey(const Commit& commit, const Wanted& wanted, bool (&command)(PCDA, const Login&, std::uint16_t),
                       const char* progress, const char* failure, SA_COMMIT_ERRORS error)
{
    // A failure does not end the loop: ForEachDrive notes the error and goes on to the next drive.
    // A drive that was not created gets no command, but still adds the error.
    const auto send = [&](const EDITABLE_LOGICAL_DRIVE& drive) {
        SC_LOG_INFO(progress, drive.ld_number);
        // The login is read at the moment of sending. Steps that run after the set-up therefore
        // use a password that it has just changed, and those before it the old one.
        const bool sent = command(commit.cda, commit.login(), drive.ld_number);
        if (!sent) SC_LOG_ERROR(failure, drive.ld_number);
        return sent;
    };
    return commit.ForEachDrive(wanted, send, error);
}

auto Flagged(LogicalDriveFlag flag)
{
    return [flag](const EDITABLE_LOGICAL_DRIVE& drive) { return drive.flags.Has(flag); };
}

/// A drive that has been encrypted since the change was staged keeps its key, and so its data.
auto ToBeWiped(PCDA cda)
{
    // The drive's state is asked for when its turn comes, not when this predicate is made.
    return [cda](const EDITABLE_LOGICAL_DRIVE& drive) {
        return drive.flags.Has(kEncryptDiscardingData) && !IsEncrypted(cda, drive.ld_number);
    };
}

/// While encryption is on, the controller encrypts every drive that is created.
SA_COMMIT_ERRORS CreateAndRekeyPlaintextDrives(Commit& commit)
{
    const SA_COMMIT_ERRORS errors = CreatePlaintextDrives(commit);
    const auto wanted = [](const EDITABLE_LOGICAL_DRIVE& drive) {
        return drive.IsNew() && !drive.flags.Has(kEncrypted);
    };
    return errors | Rekey(commit, wanted, _SA_SetLogicalVolumeToPlainText, "Rekey ld %u as plaintext\n",
                          "Failed to rekey ld %u as plaintext\n", commit_error::kRekeyAsPlaintext);
}

// Writing `first(commit) | second(commit)` would not do, as C++ leaves the order of the two calls
// open. The second step runs even if the first one failed.
SA_COMMIT_ERRORS InOrder(Commit& commit, CommitStep first, CommitStep second)
{
    const SA_COMMIT_ERRORS errors = first(commit);
    return errors | second(commit);
}

}  // namespace

// Plaintext drives are made on whichever side of the set-up the controller allows them.
SA_COMMIT_ERRORS SetUpEncryptionAndCreatePlaintextDrives(Commit& commit)
{
    constexpr CommitStep kSetUp = __SA_CommitEditableEncryptionConfiguration;
    // With encryption off, the plaintext drives come first, because the set-up may switch
    // encryption on and they would then be encrypted.
    if (!commit.IsEncrypting()) return InOrder(commit, CreatePlaintextDrives, kSetUp);
    // When encryption is to be cleared, the drives are created after that and need no rekeying.
    if (commit.staged.encryption == SA_ENCRYPTION_MODE::kNone) return InOrder(commit, kSetUp, CreatePlaintextDrives);
    // Encryption stays here, so new plaintext drives are created encrypted and then rekeyed. If
    // the controller allows plaintext volumes now, this happens before the set-up can withdraw the
    // permission; if not, it waits until the set-up may have granted it.
    return commit.encryption.Has(encryption_status::kPlaintextVolumesAllowed)
               ? InOrder(commit, CreateAndRekeyPlaintextDrives, kSetUp)
               : InOrder(commit, kSetUp, CreateAndRekeyPlaintextDrives);
}

SA_COMMIT_ERRORS EncryptDiscardingData(Commit& commit)
{
    constexpr auto kNone = SA_ENCRYPTION_MODE::kNone;
    // Both the mode before the commit and the staged one must be an encrypting one. Drives on a
    // controller that this commit has just set up are left to RekeyLogicalDrives.
    if (commit.encryption.Mode() == kNone || commit.staged.encryption == kNone) return commit_error::kNone;
    return Rekey(commit, ToBeWiped(commit.cda), _SA_SetLogicalVolumeToEncrypted, "Encode (w/o preserving data) ld %u\n",
                 "Failed to encode ld %u\n", commit_error::kEncryptDiscardingData);
}

SA_COMMIT_ERRORS WriteVolatileKeys(Commit& commit)
{
    // Both settings go out together for a changed drive, so a flag that is not set is sent as
    // false.
    const auto send = [&](const EDITABLE_LOGICAL_DRIVE& drive) {
        SC_LOG_INFO("Setting volatile keys for ld %u\n", drive.ld_number);
        const bool sent =
            _SA_SetLogicalDriveVolatileKeys(commit.cda, commit.login(), drive.ld_number, drive.flags.Has(kVolatileKeys),
                                            drive.flags.Has(kVolatileKeyBackup));
        if (!sent) SC_LOG_ERROR("Failed to set volatile keys for ld %u\n", drive.ld_number);
        return sent;
    };
    return commit.ForEachDrive(Flagged(kVolatileKeysChanged), send, commit_error::kVolatileKeys);
}

SA_COMMIT_ERRORS DisableEncryption(Commit& commit)
{
    const auto& flags = commit.staged.flags;
    // Only a switch from on to off is handled here. Switching on belongs to the set-up, which
    // leaves switching off to this step.
    if (!flags.Has(ConfigurationFlag::kEncryptionToggled) || flags.Has(ConfigurationFlag::kEncryptionOn))
        return commit_error::kNone;
    if (!SA_ASSERT(HasLogins(commit.staged.encryption), "local || remote",
                   "Invalid call to disable invalid key manager")) {
        return commit_error::kNone;
    }
    // Without this test, a drive that was to be deleted but still exists could lose access to data
    // held under the controller's key.
    if (commit.survivor_needs_key) {
        SC_LOG_ERROR("Not disabling encryption: a logical drive that it keeps was not deleted\n");
        return commit_error::kDisableEncryption;
    }
    SC_LOG_INFO("Disabling encryption\n");
    if (SendKeyManagementMode(commit, /*enabled=*/false)) return commit_error::kNone;
    SC_LOG_ERROR("Failed to disable encryption\n");
    return commit_error::kDisableEncryption;
}

SA_COMMIT_ERRORS EncodeLogicalDrives(Commit& commit)
{
    return Rekey(commit, Flagged(kEncode), _SA_EncodeLogicalVolume, "Encoding ld %u\n", "Failed to encode ld %u\n",
                 commit_error::kEncode);
}

// Uses the same test as EncryptDiscardingData, but does not ask for a mode before the commit. It
// thereby reaches flagged drives which that step passed over because encryption was not yet set
// up.
SA_COMMIT_ERRORS RekeyLogicalDrives(Commit& commit)
{
    return Rekey(commit, ToBeWiped(commit.cda), _SA_SetLogicalVolumeToEncrypted, "Rekeying ld %u\n",
                 "Failed to rekey ld %u\n", commit_error::kRekey);
}
