// The commands of controller-based encryption. They check nothing, and leave the cached state as it is; the caller
// holds `cda_lock`. Each is true when the controller has taken it.
#pragma once

#include "storagecore/encryption_operations.h"
#include "storc_cda_main/cda.h"
#include "storc_common/credential.h"
#include "wire/encryption_commands.h"

/// Who authorises a command.
struct Login {
    SA_ENCRYPTION_ROLE role;
    Credential password;
};

/// Any role but the user's travels as the crypto officer's.
constexpr std::uint32_t RoleNumber(SA_ENCRYPTION_ROLE role) { return role == SA_ENCRYPTION_ROLE::kUser ? 1 : 0; }

/// A SecretCommand that knows its sub-command.
template <class Record>
class EncryptionCommand {
public:
    explicit EncryptionCommand(wire::EncryptionWrite sub_command) : index_(ToUnderlying(sub_command)) {}
    EncryptionCommand(wire::EncryptionWrite sub_command, const Login& login) : EncryptionCommand(sub_command)
    {
        With(Record::login_role, RoleNumber(login.role)).With(Record::login_password, login.password.text());
    }

    template <class Field>
    EncryptionCommand& With(Field field, const typename Field::Value& value)
    {
        record_.With(field, value);
        return *this;
    }

    bool Send(PCDA cda) const { return record_.Send(cda, {wire::Bmic::kEncryption, index_}); }

    /// True only for the SCSI status GOOD: a busy controller has not done what it was asked.
    bool SendWithSense(PCDA cda) const
    {
        BMIC_SENSE_RESULT sense;
        return _SA_BMICHelperWriteBufferWithSense(cda->descriptor.get(), wire::Bmic::kEncryption, index_, 0,
                                                  record_.data(), record_.size(), &sense) &&
               sense.scsi_status == kScsiStatusGood;
    }

private:
    std::uint32_t index_;
    SecretCommand<Record> record_;
};

// The set-up

struct KeyManagementMode {
    bool enabled;
    bool local;
    bool plaintext_allowed;
};

/// A login without a password stands for `role` itself, which is how the first password is set.
bool _SA_SetEncryptionPassword(PCDA cda, SA_ENCRYPTION_ROLE role, Credential password, const Login& login);
bool _SA_SetEncryptionKey(PCDA cda, const Login& login, Credential key);
/// Waits, for up to two minutes, until the controller has fetched the key of that name from the key server.
bool _SA_SetIkekEncryptionKey(PCDA cda, const Login& login, Credential key);
bool _SA_SetEncryptionRecoveryQuestionAndAnswer(PCDA cda, const Login& login, Credential question, Credential answer);
bool _SA_SetEncryptionKeyManagementMode(PCDA cda, const Login& login, KeyManagementMode mode);
bool _SA_SetEncryptionUnlockFirmware(PCDA cda, const Login& login, bool unlock);
bool _SA_SetEncryptionBootPassword(PCDA cda, const Login& login, Credential boot_password);
/// Sends nothing, and fails, for a state without a name.
bool _SA_SetEncryptionBootPasswordState(PCDA cda, const Login& login, SA_BOOT_PASSWORD_STATE state);
/// See key_cache for the word.
bool _SA_SetEncryptionKeyCache(PCDA cda, const Login& login, std::uint64_t word);
/// _SA_ClearEncryptionConfiguration without the re-initialization.
bool SendClearEncryption(PCDA cda, Credential key);

/// How _SA_SetIkekEncryptionKey passes the time between two polls.
extern void (*wait_for_key_server)(std::uint32_t milliseconds);

// Keys of logical drives

// These two destroy the data.
bool _SA_SetLogicalVolumeToPlainText(PCDA cda, const Login& login, std::uint16_t ld_number);
bool _SA_SetLogicalVolumeToEncrypted(PCDA cda, const Login& login, std::uint16_t ld_number);

bool _SA_EncodeLogicalVolume(PCDA cda, const Login& login, std::uint16_t ld_number);
bool _SA_RekeyLogicalVolumeAndPreserveData(PCDA cda, const Login& login, std::uint16_t ld_number);
bool SendControllerRekey(PCDA cda, const Login& login);

/// Sends only what differs from the drive's present settings.
bool _SA_SetLogicalDriveVolatileKeys(PCDA cda, const Login& login, std::uint16_t ld_number, bool enable, bool backup);
bool SendVolatileKeyRequest(PCDA cda, const Login& login, std::uint16_t ld_number, wire::VolatileKeyRequest request);
