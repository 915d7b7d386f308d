// The status and the health of an array on the controller.
#include "storagecore/encryption_status.h"
#include "storagecore/lu_cache.h"
#include "storagecore/physical_drive_status.h"
#include "storc_prop_array/status_rules.h"
#include "storc_prop_logicaldrive/common.h"

namespace {

using namespace array_status;
using Code = SA_LOGICAL_DRIVE_STATUS;

constexpr struct {
    Code code;
    SA_ARRAY_STATUS condition;
} kConditionByCode[] = {
    {Code::kFailed, kLogicalDriveFailed},
    {Code::kSedFailed, kLogicalDriveFailed},
    {Code::kErasing, kLogicalDriveErasing},
    {Code::kRapidParityInitializing, kInitializing},
    {Code::kRapidParityInitializationQueued, kInitializing},
    {Code::kReadyForRecovery, kRecovering},
    {Code::kRecovering, kRecovering},
    {Code::kInterimRecovery, kDegraded},
    {Code::kExpanding, kTransforming},
    {Code::kQueuedForExpansion, kTransforming},
    {Code::kEncryptionMigrating, kRekeying},
    {Code::kRekeying, kRekeying},
    {Code::kEncodeRequested, kRekeying},
    {Code::kRekeyRequested, kRekeying},
    {Code::kNotYetAvailable, kLogicalDriveOffline},
    {Code::kEncryptionKeyMissing, kLogicalDriveOffline},
    {Code::kOffline, kLogicalDriveOffline},
    {Code::kNeedsAttention, kNeedsAttention},
    {Code::kNeedsAttentionToo, kNeedsAttention},
};

constexpr SA_ARRAY_STATUS kCriticalConditions = kLogicalDriveFailed | kDataDriveFailed | kDegraded;
constexpr SA_ARRAY_STATUS kWarningConditions =
    kDataDriveErasing | kLogicalDriveErasing | kGaps | kSpareTooSmall | kInitializing | kNeedsAttention;

constexpr std::array<std::uint32_t, 2> kSupportedBlockSizes{512, 4096};

SA_ARRAY_STATUS KeyCondition(PCDA cda, std::uint16_t ld_number)
{
    if (LogicalDriveStatusCode(cda, ld_number) == Code::kEncryptedWhileEncryptionOff) return kLogicalDriveOffline;
    const std::uint32_t encryption = SA_GetLogicalDriveEncryptionInfo(cda, ld_number);
    return ld_encryption::HasVolatileKeyOperation(encryption) ? kVolatileKeyOperation : 0;
}

}  // namespace

SA_ARRAY_STATUS LogicalDriveConditions(PCDA cda, std::uint16_t ld_number)
{
    SA_ARRAY_STATUS conditions = 0;
    const Code code = LogicalDriveStatusCode(cda, ld_number);
    for (const auto& row : kConditionByCode) {
        if (row.code == code) conditions |= row.condition;
    }
    if (lu_cache_status::Code(SA_GetLogicalDriveLUCacheStatusInfo(cda, ld_number)) == lu_cache_status::kFlushing) {
        conditions |= kLuCacheFlushing;
    }
    if ((SA_GetLogicalDriveEncryptionInfo(cda, ld_number) & ld_encryption::kSedOperationPending) != 0) {
        conditions |= kSedOperationPending;
    }
    return conditions;
}

SA_ARRAY_STATUS DriveConditions(PCDA cda, const ArrayRecord& array, const DeviceSet& data, const DeviceSet& spares,
                                const DeviceSet& failed, std::uint64_t blocks_needed)
{
    SA_ARRAY_STATUS conditions = 0;
    const std::uint16_t limit = DeviceNumberLimit(cda);
    for (const std::uint16_t drive : (data | failed).Below(limit)) {
        // A drive that is being erased may be listed among the failed ones.
        if (data.Has(drive) &&
            CachedDriveIdentify(cda, drive).ValueOr(wire::IDENTIFY_PHYSICAL_DRIVE::erase_running, false)) {
            conditions |= kDataDriveErasing;
        } else if (failed.Has(drive)) {
            conditions |= spares.Has(drive) ? kSpareFailed : kDataDriveFailed;
        }
    }
    for (const std::uint16_t drive : (array.data_drives | array.spare_drives).Below(limit)) {
        if (pd_encryption::IsForeign(SA_GetPhysicalDriveEncryptionInfo(cda, drive))) conditions |= kForeignSed;
    }
    for (const std::uint16_t number : spares) {
        const auto spare = FindDrive(cda, number);
        if (spare && spare->configurable_blocks < blocks_needed) conditions |= kSpareTooSmall;
    }
    if (array.missing_drive_count != 0) conditions |= kDataDriveFailed;
    if (!array.activated_spares.Empty()) conditions |= kSpareActive;
    return conditions;
}

SA_ARRAY_STATUS BlockSizeCondition(std::uint32_t block_size)
{
    return std::ranges::count(kSupportedBlockSizes, block_size) != 0 ? 0 : kUnsupportedBlockSize;
}

SA_ARRAY_STATUS SA_GetArrayStatusInfo(PCDA cda, std::uint16_t array_number)
{
    const auto array = FindArray(cda, array_number);
    if (!array || !SA_RequestIdentifyControllerBuffer(cda)) return 0;

    SA_ARRAY_STATUS conditions = BlockSizeCondition(array->block_size);
    LayoutWalk layout(*array);
    for (const std::uint16_t number : array->logical_drives()) {
        const LogicalDriveRecord& drive = cda->ld_record_list[number];
        conditions |= LogicalDriveConditions(cda, number) | KeyCondition(cda, number);
        conditions |= layout.Step(drive.offset, drive.blocks_per_drive);
    }
    conditions |=
        DriveConditions(cda, *array, array->data_drives, array->spare_drives, array->failed_drives, layout.end());
    return ConditionsOrOk(conditions);
}

SA_HEALTH SA_GetArrayHealth(PCDA cda, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    const SA_ARRAY_STATUS status = SA_GetArrayStatusInfo(cda, array_number);
    if ((status & kCriticalConditions) != 0) return SA_HEALTH::kCritical;
    if ((status & kWarningConditions) != 0) return SA_HEALTH::kWarning;
    return SA_GetArrayType(cda, array_number) == array_type::kSplitMirrorOrphan ? SA_HEALTH::kWarning : SA_HEALTH::kOk;
}

std::uint8_t SA_GetArrayHealthRollup(PCDA cda, std::uint16_t array_number)
{
    const CdaLock lock(cda);
    std::uint8_t rollup = ToUnderlying(SA_GetArrayHealth(cda, array_number));
    for (const std::uint16_t drive : Enumerate(SA_EnumerateArrayLogicalDrives, cda, array_number)) {
        rollup |= ToUnderlying(SA_GetLogicalDriveHealth(cda, drive));
    }
    for (const std::uint16_t drive : Enumerate(SA_EnumerateArrayPhysicalDrives, cda, array_number)) {
        rollup |= ToUnderlying(SA_GetPhysicalDriveHealth(cda, drive));
    }
    return rollup;
}
