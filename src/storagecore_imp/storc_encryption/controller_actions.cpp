// Clearing the encryption, and getting back at what is locked away: by a foreign key, the recovery answer, the key
// server or the boot password.
#include "storagecore/controller.h"
#include "storc_encryption/conditions.h"
#include "syscore/debug.h"

using wire::EncryptionWrite;

SA_CAN_CLEAR_ENCRYPTION SA_CanClearEncryptionConfigurationSafe(PCDA cda, const char* key, std::size_t key_size)
{
    using enum SA_CAN_CLEAR_ENCRYPTION;
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsEncryption(cda)) return kNotSupported;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    const EncryptionState state(cda);
    if (!state.IsConfigured()) return kNotConfigured;
    if (AnyLogicalDriveHas(cda, ld_encryption::kBusyMask)) return kLogicalDriveBusy;

    const Credential master_key(key, key_size);
    // A logical drive that cannot be read may be an encrypted one.
    const bool in_use = !_SA_IsArrayModelComplete(cda) || AnyLogicalDriveHas(cda, ld_encryption::kEncrypted);
    if (!in_use) return master_key.IsGiven() ? kKeyRefused : kAllowed;
    if (!master_key.IsGiven()) return kKeyNeeded;
    if (master_key.LacksSize()) return kKeyWithoutSize;
    if (state.IsExpress() || IsInvalid(master_key, SA_CheckEncryptionMasterKey, cda, state.Mode())) return kKeyRefused;
    return kAllowed;
}

bool SA_ClearEncryptionConfigurationSafe(PCDA cda, const char* key, std::size_t key_size)
{
    const CdaLock lock(cda);
    return SA_CanClearEncryptionConfigurationSafe(cda, key, key_size) == SA_CAN_CLEAR_ENCRYPTION::kAllowed &&
           _SA_ClearEncryptionConfiguration(cda, key, key_size);
}

bool _SA_ClearEncryptionConfiguration(PCDA cda, const char* key, std::size_t key_size)
{
    const CdaLock lock(cda);
    if (!SendClearEncryption(cda, {key, key_size})) return false;
    SA_ReInitializeCDA(cda);
    return true;
}

SA_CAN_IMPORT_FOREIGN_KEY SA_CanImportForeignEncryptionKeySafe(PCDA cda, const char* key, std::size_t key_size,
                                                               SA_ENCRYPTION_ROLE role, const char* password,
                                                               std::size_t size)
{
    using enum SA_CAN_IMPORT_FOREIGN_KEY;
    const CdaLock lock(cda);
    const Login login{role, {password, size}};
    if (!IsRole(role)) return kInvalidRole;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (!Offers(cda, encryption_feature::kForeignKeyImport)) return kNotSupported;
    if (!RoleMay(cda, role, role_capability::kImportForeignKey)) return kRoleNotPermitted;
    if (login.password.LacksSize()) return kPasswordWithoutSize;
    if (IsWrongPassword(cda, login)) return kWrongPassword;

    const EncryptionState state(cda);
    const Credential master_key(key, key_size);
    if (master_key.LacksSize()) return kKeyWithoutSize;
    if (IsInvalid(master_key, SA_CheckEncryptionMasterKey, cda, state.Mode())) return kInvalidKey;
    if (!state.IsConfigured()) return kNotConfigured;
    if (state.Mode() != SA_ENCRYPTION_MODE::kLocal) return kNotLocalMode;
    if (!state.IsOn()) return kEncryptionOff;
    if (state.IsLocked()) return kLocked;
    if (state.Has(encryption_status::kChangesBlocked)) return kChangesBlocked;
    return AnyLogicalDriveHas(cda, ld_encryption::kForeignKey) ? kAllowed : kNothingForeign;
}

SA_IMPORT_FOREIGN_KEY_RESULT SA_ImportForeignEncryptionKeySafe(PCDA cda, const char* key, std::size_t key_size,
                                                               SA_ENCRYPTION_ROLE role, const char* password,
                                                               std::size_t size)
{
    using enum SA_IMPORT_FOREIGN_KEY_RESULT;
    using R = wire::SET_LOCAL_KEY;
    const CdaLock lock(cda);
    if (!password) return kNoPassword;
    if (!key || SA_CanImportForeignEncryptionKeySafe(cda, key, key_size, role, password, size) !=
                    SA_CAN_IMPORT_FOREIGN_KEY::kAllowed) {
        return kNotImported;
    }
    EncryptionCommand<R> command(EncryptionWrite::kImportForeignKey, {role, {password, size}});
    command.With(R::key, Credential(key, key_size).text());
    return Refreshed(cda, command.SendWithSense(cda)) ? kImported : kNotImported;
}

