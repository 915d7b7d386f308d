#include "storc_encryption/commands.h"

#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "syscore/debug.h"
#include "syscore/threads.h"

using enum wire::EncryptionWrite;
using wire::Bmic;
using wire::RekeyOperation;

void (*wait_for_key_server)(std::uint32_t milliseconds) = SC_Sleep;

namespace {

using Ikek = wire::IKEK_STATUS;

constexpr unsigned kKeyServerPolls = 480;
constexpr std::uint32_t kKeyServerPollMilliseconds = 250;

bool Reported(bool success, const char* failure)
{
    if (!success) SC_LOG_ERROR("%s", failure);
    return success;
}

enum class KeyFetch : std::uint8_t { kRunning, kDone, kFailed };

KeyFetch ProgressOf(const Ikek& status, bool replaces_key)
{
    const std::uint8_t key = status.get(Ikek::bIkek);
    if (!replaces_key) {
        if (key == Ikek::kDone && status.get(Ikek::third_state) == Ikek::kDone) return KeyFetch::kDone;
        return key == Ikek::kFailed ? KeyFetch::kFailed : KeyFetch::kRunning;
    }
    const std::uint8_t reset = status.get(Ikek::bIkekReset);
    if (reset == Ikek::kDone || (reset == Ikek::kIdle && key == Ikek::kDone)) return KeyFetch::kDone;
    return reset == Ikek::kFailed ? KeyFetch::kFailed : KeyFetch::kRunning;
}

bool AwaitRemoteKey(PCDA cda, bool replaces_key)
{
    Ikek status;
    for (unsigned poll = 0; poll < kKeyServerPolls; ++poll) {
        const bool read = BmicRead(cda, {Bmic::kEncryption, wire::encryption_read::kIkekStatus}, status.view());
        const KeyFetch progress = read ? ProgressOf(status, replaces_key) : KeyFetch::kRunning;
        if (progress == KeyFetch::kDone) return true;
        if (progress == KeyFetch::kFailed) break;
        wait_for_key_server(kKeyServerPollMilliseconds);
    }
    SC_LOG_ERROR(
        "  Set remote encryption key failed; ikek_status.bIkek:%u, is_remote_kek_set:%d, ikek_status.bIkekReset:%u\n",
        status.get(Ikek::bIkek), replaces_key, status.get(Ikek::bIkekReset));
    return false;
}

bool SendRekey(PCDA cda, const Login& login, RekeyOperation operation, std::uint16_t ld_number)
{
    using R = wire::REKEY;
    EncryptionCommand<R> command(kRekey, login);
    command.With(R::operation, operation).With(R::logical_drive, ld_number);
    return Reported(command.Send(cda), "  Rekey device failed.\n");
}

const char* EnableOrDisable(bool enable) { return enable ? "enable" : "disable"; }

}  // namespace

bool _SA_SetEncryptionPassword(PCDA cda, SA_ENCRYPTION_ROLE role, Credential password, const Login& login)
{
    using R = wire::SET_ENCRYPTION_PASSWORD;
    if (!SA_ASSERT(password.IsGiven(), "password != NULL", "Missing password")) return false;
    EncryptionCommand<R> command(kSetPassword, login.password.IsGiven() ? login : Login{role, {}});
    command.With(R::role, RoleNumber(role)).With(R::password, password.text());
    return Reported(command.Send(cda), "  Set random password failed.\n");
}

bool _SA_SetEncryptionKey(PCDA cda, const Login& login, Credential key)
{
    using R = wire::SET_LOCAL_KEY;
    return Reported(EncryptionCommand<R>(kSetLocalKey, login).With(R::key, key.text()).Send(cda),
                    "  Set local master key failed.\n");
}

bool _SA_SetIkekEncryptionKey(PCDA cda, const Login& login, Credential key)
{
    using R = wire::SET_REMOTE_KEY;
    const bool replaces_key = (SA_GetControllerEncryptionStatus(cda) & encryption_status::kRemoteKeySet) != 0;
    const bool sent = EncryptionCommand<R>(kSetRemoteKey, login).With(R::key, key.text()).Send(cda);
    if (!Reported(sent, "  Set remote master key failed.\n")) return false;
    // Through UEFI the key server is reached only at the next boot.
    return SA_ControllerSupportsUEFIKMS(cda) || AwaitRemoteKey(cda, replaces_key);
}

bool _SA_SetEncryptionRecoveryQuestionAndAnswer(PCDA cda, const Login& login, Credential question, Credential answer)
{
    using R = wire::SET_RECOVERY;
    EncryptionCommand<R> command(kSetRecovery, login);
    command.With(R::question, question.text()).With(R::answer, answer.text());
    return Reported(command.Send(cda), "  Set recovery params failed.\n");
}

bool _SA_SetEncryptionKeyManagementMode(PCDA cda, const Login& login, KeyManagementMode mode)
{
    using R = wire::SET_KEY_MANAGEMENT_MODE;
    EncryptionCommand<R> command(kSetKeyManagementMode, login);
    command.With(R::enabled, mode.enabled)
        .With(R::local, mode.local)
        .With(R::plaintext_allowed, mode.plaintext_allowed);
    return Reported(command.Send(cda), "  Set key mgmt mode failed.\n");
}

bool _SA_SetEncryptionUnlockFirmware(PCDA cda, const Login& login, bool unlock)
{
    using R = wire::UNLOCK_FIRMWARE;
    return Reported(EncryptionCommand<R>(kUnlockFirmware, login).With(R::unlock, unlock).Send(cda),
                    "  Unlock fw failed.\n");
}

