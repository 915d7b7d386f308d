// The step of a commit that sets the controller's encryption up, changes its settings or clears it.
#include "storc_config_controller/commit.h"
#include "storc_encryption/random_credentials.h"
#include "syscore/debug.h"
#include "unconfirmed_values.h"

using enum ConfigurationFlag;
using Mode = SA_ENCRYPTION_MODE;

namespace {

/// Every assertion of the set-up reports under this name.
constexpr char kFunction[] = "__SA_CommitEditableEncryptionConfiguration";

// Called after failures as well, since a run that stopped halfway may already have changed some of
// these items on the controller.
void ForgetEncryptionState(PCDA cda)
{
    using enum CachedItem;
    Invalidate(cda, kIdentifyController, kRecoveryQuestion, kBootPasswordStatus, kKeyManagerStatus, kRoleAttributes);
}

/// Spares the array model, which the later steps need as it was.
bool Clear(PCDA cda)
{
    const bool cleared = SendClearEncryption(cda, {});
    ForgetEncryptionState(cda);
    return cleared;
}

// Lets both kinds of set-up share SetUp: SetUpExpress draws most of the values, SetUpAsStaged
// takes them from the staged configuration. The latter fills the members by position, so their
// order must not change without it.
struct Credentials {
    Credential officer_password;
    Credential user_password;
    Credential master_key;
    Credential question;
    Credential answer;
};

/// One run of the set-up's commands.
class SetUp {
public:
    SetUp(const Commit& commit, const Credentials& credentials)
        : commit_(commit),
          cda_(commit.cda),
          staged_(commit.staged),
          before_(commit.encryption),
          credentials_(credentials),
          changes_(staged_.flags)
    {
    }

    // Runs one of two sequences: changes to a configuration that stays, or a set-up from nothing,
    // after clearing what was there if need be. Each stops at the first command that fails.
    bool Run()
    {
        const bool to_express = staged_.encryption == Mode::kExpress;
        // Express and the other modes cannot be turned into each other in place. Going from local
        // to express, or from express to remote, clears the controller first. From local to
        // remote, or from express to express, the configuration is kept and changed.
        const bool replaces = to_express ? before_.IsConfigured() && !before_.IsExpress() : before_.IsExpress();
        if (replaces && !ClearOlderConfiguration()) return false;
        if (to_express && !replaces) {
            // This only reports. The run goes on whether or not the flag is set.
            SA_ASSERT_IN(kFunction, changes_.Has(kRecoveryStaged), "set_qa",
                         "Failed the QA bit is not set for Local Express");
        }

        // A running configuration gets its new master key last, when it is already in the mode that the key is for.
        if (before_.IsConfigured() && !replaces) return SetPasswords() && SetRest() && SetMasterKey();

        LogInAnew();
        // Here the key goes in before SetRest, which sends the key management mode. If a command
        // fails, the half-made configuration is cleared again, whereas a failed change to a
        // running one is left as far as it got.
        if (SetPasswords() && SetMasterKey() && SetRest()) return true;
        Clear(cda_);
        return false;
    }

private:
    bool ClearOlderConfiguration() const
    {
        // Clearing would take away the key that a drive which could not be deleted may still need
        // for its data.
        if (commit_.survivor_needs_key) {
            SC_LOG_ERROR("Not clearing existing encryption: a logical drive that it keeps was not deleted\n");
            return false;
        }
        if (before_.IsExpress()) {
            SC_LOG_ERROR("Clearing existing local/express encryption\n");
            return SA_ASSERT_IN(kFunction, Clear(cda_), "success", "Failed to clear existing local/express encryption");
        }
        SC_LOG_INFO("Clearing existing local/remote encryption\n");
        return SA_ASSERT_IN(kFunction, Clear(cda_), "success", "Failed to clear existing local/remote encryption");
    }

    void LogInAnew()
    {
        anew_ = true;
        // `staged_` is a reference, so from here on commit_.login() gives the crypto officer with
        // the new password, in the later steps of the commit as well.
        staged_.commit_role = SA_ENCRYPTION_ROLE::kCryptoOfficer;
        credentials_.officer_password.StoreIn(staged_.commit_password);
        // Nothing is left on the controller to be kept, so password, key and mode are sent even if
        // the caller did not flag them as changed.
        changes_.Set(kCryptoOfficerPasswordStaged, kMasterKeyStaged, kEncryptionModeChanged);
    }

    /// Sends one command if it is due.
    template <class Command>
    static bool Send(bool due, const char* progress, const char* failure, const Command& command)
    {
        // A command that is not due counts as done, so the chains of && go on to the next one.
        if (!due) return true;
        SC_LOG_INFO("%s", progress);
        return SA_ASSERT_IN(kFunction, command(), "success", "%s", failure);
    }