SA_CAN_RESET_PASSWORD SA_CanResetEncryptionPasswordSafe(PCDA cda, const char* answer, std::size_t answer_size,
                                                        const char* password, std::size_t size)
{
    using enum SA_CAN_RESET_PASSWORD;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (!SA_ControllerSupportsEncryption(cda)) return kNoEncryption;
    if (!Offers(cda, encryption_feature::kPasswordRecovery)) return kNotSupported;
    const EncryptionState state(cda);
    if (!state.IsConfigured()) return kNotConfigured;
    if (!state.Has(encryption_status::kRecoveryQuestionSet)) return kNoRecoveryQuestion;
    if (state.IsExpress()) return kExpressMode;

    const Credential recovery_answer(answer, answer_size);
    const Credential new_password(password, size);
    if (recovery_answer.LacksSize()) return kAnswerWithoutSize;
    if (IsInvalid(recovery_answer, SA_CheckEncryptionRecoveryAnswer, cda)) return kInvalidAnswer;
    if (new_password.LacksSize()) return kPasswordWithoutSize;
    return IsInvalid(new_password, SA_CheckEncryptionPassword, cda) ? kInvalidPassword : kAllowed;
}

bool SA_ResetEncryptionPasswordSafe(PCDA cda, const char* answer, std::size_t answer_size, const char* password,
                                    std::size_t size)
{
    using R = wire::RESET_PASSWORD;
    const CdaLock lock(cda);
    if (!answer || !password ||
        SA_CanResetEncryptionPasswordSafe(cda, answer, answer_size, password, size) !=
            SA_CAN_RESET_PASSWORD::kAllowed) {
        return false;
    }
    EncryptionCommand<R> command(EncryptionWrite::kResetPassword);
    command.With(R::answer, Credential(answer, answer_size).text())
        .With(R::password, Credential(password, size).text());
    const bool reset = command.SendWithSense(cda);
    if (!reset) SC_LOG_ERROR("Password recovery failed.\n");
    return Refreshed(cda, reset);
}

SA_CAN_RESCAN_REMOTE_KEYS SA_CanRescanEncryptionRemoteKeys(PCDA cda)
{
    using enum SA_CAN_RESCAN_REMOTE_KEYS;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    const EncryptionState state(cda);
    if (!state.IsConfigured()) return kNotConfigured;
    if (state.Mode() != SA_ENCRYPTION_MODE::kRemote) return kNotRemoteMode;
    if (!state.IsOn()) return kEncryptionOff;
    if (state.IsLocked()) return kLocked;
    if (state.Has(encryption_status::kChangesBlocked)) return kChangesBlocked;
    return SA_ControllerSupportsUEFIKMS(cda) ? kUefiKeyServer : kAllowed;
}

bool SA_RescanEncryptionRemoteKeys(PCDA cda)
{
    const CdaLock lock(cda);
    if (SA_CanRescanEncryptionRemoteKeys(cda) != SA_CAN_RESCAN_REMOTE_KEYS::kAllowed) return false;
    const EncryptionCommand<wire::RESCAN_REMOTE_KEYS> command(EncryptionWrite::kRescanRemoteKeys);
    return Refreshed(cda, command.SendWithSense(cda));
}

SA_CAN_UNLOCK_CONTROLLER SA_CanUnlockController(PCDA cda, const char* boot_password, std::size_t size)
{
    using enum SA_CAN_UNLOCK_CONTROLLER;
    const CdaLock lock(cda);
    const auto attempts_left =
        static_cast<std::uint32_t>(SA_GetEncryptionPasswordStatus(cda, SA_ENCRYPTION_ROLE::kCryptoOfficer));
    if (!SA_ControllerSupportsEncryption(cda)) return kNoEncryption;
    if (!Offers(cda, encryption_feature::kBootPassword)) return kNotSupported;
    const EncryptionState state(cda);
    if (!state.IsConfigured()) return kNotConfigured;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (!IsControllerOk(cda)) return kControllerNotOk;
    if (!state.IsOn()) return kEncryptionOff;
    if (!state.Has(encryption_status::kBootPasswordSet)) return kNoBootPassword;
    if (!state.IsLocked()) return kNotLocked;
    if (attempts_left == 0) return kNoAttemptsLeft;
    return IsInvalid({boot_password, size}, SA_CheckEncryptionBootPassword, cda) ? kInvalidPassword : kAllowed;
}

bool SA_DoUnlockController(PCDA cda, const char* boot_password, std::size_t size)
{
    using R = wire::UNLOCK_CONTROLLER;
    const CdaLock lock(cda);
    if (!boot_password || SA_CanUnlockController(cda, boot_password, size) != SA_CAN_UNLOCK_CONTROLLER::kAllowed)
        return false;
    EncryptionCommand<R> command(EncryptionWrite::kUnlockController);
    command.With(R::unlock, true).With(R::boot_password, Credential(boot_password, size).text());
    if (!command.Send(cda)) return false;
    SA_ReInitializeCDA(cda);
    return true;
}
