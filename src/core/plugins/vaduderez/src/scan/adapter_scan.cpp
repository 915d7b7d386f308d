#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "model/adapter.h"
#include "model/value_maps.h"
#include "scan/reading.h"
#include "storagecore/encryption_status.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

using namespace PI;
using Adapter = CVizirAzidodaZeviAdapter;

/// A member that takes a getter's answer as it is.
template <class Value>
struct Reading {
    Value Adapter::*member;
    Value (*getter)(PCDA);
};

constexpr Reading<bool> kFeatureFlags[] = {
    {&Adapter::m_SupportsRarivIDUMode, SA_ControllerSupportsRarivIDUMode},
    {&Adapter::m_SupportsMixedMode, SA_ControllerSupportsMixedMode},
    {&Adapter::m_SupportsQueueDepth, SA_ControllerSupportsQueueDepth},
    {&Adapter::m_SupportsOPO, SA_ControllerSupportsOPO},
    {&Adapter::m_SupportsIRP, SA_ControllerSupportsIRP},
    {&Adapter::m_SupportsDPO, SA_ControllerSupportsDPO},
    {&Adapter::m_SupportsParityRAID, SA_ControllerSupportsParityRAID},
    {&Adapter::m_SupportsNWayRAID, SA_ControllerSupportsNWayRAID},
    {&Adapter::m_SupportsNVMe, SA_ControllerSupportsNVMe},
    {&Adapter::m_SupportsRapidRebuild, SA_ControllerSupportsRapidRebuild},
    {&Adapter::m_SupportsRapidInitialization, SA_ControllerSupportsRapidInitialization},
    {&Adapter::m_SupportsDriveErase, SA_ControllerSupportsPhysicalDriveErase},
    {&Adapter::m_SupportsDriveSanitize, SA_ControllerSupportsPhysicalDriveSanitize},
    {&Adapter::m_SupportsPowerModeNone, SA_ControllerSupportsPowerModeNone},
    {&Adapter::m_SupportsSurvivalPowerMode, SA_ControllerSupportsSurvivalPowerMode},
    {&Adapter::m_SupportsWCBT, SA_ControllerSupportsWCBT},
    {&Adapter::m_SupportsPSS, SA_ControllerSupportsPSS},
    {&Adapter::m_SupportsNBWC, SA_ControllerSupportsNBWC},
    {&Adapter::m_SupportsFLS, SA_ControllerSupportsFLS},
    {&Adapter::m_SupportsEncryption, SA_ControllerSupportsEncryption},
    {&Adapter::m_SupportsCarrierAuthentication, SA_ControllerSupportsCarrierAuthentication},
    {&Adapter::m_SupportsCacheOperations, SA_ControllerSupportsCacheOperations},
    {&Adapter::m_SupportsDriveWriteCache, SA_ControllerSupportsDriveWriteCache},
    {&Adapter::m_SupportsDriveWriteCacheForAllDrives, SA_ControllerSupportsDriveWriteCacheForAllDrives},
    {&Adapter::m_SupportsClearConfigurationBMIC, SA_ControllerSupportsClearConfigurationBMIC},
    {&Adapter::m_SupportsAutoReplaceSpares, SA_ControllerSupportsAutoReplaceSpares},
    {&Adapter::m_SupportsPredictiveSpareRebuild, SA_ControllerSupportsPredictiveSpareRebuild},
    {&Adapter::m_SupportsSplitMirrorBackup, SA_ControllerSupportsSplitMirrorBackup},
    {&Adapter::m_SupportsResyncAndRollback, SA_ControllerSupportsResyncAndRollback},
    {&Adapter::m_SupportsHealArray, SA_ControllerSupportsHealArray},
    {&Adapter::m_SupportsPersistentKeyCache, SA_ControllerSupportsPersistentKeyCache},
    {&Adapter::m_SupportsNotifyOnAnyBroadcast, SA_ControllerSupportsNotifyOnAnyBroadcast},
    {&Adapter::m_SupportsBootConnectors, SA_ControllerSupportsBootConnectors},
    {&Adapter::m_SupportsOFASoftReset, SA_ControllerSupportsOFASoftReset},
    {&Adapter::m_IsSoftwareRAID, SA_ControllerIsSoftwareRAID},
};

