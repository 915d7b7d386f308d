// The controller's cache, the LU cache, the drives' write caches and the power modes.
#include "storagecore/features.h"
#include "storc_common/flag_if.h"
#include "storc_common/flag_table.h"
#include "storc_features/capability.h"

namespace {

using Cache = wire::CACHE_CONFIG_STATUS;

/// The three fields that both sources have under the same names.
struct LuCacheAbility {
    bool enabled = false;
    std::uint16_t policies = 0;  ///< lu_cache_support:: bits
    std::uint8_t raid_levels = 0;
};

template <class Source>
LuCacheAbility LuCacheAbilityOf(const Source& source)
{
    using namespace lu_cache_support;
    constexpr std::uint16_t kPoliciesByLevel[] = {0, kWriteThrough, kWriteThrough | kWriteBack};
    const std::size_t level = source.get(Source::lu_cache_policy_level);
    return {source.get(Source::lu_cache_enabled),
            level < std::size(kPoliciesByLevel) ? kPoliciesByLevel[level] : std::uint16_t{0},
            source.get(Source::lu_cache_raid_levels)};
}

template <class Source>
std::uint16_t LuCacheSettings(const Source& source)
{
    const LuCacheAbility ability = LuCacheAbilityOf(source);
    return FlagIf(ability.enabled, lu_cache_support::kEnabled) | ability.policies;
}

/// The bit of `lu_cache_raid_levels` that allows the pair; 0 when nothing does.
std::uint8_t LuCacheLevelBit(SA_RAID_LEVEL level, bool write_back)
{
    using enum SA_RAID_LEVEL;
    namespace bit = wire::lu_cache_level;
    switch (level) {
        case kRaid0: return bit::kRaid0;
        case kRaid1:
        case kRaid10: return bit::kMirror;
        case kRaid5: return write_back ? bit::kRaid5WriteBack : bit::kRaid5WriteThrough;
        case kRaid50: return FlagIf(!write_back, bit::kRaid5WriteThrough);
        case kRaid6:
        case kRaid60: return bit::kRaid6;
        default: return 0;
    }
}

}  // namespace

bool _SA_ControllerStatesCacheOperations(PCDA cda)
{
    return Supports(cda, {Pages::cache_operations, Identify::cache_operations, Needs::kExtendedIdentify});
}

bool SA_ControllerSupportsCacheOperations(PCDA cda)
{
    const auto identify = CachedIdentifyController(cda);
    if (!identify) return false;
    if (identify->get(Identify::has_feature_pages) || identify->IsExtended()) {
        return _SA_ControllerStatesCacheOperations(cda);
    }
    return CachedCacheConfigStatus(cda).ValueOr(Cache::cache_present, false);
}

bool SA_ControllerSupportsWaitForCacheRoom(PCDA cda)
{
    return CachedCacheConfigStatus(cda).ValueOr(Cache::supports_wait_for_cache_room, false);
}

std::uint16_t SA_ControllerSupportsLUCache(PCDA cda)
{
    using namespace lu_cache_support;
    constexpr std::uint16_t kBasicSupport = kSupported | kLines64KiB;
    return AskController(
        cda,
        [](const Pages& pages) -> std::uint16_t {
            const auto support = static_cast<std::uint16_t>(kBasicSupport | pages.get(Pages::lu_cache_line_sizes) << 8);
            return LuCacheSettings(pages) | FlagIf(pages.get(Pages::lu_cache), support);
        },
        [](const Identify& identify) {
            const std::uint16_t settings = LuCacheSettings(identify);
            return settings != 0 ? settings | kBasicSupport : 0;
        });
}

bool SA_ControllerSupportsLUCacheRAIDPolicy(PCDA cda, SA_RAID_LEVEL level, SA_LU_CACHE_WRITE_POLICY policy)
{
    const bool write_back = policy == SA_LU_CACHE_WRITE_POLICY::kWriteBack;
    if (!write_back && policy != SA_LU_CACHE_WRITE_POLICY::kWriteThrough) return false;

    const LuCacheAbility ability = AskController(cda, LuCacheAbilityOf<Pages>, LuCacheAbilityOf<Identify>);
    return ability.enabled &&
           (ability.policies & (write_back ? lu_cache_support::kWriteBack : lu_cache_support::kWriteThrough)) != 0 &&
           (ability.raid_levels & LuCacheLevelBit(level, write_back)) != 0;
}

bool SA_ControllerSupportsDriveWriteCache(PCDA cda)
{
    const auto identify = CachedIdentifyController(cda);
    return identify && identify->get(Identify::drive_write_cache) && !identify->get(Identify::drive_write_cache_fixed);
}

bool _SA_ControllerSupportsDriveWriteCacheUnchangedPolicy(PCDA cda)
{
    const CdaLock lock(cda);
    return SA_ControllerSupportsDriveWriteCacheForAllDrives(cda) && FromPages(cda, Pages::write_cache_unchanged_policy);
}

std::uint8_t SA_ControllerSupportsPowerModes(PCDA cda)
{
    using namespace power_mode_support;
    static constexpr FlagRow kModes[] = {
        {Pages::min_power_mode, kMinimum}, {Pages::balanced_power_mode, kBalanced}, {Pages::max_power_mode, kMaximum}};
    return AskController(
        cda, [](const Pages& pages) { return static_cast<std::uint8_t>(CollectFlags(pages.view(), kModes)); },
        [](const Identify& identify) {
            return identify.get(Identify::power_modes) & (kMinimum | kBalanced | kMaximum);
        });
}

bool SA_ControllerSupportsPowerModeNone(PCDA cda) { return SA_ControllerSupportsPowerModes(cda) == 0; }

bool SA_ControllerSupportsPowerModeMin(PCDA cda)
{
    return (SA_ControllerSupportsPowerModes(cda) & power_mode_support::kMinimum) != 0;
}

bool SA_ControllerSupportsPowerModeBalanced(PCDA cda)
{
    return (SA_ControllerSupportsPowerModes(cda) & power_mode_support::kBalanced) != 0;
}

bool SA_ControllerSupportsPowerModeMax(PCDA cda)
{
    return (SA_ControllerSupportsPowerModes(cda) & power_mode_support::kMaximum) != 0;
}

bool SA_ControllerSupportsSurvivalPowerMode(PCDA cda)
{
    return AskController(
        cda, [](const Pages& pages) { return pages.get(Pages::survival_mode); },
        [](const Identify& identify) { return identify.get(Identify::power_modes) != 0; });
}
