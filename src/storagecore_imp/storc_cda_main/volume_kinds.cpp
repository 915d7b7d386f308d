// The array model's view of what each logical drive and array is for: data, LU cache or one half of a split mirror.
#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storc_cda_main/internal.h"

using enum SA_VOLUME_KIND;
using Cache = wire::CACHE_CONFIG_STATUS;
using Config = wire::LOGICAL_DRIVE_CONFIG;
using Status = wire::LOGICAL_DRIVE_STATUS;

namespace {

bool UsesControllerCache(const CDA& cda, std::uint16_t ld_number)
{
    const Cache& cache = cda.cache_config_status_buffer;
    const std::size_t bitmap = cache.get(Cache::uncached_bitmap_offset);
    const wire::View uncached = bitmap != 0 ? cache.view().sub(bitmap) : cache.view(Cache::uncached_drives);
    return !cache.get(Cache::no_drive_cached) && !uncached.test_bit(ld_number);
}

bool UsesLuCache(CDA& cda, std::uint16_t ld_number)
{
    const LogicalDriveRecord& drive = cda.ld_record_list[ld_number];
    return drive.has_lu_cache &&
           !CachedLuCacheStatistics(&cda, ld_number).ValueOr(wire::LU_CACHE_STATISTICS::not_caching, true) &&
           drive.configuration.get(Config::lu_cache_active);
}

SA_ACCELERATOR AcceleratorOf(CDA& cda, std::uint16_t ld_number)
{
    const bool lu_cache = UsesLuCache(cda, ld_number);
    if (UsesControllerCache(cda, ld_number) && !lu_cache) return SA_ACCELERATOR::kControllerCache;
    if (cda.ld_record_list[ld_number].configuration.get(Config::io_bypass)) return SA_ACCELERATOR::kIoBypass;
    return lu_cache ? SA_ACCELERATOR::kLuCache : SA_ACCELERATOR::kNone;
}

std::uint32_t SiblingOf(CDA& cda, std::uint16_t ld_number)
{
    const Config& config = cda.ld_record_list[ld_number].configuration;
    return __SA_FindSplitMirrorSibling(&cda, config.get(Config::signature), config.get(Config::sibling_signature));
}

/// A two-way mirror splits into two plain drives, a three-way mirror into a two-way mirror and a plain drive.
bool LayoutsMatch(CDA& cda, const LogicalDriveRecord& a, const LogicalDriveRecord& b)
{
    const auto has = [](const LogicalDriveRecord& drive, wire::FaultTolerance tolerance) {
        return drive.configuration.get(Config::fault_tolerance) == tolerance;
    };
    const auto splits_into = [&](const LogicalDriveRecord& plain, const LogicalDriveRecord& other) {
        return has(plain, wire::FaultTolerance::kNone) &&
               (has(other, wire::FaultTolerance::kNone) ||
                (has(other, wire::FaultTolerance::kMirror) && SA_ControllerSupportsNWayRAID(&cda)));
    };
    const auto data_blocks = [&](const LogicalDriveRecord& drive) {
        const std::uint64_t blocks = drive.configuration.get(Config::data_drive_count) * drive.blocks_per_drive;
        return has(drive, wire::FaultTolerance::kMirror) ? blocks / 2 : blocks;
    };
    const auto same = [&](auto field) { return a.configuration.get(field) == b.configuration.get(field); };

    return (splits_into(a, b) || splits_into(b, a)) && data_blocks(a) == data_blocks(b) && a.offset == b.offset &&
           same(Config::strip_size_blocks) && same(Config::sectors_per_track);
}

bool EncryptionMatches(CDA& cda, std::uint16_t a, std::uint16_t b)
{
    using namespace ld_encryption;
    if (!SA_ControllerSupportsEncryption(&cda) ||
        !cda.identify_controller_buffer.get(wire::IDENTIFY_CONTROLLER::encryption_enabled)) {
        return true;
    }
    const auto state_of = [&](std::uint16_t number) -> std::uint32_t {
        const std::uint32_t info = _SA_GetLogicalDriveEncryptionInfo(&cda, number);
        return (info & kEncrypted) != 0 ? info & (kEncrypted | kForeignKey | kBusyMask | kVolatileKeys) : 0;
    };
    return state_of(a) == state_of(b);
}

/// The sibling, provided that the two could be joined into one mirror again.
const LogicalDriveRecord* MatchingSibling(CDA& cda, std::uint16_t ld_number)
{
    const std::uint32_t found = SiblingOf(cda, ld_number);
    if (found == kNoSplitMirrorSibling) return nullptr;
    const auto sibling_number = static_cast<std::uint16_t>(found);
    const LogicalDriveRecord& drive = cda.ld_record_list[ld_number];
    const LogicalDriveRecord& sibling = cda.ld_record_list[sibling_number];

    const bool matches = SA_RequestSenseLogicalDriveStatusBuffer(&cda, sibling_number) &&
                         LayoutsMatch(cda, drive, sibling) &&
                         UsesControllerCache(cda, ld_number) == UsesControllerCache(cda, sibling_number) &&
                         EncryptionMatches(cda, ld_number, sibling_number);
    return matches ? &sibling : nullptr;
}

SA_VOLUME_KIND SplitMirrorKind(CDA& cda, std::uint16_t ld_number)
{
    const LogicalDriveRecord& drive = cda.ld_record_list[ld_number];
    if (drive.configuration.get(Config::sibling_signature) == 0) return kData;

    const bool is_backup = drive.kind == kSplitMirrorBackup;
    const LogicalDriveRecord* sibling = MatchingSibling(cda, ld_number);
    if (!sibling) return is_backup ? kSplitMirrorOrphan : kData;

    // Only a backup is hidden and carries the time of the split.
    const bool hidden = sibling->configuration.get(Config::hidden);
    const bool dated = sibling->configuration.get(Config::split_time) != 0;
    if (!is_backup) return hidden && dated ? kSplitMirrorPrimary : kData;
    const bool failed = sibling->status.reply.get(Status::status) == wire::LogicalDriveStatus::kFailed;
    return hidden || dated || failed ? kSplitMirrorOrphan : kSplitMirrorBackup;
}

void SetKindOfAll(CDA& cda, ArrayRecord& array, SA_VOLUME_KIND kind)
{
    array.kind = kind;
    for (const std::uint16_t number : array.logical_drives()) cda.ld_record_list[number].kind = kind;
}

/// One half of a split mirror has gained or lost a logical drive since the split.
bool HalvesDiffer(CDA& cda, const ArrayRecord& array)
{
    const std::uint32_t sibling = SiblingOf(cda, array.logical_drives().front());
    if (sibling == kNoSplitMirrorSibling) return false;
    const std::uint16_t other = cda.ld_record_list[sibling].array_number;
    return other >= cda.array_count || cda.array_record_list[other].logical_drive_count != array.logical_drive_count;
}

}  // namespace

