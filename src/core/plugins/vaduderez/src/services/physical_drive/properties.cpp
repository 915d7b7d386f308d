#include "model/value_maps.h"
#include "services/listing.h"
#include "storagecore/physical_drive.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;
using Drive = CVizirAzidodaZeviPhysicalDrive;

namespace {

// Help topics that have no anchor in the host's pages.
constexpr _HELP_ID kHelpArrayNumber{23277};
constexpr _HELP_ID kHelpHealth{23293};
constexpr _HELP_ID kHelpRemainingDays{23311};
constexpr _HELP_ID kHelpRemainingHours{23312};

constexpr std::array kStatuses{
    VAL_AVAILABLE_SMART,
    VAL_AVAILABLE,
    VAL_OFFLINE,
    VAL_OFFLINE_SMART,
    VAL_FAILED,
    VAL_FAILED_SMART,
    VAL_OPERATIONAL_SMART,
    VAL_OPERATIONAL,
    VAL_DEDICATED_HOTSPARE_SMART,
    VAL_DEDICATED_HOTSPARE,
    VAL_AUTO_REPLACE_HOTSPARE_SMART,
    VAL_AUTO_REPLACE_HOTSPARE,
    VAL_REBUILDING_SMART,
    VAL_REBUILDING,
    VAL_HBA_SMART,
    VAL_HBA,
    VAL_MIGRATING_SMART,
    VAL_MIGRATING,
    VAL_UNKNOWN,
};
constexpr std::array kReasons{
    VAL_ERASING_OFFLINE,         VAL_INVALID_DRIVE_SIZE,     VAL_FIRMWARE_UPDATE_REQUIRED, VAL_EXPOSED_TO_OS,
    VAL_MASKED_WITH_INVALID_CCM, VAL_UNSUPPORTED_FOR_CONFIG, VAL_REBUILD_QUEUED,
};
constexpr auto kUsages = physicalDriveUsageMap.Values();
constexpr std::array kMedia{VAL_HDD, VAL_SSD};
constexpr std::array kInterfaces{VAL_SAS, VAL_SATA, VAL_NVME};
constexpr std::array kConfigurabilities{VAL_CAN_BE_CONFIGURED, VAL_CANNOT_BE_CONFIGURED, VAL_TYPE_MIX_IN_ENCL,
                                        VAL_USED_BY_LMD};
constexpr std::array kActivities{VAL_IDLE, VAL_REBUILDING};

constexpr Presentation kSpeed{.unit = UNITS_MEGABYTE_PER_SECOND};

bool Status(const PluginState&, const Drive& drive, CProperty& property)
{
    return drive.m_Status != kNoValue && ShowChoice(property, drive.m_Status, kStatuses, drive.m_StatusIcon);
}

bool RotationalSpeed(const PluginState&, const Drive& drive, CProperty& property)
{
    const auto speed_class = drive.SpeedClass();
    return speed_class && Show(property, *speed_class);
}

bool AllowLocate(const PluginState&, const Drive&, CProperty& property)
{
    return ShowChoice(property, VAL_YES, std::array{VAL_YES, VAL_NO});
}

bool LocateActive(const PluginState&, const Drive& drive, CProperty& property)
{
    return ShowChoice(property, drive.m_LEDLit ? VAL_YES : VAL_NO, std::array{VAL_YES, VAL_NO, VAL_UNKNOWN});
}

bool Wear(const PluginState&, const Drive& drive, CProperty& property)
{
    return drive.m_Utilization != kUnknownUtilization && ShowPercentage(property, drive.m_Utilization);
}

// No controller reports a drive's PROP_OS_DEVICE, PROP_REMAINING_RESERVE_SPACE or PROP_BYTES_WRITTEN.
// clang-format off
constexpr PropertyRow<Drive> kProperties[] = {
    {PROP_NAME, Always<&Drive::m_Name>, HELP_PHYSICAL_DRIVE_NAME},
    {PROP_PORT_NUMBER, Always<&Drive::m_ConnectorIndex>, HELP_PHYSICAL_DRIVE_PORT_NUMBER, {.display = 36}},
    {PROP_DEVICE_NUMBER, Always<&Drive::m_Number>, HELP_PHYSICAL_DRIVE_DEVICE_NUMBER},
    {PROP_UNIQUE_ID, Always<&Drive::m_UniqueVolumeID>, HELP_NONE, kInternal},
    {PROP_VENDOR, Always<&Drive::m_Model, &Drive::Model::m_Vendor>, HELP_PHYSICAL_DRIVE_VENDOR},
    {PROP_PRODUCT, Always<&Drive::m_Model, &Drive::Model::m_Product>, HELP_PHYSICAL_DRIVE_PRODUCT},
    {PROP_TYPE, Choice<kInterfaces, &Drive::m_InterfaceType>, HELP_PHYSICAL_DRIVE_TYPE},
    {PROP_FIRMWARE_VERSION, IfSet<&Drive::m_FirmwareVersion>, HELP_PHYSICAL_DRIVE_FIRMWARE_VERSION},
    {PROP_SERIAL_NUMBER, IfSet<&Drive::m_SerialNumber>, HELP_PHYSICAL_DRIVE_SERIAL_NUMBER},
    {PROP_PHYSICAL_SIZE, Always<&Drive::m_SizeMB>, HELP_PHYSICAL_DRIVE_PHYSICAL_SIZE, kMegabytes},
    {PROP_CONFIGURABLE_SIZE, Always<&Drive::m_ConfigurableSizeMB>, HELP_PHYSICAL_DRIVE_CONFIGURABLE_SIZE, kMegabytes},
    {PROP_STATUS, Status, HELP_PHYSICAL_DRIVE_STATUS},
    {PROP_ADDITIONAL_STATUS, ChoiceIfSet<kReasons, &Drive::m_AdditionalStatus>, HELP_PHYSICAL_DRIVE_ADDITIONAL_STATUS},
    {PROP_MEDIA_TYPE, Choice<kMedia, &Drive::m_MediaType>, HELP_PHYSICAL_DRIVE_MEDIA_TYPE},
    {PROP_RPM, RotationalSpeed, HELP_PHYSICAL_DRIVE_RPM, {.unit = UNITS_KRPM}},
    {PROP_SLOT, Always<&Drive::m_Bay>, HELP_PHYSICAL_DRIVE_SLOT},
    {PROP_CONFIGURABILITY, Choice<kConfigurabilities, &Drive::m_Configurability>,
        HELP_PHYSICAL_DRIVE_CONFIGURABILITY, kInternal},
    {PROP_HEALTH, Choice<kHealthChoices, &Drive::m_HealthValue>, kHelpHealth},
    {PROP_ENCL_NUMBER, IfValid<&Drive::m_EnclosureNumber>, HELP_PHYSICAL_DRIVE_ENCL_NUMBER},
    {PROP_ARRAY_NUMBER, IfValid<&Drive::m_ArrayNumber>, kHelpArrayNumber},
    {PROP_USAGE, ChoiceIfSet<kUsages, &Drive::m_UsageValue>, HELP_PHYSICAL_DRIVE_USAGE},
    {PROP_SAS_ADDRESS_00, IfSet<&Drive::m_WWID>},
    {PROP_ALLOW_LOCATE, AllowLocate},
    {PROP_TRANSFER_SPEED, IfSet<&Drive::m_TransferSpeed>, HELP_NONE, kSpeed},
    {PROP_NEGOTIATED_TRANSFER_SPEED, IfSet<&Drive::m_NegotiatedSpeed>, HELP_NONE, kSpeed},
    {PROP_ACTIVITY, Choice<kActivities, &Drive::m_Activity>, HELP_PHYSICAL_DRIVE_ACTIVITY},
    {PROP_PCI_LOCATION, IfSet<&Drive::m_LocationText>},
    {PROP_GUARDED_ARRAYS, IfSet<&Drive::m_SpareOfArrays>},
    {PROP_SED, Always<&Drive::m_SED>, HELP_PHYSICAL_DRIVE_SED},
    {PROP_SECURED, Always<&Drive::m_Secured>, HELP_PHYSICAL_DRIVE_SECURED},
    {PROP_LOCATE_ACTIVE, LocateActive, HELP_NONE, {.display = 33, .changing = true}},
    {PROP_TEMPERATURE, Always<&Drive::m_Temperature>, HELP_PHYSICAL_DRIVE_TEMPERATURE, Changing(UNITS_CELSIUS)},
    {PROP_RATED_ENDURANCE_PERCENT, Wear, HELP_PHYSICAL_DRIVE_RATED_ENDURANCE_PERCENT, Changing(UNITS_PERCENT)},
    {PROP_POWERON_HOURS, IfSet<&Drive::m_PowerOnHours>, HELP_PHYSICAL_DRIVE_POWERON_HOURS, Changing(UNITS_HOUR)},
    {PROP_ESTIMATED_LIFETIME, IfSet<&Drive::m_EstimatedEndOfLife>, HELP_PHYSICAL_DRIVE_ESTIMATED_LIFETIME, Changing()},
    {PROP_REMAINING_DAYS, IfSet<&Drive::m_RemainingDays>, kHelpRemainingDays, Changing(UNITS_DAY)},
    {PROP_REMAINING_HOURS, IfSet<&Drive::m_RemainingHours>, kHelpRemainingHours, Changing(UNITS_HOUR)},
};
// clang-format on

}  // namespace

_ERROR_CODE GetPhysicalDriveProperties(const PluginState& state, const Drive& drive, std::vector<CProperty>& properties,
                                       _PROPERTY_ID filter)
{
    const TracedCall call("ENTER GetPhysicalDriveProperties ()", "LEAVE GetPhysicalDriveProperties() -> %d");
    return ListProperties(kProperties, state, drive, properties, filter);
}

}  // namespace ESXI_Vaduderez
