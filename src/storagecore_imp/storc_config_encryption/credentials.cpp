// Staging and withdrawing the master key, the passwords, the recovery question with its answer, and the boot password.
#include "storc_common/text_result.h"
#include "storc_config_encryption/staged_encryption.h"
#include "syscore/debug.h"

using Flag = ConfigurationFlag;
using Mode = SA_ENCRYPTION_MODE;

namespace {

/// A credential as a log line shows it: where it is, and what its validator says.
struct Traced {
    template <class Validator, class... Arguments>
    Traced(Credential credential, const Validator& validator, Arguments... arguments)
        : address(credential.data()), defects(credential.IsEmpty() ? 0 : DefectsOf(credential, validator, arguments...))
    {
    }

    const void* address;
    unsigned defects;
};

/// Refuses, and logs, a change that was given no text.
template <class... Arguments>
bool RefuseMissing(const char* function, PCDA cda, const Traced& text, Arguments... arguments)
{
    LogCheckedCall(function, cda, {LoggedArgument(arguments)..., LoggedArgument(text.address)}, text.defects);
    return false;
}

/// Logs a change of one credential with its check's answer, and tells whether that allows it.
template <class Answer>
bool Allows(const char* function, PCDA cda, const Traced& text, Answer answer)
{
    SC_LOG_TRACE("%s(%p, %p:%u):%u\n", function, static_cast<void*>(cda), text.address, text.defects,
                 ToUnderlying(answer));
    return answer == Answer::kAllowed;
}

bool HasDriveWithoutKey(PCDA cda)
{
    return EditableLogicalDrives(cda).Any([cda](const EDITABLE_LOGICAL_DRIVE& drive) {
        return !drive.IsNew() && SA_GetLogicalDriveStatusInfo(cda, drive.ld_number) ==
                                     ToUnderlying(SA_LOGICAL_DRIVE_STATUS::kEncryptionKeyMissing);
    });
}

bool CanWithdrawPassword(PCDA cda, const EditableState& staged, SA_ENCRYPTION_ROLE role)
{
    const EncryptionState live(cda);
    if (role == SA_ENCRYPTION_ROLE::kUser) {
        return live.Has(encryption_status::kUserPasswordSet) && staged.flags.Has(Flag::kUserPasswordStaged);
    }
    return live.IsConfigured() && staged.flags.Has(Flag::kCryptoOfficerPasswordStaged);
}

}  // namespace

SA_CAN_SET_MASTER_KEY SA_CanSetEditableControllerEncryptionKeySafe(PCDA cda, const char* key, std::size_t key_size)
{
    using enum SA_CAN_SET_MASTER_KEY;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (staged->encryption == Mode::kNone) return kNoEncryption;
    const EncryptionState live(cda);
    if (live.IsLocked()) return kLocked;
    if (staged->encryption == Mode::kExpress) return kExpressMode;
    if (live.IsConfigured()) {
        if (staged->flags.Has(Flag::kHasMasterKey) && !Offers(cda, encryption_feature::kMasterKeyChange))
            return kNotSupported;
        if (HasDriveWithoutKey(cda)) return kLogicalDriveKeyMissing;
    }
    if (live.Has(encryption_status::kMasterKeyChangeBlocked)) return kChangeBlocked;

    const Credential text(key, key_size);
    if (text.LacksSize()) return kKeyWithoutSize;
    if (text.IsEmpty())
        return live.IsConfigured() && staged->flags.Has(Flag::kMasterKeyStaged) ? kAllowed : kInvalidKey;
    return IsInvalid(text, SA_CheckEncryptionMasterKey, cda, staged->encryption) ? kInvalidKey : kAllowed;
}

bool SA_SetEditableControllerEncryptionKeySafe(PCDA cda, const char* key, std::size_t key_size)
{
    const Credential text(key, key_size);
    const Traced traced(text, SA_CheckEncryptionMasterKey, cda, SA_GetEditableControllerEncryption(cda));
    if (!text.IsUsable()) return RefuseMissing(__func__, cda, traced);
    const CdaLock lock(cda);
    if (!Allows(__func__, cda, traced, SA_CanSetEditableControllerEncryptionKeySafe(cda, key, key_size))) return false;

    auto& staged = *cda->editable_configuration;
    text.StoreIn(staged.encryption_master_key);
    staged.flags.Assign(Flag::kMasterKeyStaged, !text.IsEmpty());
    // The controller's own key serves only the mode that it was set for.
    staged.flags.Assign(Flag::kHasMasterKey, !text.IsEmpty() || !staged.flags.Has(Flag::kEncryptionModeChanged));
    return Staged(cda);
}

