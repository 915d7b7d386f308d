#include "model/adapter_identity.h"
#include "model/value_maps.h"
#include "services/listing.h"
#include "text.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;
using Adapter = CVizirAzidodaZeviAdapter;

namespace {

// Help topics that have no anchor in the host's pages.
constexpr _HELP_ID kHelpRebuildPriority{23148};
constexpr _HELP_ID kHelpParallelSurfaceScans{23149};
constexpr _HELP_ID kHelpSurfaceScanPriority{23150};
constexpr _HELP_ID kHelpHealth{23152};
constexpr _HELP_ID kHelpHealthRollup{23153};
constexpr _HELP_ID kHelpControllerMode{23154};

constexpr std::array kStatuses{VAL_OK, VAL_WARNING, VAL_FAILED, VAL_UNKNOWN};
constexpr std::array kReasons{VAL_BAD_ZMR_MODE, VAL_CACHE_PROBLEM, VAL_INCOMPATIBLE_CACHE_MODULE,
                              VAL_DISK_NEEDS_FIRMWARE_DOWNGRADE};
constexpr auto kRebuildPriorities = rebuildPriorityMap.Keys();
constexpr auto kSurfaceScanPriorities = surfaceScanPriorityMap.Keys();
constexpr auto kWriteCachePolicies = driveWriteCacheMap.Keys();
constexpr std::array kSpareActivationModes{VAL_FAILURE, VAL_PREDICTIVE, VAL_INVALID};
constexpr std::array kExpandPriorities{VAL_LOW, VAL_MEDIUM, VAL_HIGH, VAL_INVALID};
constexpr std::array kEncryptionModes{VAL_CONTROLLER_BASED_ENCRYPTION, VAL_SED_BASED_ENCRYPTION};

/// The number that the host has given to this PCI location, or else our own.
bool AdapterNumber(const PluginState& state, const Adapter& adapter, CProperty& property)
{
    return Show(property, HostUniqueID(adapter, state.m_AdapterIDs).value_or(adapter.m_AdapterNumber));
}

bool Status(const PluginState&, const Adapter& adapter, CProperty& property)
{
    constexpr auto kIcons = MakeValueMap<_PROPERTY_VALUE, _ICON_ID>({
        {VAL_FAILED, ICON_ADAPTER_FAIL_NO},
        {VAL_WARNING, ICON_ADAPTER_WARN_NO},
    });
    return ShowChoice(property, adapter.m_Status, kStatuses,
                      kIcons.Find(adapter.m_Status).value_or(ICON_ADAPTER_OK_NO));
}

template <Adapter::DriveWriteCache Adapter::*Member>
bool WriteCache(const PluginState&, const Adapter& adapter, CProperty& property)
{
    const _PROPERTY_VALUE policy = (adapter.*Member).second;
    return policy != kNoValue && ShowChoice(property, policy, kWriteCachePolicies);
}

template <std::uint16_t Adapter::*Member>
bool PCIIdentifier(const PluginState&, const Adapter& adapter, CProperty& property)
{
    return adapter.*Member != 0 && Show(property, PCIIDText(adapter.*Member));
}

bool ChipTemperature(const PluginState&, const Adapter& adapter, CProperty& property)
{
    const std::uint32_t degrees = adapter.ChipTemperature();
    return degrees != 0 && Show(property, degrees);
}

bool ControllerFamily(const PluginState&, const Adapter&, CProperty& property)
{
    return Show(property, Adapter::kControllerFamily);
}

// clang-format off
constexpr PropertyRow<Adapter> kProperties[] = {
    {PROP_UNIQUE_ID, Always<&Adapter::m_Location>, HELP_NONE, kInternal},
    {PROP_NAME, Always<&Adapter::m_Name>, HELP_ADAPTER_NAME},
    {PROP_PRODUCT, Always<&Adapter::m_ProductID>, HELP_ADAPTER_PRODUCT},
    {PROP_VENDOR, Always<&Adapter::m_VendorText>, HELP_ADAPTER_VENDOR},
    {PROP_FIRMWARE_VERSION, IfSet<&Adapter::m_Firmware, &Adapter::Firmware::m_Version>, HELP_ADAPTER_HARDWARE_VERSION},
    {PROP_FIRMWARE_BUILD_TIME, IfSet<&Adapter::m_Firmware, &Adapter::Firmware::m_CompileTimeStamp>,
        HELP_ADAPTER_FIRMWARE_BUILD_TIME},
    {PROP_ADAPTER_NUMBER, AdapterNumber, HELP_ADAPTER_ADAPTER_NUMBER, {.title = TITLE_ID}},
    {PROP_FLASHROM_SIZE, IfSet<&Adapter::m_FlashSizeMB>, HELP_ADAPTER_FLASHROM_SIZE, kMegabytes},
    {PROP_STATUS, Status, HELP_ADAPTER_STATUS},
    {PROP_ADDITIONAL_STATUS, ChoiceIfSet<kReasons, &Adapter::m_AdditionalStatus>, HELP_ADAPTER_ADDITIONAL_STATUS},
    {PROP_SERIAL_NUMBER, IfSet<&Adapter::m_SerialNumber>, HELP_ADAPTER_SERIAL_NUMBER},
    {PROP_SAS_ADDRESS, IfSet<&Adapter::m_SASAddress>, HELP_ADAPTER_SAS_ADDRESS},
    {PROP_PCI_SEGMENT, Always<&Adapter::m_PCISegment>, HELP_ADAPTER_TITLE_SEGMENT, {.title = TITLE_SEGMENT}},
    {PROP_PCI_BUS, Always<&Adapter::m_PCIBus>, HELP_ADAPTER_TITLE_BUS, {.title = TITLE_BUS}},
    {PROP_PCI_DEVICE, Always<&Adapter::m_PCIDevice>, HELP_ADAPTER_TITLE_DEVICE, {.title = TITLE_DEVICE}},
    {PROP_PCI_FUNCTION, Always<&Adapter::m_PCIFunction>, HELP_ADAPTER_TITLE_FUNCTION, {.title = TITLE_FUNCTION}},
    {PROP_PORT_COUNT, Always<&Adapter::m_InternalConnectorCount>, HELP_ADAPTER_TITLE_NUMBER, {.title = TITLE_NUMBER}},
    {PROP_MEMORY_SIZE, IfSet<&Adapter::m_MemorySizeMB>, HELP_ADAPTER_MEMORY_SIZE, kMegabytes},
    {PROP_DRIVER_NAME, IfSet<&Adapter::m_DriverName>, HELP_ADAPTER_DRIVER_NAME},
    {PROP_DRIVER_VERSION, IfSet<&Adapter::m_DriverVersion>, HELP_ADAPTER_DRIVER_VERSION},
    {PROP_MAX_PHYSICAL_DEVICES, Constant<Adapter::kMaxPhysicalDevices>, HELP_ADAPTER_TITLE_PHYSICAL},
    {PROP_MAX_LOGICAL_DRIVES, Constant<kMaxLogicalDrivesSupported>, HELP_ADAPTER_TITLE_LOGICAL},
    {PROP_REBUILD_PRIORITY, ChoiceIfSet<kRebuildPriorities, &Adapter::m_RebuildPriorityValue>,
        kHelpRebuildPriority, kSettable},
    {PROP_PARALLEL_SURFACE_SCAN_CURR_COUNT, IfSet<&Adapter::m_PSSCount>, kHelpParallelSurfaceScans, kSettable},
    {PROP_SURFACE_ANALYSIS_PRIORITY, ChoiceIfSet<kSurfaceScanPriorities, &Adapter::m_SurfaceScanPriorityValue>,
        kHelpSurfaceScanPriority, kSettable},
    {PROP_DRIVE_WRITE_CACHE_CONFIGURED, WriteCache<&Adapter::m_ConfiguredDriveWriteCache>, HELP_NONE, kSettable},
    {PROP_DRIVE_WRITE_CACHE_UNCONFIGURED, WriteCache<&Adapter::m_UnconfiguredDriveWriteCache>, HELP_NONE, kSettable},
    {PROP_DRIVE_WRITE_CACHE_HBA, WriteCache<&Adapter::m_HBADriveWriteCache>, HELP_NONE, kSettable},
    {PROP_HEALTH, ChoiceIfSet<kHealthChoices, &Adapter::m_HealthValue>, kHelpHealth},
    {PROP_HEALTH_ROLLUP, ChoiceIfSet<kHealthChoices, &Adapter::m_HealthRollupValue>, kHelpHealthRollup},
    {PROP_PART_NUMBER, IfSet<&Adapter::m_ManufacturingData, &Adapter::ManufacturnigData::m_PartNumber>,
        kHelpHealthRollup},
    {PROP_CONTROLLER_MODE, ChoiceIfSet<kModeChoices, &Adapter::m_CurrentMode>, kHelpControllerMode, kSettable},
    {PROP_TYPE_MIX_IN_LD, Always<&Adapter::m_TypeMixInLD>, HELP_NONE, kInternal},
    {PROP_TYPE_SSD_HDD_MIX_IN_LD, Always<&Adapter::m_SSDHDDMixInLD>, HELP_NONE, kInternal},
    {PROP_VENDOR_ID, PCIIdentifier<&Adapter::m_VendorID>},
    {PROP_DEVICE_ID, PCIIdentifier<&Adapter::m_DeviceID>},
    {PROP_SUB_VENDOR_ID, PCIIdentifier<&Adapter::m_SubVendorID>},
    {PROP_SUB_DEVICE_ID, PCIIdentifier<&Adapter::m_SubDeviceID>},
    {PROP_CHIP_TEMPERATURE, ChipTemperature},
    {PROP_CUR_LOGICAL_DRIVES, Always<&Adapter::m_LogicalDriveCount>},
    {PROP_CONTROLLER_FAMILY, ControllerFamily},
    {PROP_FAMILY, Always<&Adapter::m_FamilyID>},
    {PROP_SPARE_ACTIVATION_MODE, ChoiceIfSet<kSpareActivationModes, &Adapter::m_SpareActivationModeValue>,
        HELP_NONE, kSettable},
    {PROP_EXPAND_PRIORITY, ChoiceIfSet<kExpandPriorities, &Adapter::m_ExpandPriorityValue>, HELP_NONE, kSettable},
    {PROP_ENCRYPTION_MODE, ChoiceIfSet<kEncryptionModes, &Adapter::m_EncryptionMode>, HELP_NONE, kSettable},
};
// clang-format on

}  // namespace

_ERROR_CODE GetAdapterProperties(const PluginState& state, const Adapter& adapter, std::vector<CProperty>& properties,
                                 _PROPERTY_ID filter)
{
    const TracedCall call("ENTER GetAdapterProperties (%d)", "LEAVE GetAdapterProperties -> %d",
                          adapter.m_AdapterNumber);
    return ListProperties(kProperties, state, adapter, properties, filter);
}

}  // namespace ESXI_Vaduderez
