/*
 * Fills a logical drive object from the storage library by running a fixed chain of readers, which
 * all take the object, the controller handle and the drive number. The readers pass results on
 * through the object's own fields, so their order matters. The condition reader turns the
 * controller's status code into a status and a reason, and the progress reader later picks the
 * running operation by that reason. It comes after the surface scan reader, because both write the
 * activity and the later one must win. A value the tables do not know becomes a placeholder, and
 * the scan goes on.
 */
#include "model/logical_drive.h"
#include "model/surface_scan.h"
#include "model/value_maps.h"
#include "scan/reading.h"
#include "storagecore/array.h"
#include "storagecore/encryption_status.h"
#include "storagecore/logical_drive.h"
#include "storagecore/raid_groups.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

using namespace PI;
using LogicalDrive = CVizirAzidodaZeviLogicalDrive;
using Code = SA_LOGICAL_DRIVE_STATUS;

// The reason may be left out of a table row: it is then kNoValue, meaning that the status says all
// there is.
struct Status {
    _PROPERTY_VALUE status;
    _PROPERTY_VALUE reason = kNoValue;
};

// Made from the number because the lookup key has the enumeration's type. It is an ordinary row of
// the table below, not a mask applied to other codes.
constexpr Code kAllStatusBits{0xFF};

// One code gives both halves of the answer, so several codes can share a status and differ in the
// reason. Three of the reasons, VAL_RECOVERING, VAL_EXPANDING and VAL_ENCRYPTED_VOLUME_REKEYING,
// also steer ReadProgress: changing one here stops the matching progress from being read.
constexpr auto kStatuses = MakeValueMap<Code, Status>({
    {Code::kOk, {VAL_OPERATIONAL}},
    {Code::kFailed, {VAL_FAILED}},
    {Code::kNotConfigured, {VAL_FAILED}},
    {Code::kInterimRecovery, {VAL_DEGRADED, VAL_INTERIM_RECOVERY}},
    {Code::kReadyForRecovery, {VAL_DEGRADED, VAL_READY_FOR_RECOVERY}},
    {Code::kRecovering, {VAL_DEGRADED, VAL_RECOVERING}},
    {Code::kWrongDriveReplaced, {VAL_FAILED, VAL_WRONG_DRIVE_REPLACED}},
    {Code::kDriveBadlyConnected, {VAL_FAILED, VAL_DRIVE_IMPROPERLY_CONNECTED}},
    {Code::kOverheating, {VAL_DEGRADED, VAL_HARDWARE_IS_OVERHEATING}},
    {Code::kOverheated, {VAL_FAILED, VAL_HARDWARE_HAS_OVERHEATING}},
    {Code::kExpanding, {VAL_OPERATIONAL, VAL_EXPANDING}},
    {Code::kNotYetAvailable, {VAL_FAILED, VAL_NOT_AVAILABLE}},
    {Code::kQueuedForExpansion, {VAL_OPERATIONAL, VAL_QUEUED_FOR_EXPANSION}},
    {Code::kScsiIdConflict, {VAL_FAILED, VAL_DISABLED_FROM_SCSI_ID_CONFLICT}},
    {Code::kEjected, {VAL_FAILED, VAL_EJECTED}},
    {Code::kErasing, {VAL_OPERATIONAL, VAL_ERASING}},
    {Code::kUnused, {VAL_OPERATIONAL, VAL_NOT_USED}},
    {Code::kReadyForPredictiveSpareRebuild, {VAL_OPERATIONAL, VAL_READY_TO_PERFORM_PREDICTIVE_SPARE_REBUILD}},
    {Code::kRapidParityInitializing, {VAL_OPERATIONAL, VAL_RPI_IN_PROGRESS}},
    {Code::kRapidParityInitializationQueued, {VAL_OPERATIONAL, VAL_RPI_QUEUED}},
    {Code::kEncryptionKeyMissing, {VAL_FAILED, VAL_ENCRYPTION_VOLUME_WITHOUT_KEY}},
    {Code::kRejected, {VAL_FAILED, VAL_VOLUME_REJECTED_IN_ENCRYPTING_MODE}},
    {Code::kEncryptionMigrating, {VAL_OPERATIONAL, VAL_ENCRYPTION_MIGRATION}},
    {Code::kRekeying, {VAL_OPERATIONAL, VAL_ENCRYPTED_VOLUME_REKEYING}},
    {Code::kEncryptedWhileEncryptionOff, {VAL_FAILED, VAL_ENCRYPTED_VOLUME_ENCRYPTION_OFF}},
    {Code::kEncodeRequested, {VAL_FAILED, VAL_VOLUME_ENCODE_REQUEST}},
    {Code::kRekeyRequested, {VAL_FAILED, VAL_ENCRYPTED_VOLUME_REKEY_REQUESTED}},
    {Code::kNotSupported, {VAL_FAILED, VAL_NOT_SUPPORTED}},
    {kAllStatusBits, {VAL_OPERATIONAL, VAL_MASK}},
});