SA_CAN_SET_PASSWORD SA_CanSetEditableControllerEncryptionPasswordSafe(PCDA cda, SA_ENCRYPTION_ROLE role,
                                                                      const char* password, std::size_t size)
{
    using enum SA_CAN_SET_PASSWORD;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (staged->encryption == Mode::kNone) return kNoEncryption;
    if (staged->encryption == Mode::kExpress) return kExpressMode;
    if (!IsRole(role)) return kInvalidRole;
    if (role == SA_ENCRYPTION_ROLE::kUser && !Offers(cda, encryption_feature::kUserRole)) return kNoUserRole;

    const Credential text(password, size);
    if (text.LacksSize()) return kPasswordWithoutSize;
    if (text.IsEmpty()) return CanWithdrawPassword(cda, *staged, role) ? kAllowed : kInvalidPassword;
    return IsInvalid(text, SA_CheckEncryptionPassword, cda) ? kInvalidPassword : kAllowed;
}

bool SA_SetEditableControllerEncryptionPasswordSafe(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password,
                                                    std::size_t size)
{
    const Credential text(password, size);
    const Traced traced(text, SA_CheckEncryptionPassword, cda);
    if (!text.IsUsable()) return RefuseMissing(__func__, cda, traced, role);
    const CdaLock lock(cda);
    const auto answer = SA_CanSetEditableControllerEncryptionPasswordSafe(cda, role, password, size);
    SC_LOG_TRACE("%s(%p, %u, %p:%u):%u\n", __func__, static_cast<void*>(cda), ToUnderlying(role), traced.address,
                 traced.defects, ToUnderlying(answer));
    if (answer != SA_CAN_SET_PASSWORD::kAllowed) return false;

    auto& staged = *cda->editable_configuration;
    if (role == SA_ENCRYPTION_ROLE::kUser) {
        text.StoreIn(staged.encryption_user_password);
        staged.flags.Assign(Flag::kUserPasswordStaged, !text.IsEmpty());
        return Staged(cda);
    }
    text.StoreIn(staged.encryption_crypto_officer_password);
    staged.flags.Assign(Flag::kCryptoOfficerPasswordStaged, !text.IsEmpty());
    staged.flags.Assign(Flag::kHasCryptoOfficerPassword, !text.IsEmpty() || HasLogins(EncryptionState(cda).Mode()));
    _SA_RefreshEditableEncryptionFlags(cda);
    if (!text.IsEmpty()) staged.flags.Set(Flag::kNeedsCryptoOfficer);
    return true;
}

SA_GET_RECOVERY_QUESTION SA_GetEditableEncryptionRecoveryQuestion(PCDA cda, char* buffer, std::size_t size)
{
    using enum SA_GET_RECOVERY_QUESTION;
    const CdaLock lock(cda);
    TextResult text(buffer, size);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (!buffer) return kNullBuffer;
    const std::string_view question = Credential(staged->encryption_recovery_question).text();
    if (size <= question.size()) return kBufferTooSmall;
    text.Append(question);
    return kCopied;
}

SA_CAN_SET_RECOVERY SA_CanSetEditableEncryptionQuestionAndAnswerSafe(PCDA cda, const char* question,
                                                                     std::size_t question_size, const char* answer,
                                                                     std::size_t answer_size)
{
    using enum SA_CAN_SET_RECOVERY;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (staged->encryption == Mode::kNone) return kNoEncryption;
    if (staged->encryption == Mode::kExpress) return kExpressMode;

    const Credential asked(question, question_size);
    const Credential answered(answer, answer_size);
    if (asked.LacksSize()) return kQuestionWithoutSize;
    if (answered.LacksSize()) return kAnswerWithoutSize;
    if (asked.IsEmpty() && answered.IsEmpty())
        return staged->flags.Has(Flag::kRecoveryStaged) ? kAllowed : kNothingToWithdraw;
    if (IsInvalid(asked, SA_CheckEncryptionRecoveryQuestion, cda)) return kInvalidQuestion;
    return IsInvalid(answered, SA_CheckEncryptionRecoveryAnswer, cda) ? kInvalidAnswer : kAllowed;
}