constexpr Reading<std::uint16_t> kCounts[] = {
    {&Adapter::m_InternalConnectorCount, SA_GetControllerInternalConnectorCount},
    {&Adapter::m_ExternalConnectorCount, SA_GetControllerExternalConnectorCount},
    {&Adapter::m_TotalConnectorCount, SA_GetControllerTotalConnectorCount},
    {&Adapter::m_ConnectorCounts, SA_GetControllerConnectorCounts},
    {&Adapter::m_UnassignedDriveCount, SA_GetControllerUnassignedPhysicalDriveCount},
    {&Adapter::m_DataDriveCount, SA_GetControllerDataPhysicalDriveCount},
    {&Adapter::m_CacheDriveCount, SA_GetControllerCachePhysicalDriveCount},
    {&Adapter::m_SpareDriveCount, SA_GetControllerSparePhysicalDriveCount},
    {&Adapter::m_HBADriveCount, SA_GetControllerHBAPhysicalDriveCount},
    {&Adapter::m_ArrayCount, SA_GetControllerTotalArrayCount},
    {&Adapter::m_DataArrayCount, SA_GetControllerDataArrayCount},
    {&Adapter::m_CacheArrayCount, SA_GetControllerCacheArrayCount},
    {&Adapter::m_OfflineArrayCount, SA_GetControllerOfflineArrayCount},
};

constexpr auto kHardwareTypes = MakeValueMap<SA_ADAPTER_TYPE, _PROPERTY_VALUE>({
    {SA_ADAPTER_TYPE::kPerformanceRaid, VAL_ADAPTER_VIZIR_ARRAY},
    {SA_ADAPTER_TYPE::kHba, VAL_ADAPTER_RARIV_IDU},
    {SA_ADAPTER_TYPE::kBasicRaid, VAL_ADAPTER_DYNAMIC_VIZIR_ARRAY},
    {SA_ADAPTER_TYPE::kUnknown, VAL_ADAPTER_ARRAY_CTRL},
});

struct Condition {
    _PROPERTY_VALUE status;
    _PROPERTY_VALUE reason = kNoValue;
};

constexpr auto kConditions = MakeValueMap<SA_CONTROLLER_STATUS, Condition>({
    {SA_CONTROLLER_STATUS::kOk, {VAL_OK}},
    {SA_CONTROLLER_STATUS::kUnreadable, {VAL_FAILED}},
    {SA_CONTROLLER_STATUS::kBadZmrMode, {VAL_WARNING, VAL_BAD_ZMR_MODE}},
    {SA_CONTROLLER_STATUS::kCacheProblem, {VAL_FAILED, VAL_CACHE_PROBLEM}},
    {SA_CONTROLLER_STATUS::kIncompatibleCacheModule, {VAL_FAILED, VAL_INCOMPATIBLE_CACHE_MODULE}},
    {SA_CONTROLLER_STATUS::kDiskNeedsFirmwareDowngrade, {VAL_WARNING, VAL_DISK_NEEDS_FIRMWARE_DOWNGRADE}},
});

constexpr std::uint32_t kDrivesOfAMirror = 2;

template <class Integer>
std::uint16_t Word(Integer value, unsigned index = 0)
{
    return static_cast<std::uint16_t>(value >> 16 * index);
}

void ReadPCIAddress(Adapter& adapter)
{
    adapter.m_PCILocation = ReadText<kControllerPCILocationSize>(SA_GetControllerPCILocation, adapter.m_CDA);
    std::vector<std::string> pieces;
    boost::split(pieces, adapter.m_PCILocation, boost::is_any_of(":."));

    const std::array fields{&adapter.m_PCISegment, &adapter.m_PCIBus, &adapter.m_PCIDevice, &adapter.m_PCIFunction};
    if (pieces.size() != fields.size()) return;
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = std::strtoull(pieces[i].c_str(), nullptr, 10);
}