    /// A role that changes its own password goes on with the new one.
    bool SetPassword(SA_ENCRYPTION_ROLE role, Credential password, const Login& login) const
    {
        if (!_SA_SetEncryptionPassword(cda_, role, password, login)) return false;
        // The password is stored after the controller has accepted it. Done earlier, a refused
        // change would leave the later commands with a login that the controller does not know.
        if (staged_.commit_role == role) password.StoreIn(staged_.commit_password);
        return true;
    }

    bool SetPasswords() const
    {
        using enum SA_ENCRYPTION_ROLE;
        const auto officer = [&] {
            // For a first set-up, commit_.login() would not work: LogInAnew has already put the
            // new password there, and the controller gets it only with this command.
            return SetPassword(kCryptoOfficer, credentials_.officer_password,
                               anew_ ? Login{kCryptoOfficer, {}} : commit_.login());
        };
        // The login is read when this runs, after the officer's command. If the officer is logged
        // in and has just changed the password, the user's password is set with the new one.
        const auto user = [&] { return SetPassword(kUser, credentials_.user_password, commit_.login()); };
        return Send(changes_.Has(kCryptoOfficerPasswordStaged), "Setting crypto officer password\n",
                    "Failed to set crypto officer password", officer) &&
               Send(changes_.Has(kUserPasswordStaged), "Setting user password\n",
                    "Failed to set encryption user password", user);
    }

    bool SetMasterKey() const
    {
        // Remote mode has a key command of its own; local and express share the other.
        const auto set = staged_.encryption == Mode::kRemote ? _SA_SetIkekEncryptionKey : _SA_SetEncryptionKey;
        return Send(changes_.Has(kMasterKeyStaged), "Setting encryption master key\n", "Failed to set encryption key",
                    [&] { return set(cda_, commit_.login(), credentials_.master_key); });
    }

    bool SetRest() const
    {
        // A failure leaves out whatever follows it: if the firmware lock fails, neither the boot
        // password, its state nor the key cache is sent.
        return SetRecovery() && SetKeyManagement() && SetFirmwareLock() && SetBootPassword() &&
               SetBootPasswordState() && SetKeyCache();
    }

    bool SetRecovery() const
    {
        return Send(changes_.Has(kRecoveryStaged), "Setting encryption recovery q&a\n",
                    "Failed to set encryption recovery q&a", [&] {
                        return _SA_SetEncryptionRecoveryQuestionAndAnswer(cda_, commit_.login(), credentials_.question,
                                                                          credentials_.answer);
                    });
    }

    /// Never switches encryption off: that waits until the logical drives have had their turn.
    bool SetKeyManagement() const
    {
        const bool on = changes_.Has(kEncryptionOn);
        // Switching encryption off is no reason to send by itself; DisableEncryption does that
        // later.
        const bool due =
            changes_.Has(kEncryptionModeChanged, kPlaintextAllowedChanged) || (changes_.Has(kEncryptionToggled) && on);
        return Send(due, "Setting encryption key manager and settings\n",
                    "Failed to set encryption key manager and settings",
                    [&] { return SendKeyManagementMode(commit_, anew_ || before_.IsOn() || on); });
    }

    bool SetFirmwareLock() const
    {
        return Send(
            changes_.Has(kFirmwareLockChanged), "Setting encryption FW lock\n", "Failed to set encryption FW lock",
            [&] { return _SA_SetEncryptionUnlockFirmware(cda_, commit_.login(), !changes_.Has(kFirmwareLocked)); });
    }

    bool SetBootPassword() const
    {
        return Send(changes_.Has(kBootPasswordStaged), "Setting encryption boot password\n",
                    "Failed to set encryption boot password", [&] {
                        return _SA_SetEncryptionBootPassword(cda_, commit_.login(), staged_.encryption_boot_password);
                    });
    }

    bool SetBootPasswordState() const
    {
        const auto state = staged_.encryption_boot_password_state;
        // Setting a boot password is taken to make it active, so a staged kActive needs no command
        // next to a new password. Any other changed state is sent, after the password.
        const bool implied = changes_.Has(kBootPasswordStaged) && state == SA_BOOT_PASSWORD_STATE::kActive;
        return Send(changes_.Has(kBootPasswordStateChanged) && !implied, "Setting encryption boot password state\n",
                    "Failed to set encryption boot password state",
                    [&] { return _SA_SetEncryptionBootPasswordState(cda_, commit_.login(), state); });
    }

