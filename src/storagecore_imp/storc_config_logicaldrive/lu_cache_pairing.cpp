// Pairing a data drive with an LU cache.
#include "storc_config_array/compatibility.h"
#include "storc_config_array/conditions.h"
#include "storc_config_logicaldrive/lu_cache.h"
#include "storc_config_logicaldrive/size_limits.h"

namespace {

using enum SA_CAN_SET_LU_CACHE;

// True if at least one of `bits` is set, so a caller can pass several acceptable states at once.
bool HasLuCacheStatus(PCDA cda, std::uint16_t ld_number, std::uint8_t bits)
{
    return (SA_GetLogicalDriveLUCacheStatusInfo(cda, ld_number) & bits) != 0;
}

/// It no longer caches, and so has nothing left to write.
bool IsOutOfService(PCDA cda, std::uint16_t ld_number)
{
    return HasLuCacheStatus(cda, ld_number, lu_cache_status::kOutOfServiceMask);
}

// Looks at the live status, so it has a meaning just for a cache that already exists; CheckMatch
// skips it for a new one. Rekeying and the two other encryption states listed here do not stand in
// the way of pairing, but any other status does.
bool IsReadyForPairing(PCDA cda, const EDITABLE_LOGICAL_DRIVE& cache)
{
    using enum wire::LogicalDriveStatus;
    const SA_LOGICAL_DRIVE_STATUS status = LiveStatus(cda, cache);
    return status == kOk || status == kRekeying || status == kEncryptedWhileEncryptionOff || status == kRekeyRequested;
}

// Also serves to change the policy of an existing pair. If drives 1 and 2 are paired as write-back
// and write-through is asked for, the request is not kUnchanged, and neither "already paired" test
// applies since each names the other, so it goes on to the tests of the policy itself. A link to
// some third drive is refused.
SA_CAN_SET_LU_CACHE CheckPolicy(PCDA cda, const EDITABLE_LOGICAL_DRIVE& data, const EDITABLE_LOGICAL_DRIVE& cache,
                                SA_LU_CACHE_WRITE_POLICY policy)
{
    using enum SA_LU_CACHE_WRITE_POLICY;
    const bool cache_has_data = cache.lu_cache_ld_number == data.ld_number;
    const bool data_has_cache = data.lu_cache_ld_number == cache.ld_number;
    // Both links have to agree before the request counts as nothing to do; a link in one direction
    // is not yet a pair.
    if (cache_has_data && data_has_cache && PolicyOf(cache) == policy) return kUnchanged;
    if (IsPaired(cache) && !cache_has_data) return kCacheAlreadyPaired;
    if (IsPaired(data) && !data_has_cache) return kDataAlreadyPaired;
    if (policy != kWriteThrough && policy != kWriteBack) return kBadPolicy;
    if (cache.IsNew() && policy == kWriteThrough) return kAllowed;
    return SA_ControllerSupportsLUCacheRAIDPolicy(cda, cache.RAID_level, policy) ? kAllowed : kPolicyNotSupported;
}

// The caller must have shown that both drives are on arrays, as the results of ArrayOf are
// dereferenced at once. Limits on the data drive's size apply after a size has been chosen; until
// then `size` means nothing and those tests are passed over.
SA_CAN_SET_LU_CACHE CheckMatch(PCDA cda, const EDITABLE_LOGICAL_DRIVE& data, const EDITABLE_LOGICAL_DRIVE& cache)
{
    const EDITABLE_ARRAY& data_array = *ArrayOf(cda, &data);
    const EDITABLE_ARRAY& cache_array = *ArrayOf(cda, &cache);
    const bool is_sized = data.flags.Has(LogicalDriveFlag::kSizeSet);
    const std::uint64_t size = data.drive_size_blocks;

    if (!cache.IsNew() && !IsReadyForPairing(cda, cache)) return kCacheDriveNotReady;
    if (is_sized && size > LuCacheDataCapacity(cda, cache.lu_cache_algorithm, cache.lu_cache_line_size_blocks)) {
        return kDataTooLarge;
    }
    if (is_sized && size < BytesToBlocks(kMinLuCacheBytes, data_array.common_block_size)) return kDataTooSmall;
    if (data_array.flags.Has(ArrayFlag::kOnBootConnector)) return kOnBootConnector;
    // Equal sizes are accepted. The comparison needs both sizes to have been chosen.
    if (is_sized && cache.flags.Has(LogicalDriveFlag::kSizeSet) && size < cache.drive_size_blocks) {
        return kCacheLargerThanData;
    }
    // A cache that is still flushing counts as working; a new one has no live status to ask about.
    if (!cache.IsNew() && !HasLuCacheStatus(cda, cache.ld_number, lu_cache_status::kOk | lu_cache_status::kFlushing)) {
        return kCacheNotWorking;
    }
    // Either both arrays use SED encryption or neither does.
    if (data_array.flags.Has(ArrayFlag::kSedEncrypted) != cache_array.flags.Has(ArrayFlag::kSedEncrypted)) {
        return kSedEncryptionDiffers;
    }
    return kAllowed;
}

// Writes one end of the pair. It has to be called once for each drive with the same policy, since
// CheckPolicy and the getters read the links from both sides.
void Link(EDITABLE_LOGICAL_DRIVE& drive, std::uint16_t partner, SA_LU_CACHE_WRITE_POLICY policy)
{
    drive.lu_cache_ld_number = partner;
    drive.lu_cache_policy = ToUnderlying(policy);
    drive.flags.Set(LogicalDriveFlag::kLuCacheChanged);
}

}  // namespace