void ReadPCI(Adapter& adapter, PCDA cda)
{
    using enum SA_PCI_VALUE;
    adapter.m_PCIeGeneration = SA_GetPCIeGen(cda);
    adapter.m_PCIeWidth = SA_GetPCIeWidth(cda);
    adapter.m_PCIeSpeed = Word(SA_GetPCIeNegotiatedSpeed(cda));
    adapter.m_PCIMaxLinkRate = Word(SA_GetControllerPCIValue(cda, kMaxLinkRate));
    adapter.m_PCIMaxLinkWidth = Word(SA_GetControllerPCIValue(cda, kMaxLinkWidth));
    adapter.m_PCIGeneration = Word(SA_GetControllerPCIValue(cda, kGeneration));
    adapter.m_PCIWidth = Word(SA_GetControllerPCIValue(cda, kWidth));

    adapter.m_PCIVendorDevice = SA_GetControllerPCIValue(cda, kVendorAndDevice);
    adapter.m_VendorID = Word(adapter.m_PCIVendorDevice, 1);
    adapter.m_DeviceID = Word(adapter.m_PCIVendorDevice);
    adapter.m_PCISubsystem = SA_GetControllerPCIValue(cda, kSubsystemVendorAndDevice);
    adapter.m_SubVendorID = Word(adapter.m_PCISubsystem, 1);
    adapter.m_SubDeviceID = Word(adapter.m_PCISubsystem);
    ReadPCIAddress(adapter);
}

void ReadManufacturingData(Adapter& adapter, PCDA cda)
{
    _SA_MANUFACTURING_DATA data;
    if (!SA_GetControllerManufacturingData(cda, &data)) return;
    adapter.m_ManufacturingData = {data.first_code[0],  data.first_text.data(), data.second_text.data(),
                                   data.second_code[0], data.third_code,        data.part_number.data()};
}

void ReadIdentity(Adapter& adapter, PCDA cda)
{
    adapter.m_MemorySizeMB = SA_GetControllerMemorySizeMB(cda);
    adapter.m_FlashSizeMB = SA_GetControllerFlashSizeMB(cda);
    adapter.m_TotalCacheSize = SA_GetControllerTotalCacheSize(cda);

    adapter.m_ProductID = ReadText<kControllerProductIDSize>(SA_GetControllerProductID, cda);
    adapter.m_FamilyID = ReadText<kControllerFamilyIDSize>(SA_GetControllerFamilyID, cda);
    adapter.m_VendorText = ReadText<kControllerVendorIDSize>(SA_GetControllerVendorID, cda);
    adapter.m_SlotNumber = ReadText<kControllerSlotNumberSize>(SA_GetControllerSlotNumber, cda);
    adapter.m_WWN = ReadText<kControllerWWNSize>(SA_GetControllerWWN, cda);
    adapter.m_HardwareRevision = ReadText<kControllerHardwareRevisionSize>(SA_GetControllerHardwareRevision, cda);
    adapter.m_SerialNumber = ReadText<kControllerSerialNumberSize>(SA_GetControllerSerialNumber, cda);
    adapter.m_DriverVersion = ReadText<kControllerDriverVersionSize>(SA_GetControllerDriverVersion, cda);

    std::array<char, kControllerProductIDSize> product{};
    adapter.m_AdapterType = SA_GetControllerAdapterType(cda, product.data(), product.size());
    adapter.m_HardwareType = kHardwareTypes.Find(adapter.m_AdapterType).value_or(kNoValue);

    adapter.m_Firmware = {
        ReadText<kControllerFirmwareVersionSize>(SA_GetControllerFirmwareVersion, cda),
        ReadText<kControllerFirmwareVersionSize>(SA_GetControllerPendingFirmwareVersion, cda),
        SA_GetControllerFirmwareBuildNumber(cda),
        ReadText<kControllerCompileTimeStampSize>(SA_GetControllerFirmwareCompileTimeStamp, cda),
    };
    ReadManufacturingData(adapter, cda);
}

