// Which texts the controller takes as credentials.
#include "storagecore/encryption_credentials.h"
#include "storc_cda_main/cda.h"
#include "storc_common/credential.h"

namespace {

constexpr CredentialRule PrintableText(std::size_t shortest, std::size_t longest)
{
    using namespace text_defect;
    return {shortest, longest, ' ', kMissing, kTooShort, kTooLong, kBadCharacter};
}

constexpr CredentialRule kPassword = PasswordRule(16);
constexpr CredentialRule kLocalKey = PrintableText(10, 32);
constexpr CredentialRule kRemoteKey = PrintableText(1, 63);
constexpr CredentialRule kKeyOfUnknownType = PrintableText(0, SIZE_MAX);
constexpr CredentialRule kQuestion = PrintableText(16, 256);
constexpr CredentialRule kAnswer = PrintableText(16, 64);
constexpr CredentialRule kBootPassword = PrintableText(8, 32);

std::uint8_t Check(const char* text, std::size_t length, const CredentialRule& rule)
{
    return static_cast<std::uint8_t>(FindDefects(text, length, rule));
}

}  // namespace

std::uint8_t SA_CheckEncryptionPassword(PCDA, const char* password, std::size_t length)
{
    return Check(password, length, kPassword);
}

std::uint8_t SA_CheckEncryptionMasterKey(PCDA, SA_ENCRYPTION_MODE key_type, const char* key, std::size_t length)
{
    using enum SA_ENCRYPTION_MODE;
    if (!key) return text_defect::kMissing;
    if (key_type == kExpress || key_type == kLocal) return Check(key, length, kLocalKey);
    if (key_type == kRemote) return Check(key, length, kRemoteKey);
    return text_defect::kBadKeyType | Check(key, length, kKeyOfUnknownType);
}

std::uint8_t SA_CheckEncryptionRecoveryQuestion(PCDA, const char* question, std::size_t length)
{
    return Check(question, length, kQuestion);
}

std::uint8_t SA_CheckEncryptionRecoveryAnswer(PCDA, const char* answer, std::size_t length)
{
    return Check(answer, length, kAnswer);
}

SA_BOOT_PASSWORD_CHECK SA_CheckEncryptionBootPassword(PCDA cda, const char* password, std::size_t length)
{
    using enum SA_BOOT_PASSWORD_CHECK;
    const CdaLock lock(cda);
    const std::uint8_t defects = Check(password, length, kBootPassword);
    if ((defects & text_defect::kMissing) != 0) return kMissing;
    if ((defects & text_defect::kTooShort) != 0) return kTooShort;
    if ((defects & text_defect::kTooLong) != 0) return kTooLong;
    if (defects != 0 || Credential(password, length).length() != length) return kBadCharacter;
    return kAcceptable;
}
