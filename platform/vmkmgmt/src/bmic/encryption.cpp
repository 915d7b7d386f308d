// The controller's own encryption: its credentials, its settings and the keys of its logical drives.
#include "event_kinds.h"
#include "handlers.h"
#include "wire/encryption_commands.h"

namespace sim {
namespace {

using Id = wire::IDENTIFY_CONTROLLER;
using Write = wire::EncryptionWrite;

// The role numbers index the passwords and the capabilities. The user has the highest, so
// comparing with kUser is the range check for a role from a request.
constexpr std::uint32_t kCryptoOfficer = 0;
constexpr std::uint32_t kUser = 1;
constexpr std::uint32_t kAllCapabilities = 0xFFFFFFFF;
// Reported for each role that has a password. Failed logins are not counted against it here.
constexpr std::uint64_t kAttemptsLeft = 10;

// LogicalDrive::encryption_flags and volatile_key_flags
constexpr std::uint8_t kEncrypted = 0x1;
// Foreign is added to the encrypted bit, giving 0x3. A comparison with kEncrypted alone therefore
// means encrypted and not foreign.
constexpr std::uint8_t kForeign = 0x2;
// These bits belong to the second field, so having the same values as the two above is no
// conflict.
constexpr std::uint8_t kVolatile = 0x1;
constexpr std::uint8_t kBackedUp = 0x2;

// Either the feature pages or the identity may announce encryption, and one is enough. All
// commands here are refused without it.
bool CanEncrypt(const Controller& controller)
{
    return controller.settings.features.get(wire::SENSE_FEATURE::encryption) ||
           controller.settings.identify.get(Id::encryption);
}

Reply RoleAttributes(const Controller& controller)
{
    wire::ENCRYPTION_ROLE_ATTRIBUTES roles;
    roles.set(roles.capabilities, kCryptoOfficer, kAllCapabilities);
    roles.set(roles.capabilities, kUser, controller.settings.user_capabilities);
    return roles;
}

Reply BootPasswordStatus(const Encryption& state)
{
    wire::BOOT_PASSWORD_STATUS status;
    status.set(status.password_set, !state.boot_password.empty());
    status.set(status.suspended, state.boot_password_suspended);
    status.set(status.locked, state.locked);
    return status;
}

Reply RemoteKeyStatus(const Controller& controller)
{
    wire::IKEK_STATUS status;
    // With a local key or none, the status goes out as it was initialised; only a key from
    // SET_REMOTE_KEY marks it as done.
    if (!controller.settings.identify.get(Id::remote_key_set)) return status;
    status.set(status.bIkek, status.kDone);
    status.set(status.third_state, status.kDone);
    return status;
}

Reply PasswordStatus(const Encryption& state)
{
    wire::ENCRYPTION_PASSWORD_STATUS reply;
    for (const std::uint32_t role : {kCryptoOfficer, kUser}) {
        // A role without a password is skipped, so its entry tells that none is set.
        if (!state.passwords.at(role).empty()) reply.set(reply.status, role, kAttemptsLeft);
    }
    return reply;
}

// Each of the following carries out one write, whose login is good, or is false.

bool SetPassword(Controller& controller, const wire::SET_ENCRYPTION_PASSWORD& request)
{
    const std::uint32_t role = request.get(request.role);
    // The role is checked before at(), which would throw. An empty password is refused because an
    // empty one stands for none throughout.
    if (role > kUser || request.get(request.password).empty()) return false;
    controller.encryption.passwords.at(role) = request.get(request.password);
    if (role == kUser) controller.settings.identify.set(Id::user_password_set, true);
    return true;
}

template <class Request>
bool SetMasterKey(Controller& controller, const Request& request)
{
    if (request.get(request.key).empty()) return false;
    controller.encryption.master_key = request.get(request.key);
    // The flag follows the kind of the latest key: a remote key sets it and a local key written
    // afterwards clears it.
    controller.settings.identify.set(Id::remote_key_set, std::is_same_v<Request, wire::SET_REMOTE_KEY>);
    return true;
}

bool SetMode(Controller& controller, const wire::SET_KEY_MANAGEMENT_MODE& request)
{
    // The mode can be set only once a master key is there, so SetMasterKey has to come first.
    if (controller.encryption.master_key.empty()) return false;
    Id& id = controller.settings.identify;
    id.set(Id::encryption_configured, true);
    id.set(Id::encryption_enabled, request.get(request.enabled));
    id.set(Id::local_key_management, request.get(request.local));
    id.set(Id::plaintext_volumes_allowed, request.get(request.plaintext_allowed));
    return true;
}

bool SetKeyCache(Controller& controller, const wire::SET_KEK_CACHE& request)
{
    wire::KEK_CACHE_ATTRIBUTES& cache = controller.settings.key_cache;
    // A controller whose attributes show no key cache cannot have one configured.
    if (!cache.get(cache.present)) return false;
    cache.set(cache.flags, request.get(request.flags));
    cache.set(cache.first_size, request.get(request.first_size));
    cache.set(cache.second_size, request.get(request.second_size));
    controller.settings.identify.set(Id::key_cache_on, request.get(request.enabled));
    return true;
}

bool Rekey(Controller& controller, const wire::REKEY& request)
{
    using enum wire::RekeyOperation;
    const auto operation = request.get(request.operation);
    if (!controller.settings.identify.get(Id::encryption_enabled)) return false;
    // A new key for the controller itself touches no logical drive, so there is nothing to change.
    if (operation == kController) return true;
    LogicalDrive* volume = Find(controller.logical_drives, request.get(request.logical_drive));
    if (!volume) return false;
    // Only a logical drive that is encrypted and not foreign can get a new key for its data; its
    // flags and sectors stay as they are.
    if (operation == kNewKeyKeepingData) return volume->encryption_flags == kEncrypted;
    // The operation that keeps the data has returned above, so of the rest only encoding in place
    // keeps the sectors. Making a logical drive plaintext clears them and sets the flags to 0.
    if (operation != kEncode) volume->sectors.clear();
    volume->encryption_flags = operation == kPlaintextDiscardingData ? 0 : kEncrypted;
    return true;
}

bool UnlockFirmware(Controller& controller, const wire::UNLOCK_FIRMWARE& request)
{
    const bool lock = !request.get(request.unlock);
    // Asking for the state that is already there succeeds without an event, so the log shows real
    // changes only.
    if (controller.settings.identify.get(Id::firmware_locked) == lock) return true;
    controller.settings.identify.set(Id::firmware_locked, lock);
    LogAs(controller, lock ? events::kFirmwareLocked : events::kFirmwareUnlocked);
    return true;
}

/// Encrypted drives stay behind as foreign ones, which only the master key may do to them.
bool Clear(Controller& controller, const wire::CLEAR_ENCRYPTION& request)
{
    const std::string key = controller.encryption.master_key;
    const auto is_ours = [](const auto& entry) { return entry.second.encryption_flags == kEncrypted; };
    if (!request.get(request.confirmed)) return false;
    // The key is asked for only if some logical drive would become foreign; otherwise the
    // confirmation is enough.
    if (std::ranges::any_of(controller.logical_drives, is_ours) && request.get(request.key) != key) return false;
    for (auto& entry : controller.logical_drives) {
        if (!is_ours(entry)) continue;
        // The flags become 0x1 | 0x2 = 0x3. The key is kept with the logical drive because the
        // controller's own copy is wiped below, and ImportKey needs it to compare.
        entry.second.encryption_flags = kEncrypted | kForeign;
        entry.second.foreign_key = key;
    }
    // This drops the passwords, the recovery answer and the boot password along with the key, so
    // the next login has to be the one that sets the crypto officer's password.
    controller.encryption = {};
    controller.settings.identify.set(Id::encryption_flags, 0);
    return true;
}

bool SetRecovery(Controller& controller, const wire::SET_RECOVERY& request)
{
    // Both are needed, since ResetPassword takes an empty answer to mean that recovery was never
    // set up.
    if (request.get(request.question).empty() || request.get(request.answer).empty()) return false;
    controller.encryption.question = request.get(request.question);
    controller.encryption.answer = request.get(request.answer);
    controller.settings.identify.set(Id::recovery_question_set, true);
    return true;
}

bool ResetPassword(Controller& controller, const wire::RESET_PASSWORD& request)
{
    Encryption& state = controller.encryption;
    // Without the first test, an empty answer would match when none has been stored.
    if (state.answer.empty() || request.get(request.answer) != state.answer) return false;
    state.passwords[kCryptoOfficer] = request.get(request.password);
    return true;
}

// One key may bring back several logical drives: each that holds this foreign key becomes an
// ordinary encrypted one. If none matches, the request is refused.
bool ImportKey(Controller& controller, const wire::SET_LOCAL_KEY& request)
{
    bool imported = false;
    for (auto& [number, volume] : controller.logical_drives) {
        // Logical drives that are not foreign have an empty key and are skipped first, or an empty
        // key in the request would match them.
        if (volume.foreign_key.empty() || volume.foreign_key != request.get(request.key)) continue;
        volume.foreign_key.clear();
        volume.encryption_flags = kEncrypted;
        imported = true;
    }
    return imported;
}

bool SetBootPassword(Controller& controller, const wire::SET_BOOT_PASSWORD& request)
{
    if (request.get(request.boot_password).empty()) return false;
    controller.encryption.boot_password = request.get(request.boot_password);
    // A new boot password is in force at once, even if the old one was suspended.
    controller.encryption.boot_password_suspended = false;
    return true;
}

// Serves suspending, resuming and removing. Only suspending sets the flag; the other two clear it,
// and removing also empties the password. Each needs a boot password to be there.
template <Write kChange>
bool ChangeBootPassword(Controller& controller, const wire::SET_BOOT_PASSWORD&)
{
    Encryption& state = controller.encryption;
    if (state.boot_password.empty()) return false;
    state.boot_password_suspended = kChange == Write::kSuspendBootPassword;
    if (kChange == Write::kRemoveBootPassword) state.boot_password.clear();
    return true;
}

bool Unlock(Controller& controller, const wire::UNLOCK_CONTROLLER& request)
{
    Encryption& state = controller.encryption;
    if (!request.get(request.unlock) || request.get(request.boot_password) != state.boot_password) return false;
    state.locked = false;
    return true;
}

bool SetVolatileKeys(Controller& controller, const wire::VOLATILE_KEYS& request)
{
    using enum wire::VolatileKeyRequest;
    LogicalDrive* volume = Find(controller.logical_drives, request.get(request.logical_drive));
    // A plaintext or foreign logical drive cannot have volatile keys, as its flags are not exactly
    // 0x1.
    if (!volume || volume->encryption_flags != kEncrypted) return false;
    std::uint8_t& flags = volume->volatile_key_flags;
    switch (request.get(request.request)) {
        case kDisable: flags = 0; return true;
        case kEnable:
        // Disabling the backup leaves volatile keys on: 0x3 becomes 0x1.
        case kDisableBackup: flags = kVolatile; return true;
        case kEnableBackup:
        // Asking for a backup also turns volatile keys on, so the backup bit never stands alone.
        case kEnableWithBackup: flags = kVolatile | kBackedUp; return true;
        case kRestore:
            // Restoring needs the backup bit. It makes the status good again and leaves the flags
            // as they are.
            if ((flags & kBackedUp) == 0) return false;
            volume->status = Status::kOk;
            return true;
    }
    // Reached when the request holds a value that is none of the enumerators.
    return false;
}

// For writes that have no effect of their own: the answer comes from the checks that Carry makes
// before calling this.
template <class Request>
bool Accept(Controller&, const Request&)
{
    return true;
}

/// Until the crypto officer has a password, the only login is the empty one that sets it.
template <class Request>
bool HasGoodLogin(const Encryption& state, const Request& request)
{
    const std::uint32_t role = request.get(Request::login_role);
    // The role is checked before at(), which would throw for a number beyond kUser.
    if (role > kUser || request.get(Request::login_password) != state.passwords.at(role)) return false;
    // An empty login equals a password that is not set and passes the line above. It is stopped
    // here, unless it is the crypto officer setting a password.
    return !state.passwords.at(role).empty() ||
           (role == kCryptoOfficer && std::is_same_v<Request, wire::SET_ENCRYPTION_PASSWORD>);
}

template <class Request>
Reply Carry(Controller& controller, const Command& command, bool (*change)(Controller&, const Request&))
{
    // The length must match exactly, which also makes the payload long enough for the fields read
    // below. It is objected to with a reason, while a bad login gets only a refusal.
    if (command.payload.size() != Request::kSize) return Object("an encryption command has the wrong length");
    const auto request = ViewOf(command.payload).as<Request>();
    // Whether a request has a login is decided at compile time by its type. One without the field
    // goes straight to its change, which must then check for itself whatever it needs.
    if constexpr (requires { Request::login_password; }) {
        if (!HasGoodLogin(controller.encryption, request)) return Refuse();
    }
    return change(controller, request) ? Reply() : Refuse();
}

}  // namespace

Reply SenseEncryption(Controller& controller, const Command& command)
{
    using namespace wire::encryption_read;
    if (!CanEncrypt(controller)) return Refuse();
    // The buffer has the length that the caller asked for. An unknown index gets it back blank
    // instead of being refused.
    Bytes reply(command.length);
    switch (command.index) {
        case kKekCacheAttributes: return controller.settings.key_cache;
        case kRoleAttributes: return RoleAttributes(controller);
        case kBootPasswordStatus: return BootPasswordStatus(controller.encryption);
        case kIkekStatus: return RemoteKeyStatus(controller);
        case kPasswordStatus: return PasswordStatus(controller.encryption);
        // The question is stored in the clear and sent back as it was set.
        case kRecoveryQuestion: ViewOf(reply).assign(BytesOf(controller.encryption.question)); return reply;
        default: return reply;
    }
}

Reply SetEncryption(Controller& controller, const Command& command)
{
    using enum wire::EncryptionWrite;
    if (!CanEncrypt(controller)) return Refuse();
    // The type of the request is deduced from the function passed in, so each case below names
    // only its change and gets the length and login checks from Carry.
    const auto carry = [&](auto change) { return Carry(controller, command, change); };
    switch (static_cast<Write>(command.index)) {
        // Remote and local keys share one function, whose template argument tells them apart and
        // sets the remote flag.
        case kSetRemoteKey: return carry(SetMasterKey<wire::SET_REMOTE_KEY>);
        case kSetPassword: return carry(SetPassword);
        case kSetKeyManagementMode: return carry(SetMode);
        case kSetKekCache: return carry(SetKeyCache);
        case kRekey: return carry(Rekey);
        case kUnlockFirmware: return carry(UnlockFirmware);
        case kClear: return carry(Clear);
        case kSetLocalKey: return carry(SetMasterKey<wire::SET_LOCAL_KEY>);
        case kVerifyPassword: return carry(Accept<wire::VERIFY_PASSWORD>);
        case kSetRecovery: return carry(SetRecovery);
        case kResetPassword: return carry(ResetPassword);
        case kImportForeignKey: return carry(ImportKey);
        case kRescanRemoteKeys: return carry(Accept<wire::RESCAN_REMOTE_KEYS>);
        case kSetBootPassword: return carry(SetBootPassword);
        case kUnlockController: return carry(Unlock);
        case kRemoveBootPassword: return carry(ChangeBootPassword<kRemoveBootPassword>);
        case kSuspendBootPassword: return carry(ChangeBootPassword<kSuspendBootPassword>);
        case kResumeBootPassword: return carry(ChangeBootPassword<kResumeBootPassword>);
        case kVolatileKeys: return carry(SetVolatileKeys);
    }
    // An index that matches no case falls through to here and is refused.
    return Refuse();
}

}  // namespace sim