void ReadModes(Adapter& adapter, PCDA cda)
{
    const SA_CONTROLLER_MODE_INFO modes = SA_GetControllerModeInfo(cda);
    adapter.m_CurrentMode = controllerModeMap.FindKey(mode_info::Current(modes)).value_or(kNoValue);
    adapter.m_PendingMode = controllerModeMap.FindKey(mode_info::Pending(modes)).value_or(kNoValue);

    if (SA_GetControllerEncryptionStatus(cda) & encryption_status::kEnabled) {
        adapter.m_EncryptionMode = VAL_CONTROLLER_BASED_ENCRYPTION;
    }
    const SA_SED_MODE sed_mode = sed_status::Mode(SA_GetControllerSEDEncryptionStatus(cda));
    if (sed_mode == SA_SED_MODE::kLocalKey || sed_mode == SA_SED_MODE::kRemoteKey)
        adapter.m_EncryptionMode = VAL_SED_BASED_ENCRYPTION;
}

_PROPERTY_VALUE SurfaceScanPriorityValue(std::uint16_t priority)
{
    // Every priority above the highest is a delay after which an idle controller scans.
    return surfaceScanPriorityMap.FindKey(priority).value_or(priority <= kMaxSurfaceScanPriority ? VAL_IDLE
                                                                                                 : VAL_INVALID);
}

void ReadHostSettings(Adapter& adapter, PCDA cda)
{
    adapter.m_ExpandPriority = SA_GetControllerExpandPriority(cda);
    adapter.m_ExpandPriorityValue = expandPriorityMap.FindKey(adapter.m_ExpandPriority).value_or(VAL_INVALID);
    adapter.m_RebuildPriority = SA_GetControllerRebuildPriority(cda);
    adapter.m_RebuildPriorityValue = rebuildPriorityMap.FindKey(adapter.m_RebuildPriority).value_or(kNoValue);
    adapter.m_SurfaceScanPriority = SA_GetControllerSSAPriority(cda);
    adapter.m_SurfaceScanPriorityValue = SurfaceScanPriorityValue(adapter.m_SurfaceScanPriority);
    adapter.m_SpareActivationMode = SA_GetControllerSAM(cda);
    adapter.m_SpareActivationModeValue =
        spareActivationModeMap.FindKey(adapter.m_SpareActivationMode).value_or(kNoValue);
    adapter.m_PSSCount = SA_GetControllerPSSCount(cda);

    using enum SA_DRIVE_WRITE_CACHE_USAGE;
    adapter.m_ConfiguredDriveWriteCache = adapter.getDriveWriteCache(kConfigured);
    adapter.m_UnconfiguredDriveWriteCache = adapter.getDriveWriteCache(kUnconfigured);
    adapter.m_HBADriveWriteCache = adapter.getDriveWriteCache(kHba);
}

void ReadOtherSettings(Adapter& adapter, PCDA cda)
{
    adapter.m_SurvivalPowerMode = SA_GetControllerSurvivalPowerMode(cda);
    adapter.m_WCBT = SA_GetControllerWCBT(cda);
    adapter.m_DPO = SA_GetControllerDPO(cda);
    adapter.m_ElevatorSort = SA_GetControllerElevatorSort(cda);
    adapter.m_IRP = SA_GetControllerIRP(cda);
    adapter.m_QueueDepth = SA_GetControllerQueueDepth(cda);
    adapter.m_FLS = SA_GetControllerFLS(cda);
    adapter.m_NBWC = SA_GetControllerNBWC(cda);
    adapter.m_ReadCachePercent = SA_GetControllerReadCachePercent(cda);
    adapter.m_MNPDelay = SA_GetControllerMNPDelay(cda);
    adapter.m_SpinUpParameter1 = SA_GetControllerSpinupParameter(cda, SA_SPINUP_PARAMETER::kFirst);
    adapter.m_SpinUpParameter2 = SA_GetControllerSpinupParameter(cda, SA_SPINUP_PARAMETER::kSecond);
    adapter.m_ControllerTime = SA_GetControllerTime(cda);
    adapter.m_SanitizeLock = SA_GetControllerSanitizeLock(cda);
    adapter.m_NotifyOnAnyBroadcast = SA_GetControllerNotifyOnAnyBroadcast(cda);
    adapter.m_OSBootableDriveCount = SA_GetControllerOSBootableDriveCount(cda);
}