std::uint32_t __SA_FindSplitMirrorSibling(PCDA cda, std::uint32_t signature, std::uint32_t sibling_signature)
{
    const CdaLock lock(cda);
    const std::uint16_t sibling = NextNumber(kInvalidLDNumber, LogicalDriveNumberLimit(cda), [&](std::uint16_t number) {
        const auto config = CachedConfiguration(cda, number);
        return config && cda->ld_record_list[number].configured &&
               config->get(Config::signature) == sibling_signature &&
               config->get(Config::sibling_signature) == signature;
    });
    return sibling == kInvalidLDNumber ? kNoSplitMirrorSibling : sibling;
}

void ClassifyLogicalDrives(CDA& cda)
{
    if (!SA_RequestSenseCacheConfigStatusBuffer(&cda)) return;
    for (const std::uint16_t number : ConfiguredLogicalDrives(cda)) {
        LogicalDriveRecord& drive = cda.ld_record_list[number];
        if (drive.kind != kLuCache) drive.kind = SplitMirrorKind(cda, number);
        drive.accelerator = AcceleratorOf(cda, number);
    }
}

void ClassifyArray(CDA& cda, ArrayRecord& array)
{
    const auto any_is = [&](SA_VOLUME_KIND kind) {
        return std::ranges::any_of(array.logical_drives(),
                                   [&](std::uint16_t number) { return cda.ld_record_list[number].kind == kind; });
    };

    array.kind = cda.ld_record_list[array.logical_drives().front()].kind;
    if (any_is(kSplitMirrorOrphan)) {
        array.kind = kSplitMirrorOrphan;
    } else if (any_is(kSplitMirrorBackup)) {
        array.kind = kSplitMirrorBackup;
        if (HalvesDiffer(cda, array)) SetKindOfAll(cda, array, kSplitMirrorOrphan);
    } else if (any_is(kSplitMirrorPrimary) && (array.kind != kSplitMirrorPrimary || HalvesDiffer(cda, array))) {
        SetKindOfAll(cda, array, kData);
    }

    array.io_bypass = std::ranges::all_of(array.logical_drives(), [&](std::uint16_t number) {
        return cda.ld_record_list[number].accelerator == SA_ACCELERATOR::kIoBypass;
    });
}