    bool SetKeyCache() const
    {
        return Send(changes_.Has(kKeyCacheChanged), "Setting encryption key cache\n",
                    "Failed to set encryption key cache",
                    [&] { return _SA_SetEncryptionKeyCache(cda_, commit_.login(), staged_.encryption_key_cache); });
    }

    // Held by reference, so a SetUp must not outlive the commit that it was made from.
    const Commit& commit_;
    PCDA cda_;
    EDITABLE_CONFIGURATION& staged_;
    // Describes the controller before the commit, so it still names the old mode after this run
    // has cleared it.
    EncryptionState before_;
    Credentials credentials_;
    // A copy, so the flags that LogInAnew adds hold for this run and do not reach the staged
    // configuration. It is initialised from staged_ and must stay declared after it.
    FlagSet<ConfigurationFlag> changes_;
    bool anew_ = false;  ///< The controller has no configuration, and the commit is its crypto officer.
};

bool SetUpExpress(const Commit& commit)
{
    Wiped<std::array<char, kEncryptionRandomPasswordLength + 1>> password;
    Wiped<std::array<char, kEncryptionRandomKeyLength + 1>> key;
    Wiped<std::array<char, kEncryptionRandomAnswerLength + 1>> answer;
    // There is no user password in express mode, and the question is a fixed marker instead of a
    // text from the caller.
    const Credentials drawn{
        .officer_password = {__SA_GenerateRandomPassword(commit.cda, password.data(), password.size()),
                             password.size()},
        .user_password = {},
        .master_key = {__SA_GenerateRandomKeyname(key.data(), key.size()), key.size()},
        .question = {unconfirmed::kExpressModeMarker, sizeof unconfirmed::kExpressModeMarker},
        .answer = {__SA_GenerateRandomAnswer(answer.data(), answer.size()), answer.size()},
    };
    // Checked before any command is sent, so a value that could not be drawn leaves the
    // controller's encryption as it was.
    if (drawn.officer_password.IsEmpty() || drawn.master_key.IsEmpty() || drawn.answer.IsEmpty()) return false;
    return SetUp(commit, drawn).Run();
}

bool SetUpAsStaged(const Commit& commit)
{
    const EditableState& staged = commit.staged;
    return SetUp(commit,
                 {staged.encryption_crypto_officer_password, staged.encryption_user_password,
                  staged.encryption_master_key, staged.encryption_recovery_question, staged.encryption_recovery_answer})
        .Run();
}

SA_COMMIT_ERRORS ClearAsStaged(const Commit& commit)
{
    // If the mode has not changed, the controller has nothing to clear, whatever other encryption
    // flags are staged.
    if (!commit.staged.flags.Has(kEncryptionModeChanged)) return commit_error::kNone;
    if (commit.survivor_needs_key) {
        SC_LOG_ERROR("Not clearing encryption: a logical drive that it keeps was not deleted\n");
        return commit_error::kClearEncryption;
    }
    SC_LOG_INFO("Clearing encryption configuration\n");
    const bool cleared = SA_ASSERT_IN(kFunction, Clear(commit.cda), "success", "Failed to clear encryption");
    return cleared ? commit_error::kNone : commit_error::kClearEncryption;
}

}  // namespace

bool SendKeyManagementMode(const Commit& commit, bool enabled)
{
    // Express is sent as local, like each mode other than remote. The plaintext setting goes along
    // with every call, so switching encryption on or off also writes the staged value.
    return _SA_SetEncryptionKeyManagementMode(commit.cda, commit.login(),
                                              {.enabled = enabled,
                                               .local = commit.staged.encryption != Mode::kRemote,
                                               .plaintext_allowed = commit.staged.flags.Has(kPlaintextAllowed)});
}

SA_COMMIT_ERRORS __SA_CommitEditableEncryptionConfiguration(Commit& commit)
{
    if (!commit.staged.flags.Has(kEncryptionChange)) return commit_error::kNone;

    SA_COMMIT_ERRORS errors = commit_error::kNone;
    if (commit.staged.encryption == Mode::kNone) {
        errors = ClearAsStaged(commit);
    } else if (!(commit.staged.encryption == Mode::kExpress ? SetUpExpress(commit) : SetUpAsStaged(commit))) {
        // Tells the later steps that a drive created now might not be encrypted. A failed clearing
        // above does not set it.
        commit.encryption_setup_failed = true;
        errors = commit_error::kEncryptionSetup;
    }
    // Needed after success and failure alike, so that the next reader of these items asks the
    // controller instead of finding the state from before the set-up.
    ForgetEncryptionState(commit.cda);
    return errors;
}
