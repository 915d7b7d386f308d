// The staged cache of keys from the key server.
#include <limits>

#include "storc_config_encryption/staged_encryption.h"

using enum SA_CAN_SET_KEY_CACHE;

namespace {

/// SA_ControllerEncryptionKeyCacheSupport, taken apart.
struct Limits {
    struct Range {
        std::uint16_t minimum;
        std::uint16_t maximum;

        bool Holds(std::uint16_t size) const { return size >= minimum && size <= maximum; }
    };

    explicit Limits(std::uint64_t support)
        : first{Part(support, 0), Part(support, 1)}, second{Part(support, 2), Part(support, 3)}
    {
    }

    static std::uint16_t Part(std::uint64_t support, unsigned number)
    {
        return static_cast<std::uint16_t>(support >> number * std::numeric_limits<std::uint16_t>::digits);
    }

    Range first;
    Range second;
};

SA_CAN_SET_KEY_CACHE CheckSecondFlag(PCDA cda, const EditableState& staged, std::uint64_t word)
{
    if ((word & key_cache::kSecondFlag) == 0) return kAllowed;
    if (!Offers(cda, encryption_feature::kKeyCacheSecondFlag)) return kSecondFlagNotSupported;
    if (staged.encryption_boot_password_state == SA_BOOT_PASSWORD_STATE::kNone) return kSecondFlagNeedsBootPassword;
    if ((word & key_cache::kEnabled) == 0) return kSecondFlagNeedsCache;
    return key_cache::FirstSize(word) == 0 ? kSecondFlagNeedsFirstSize : kAllowed;
}

SA_CAN_SET_KEY_CACHE CheckSizes(PCDA cda, std::uint64_t word)
{
    const std::uint16_t first = key_cache::FirstSize(word);
    const std::uint16_t second = key_cache::SecondSize(word);
    if ((word & key_cache::kEnabled) == 0) {
        if (first != 0) return kInvalidFirstSize;
        return second == 0 ? kAllowed : kInvalidSecondSize;
    }

    const Limits limits(SA_ControllerEncryptionKeyCacheSupport(cda));
    if (first != 0 && limits.first.maximum == 0) return kFirstSizeNotSupported;
    if (second != 0 && limits.second.maximum == 0) return kSecondSizeNotSupported;
    if (!limits.first.Holds(first)) return kInvalidFirstSize;
    const bool second_fits = first != 0 ? limits.second.Holds(second) : second == 0;
    return second_fits ? kAllowed : kInvalidSecondSize;
}

}  // namespace

std::uint64_t SA_GetEditableEncryptionKeyCache(PCDA cda)
{
    return StagedOr(cda, &EditableState::encryption_key_cache, 0);
}

SA_CAN_SET_KEY_CACHE SA_CanSetEditableEncryptionKeyCache(PCDA cda, std::uint64_t word)
{
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (!Offers(cda, encryption_feature::kKeyCache)) return kNotSupported;
    if (staged->encryption == SA_ENCRYPTION_MODE::kNone) return kNoEncryption;
    if (staged->encryption != SA_ENCRYPTION_MODE::kRemote) return kNotRemoteMode;
    if (!staged->flags.Has(ConfigurationFlag::kEncryptionOn)) return kEncryptionOff;
    if (IsEncryptionLocked(cda)) return kLocked;
    const auto answer = CheckSecondFlag(cda, *staged, word);
    return answer == kAllowed ? CheckSizes(cda, word) : answer;
}

SA_SET_KEY_CACHE_RESULT SA_SetEditableEncryptionKeyCache(PCDA cda, std::uint64_t word)
{
    const StagedChange change(__func__, SA_CanSetEditableEncryptionKeyCache, cda, word);
    if (!change) return SA_SET_KEY_CACHE_RESULT::kRefused;
    change->encryption_key_cache = word;
    _SA_RefreshEditableEncryptionFlags(cda);
    return SA_SET_KEY_CACHE_RESULT::kStored;
}