// Follows the link one way and does not ask whether the partner points back. A caller that needs a
// mutual pair must compare the partner's own link, as SA_GetEditableLogicalDriveLUCacheNumber
// does.
EDITABLE_LOGICAL_DRIVE* PartnerOf(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    return FindEditableLogicalDrive(cda, drive.lu_cache_ld_number);
}

// Goes by the policy actually in force on the live drive, not by the staged one. Write-back is the
// policy under which the cache can be ahead of the data drive.
bool MayHoldUnwrittenData(PCDA cda, std::uint16_t ld_number)
{
    const std::uint8_t policy = lu_cache_info::ActualWritePolicy(SA_GetLogicalDriveLUCacheInfo(cda, ld_number));
    return policy == ToUnderlying(SA_LU_CACHE_WRITE_POLICY::kWriteBack) && !IsOutOfService(cda, ld_number);
}

// The flushing bit does not count once the cache is out of service.
bool IsFlushing(PCDA cda, std::uint16_t ld_number)
{
    return HasLuCacheStatus(cda, ld_number, lu_cache_status::kFlushing) && !IsOutOfService(cda, ld_number);
}

// Works from either end: a data drive gets its cache and a cache gets its data drive. If drive 1
// names 2 but 2 names 3, the answer for 1 is kInvalidLDNumber.
std::uint16_t SA_GetEditableLogicalDriveLUCacheNumber(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    const EDITABLE_LOGICAL_DRIVE* partner = drive ? PartnerOf(cda, *drive) : nullptr;
    return partner && partner->lu_cache_ld_number == ld_number ? partner->ld_number : kInvalidLDNumber;
}

SA_LU_CACHE_WRITE_POLICY SA_GetEditableLogicalDriveLUCacheWritePolicy(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    return drive ? PolicyOf(*drive) : SA_LU_CACHE_WRITE_POLICY::kNone;
}

// Answers with the first obstacle found, looking at the cache, then at the data drive's array,
// then at the policy, and last at how the two fit together. The earlier tests guarantee the arrays
// that CheckMatch dereferences.
SA_CAN_SET_LU_CACHE SA_CanSetEditableLogicalDriveLUCache(PCDA cda, std::uint16_t data_ld_number,
                                                         std::uint16_t cache_ld_number, SA_LU_CACHE_WRITE_POLICY policy)
{
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    const EDITABLE_LOGICAL_DRIVE* data = FindEditableLogicalDrive(cda, data_ld_number);
    if (!data) return kNotADataDrive;
    const EDITABLE_LOGICAL_DRIVE* cache = FindEditableLogicalDrive(cda, cache_ld_number);
    if (!cache) return kNotACacheDrive;
    // Must precede the IsLuCache test: a new drive is marked as a cache when it is placed on a
    // cache array, so an unplaced one would otherwise be reported as kNotACacheDrive.
    if (!ArrayOf(cda, cache)) return kCacheNotPlaced;
    if (!cache->IsLuCache()) return kNotACacheDrive;
    if (!cache->flags.Has(LogicalDriveFlag::kLevelSet)) return kCacheHasNoRaidLevel;

    const EDITABLE_ARRAY* array = ArrayOf(cda, data);
    if (!array) return kDataNotPlaced;
    if (array->flags.Has(ArrayFlag::kSplitMirror, ArrayFlag::kLuCache)) return kNotADataDrive;
    if (array->common_block_size != kLuCacheBlockSize) return kBadBlockSize;
    if (array->flags.Has(ArrayFlag::kIoBypass)) return kDataUsesIoBypass;
    if (const auto answer = CheckPolicy(cda, *data, *cache, policy); answer != kAllowed) return answer;
    return CheckMatch(cda, *data, *cache);
}

SA_LU_CACHE_CHANGE_RESULT SA_SetEditableLogicalDriveLUCache(PCDA cda, std::uint16_t data_ld_number,
                                                            std::uint16_t cache_ld_number,
                                                            SA_LU_CACHE_WRITE_POLICY policy)
{
    const StagedChange change(__func__, SA_CanSetEditableLogicalDriveLUCache, cda, data_ld_number, cache_ld_number,
                              policy);
    // Past this point both lookups are known to succeed, because the check has made them with the
    // same numbers.
    if (!change) return SA_LU_CACHE_CHANGE_RESULT::kRefused;

    EDITABLE_LOGICAL_DRIVE& data = *FindEditableLogicalDrive(cda, data_ld_number);
    EDITABLE_LOGICAL_DRIVE& cache = *FindEditableLogicalDrive(cda, cache_ld_number);
    Link(data, cache_ld_number, policy);
    Link(cache, data_ld_number, policy);
    // The data drive repeats the cache's algorithm and line size.
    // SA_SetEditableLogicalDriveLUCacheLineSize later keeps the line size in step through the link
    // made above.
    data.lu_cache_algorithm = cache.lu_cache_algorithm;
    data.lu_cache_line_size_blocks = cache.lu_cache_line_size_blocks;
    data.logical_drive_accelerator = SA_ACCELERATOR::kLuCache;
    return SA_LU_CACHE_CHANGE_RESULT::kDone;
}