bool _SA_SetEncryptionBootPassword(PCDA cda, const Login& login, Credential boot_password)
{
    using R = wire::SET_BOOT_PASSWORD;
    return Reported(
        EncryptionCommand<R>(kSetBootPassword, login).With(R::boot_password, boot_password.text()).Send(cda),
        "  Set boot password failed.\n");
}

bool _SA_SetEncryptionBootPasswordState(PCDA cda, const Login& login, SA_BOOT_PASSWORD_STATE state)
{
    constexpr wire::EncryptionWrite kByState[] = {kRemoveBootPassword, kSuspendBootPassword, kResumeBootPassword};
    const std::size_t index = ToUnderlying(state);
    return Reported(
        index < std::size(kByState) && EncryptionCommand<wire::SET_BOOT_PASSWORD>(kByState[index], login).Send(cda),
        "  Set boot password state failed.\n");
}

bool _SA_SetEncryptionKeyCache(PCDA cda, const Login& login, std::uint64_t word)
{
    using R = wire::SET_KEK_CACHE;
    wire::KEK_CACHE_ATTRIBUTES present;
    BMIC_SENSE_RESULT sense;
    const bool carried = _SA_BMICHelperReadBufferWithSense(cda->descriptor.get(), Bmic::kEncryption,
                                                           wire::encryption_read::kKekCacheAttributes, 0,
                                                           present.data(), present.size(), &sense);
    if (!Reported(carried && sense.scsi_status != kScsiStatusCheckCondition, "  Set key cache failed on sense.\n")) {
        return false;
    }

    EncryptionCommand<R> command(kSetKekCache, login);
    if ((word & key_cache::kEnabled) != 0) {
        command.With(R::flags, present.get(wire::KEK_CACHE_ATTRIBUTES::flags))
            .With(R::enabled, true)
            .With(R::second_flag, (word & key_cache::kSecondFlag) != 0);
    }
    command.With(R::first_size, key_cache::FirstSize(word)).With(R::second_size, key_cache::SecondSize(word));
    return Reported(command.Send(cda), "  Set key cache failed on set.\n");
}

bool SendClearEncryption(PCDA cda, Credential key)
{
    using R = wire::CLEAR_ENCRYPTION;
    return EncryptionCommand<R>(kClear).With(R::confirmed, true).With(R::key, key.text()).Send(cda);
}

bool _SA_SetLogicalVolumeToPlainText(PCDA cda, const Login& login, std::uint16_t ld_number)
{
    return SendRekey(cda, login, RekeyOperation::kPlaintextDiscardingData, ld_number);
}

bool _SA_SetLogicalVolumeToEncrypted(PCDA cda, const Login& login, std::uint16_t ld_number)
{
    return SendRekey(cda, login, RekeyOperation::kNewKeyDiscardingData, ld_number);
}

bool _SA_EncodeLogicalVolume(PCDA cda, const Login& login, std::uint16_t ld_number)
{
    return SendRekey(cda, login, RekeyOperation::kEncode, ld_number);
}

bool _SA_RekeyLogicalVolumeAndPreserveData(PCDA cda, const Login& login, std::uint16_t ld_number)
{
    return SendRekey(cda, login, RekeyOperation::kNewKeyKeepingData, ld_number);
}

bool SendControllerRekey(PCDA cda, const Login& login) { return SendRekey(cda, login, RekeyOperation::kController, 0); }

bool _SA_SetLogicalDriveVolatileKeys(PCDA cda, const Login& login, std::uint16_t ld_number, bool enable, bool backup)
{
    using enum wire::VolatileKeyRequest;
    using Status = wire::LOGICAL_DRIVE_STATUS;
    const auto send = [&](wire::VolatileKeyRequest request) {
        return SendVolatileKeyRequest(cda, login, ld_number, request);
    };

    Status status;
    BMIC_SENSE_RESULT sense;
    const bool carried = _SA_BMICHelperReadBufferWithSense(cda->descriptor.get(), Bmic::kSenseLogicalDriveStatus, 0,
                                                           ld_number, status.data(), status.size(), &sense);
    if (!SA_ASSERT(carried && sense.scsi_status == kScsiStatusGood, "success",
                   "Failed to get current volatile key settings for ld %u", ld_number)) {
        return false;
    }

    if (enable != status.get(Status::volatile_keys)) {
        if (enable && backup) {
            return SA_ASSERT(send(kEnableWithBackup), "success", "Failed to set & backup volatile keys for ld %u",
                             ld_number);
        }
        if (!SA_ASSERT(send(enable ? kEnable : kDisable), "success", "Failed to %s volatile keys for ld %u",
                       EnableOrDisable(enable), ld_number)) {
            return false;
        }
    }
    if (!enable || backup == status.get(Status::volatile_key_backup)) return true;
    return SA_ASSERT(send(backup ? kEnableBackup : kDisableBackup), "success",
                     "Failed to %s volatile key backup for ld %u", EnableOrDisable(backup), ld_number);
}

bool SendVolatileKeyRequest(PCDA cda, const Login& login, std::uint16_t ld_number, wire::VolatileKeyRequest request)
{
    using R = wire::VOLATILE_KEYS;
    return EncryptionCommand<R>(kVolatileKeys, login)
        .With(R::request, request)
        .With(R::logical_drive, ld_number)
        .SendWithSense(cda);
}
