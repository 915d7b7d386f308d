// RAID levels, strip sizes, transformations and the limits on a configuration.
#include <algorithm>

#include "storagecore/controller_settings.h"
#include "storagecore/features.h"
#include "storc_common/flag_if.h"
#include "storc_common/raid_table.h"
#include "storc_features/capability.h"
#include "syscore/debug.h"

namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;
constexpr std::uint64_t kStripBlockSize = 512;

constexpr std::uint64_t kLargestStrip = kMiB;
constexpr std::uint64_t kLargestSoftwareRaidStrip = 256 * kKiB;
constexpr std::uint64_t kDefaultMinStrip = 8 * kKiB;
constexpr std::uint64_t kDefaultLuCacheStrip = 64 * kKiB;

/// The places in the tables of strip limits.
constexpr std::size_t kWithoutParity = 0;
constexpr std::size_t kSingleParity = 1;
constexpr std::size_t kDoubleParity = 2;

bool IsOrWillBeHba(PCDA cda)
{
    const SA_CONTROLLER_MODE_INFO info = SA_GetControllerModeInfo(cda);
    return mode_info::Current(info) == SA_CONTROLLER_MODE::kHba || mode_info::Pending(info) == SA_CONTROLLER_MODE::kHba;
}

bool SupportsRaid6(PCDA cda)
{
    return AskController(
        cda, [](const Pages& pages) { return pages.get(Pages::raid6); },
        [](const Identify& identify) {
            const std::uint8_t signature = identify.get(Identify::raid6_signature);
            return signature >= Identify::kFirstRaid6Signature && signature <= Identify::kLastRaid6Signature;
        });
}

std::uint64_t WithinLargestStrip(std::uint64_t blocks)
{
    return blocks == 0 ? kLargestStrip : std::min(blocks * kStripBlockSize, kLargestStrip);
}

std::uint16_t MaxStripBlocks(PCDA cda, std::size_t raid_class)
{
    const auto identify = CachedIdentifyController(cda);
    return identify ? identify->get(Identify::max_strip_blocks, raid_class) : 0;
}

std::uint64_t MaxStripOfAnyLevel(PCDA cda)
{
    std::uint16_t largest = 0;
    for (const std::size_t raid_class : {kWithoutParity, kSingleParity, kDoubleParity}) {
        const std::uint16_t blocks = MaxStripBlocks(cda, raid_class);
        if (blocks != Identify::kNoStripLimit) largest = std::max(largest, blocks);
    }
    return WithinLargestStrip(largest);
}

std::uint64_t MaxStripWithoutParity(PCDA cda)
{
    std::uint64_t blocks = MaxStripBlocks(cda, kWithoutParity);
    if (SA_ControllerIsSoftwareRAID(cda)) blocks = std::min(blocks, kLargestSoftwareRaidStrip / kStripBlockSize);
    return WithinLargestStrip(blocks);
}

std::uint64_t MinStrip(PCDA cda, std::size_t raid_class)
{
    const auto identify = CachedIdentifyController(cda);
    if (!identify) return 0;
    const bool reported = (FromPages(cda, Pages::has_raid_page) && FromPages(cda, Pages::has_min_strip_sizes)) ||
                          (identify->IsExtended() && identify->get(Identify::has_min_strip_sizes));
    if (!reported) return kDefaultMinStrip;
    const std::uint64_t whole_kib = identify->get(Identify::min_strip_blocks, raid_class) * kStripBlockSize / kKiB;
    return static_cast<std::uint16_t>(whole_kib * kKiB);
}

std::uint64_t MaxNvmeStrip(PCDA cda)
{
    const bool reported = FromPages(cda, Pages::nvme_raid_info) && FromPages(cda, Pages::has_nvme_page);
    return reported ? FromPages(cda, Pages::nvme_max_strip_kb) * kKiB : 0;
}

template <class Field>
std::uint64_t LuCacheStrip(PCDA cda, Field kib, std::uint64_t otherwise = kDefaultLuCacheStrip)
{
    return FromPages(cda, Pages::has_lu_cache_strip_sizes) ? FromPages(cda, kib) * kKiB : otherwise;
}

}  // namespace

bool SA_ControllerSupportsParityRAID(PCDA cda)
{
    return AskController(
        cda, [](const Pages& pages) { return pages.get(Pages::raid5); },
        [](const Identify& identify) { return !identify.get(Identify::no_parity_raid); });
}