void ReadOutOfBand(Adapter& adapter, PCDA cda)
{
    enum : std::uint8_t { kFirstInterface = 1, kFirstValue = 0x07, kFirstFlag = 0x08 };
    enum : std::uint8_t { kSecondInterface = 2, kSecondValue = 0x03, kFlag1 = 0x04, kFlag2 = 0x08, kFlag3 = 0x10 };

    SA_OOB_CONFIGURATION active;
    if (SA_GetControllerActiveOOBConfiguration(cda, &active) != SA_GET_OOB_RESULT::kFilled) return;
    adapter.m_OOBInterface = active.interface;
    adapter.m_OOBSetting = active.settings;
    adapter.m_OOBExtra = static_cast<std::uint8_t>(active.further_settings);
    adapter.m_OOBConfigured = active.interface == kFirstInterface || active.interface == kSecondInterface;

    if (active.interface == kFirstInterface) {
        adapter.m_OOB1Value = active.settings & kFirstValue;
        adapter.m_OOB1Flag = active.settings & kFirstFlag;
    } else if (active.interface == kSecondInterface) {
        adapter.m_OOB2Value = active.settings & kSecondValue;
        adapter.m_OOB2Flag1 = active.settings & kFlag1;
        adapter.m_OOB2Flag2 = active.settings & kFlag2;
        adapter.m_OOB2Flag3 = active.settings & kFlag3;
    }
}

void ReadTemperatures(Adapter& adapter, PCDA cda)
{
    std::uint32_t count = 0;
    const Destroyed<SA_DestroyControllerTemperatureSensorsInfo, _SA_TEMPERATURE_SENSOR_INFO> sensors(
        SA_GetControllerTemperatureSensorsInfo(cda, &count));
    for (const auto& sensor : std::span(sensors.get(), count)) {
        const auto& [first, second, third] = sensor.thresholds;
        adapter.m_TemperatureSensors.insert(
            {sensor.location,
             {sensor.reading, sensor.max_reading, sensor.location, sensor.kind, first, second, third}});
    }
}

void ReadCondition(Adapter& adapter, PCDA cda)
{
    adapter.m_StatusInfo = SA_GetControllerStatusInfo(cda);
    const Condition condition =
        kConditions.Find(controller_status::Status(adapter.m_StatusInfo)).value_or(Condition{VAL_UNKNOWN});
    adapter.m_Status = condition.status;
    adapter.m_AdditionalStatus = condition.reason;
    if (condition.status != VAL_FAILED) {
        const SA_CACHE_STATUS cache = controller_status::CacheStatus(adapter.m_StatusInfo);
        const bool out_of_use =
            cache >= SA_CACHE_STATUS::kNotConfigured && cache <= SA_CACHE_STATUS::kPermanentlyDisabled;
        adapter.m_CacheStatus = out_of_use ? VAL_FAILED : VAL_OK;
    }

    adapter.m_BackupPowerSourceType = SA_GetControllerBackupPowerSourceType(cda);
    adapter.m_BackupPowerSourceStatus = SA_GetControllerBackupPowerSourceStatus(cda);
    adapter.m_RebootRequired = SA_ControllerRebootRequired(cda);
    adapter.m_Health = SA_GetControllerHealth(cda);
    adapter.m_HealthValue = HealthValue(adapter.m_Health);
    adapter.m_HealthRollup = SA_GetControllerHealthRollup(cda);
    adapter.m_HealthRollupValue = HealthRollupValue(adapter.m_HealthRollup);
    ReadTemperatures(adapter, cda);
}

