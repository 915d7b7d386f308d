#include "model/surface_scan.h"
#include "model/value_maps.h"
#include "services/listing.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;
using Drive = CVizirAzidodaZeviLogicalDrive;

namespace {

// Help topics that have no anchor in the host's pages.
constexpr _HELP_ID kHelpParityInitialization{23253};
constexpr _HELP_ID kHelpHealth{23254};
constexpr _HELP_ID kHelpSurfaceScan{23255};

constexpr std::array kLevels{VAL_RAID0,  VAL_RAID1,   VAL_RAID1E, VAL_RAID5, VAL_RAID6,
                             VAL_RAID10, VAL_RAID1E0, VAL_RAID50, VAL_RAID60};
constexpr std::array kStatuses{VAL_FAILED, VAL_PARTIALLY_DEGRADED, VAL_DEGRADED, VAL_OPERATIONAL, VAL_UNKNOWN};
constexpr auto kStripSizes = stripSizeMap.Values();
constexpr std::array kReasons{
    VAL_INTERIM_RECOVERY,
    VAL_READY_FOR_RECOVERY,
    VAL_RECOVERING,
    VAL_WRONG_DRIVE_REPLACED,
    VAL_DRIVE_IMPROPERLY_CONNECTED,
    VAL_HARDWARE_IS_OVERHEATING,
    VAL_HARDWARE_HAS_OVERHEATING,
    VAL_EXPANDING,
    VAL_NOT_AVAILABLE,
    VAL_QUEUED_FOR_EXPANSION,
    VAL_DISABLED_FROM_SCSI_ID_CONFLICT,
    VAL_EJECTED,
    VAL_ERASING,
    VAL_NOT_USED,
    VAL_READY_TO_PERFORM_PREDICTIVE_SPARE_REBUILD,
    VAL_RPI_IN_PROGRESS,
    VAL_RPI_QUEUED,
    VAL_ENCRYPTION_VOLUME_WITHOUT_KEY,
    VAL_VOLUME_REJECTED_IN_ENCRYPTING_MODE,
    VAL_ENCRYPTION_MIGRATION,
    VAL_ENCRYPTED_VOLUME_REKEYING,
    VAL_ENCRYPTED_VOLUME_ENCRYPTION_OFF,
    VAL_VOLUME_ENCODE_REQUEST,
    VAL_ENCRYPTED_VOLUME_REKEY_REQUESTED,
    VAL_NOT_SUPPORTED,
    VAL_MASK,
    VAL_FAILED_DURING_TRANSFORMATION,
    VAL_MEDIA_EXCHANGED_READY_TO_REENABLE,
    VAL_UNKNOWN,
};
constexpr std::array kParityInitializations{VAL_RAPID, VAL_DEFAULT};
constexpr std::array kActivities{VAL_RPI_IN_PROGRESS, VAL_PARITY_INIT_IN_PROGRESS, VAL_REBUILDING, VAL_REBUILDING_SMART,
                                 VAL_MIGRATING,       VAL_MIGRATING_SMART};
constexpr std::array kBlockSizes{VAL_512B, VAL_4K};
constexpr auto kAccelerators = acceleratorMap.Values();

bool SurfaceScanStatus(const PluginState&, const Drive& drive, CProperty& property)
{
    if (drive.m_SurfaceScanStatus.empty()) return false;
    property.SetValue(drive.m_SurfaceScanStatus, getAllValues(surfaceScanStatusBits));
    return true;
}

bool Name(const PluginState&, const Drive& drive, CProperty& property)
{
    constexpr std::uint64_t kLongestNameOffered = 15;
    property.SetValue(drive.m_Name);
    property.m_ValueData.m_String.m_MinLength = 1;
    property.m_ValueData.m_String.m_MaxLength = kLongestNameOffered;
    return true;
}

bool Status(const PluginState& state, const Drive& drive, CProperty& property)
{
    return ShowChoice(property, drive.m_Status, kStatuses, drive.GetStatusIcon(state.m_LocateDevices));
}

/// Listed only during one of the activities.
template <_PROPERTY_VALUE... Activities>
bool Progress(const PluginState&, const Drive& drive, CProperty& property)
{
    return ((drive.m_Activity == Activities) || ...) && ShowPercentage(property, drive.Progress().value_or(0));
}

// clang-format off
constexpr PropertyRow<Drive> kProperties[] = {
    {PROP_UNIQUE_ID, Always<&Drive::m_Location>, HELP_NONE, kInternal},
    {PROP_LOGICAL_DRIVE_NUMBER, Always<&Drive::m_Number>, HELP_LOGICAL_DRIVE_LOGICAL_DRIVE_NUMBER},
    {PROP_LOGICAL_SIZE, Always<&Drive::m_SizeMB>, HELP_LOGICAL_DRIVE_LOGICAL_SIZE, kMegabytes},
    {PROP_PHYSICAL_SIZE, Always<&Drive::m_SizeMB>, HELP_LOGICAL_DRIVE_LOGICAL_SIZE, kMegabytes},
    {PROP_RAID_LEVEL, Choice<kLevels, &Drive::m_RAIDLevel>, HELP_LOGICAL_DRIVE_RAID_LEVEL},
    {PROP_STRIPESIZE, Choice<kStripSizes, &Drive::m_StripSize>, HELP_LOGICAL_DRIVE_STRIPESIZE},
    {PROP_PARITY_INITIALIZATION_TYPE, ChoiceIfSet<kParityInitializations, &Drive::m_ParityInitTypeValue>,
        kHelpParityInitialization},
    {PROP_HEALTH, ChoiceIfSet<kHealthChoices, &Drive::m_HealthValue>, kHelpHealth},
    {PROP_SURFACE_SCAN_STATUS, SurfaceScanStatus, kHelpSurfaceScan},
    {PROP_ARRAY_NUMBER, IfValid<&Drive::m_ArrayNumber>},
    {PROP_REPORTED_BLOCK_SIZE, ChoiceIfSet<kBlockSizes, &Drive::m_BlockSizeValue>,
        HELP_LOGICAL_DRIVE_REPORTED_BLOCK_SIZE},
    {PROP_SECURED, Always<&Drive::m_Secured>, HELP_LOGICAL_DRIVE_SECURED},
    {PROP_NAME, Name, HELP_LOGICAL_DRIVE_NAME, kSettable},
    {PROP_ACCELERATOR, ChoiceIfSet<kAccelerators, &Drive::m_AcceleratorValue>, HELP_NONE, kSettable},
    {PROP_STATUS, Status, HELP_LOGICAL_DRIVE_STATUS},
    {PROP_ADDITIONAL_STATUS, ChoiceIfSet<kReasons, &Drive::m_AdditionalStatus>, HELP_LOGICAL_DRIVE_ADDITIONAL_STATUS},
    {PROP_ACTIVITY, Choice<kActivities, &Drive::m_Activity>, HELP_ADAPTER_ACTIVITY},
    {PROP_INITIALIZATION_PROGRESS, Progress<VAL_RPI_IN_PROGRESS, VAL_PARITY_INIT_IN_PROGRESS>, HELP_NONE, Changing()},
    {PROP_REBUILD_PROGRESS, Progress<VAL_REBUILDING, VAL_REBUILDING_SMART>, HELP_NONE, Changing()},
    {PROP_MIGRATION_PROGRESS, Progress<VAL_MIGRATING, VAL_MIGRATING_SMART>, HELP_NONE, Changing()},
    {PROP_CONFIGURATION, Always<&Drive::m_Configuration>, HELP_NONE, kInternal},
};
// clang-format on

}  // namespace

_ERROR_CODE GetLogicalDriveProperties(const PluginState& state, const Drive& drive, std::vector<CProperty>& properties,
                                      _PROPERTY_ID filter)
{
    TraceCall("ENTER GetLogicalDriveProperties ()");
    return ListProperties(kProperties, state, drive, properties, filter);
}

}  // namespace ESXI_Vaduderez
