#include "model/topology.h"
#include "model/value_maps.h"
#include "services/array/identity.h"
#include "storagecore/array.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

using namespace PI;
using Array = CVizirAzidodaZeviArray;

struct StatusRow {
    SA_ARRAY_STATUS bit;
    _PROPERTY_VALUE status;
    _PROPERTY_VALUE reason;
};

/// The first row whose bit is set decides.
constexpr StatusRow kStatuses[] = {
    {array_status::kLogicalDriveFailed, VAL_FAILED, VAL_ARRAY_HAS_FAILED_LD},
    {array_status::kDataDriveFailed, VAL_FAILED, VAL_ARRAY_HAS_FAILED_DATA_DRIVE},
    {array_status::kSpareFailed, VAL_FAILED, VAL_ARRAY_HAS_FAILED_SPARE_DRIVE},
    {array_status::kDataDriveErasing, VAL_OPERATIONAL, VAL_ARRAY_HAS_ERASING_DATA_DRIVE},
    {array_status::kLogicalDriveErasing, VAL_OPERATIONAL, VAL_ARRAY_HAS_ERASING_LD},
    {array_status::kGaps, VAL_DEGRADED, VAL_ARRAY_HAS_GAPS},
    {array_status::kSpareTooSmall, VAL_DEGRADED, VAL_ARRAY_HAS_INVALID_SPARE},
    {array_status::kSpareActive, VAL_OPERATIONAL, VAL_ARRAY_HAS_ACTIVE_SPARE},
    {array_status::kInitializing, VAL_OPERATIONAL, VAL_ARRAY_HAS_INITIALIZING_LD},
    {array_status::kRecovering, VAL_OPERATIONAL, VAL_ARRAY_HAS_RECOVERING_LD},
    {array_status::kTransforming, VAL_OPERATIONAL, VAL_ARRAY_HAS_TRANSFORMING_LD},
    {array_status::kRekeying, VAL_OPERATIONAL, VAL_ARRAY_HAS_REKEYING_LD},
    {array_status::kTransformationStaged, VAL_OPERATIONAL, VAL_ARRAY_HAS_QUEUED_LD_TRANSFORMATION_LD},
    {array_status::kLogicalDriveNotLocked, VAL_OPERATIONAL, VAL_ARRAY_HAS_UNLOCKED_LD},
    {array_status::kUnsupportedBlockSize, VAL_DEGRADED, VAL_ARRAY_HAS_UNSUPPORTED_BLOCK_SIZE_FOR_RAID_CONF},
    {array_status::kLogicalDriveOffline, VAL_FAILED, VAL_ARRAY_HAS_OFFLINE_LD},
    {array_status::kVolatileKeyOperation, VAL_OPERATIONAL, VAL_ARRAY_HAS_LD_WITH_VOLATILE_KEYOP},
    {array_status::kLuCacheFlushing, VAL_OPERATIONAL, VAL_ARRAY_HAS_FLUSHING_LD},
    {array_status::kDegraded, VAL_FAILED, VAL_ARRAY_HAS_DEGRADED_LD},
};

constexpr auto kMedia = MakeValueMap<std::uint8_t, _PROPERTY_VALUE>({
    {array_media::kSolidState, VAL_SSD},
    {array_media::kRotating, VAL_HDD},
});

constexpr auto kInterfaces = MakeValueMap<std::uint8_t, _PROPERTY_VALUE>({
    {array_media::kSas, VAL_SAS},
    {array_media::kSata, VAL_SATA},
    {array_media::kNvme, VAL_NVME},
});

void ReadSizes(Array& array, PCDA cda, std::uint16_t number)
{
    using enum SA_ARRAY_SIZE_TYPE;
    const auto size = [&](SA_ARRAY_SIZE_TYPE type) { return SA_GetArraySize(cda, number, type); };
    array.m_Sizes = {size(kTotalBlocks), size(kTotalBytes), size(kFreeBlocks), size(kFreeBytes), size(kBlockSize)};
}

void ReadDrives(Array& array, PCDA cda, std::uint16_t number)
{
    using namespace drive_counts;
    const std::uint32_t counts = SA_GetArrayPhysicalDriveCounts(cda, number);
    array.m_DriveCounts = {Data(counts), Spares(counts), Transient(counts), Failed(counts)};

    const std::uint8_t kind = SA_GetArrayMediaInterfaceType(cda, number);
    array.m_MediaType = kMedia.Find(kind & array_media::kMediaMask).value_or(kNoValue);
    array.m_InterfaceType = kInterfaces.Find(kind & array_media::kInterfaceMask).value_or(kNoValue);
    array.m_BlockSize = SA_GetArrayPhysicalDriveBlockSize(cda, number);

    // An array without spares shows as dedicated, which is one of the choices that the host is offered.
    array.m_SpareType = SA_GetArraySpareType(cda, number);
    array.m_SpareTypeValue = array.m_SpareType == SA_SPARE_TYPE::kNone
                                 ? VAL_DEDICATED
                                 : spareTypeMap.FindKey(array.m_SpareType).value_or(VAL_NONE);
}

void ReadHealth(Array& array, PCDA cda, std::uint16_t number)
{
    array.m_Health = SA_GetArrayHealth(cda, number);
    array.m_HealthValue = HealthValue(array.m_Health);
    array.m_HealthRollup = SA_GetArrayHealthRollup(cda, number);
    array.m_HealthRollupValue = HealthRollupValue(array.m_HealthRollup);
}

void ReadStatus(Array& array, PCDA cda, std::uint16_t number)
{
    array.m_StatusInfo = SA_GetArrayStatusInfo(cda, number);
    if (array.m_StatusInfo & array_status::kOk) {
        array.m_Status = VAL_OPERATIONAL;
        return;
    }
    const StatusRow* row = FindIf(kStatuses, [&](const StatusRow& each) { return array.m_StatusInfo & each.bit; });
    array.m_Status = row ? row->status : kNoValue;
    array.m_AdditionalStatus = row ? row->reason : kNoValue;
}

}  // namespace

_ERROR_CODE CVizirAzidodaZeviArray::Scan()
{
    const TracedCall call("ENTER Scan()", "LEAVE Scan() -> %d");
    m_Type = SA_GetArrayType(m_CDA, Number());
    m_LogicalDriveCount = static_cast<std::uint16_t>(SA_GetArrayLogicalDriveCount(m_CDA, Number()));
    m_LogicalDriveNumbers = LogicalDrivesOfArray(m_CDA, Number());
    for (const auto read : {ReadSizes, ReadDrives, ReadHealth, ReadStatus}) read(*this, m_CDA, Number());
    return ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
