#include "database/records.h"
#include "export/records/fields.h"
#include "export/records/texts.h"
#include "text.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace records;

namespace {

using Adapter = CVizirAzidodaZeviAdapter;
using Record = RaidDataModels::Adapter;

void SetIdentity(Record& record, const Adapter& adapter)
{
    Set(record.ObjectID, adapter.m_ID);
    Set(record.AdapterNumber, adapter.m_AdapterNumber);
    Set(record.GlobalAdapterNumber, adapter.m_AdapterIndex);
    Set(record.Host, PI::kLoopbackHost);
    Set(record.UniqueID, adapter.m_Location);
    Set(record.Name, adapter.m_Name);
    Set(record.Product, adapter.m_ProductID);
    Set(record.Vendor, adapter.m_VendorText);
    Set(record.Family, adapter.m_FamilyID);
    Set(record.ControllerFamily, Adapter::kControllerFamily);
    SetIfPresent(record.SerialNumber, adapter.m_SerialNumber);
    SetIfPresent(record.PartNumber, adapter.m_ManufacturingData.m_PartNumber);
    SetIfPresent(record.SASAddress, adapter.m_SASAddress);
    SetIfPresent(record.FirmwareVersion, adapter.m_Firmware.m_Version);
    SetIfPresent(record.FirmwareBuildTime, adapter.m_Firmware.m_CompileTimeStamp);
    SetIfPresent(record.DriverName, adapter.m_DriverName);
    SetIfPresent(record.DriverVersion, adapter.m_DriverVersion);
}

void SetPCI(Record& record, const Adapter& adapter)
{
    const auto set_id = [](std::string& field, std::uint16_t id) {
        if (id != 0) field = PCIIDText(id);
    };
    set_id(record.VendorID, adapter.m_VendorID);
    set_id(record.DeviceID, adapter.m_DeviceID);
    set_id(record.SubVendorID, adapter.m_SubVendorID);
    set_id(record.SubDeviceID, adapter.m_SubDeviceID);
    Set(record.PCISegment, adapter.m_PCISegment);
    Set(record.PCIBus, adapter.m_PCIBus);
    Set(record.PCIDevice, adapter.m_PCIDevice);
    Set(record.PCIFunction, adapter.m_PCIFunction);
}

void SetCapabilities(Record& record, const Adapter& adapter)
{
    Set(record.PortCount, adapter.m_InternalConnectorCount);
    Set(record.MaxPhysicalDevices, Adapter::kMaxPhysicalDevices);
    Set(record.MaxLogicalDrives, kMaxLogicalDrivesSupported);
    Set(record.TypeMixInLD, adapter.m_TypeMixInLD);
    Set(record.SSDHDDMixInLD, adapter.m_SSDHDDMixInLD);
    SetIfPresent(record.MemorySize, adapter.m_MemorySizeMB);
    SetIfPresent(record.FlashROMSize, adapter.m_FlashSizeMB);
    for (const auto& [level, limits] : adapter.m_RAIDLevels) Append(record.RAIDLevels, level);
}

void SetSettings(Record& record, const Adapter& adapter)
{
    SetIfPresent(record.ControllerMode, adapter.m_CurrentMode);
    SetIfPresent(record.EncryptionMode, adapter.m_EncryptionMode);
    SetIfPresent(record.RebuildPriority, adapter.m_RebuildPriorityValue);
    SetIfPresent(record.SurfaceAnalysisPriority, adapter.m_SurfaceScanPriorityValue);
    SetIfPresent(record.ParallelSurfaceScanCount, adapter.m_PSSCount);
    SetIfPresent(record.DriveWriteCacheConfigured, adapter.m_ConfiguredDriveWriteCache.second);
    SetIfPresent(record.DriveWriteCacheUnconfigured, adapter.m_UnconfiguredDriveWriteCache.second);
    SetIfPresent(record.DriveWriteCacheHBA, adapter.m_HBADriveWriteCache.second);
}

void SetCondition(Record& record, const Adapter& adapter)
{
    Set(record.Status, adapter.m_Status);
    if (adapter.m_AdditionalStatus != kNoValue) Append(record.AdditionalStatus, adapter.m_AdditionalStatus);
    SetIfPresent(record.Health, adapter.m_HealthValue);
    SetIfPresent(record.HealthRollup, adapter.m_HealthRollupValue);
    SetIfPresent(record.ChipTemperature, adapter.ChipTemperature());
    Set(record.CurrentLogicalDrives, adapter.m_LogicalDriveCount);
}

}  // namespace

PI::_ERROR_CODE DatabaseRecords::SetDatabaseObjectProperties(Record& record, Adapter& adapter)
{
    const TracedCall call("ENTER SetDatabaseObjectProperties (Adapter) (%d)",
                          "LEAVE SetDatabaseObjectProperties (Adapter) () -> %d", adapter.m_AdapterNumber);
    record = {};
    SetIdentity(record, adapter);
    SetPCI(record, adapter);
    SetCapabilities(record, adapter);
    SetSettings(record, adapter);
    SetCondition(record, adapter);
    record.Operations = OperationsText(m_Source, adapter, Tasks::kListed);
    record.SettableProperties = SettablePropertiesText(m_Source, adapter);
    return PI::ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