bool SA_ControllerSupportsNWayRAID(PCDA cda)
{
    return SupportsAll(cda, {Pages::n_way_mirror, Pages::n_way_mirror_enabled},
                       {Identify::n_way_mirror, Identify::n_way_mirror_enabled});
}

bool SA_ControllerSupportsRAIDLevel(PCDA cda, SA_RAID_LEVEL level)
{
    using enum SA_RAID_LEVEL;
    const CdaLock lock(cda);
    if (IsOrWillBeHba(cda)) return false;
    switch (level) {
        // Every controller without feature pages can stripe and mirror.
        case kRaid0: return SupportsAll(cda, {Pages::raid0}, {});
        case kRaid1:
        case kRaid10: return SupportsAll(cda, {Pages::raid1}, {});
        case kRaid5: return SA_ControllerSupportsParityRAID(cda);
        case kRaid50: return SupportsAll(cda, {Pages::raid50, Pages::raid50_enabled}, {Identify::raid50});
        case kRaid6: return SupportsRaid6(cda);
        case kRaid60: return SupportsAll(cda, {Pages::raid60, Pages::raid60_enabled}, {Identify::raid60});
        case kTripleMirror:
        case kStripedTripleMirror: return SA_ControllerSupportsNWayRAID(cda);
        default: return false;
    }
}

std::uint16_t SA_GetMinMaxPDForRAIDLevel(PCDA cda, SA_RAID_LEVEL level)
{
    const auto most = static_cast<std::uint8_t>(SA_ControllerSupportsMaxPhysicalDrivesPerLogicalDriveCount(cda));
    const RaidRule* rule = FindRaidRule(level);
    if (most == 0 || !rule) return 0;
    const int fewest_groups = rule->has_groups ? kMinParityGroups : 1;
    const int multiple = rule->copies * fewest_groups;
    return static_cast<std::uint16_t>(rule->min_drives * fewest_groups << 8 | (most - most % multiple));
}

bool SA_ControllerSupportsDPO(PCDA cda)
{
    return SA_ControllerSupportsParityRAID(cda) && SA_ControllerSupportsQueueDepth(cda);
}

bool SA_ControllerSupportsIRP(PCDA cda)
{
    return (SA_ControllerSupportsRAIDLevel(cda, SA_RAID_LEVEL::kRaid6) ||
            SA_ControllerSupportsRAIDLevel(cda, SA_RAID_LEVEL::kRaid60)) &&
           SA_ControllerSupportsQueueDepth(cda);
}

std::uint8_t SA_ControllerSupportsAdditionalRAIDInfo(PCDA cda)
{
    const CdaLock lock(cda);
    return FlagIf(FromPages(cda, Pages::additional_raid_info), additional_raid_info::kBasic) |
           FlagIf(FromPages(cda, Pages::nvme_raid_info), additional_raid_info::kNvme);
}

std::uint64_t SA_GetControllerStripSizeSupport(PCDA cda, SA_STRIP_SIZE_LIMIT limit)
{
    using enum SA_STRIP_SIZE_LIMIT;
    const CdaLock lock(cda);
    switch (limit) {
        case kMaxFullStripe: return CachedIdentifyController(cda).ValueOr(Identify::max_full_stripe_mb, 0) * kMiB;
        case kMax: return MaxStripOfAnyLevel(cda);
        case kMaxWithoutParity: return MaxStripWithoutParity(cda);
        case kMaxRaid5: return WithinLargestStrip(MaxStripBlocks(cda, kSingleParity));
        case kMaxRaid6: return WithinLargestStrip(MaxStripBlocks(cda, kDoubleParity));
        case kMin: return std::min(MinStrip(cda, kWithoutParity), MinStrip(cda, kSingleParity));
        case kMinWithoutParity: return MinStrip(cda, kWithoutParity);
        case kMinWithParity: return MinStrip(cda, kSingleParity);
        case kMaxNvme: return MaxNvmeStrip(cda);
        case kLuCacheMinWithoutParity: return LuCacheStrip(cda, Pages::lu_cache_min_strip_kb);
        case kLuCacheMax: return LuCacheStrip(cda, Pages::lu_cache_max_strip_kb);
        case kLuCacheMaxWithParity: return LuCacheStrip(cda, Pages::lu_cache_max_parity_strip_kb);
        case kLuCacheMin: return LuCacheStrip(cda, Pages::lu_cache_min_parity_strip_kb, kDefaultMinStrip);
    }
    return 0;
}

