// Which parts of controller encryption are on offer.
#include <limits>

#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storc_features/capability.h"
#include "syscore/debug.h"

namespace {

using KeyCache = wire::KEK_CACHE_ATTRIBUTES;
using Features = wire::ENCRYPTION_FEATURES;

Locked<KeyCache> CachedKeyCache(PCDA cda)
{
    return Cached(cda, SA_RequestEncryptionKekCacheAttributes, &CDA::encryption_kek_cache_attributes);
}

std::uint64_t ListedFeatures(PCDA cda)
{
    const auto features = Cached(cda, SA_RequestEncryptionFeatures, &CDA::encryption_features);
    if (!features) return 0;
    const wire::View bitmap = features->view(Features::bitmap).sub(0, features->get(Features::bitmap_length));
    return bitmap.as<wire::Record<sizeof(std::uint64_t)>>().get(wire::U64<0>{});
}

}  // namespace

std::uint64_t SA_GetControllerEncryptionEnabledFeatures(PCDA cda)
{
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsEncryption(cda)) return 0;
    if (SA_ControllerSupportsEncryptionFeatureBreakout(cda)) return ListedFeatures(cda);

    std::uint64_t features = std::numeric_limits<std::uint64_t>::max();
    if (!CachedKeyCache(cda).ValueOr(KeyCache::present, false)) features &= ~encryption_feature::kKeyCache;
    if (!SA_ControllerSupportsKeyManagerConversion(cda)) features &= ~encryption_feature::kKeyManagerConversion;
    return features;
}

std::uint64_t SA_ControllerEncryptionKeyCacheSupport(PCDA cda)
{
    const auto cache = CachedKeyCache(cda);
    if (!SA_ASSERT(cache, "request_encryption_kek_attrs", "Failed to get local kek attributes")) return 0;
    if (!cache->get(KeyCache::present)) return 0;

    std::uint64_t support = 0;
    if (cache->get(KeyCache::has_first_size)) support |= cache->get(KeyCache::first_size_range);
    if (cache->get(KeyCache::has_second_size)) support |= std::uint64_t{cache->get(KeyCache::second_size_range)} << 32;
    return support;
}

std::uint8_t SA_ControllerSupportsSEDEncryption(PCDA cda) { return FromPages(cda, Pages::sed_encryption); }