void ReadRAIDLevels(Adapter& adapter, PCDA cda)
{
    for (const auto& [level, value] : raidLevelMap) {
        if (!SA_ControllerSupportsRAIDLevel(cda, level)) continue;
        const std::uint16_t limits = SA_GetMinMaxPDForRAIDLevel(cda, level);
        const std::uint32_t most =
            level == SA_RAID_LEVEL::kRaid1 ? kDrivesOfAMirror : static_cast<std::uint8_t>(limits);
        adapter.m_RAIDLevels[value] = {
            .m_Level = level, .m_MaxDrives = most, .m_MinDrives = std::uint32_t{limits} >> 8};
    }
}

void ReadCapabilities(Adapter& adapter, PCDA cda)
{
    for (const auto& [member, getter] : kFeatureFlags) adapter.*member = getter(cda);
    adapter.m_SupportsSanitizeLock = SA_ControllerSupportsSanitizeLock(cda) != 0;
    adapter.m_SupportsPDInterface = SA_ControllerSupportsPDInterface(cda, Adapter::m_PDInterfaceCodes.front());
    adapter.m_StripSizeSupport = static_cast<std::uint32_t>(
        SA_GetControllerStripSizeSupport(cda, SA_STRIP_SIZE_LIMIT{Adapter::m_StripSizeCodes.front()}));
    adapter.m_AdditionalRAIDInfo = SA_ControllerSupportsAdditionalRAIDInfo(cda);
    adapter.m_MaxPSSCount = SA_ControllerSupportsMaxPSSCount(cda);
    adapter.m_EncryptionEnabledFeatures = SA_GetControllerEncryptionEnabledFeatures(cda);
    adapter.m_Transformations = SA_ControllerSupportsTransformations(cda);
    adapter.m_PhyRates = SA_ControllerSupportsPhyRates(cda);
    adapter.m_OnlineFirmwareActivation = SA_ControllerSupportsOnlineFirmwareActivation(cda);
    adapter.m_SEDSupport = SA_ControllerSupportsSED(cda);

    const std::uint64_t key_cache = SA_ControllerEncryptionKeyCacheSupport(cda);
    adapter.m_KeyCacheSupport = {Word(key_cache, 0), Word(key_cache, 1), Word(key_cache, 2), Word(key_cache, 3)};
    ReadRAIDLevels(adapter, cda);
}

void ReadInventory(Adapter& adapter, PCDA cda)
{
    for (const auto& [member, getter] : kCounts) adapter.*member = getter(cda);
    adapter.m_DriveCount = SA_GetControllerPhysicalDriveCount(cda, usage_mask::kAll);
}

}  // namespace

_ERROR_CODE CVizirAzidodaZeviAdapter::Scan()
{
    const TracedCall call("ENTER Scan ()", "LEAVE Scan() -> %d");
    for (const auto read : {ReadPCI, ReadIdentity, ReadModes, ReadHostSettings, ReadOtherSettings, ReadOutOfBand,
                            ReadCondition, ReadCapabilities, ReadInventory}) {
        read(*this, m_CDA);
    }
    return ERR_SUCCESS;
}

Adapter::DriveWriteCache CVizirAzidodaZeviAdapter::getDriveWriteCache(SA_DRIVE_WRITE_CACHE_USAGE usage) const
{
    constexpr std::uint8_t kFirstDriveType = 0;
    const SA_DRIVE_WRITE_CACHE_POLICY policy = SA_GetControllerDriveWriteCachePolicy(m_CDA, kFirstDriveType, usage);
    if (const auto value = driveWriteCacheMap.FindKey(policy)) return {policy, *value};
    VEKTrace(VEK::kTraceProperty, "Value not found: %d") << unsigned{ToUnderlying(policy)};
    return {policy, VAL_INVALID};
}

}  // namespace ESXI_Vaduderez