bool SA_ControllerSupportsSplitMirrorBackup(PCDA cda)
{
    return SupportsAll(cda,
                       {Pages::split_mirror, Pages::split_mirror_enabled, Pages::split_mirror_backup,
                        Pages::split_mirror_backup_enabled},
                       {Identify::split_mirror, Identify::split_mirror_enabled, Identify::split_mirror_backup,
                        Identify::split_mirror_backup_enabled});
}

bool SA_ControllerSupportsAdvancedCapacityExpansion(PCDA cda)
{
    return SupportsAll(cda, {Pages::advanced_expansion},
                       {Identify::advanced_expansion, Identify::advanced_expansion_enabled});
}

bool SA_ControllerSupportsHealArray(PCDA cda) { return SA_ControllerSupportsAdvancedCapacityExpansion(cda); }

std::uint32_t SA_ControllerSupportsTransformations(PCDA cda)
{
    const CdaLock lock(cda);
    const std::uint32_t supported = CachedExpansionAbility(cda).ValueOr(wire::EXPANSION_ABILITY::capabilities, 0);
    SA_ASSERT(!(supported & (kControllerSupportsLogicalDriveMove | kControllerSupportsArrayDriveSwap)),
              "!(supported & ( kControllerSupportsLogicalDriveMove | kControllerSupportsArrayDriveSwap ))",
              "Controller reported a bit which conflicts with an internal bit");

    const bool moves = SupportsAll(cda, {Pages::logical_drive_move, Pages::logical_drive_move_enabled},
                                   {Identify::logical_drive_move, Identify::logical_drive_move_enabled});
    return supported | FlagIf(moves, kControllerSupportsLogicalDriveMove) |
           FlagIf(SA_ControllerSupportsAdvancedCapacityExpansion(cda), kControllerSupportsArrayDriveSwap);
}

std::uint64_t SA_GetControllerTransformationMemorySize(PCDA cda)
{
    constexpr std::uint32_t kSmallMemoryLimitKiB = 0xFFFF;
    const CdaLock lock(cda);
    std::uint32_t kib = CachedExpansionAbility(cda).ValueOr(wire::EXPANSION_ABILITY::transformation_memory_kb, 0);
    if (SA_ControllerFeaturePagesSupported(cda) && !FromPages(cda, Pages::large_transformation_memory)) {
        kib = std::min(kib, kSmallMemoryLimitKiB);
    }
    return kib * kKiB;
}

std::uint16_t SA_ControllerSupportsMaxLogicalDriveCount(PCDA cda)
{
    return CachedIdentifyController(cda).ValueOr(Identify::max_logical_drives, 0);
}

std::uint16_t SA_ControllerSupportsMaxArrayCount(PCDA cda) { return SA_ControllerSupportsMaxLogicalDriveCount(cda); }

std::uint16_t SA_ControllerSupportsMaxPhysicalDriveCount(PCDA cda)
{
    return CachedIdentifyController(cda).ValueOr(Identify::max_physical_devices, 0);
}

std::uint16_t SA_ControllerSupportsMaxPhysicalDrivesPerLogicalDriveCount(PCDA cda)
{
    return CachedIdentifyController(cda).ValueOr(Identify::max_drives_per_logical_drive, 0);
}

std::uint16_t SA_ControllerSupportsMaxSpareDriveCount(PCDA cda)
{
    const CdaLock lock(cda);
    if (!SA_ControllerCurrentModeIsRAID(cda) && !SA_ControllerCurrentModeIsMixed(cda)) return 0;
    const std::uint16_t drives = SA_ControllerSupportsMaxPhysicalDrivesPerLogicalDriveCount(cda);
    return drives == 0 ? 0 : static_cast<std::uint16_t>(drives - 1);
}

bool SA_ControllerSupportsPSS(PCDA) { return true; }

std::uint8_t SA_ControllerSupportsMaxPSSCount(PCDA cda)
{
    return CachedSurfaceStatus(cda).ValueOr(wire::SURFACE_STATUS::max_parallel_scans, 0);
}
