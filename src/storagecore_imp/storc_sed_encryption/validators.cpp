// Which texts the controller takes as credentials for self-encrypting drives.
#include "storc_sed_encryption/common.h"

namespace {

constexpr CredentialRule kMasterKey = PasswordRule(wire::kLongestSedText);

constexpr CredentialRule kIdentifier{
    .shortest = 1,
    .longest = wire::kLongestSedText,
    .lowest_character = ' ',
    .too_long = sed_identifier_defect::kTooLong,
    .bad_character = sed_identifier_defect::kBadCharacter,
};

constexpr CredentialRule kAdapterPassword{
    .shortest = kShortestSecret,
    .longest = wire::kLongestSedText,
    .lowest_character = '!',
    .bad_character = adapter_password_defect::kBadCharacter,
    .no_lower_case = adapter_password_defect::kNoLowerCase,
    .no_upper_case = adapter_password_defect::kNoUpperCase,
    .no_digit = adapter_password_defect::kNoDigit,
    .no_symbol = adapter_password_defect::kNoSymbol,
};

constexpr std::string_view kPsidCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

std::uint32_t SA_CheckSEDEncryptionMasterKey(PCDA, SA_SED_MODE mode, const char* key, std::size_t length)
{
    return FindDefects(key, length, kMasterKey) | (mode == SA_SED_MODE::kLocalKey ? 0 : sed_key_defect::kBadMode);
}

std::uint32_t SA_CheckSEDEncryptionMasterKeyIdentifier(PCDA, SA_SED_MODE mode, const char* identifier,
                                                       std::size_t length)
{
    using namespace sed_identifier_defect;
    if (!identifier || length == 0) return kMissing;
    return FindDefects(identifier, length, kIdentifier) | (mode == SA_SED_MODE::kLocalKey ? 0 : kBadMode);
}

std::uint32_t SA_CheckSEDEncryptionAdapterPassword(PCDA, const char* password, std::size_t length)
{
    using namespace adapter_password_defect;
    if (!password || length == 0) return kMissing;
    if (length > kAdapterPassword.longest) return kTooLong;
    if (length < kAdapterPassword.shortest) return kTooShort;
    return FindDefects(password, length, kAdapterPassword);
}

std::uint32_t SA_CheckSEDEncryptionPhysicalDrivePSID(const char* psid, std::size_t length)
{
    using namespace psid_defect;
    if (!psid) return kMissing;

    const std::uint32_t defects = length < kShortestSecret || length > wire::kLongestSedText ? kBadLength : 0;
    // The scan ends at the first bad character, so never passes a terminator, and else with the first one too many.
    const std::string_view scanned(psid, std::min(length, wire::kLongestSedText + 1));
    return scanned.find_first_not_of(kPsidCharacters) == std::string_view::npos ? defects : defects | kBadCharacter;
}