bool SA_SetEditableEncryptionQuestionAndAnswerSafe(PCDA cda, const char* question, std::size_t question_size,
                                                   const char* answer, std::size_t answer_size)
{
    const Credential asked(question, question_size);
    const Credential answered(answer, answer_size);
    const Traced traced_question(asked, SA_CheckEncryptionRecoveryQuestion, cda);
    const Traced traced_answer(answered, SA_CheckEncryptionRecoveryAnswer, cda);
    if (!asked.IsUsable()) return RefuseMissing(__func__, cda, traced_question);
    if (!answered.IsUsable()) return RefuseMissing(__func__, cda, traced_answer);
    const CdaLock lock(cda);
    const auto verdict =
        SA_CanSetEditableEncryptionQuestionAndAnswerSafe(cda, question, question_size, answer, answer_size);
    SC_LOG_TRACE("%s(%p, %p:%u, %p:%u):%u\n", __func__, static_cast<void*>(cda), traced_question.address,
                 traced_question.defects, traced_answer.address, traced_answer.defects, ToUnderlying(verdict));
    if (verdict != SA_CAN_SET_RECOVERY::kAllowed) return false;

    auto& staged = *cda->editable_configuration;
    auto& staged_question = staged.encryption_recovery_question;
    asked.StoreIn(staged_question);
    answered.StoreIn(staged.encryption_recovery_answer);
    staged.flags.Assign(Flag::kRecoveryStaged, !asked.IsEmpty());
    if (asked.IsEmpty()) SA_GetEncryptionRecoveryQuestion(cda, staged_question.data(), staged_question.size());
    return Staged(cda);
}

SA_CAN_SET_BOOT_PASSWORD SA_CanSetEditableEncryptionBootPasswordSafe(PCDA cda, const char* password, std::size_t size)
{
    using enum SA_CAN_SET_BOOT_PASSWORD;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (staged->encryption == Mode::kNone) return kNoEncryption;
    const EncryptionState live(cda);
    if (live.IsLocked()) return kLocked;
    if (!Offers(cda, encryption_feature::kBootPassword)) return kNotSupported;

    const Credential text(password, size);
    if (text.LacksSize()) return kPasswordWithoutSize;
    if (text.IsEmpty())
        return live.IsConfigured() && staged->flags.Has(Flag::kBootPasswordStaged) ? kAllowed : kInvalidPassword;
    if (IsInvalid(text, SA_CheckEncryptionBootPassword, cda)) return kInvalidPassword;

    if (!staged->flags.Has(Flag::kEncryptionOn)) return kEncryptionOff;
    if (staged->encryption == Mode::kExpress) return kExpressMode;
    if (staged->encryption_boot_password_state == SA_BOOT_PASSWORD_STATE::kSuspended) return kSuspended;
    const bool turns_remote = staged->flags.Has(Flag::kEncryptionModeChanged) && staged->encryption == Mode::kRemote;
    return turns_remote && SA_ControllerSupportsUEFIKMS(cda) ? kUefiKeyServerPending : kAllowed;
}

bool SA_SetEditableEncryptionBootPasswordSafe(PCDA cda, const char* password, std::size_t size)
{
    const Credential text(password, size);
    const Traced traced(text, SA_CheckEncryptionBootPassword, cda);
    if (!text.IsUsable()) return RefuseMissing(__func__, cda, traced);
    const CdaLock lock(cda);
    if (!Allows(__func__, cda, traced, SA_CanSetEditableEncryptionBootPasswordSafe(cda, password, size))) return false;

    auto& staged = *cda->editable_configuration;
    auto& state = staged.encryption_boot_password_state;
    if (!staged.flags.Has(Flag::kBootPasswordStaged)) staged.state_before_boot_password = state;
    state = text.IsEmpty() ? staged.state_before_boot_password : SA_BOOT_PASSWORD_STATE::kActive;
    text.StoreIn(staged.encryption_boot_password);
    staged.flags.Assign(Flag::kBootPasswordStaged, !text.IsEmpty());
    return Staged(cda);
}