// The array number must be known before the position in the array can be looked up.
void ReadIdentity(LogicalDrive& drive, PCDA cda, std::uint16_t number)
{
    drive.m_Label = ReadText<kMinVolumeLabelBufferLength>(SA_GetLogicalDriveVolumeLabel, cda, number);
    drive.m_BootPriority = SA_GetLogicalDriveBootPriority(cda, number);
    drive.m_SplitMirrorNumber = SA_GetLogicalDriveSplitMirrorNumber(cda, number);

    drive.m_ArrayNumber = SA_GetLogicalDriveArray(cda, number);
    const std::uint32_t neighbours = SA_GetArrayLogicalDriveCount(cda, drive.m_ArrayNumber);
    // The library maps an index to a drive number, so the reverse is found by trying the indexes
    // in turn. If an array holds drives 4, 7 and 9, drive 7 gets index 1. When no index matches,
    // m_NumberInArray keeps its value.
    for (std::uint16_t index = 0; index < neighbours; ++index) {
        if (SA_GetArrayLogicalDriveNumberFromIndex(cda, drive.m_ArrayNumber, index) != number) continue;
        drive.m_NumberInArray = index;
        break;
    }
}

void ReadRAIDLevel(LogicalDrive& drive, PCDA cda, std::uint16_t number)
{
    // One packed word holds both the level and the number of parity groups, so a single call
    // serves both fields.
    const std::uint32_t raid = SA_GetLogicalDriveRAIDInfo(cda, number);
    drive.m_RAIDLevelCode = raid_info::Level(raid);
    drive.m_RAIDInfo = raid_info::ParityGroups(raid);

    _SA_RAID_GROUP_INFO* groups = nullptr;
    // Only the packed counts in the return value are wanted. The group list that the call also
    // creates is given back at once, unread, and the counts stay usable because they are a plain
    // number.
    const std::uint32_t counts = SA_CreateLogicalDriveRaidGroupEnumerator(cda, number, &groups);
    SA_DestroyLogicalDriveRaidGroupEnumerator(groups);
    drive.m_RAIDGroups = {raid_group_counts::Mirror(counts), raid_group_counts::Parity(counts)};
}

void ReadSizes(LogicalDrive& drive, PCDA cda, std::uint16_t number)
{
    using enum SA_LOGICAL_DRIVE_SIZE_TYPE;
    // The same getter answers in different units, chosen by its last argument: bytes for the whole
    // drive, then blocks and bytes for a strip.
    drive.m_SizeMB = ToMegabytes(SA_GetLogicalDriveSize(cda, number, kBytes));
    drive.m_StripSizeBlocks = SA_GetLogicalDriveSize(cda, number, kStripBlocks);
    // The strip size is stored as a property value, not as a number of bytes. A size that the map
    // lacks becomes kNoValue.
    drive.m_StripSize = stripSizeMap.Find(SA_GetLogicalDriveSize(cda, number, kStripBytes)).value_or(kNoValue);

    using namespace ld_geometry;
    const std::uint32_t geometry = SA_GetLogicalDriveGeometry(cda, number);
    drive.m_Geometry = {Cylinders(geometry), Heads(geometry), SectorsPerTrack(geometry)};
}

void ReadAcceleration(LogicalDrive& drive, PCDA cda, std::uint16_t number)
{
    // From the live record: the editable getter answers 0 while no change is open, and a scan opens none.
    const std::uint32_t basic = SA_GetLogicalDriveBasicInfo(cda, number);
    drive.m_Accelerator = ld_info::Accelerator(basic);
    drive.m_AcceleratorValue = acceleratorMap.Find(drive.m_Accelerator).value_or(kNoValue);
    // The low half is the kind and the high half the accelerator, both unpacked from the same
    // word, so the two always describe the same moment.
    drive.m_BasicInfoLow = ToUnderlying(ld_info::Kind(basic));
    drive.m_BasicInfoHigh = ToUnderlying(drive.m_Accelerator);
}

void ReadLUCache(LogicalDrive& drive, PCDA cda, std::uint16_t number)
{
    drive.m_LUCacheNumber = SA_GetLogicalDriveLUCacheNumber(cda, number);
    // Without a cache drive there is nothing to ask about, and the cache fields below keep the
    // values they had.
    if (drive.m_LUCacheNumber == kInvalidLDNumber) return;

    using namespace lu_cache_info;
    const std::uint32_t info = SA_GetLogicalDriveLUCacheInfo(cda, number);
    // The requested write policy is kept beside the actual one, since the two can differ.
    drive.m_LUCacheInfo = {Algorithm(info), ActualWritePolicy(info), RequestedWritePolicy(info), LineSize(info)};
    const std::uint32_t status = SA_GetLogicalDriveLUCacheStatusInfo(cda, number);
    drive.m_LUCacheStatus = {lu_cache_status::Code(status), lu_cache_status::State(status)};
    SA_GetLogicalDriveLUCacheStats(cda, number, &drive.m_LUCacheStats);
}

