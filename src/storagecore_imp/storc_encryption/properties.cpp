// The roles, the recovery question, the key cache and the key server.
#include "storagecore/array.h"
#include "storc_common/flag_if.h"
#include "storc_common/text_result.h"
#include "storc_encryption/conditions.h"

namespace {

bool HasRole(PCDA cda, SA_ENCRYPTION_ROLE role)
{
    if (role == SA_ENCRYPTION_ROLE::kUser) return Offers(cda, encryption_feature::kUserRole);
    return role == SA_ENCRYPTION_ROLE::kCryptoOfficer;
}

bool HasKnownPasswords(PCDA cda)
{
    const EncryptionState state(cda);
    return state.IsConfigured() && !state.IsExpress();
}

}  // namespace

std::uint64_t SA_GetEncryptionPasswordStatus(PCDA cda, SA_ENCRYPTION_ROLE role)
{
    const CdaLock lock(cda);
    if (!IsRole(role) || !HasKnownPasswords(cda)) return 0;
    wire::ENCRYPTION_PASSWORD_STATUS reply;
    if (!BmicRead(cda, {wire::Bmic::kEncryption, wire::encryption_read::kPasswordStatus}, reply.view())) return 0;
    return reply.get(wire::ENCRYPTION_PASSWORD_STATUS::status, RoleNumber(role));
}

std::uint32_t SA_GetEncryptionUserCapabilities(PCDA cda, SA_ENCRYPTION_ROLE role)
{
    const CdaLock lock(cda);
    if (!HasRole(cda, role)) return 0;
    const auto roles = Cached(cda, SA_RequestEncryptionRoleAttributes, &CDA::encryption_role_attributes);
    return roles ? roles->get(wire::ENCRYPTION_ROLE_ATTRIBUTES::capabilities, RoleNumber(role)) : 0;
}

bool SA_VerifyEncryptionPasswordSafe(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password, std::size_t size)
{
    using R = wire::VERIFY_PASSWORD;
    const CdaLock lock(cda);
    const Login login{role, {password, size}};
    // Cut to the record's width, a longer text could pass for the password that it starts with.
    if (!login.password.IsUsable() || login.password.length() > R::login_password.size) return false;
    if (!HasRole(cda, role) || !HasKnownPasswords(cda)) return false;
    return EncryptionCommand<R>(wire::EncryptionWrite::kVerifyPassword, login).SendWithSense(cda);
}

char* SA_GetEncryptionRecoveryQuestion(PCDA cda, char* buffer, std::size_t size)
{
    using Question = wire::ENCRYPTION_RECOVERY_QUESTION;
    const CdaLock lock(cda);
    TextResult text(buffer, size);
    if (!text || size <= Question::question.size || !Offers(cda, encryption_feature::kPasswordRecovery)) return buffer;
    const auto reply = Cached(cda, SA_RequestEncryptionPasswordRecoveryQuestion, &CDA::encryption_recovery_question);
    text.Append(reply.ValueOr(Question::question, {}));
    return buffer;
}

std::uint64_t SA_GetControllerEncryptionKeyCacheStatus(PCDA cda)
{
    using Cache = wire::KEK_CACHE_ATTRIBUTES;
    const auto identify = CachedIdentifyController(cda);
    if (!identify || !SA_ControllerSupportsEncryption(cda)) return 0;
    const auto cache = Cached(cda, SA_RequestEncryptionKekCacheAttributes, &CDA::encryption_kek_cache_attributes);
    if (!cache.ValueOr(Cache::present, false)) return 0;

    const std::uint64_t first_size = cache->get(Cache::first_size);
    const std::uint64_t second_size = cache->get(Cache::second_size);
    return FlagIf(cache->get(Cache::has_first_size), first_size) |
           FlagIf(cache->get(Cache::has_second_size), second_size << key_cache::kSecondSizeShift) |
           FlagIf(cache->get(Cache::second_flag), key_cache::kSecondFlag) |
           FlagIf(identify->get(wire::IDENTIFY_CONTROLLER::key_cache_on), key_cache::kEnabled);
}

std::uint32_t SA_GetControllerEncryptionKMSAction(PCDA cda)
{
    const CdaLock lock(cda);
    std::uint32_t action = 0;
    return SA_RequestCBEKMSStatus(cda, &action) ? action : 0;
}

std::uint16_t SA_GetControllerEncryptionPhysicalDriveCount(PCDA cda)
{
    const CdaLock lock(cda);
    const auto is_encrypted = [cda](std::uint16_t drive) { return IsEncrypted(cda, drive); };
    unsigned count = 0;
    for (const std::uint16_t array : Enumerate(SA_EnumerateAllArrays, cda)) {
        if (!Enumerate(SA_EnumerateArrayLogicalDrives, cda, array).Any(is_encrypted)) continue;
        count += drive_counts::Data(SA_GetArrayPhysicalDriveCounts(cda, array));
    }
    return static_cast<std::uint16_t>(count);
}