void ReadCondition(LogicalDrive& drive, PCDA cda, std::uint16_t number)
{
    drive.m_StatusInfo = SA_GetLogicalDriveStatusInfo(cda, number);
    // An unlisted code gives VAL_UNKNOWN for the reason too, which sets it apart from a listed
    // code that has no reason and gives kNoValue.
    const Status found = kStatuses.Find(ld_status::Code(drive.m_StatusInfo)).value_or(Status{VAL_UNKNOWN, VAL_UNKNOWN});
    drive.m_Status = found.status;
    drive.m_AdditionalStatus = found.reason;

    drive.m_EncryptionInfo = SA_GetLogicalDriveEncryptionInfo(cda, number);
    // Either kind of encryption is enough, whether the controller's or that of self-encrypting
    // drives.
    drive.m_Secured = drive.m_EncryptionInfo & (ld_encryption::kEncrypted | ld_encryption::kSedEncrypted);
    drive.m_Health = SA_GetLogicalDriveHealth(cda, number);
    drive.m_HealthValue = HealthValue(drive.m_Health);
}

void ReadSurfaceScan(LogicalDrive& drive, PCDA cda, std::uint16_t number)
{
    using namespace surface_status;
    // One word of bits serves three purposes here: the list of scan states, whether the drive uses
    // parity, and whether a parity initialization is running.
    const std::uint16_t surface = SA_GetLogicalDriveSurfaceStatus(cda, number);
    TraceData("CVizirAzidodaZeviLogicalDrive::Scan(): surfScanStatus: 0x%x") << surface;
    drive.m_SurfaceScanStatus = getValues(surfaceScanStatusBits, surface);
    // A drive without parity has nothing to initialize, so its initialization type, activity and
    // progress stay untouched.
    if (!(surface & kUsesParity)) return;

    const SA_PARITY_INITIALIZATION_TYPE type = SA_GetLogicalDriveParityInitializationType(cda, number);
    drive.m_ParityInitType = ToUnderlying(type);
    // Any type other than rapid is shown as the default one, while m_ParityInitType keeps the
    // exact code.
    drive.m_ParityInitTypeValue = type == SA_PARITY_INITIALIZATION_TYPE::kRapid ? VAL_RAPID : VAL_DEFAULT;
    if (!(surface & (kRapidInitializationRunning | kParityInitializationRunning))) return;

    // If both running bits are set, the rapid initialization is the one reported. The progress is
    // read the same way for either kind.
    drive.m_Activity = surface & kRapidInitializationRunning ? VAL_RPI_IN_PROGRESS : VAL_PARITY_INIT_IN_PROGRESS;
    drive.m_ParityInitProgress = SA_GetLogicalDriveParityInitializationProgress(cda, number);
}

/// A rebuild or a transformation takes the place of a parity initialization as the drive's activity.
void ReadProgress(LogicalDrive& drive, PCDA cda, std::uint16_t number)
{
    // The tests use the reason and not the status, because a status such as VAL_DEGRADED covers
    // several situations. Rekeying sets only its progress and leaves the activity as the surface
    // scan reader set it.
    if (drive.m_AdditionalStatus == VAL_RECOVERING) {
        drive.m_Activity = VAL_REBUILDING;
        drive.m_RebuildProgress = SA_GetLogicalDriveRebuildProgress(cda, number);
    } else if (drive.m_AdditionalStatus == VAL_EXPANDING) {
        drive.m_Activity = VAL_MIGRATING;
        drive.m_TransformationProgress = SA_GetLogicalDriveTransformationProgress(cda, number);
    } else if (drive.m_AdditionalStatus == VAL_ENCRYPTED_VOLUME_REKEYING) {
        drive.m_RekeyProgress = SA_GetLogicalDriveRekeyProgress(cda, number);
    }
    // Read whatever the reason is, unlike the progress values above.
    drive.m_BlocksLeftToRecover = SA_GetLogicalDriveBlocksLeftToRecover(cda, number);
}

}  // namespace

_ERROR_CODE CVizirAzidodaZeviLogicalDrive::Scan()
{
    // ReadCondition must come before ReadProgress, which tests the reason it stores. A new reader
    // needs the same signature as the others to fit in this list.
    for (const auto read : {ReadIdentity, ReadRAIDLevel, ReadSizes, ReadAcceleration, ReadLUCache, ReadCondition,
                            ReadSurfaceScan, ReadProgress}) {
        read(*this, m_CDA, Number());
    }
    return ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
