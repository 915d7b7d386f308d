// The frame of the document: its adapters, their ports and enclosures, and where every other object stands.

#include "export/json.h"
#include "export/json/devices.h"
#include "export/json/texts.h"
#include "model/adapter_identity.h"
#include "model/value_maps.h"
#include "text.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace json {
namespace {

using Adapter = CVizirAzidodaZeviAdapter;
using Array = CVizirAzidodaZeviArray;
using Enclosure = CVizirAzidodaZeviEnclosure;
using LogicalDrive = CVizirAzidodaZeviLogicalDrive;
using PhysicalDrive = CVizirAzidodaZeviPhysicalDrive;
using Port = CVizirAzidodaZeviPort;

const char* SurfaceScanPriorityText(std::uint16_t code)
{
    if (code == surfaceScanPriorityMap.Find(PI::VAL_DISABLED)) return "Disabled";
    if (code == surfaceScanPriorityMap.Find(PI::VAL_HIGH)) return "High";
    return code <= kMaxSurfaceScanPriority ? "Idle" : "Invalid";
}

class Document {
public:
    explicit Document(const PluginState& state) : m_State(state) {}

    /// The text lives as long as this object.
    std::string_view Write()
    {
        m_Out.Array([&] {
            for (const Adapter& adapter : m_State.m_Adapters) m_Out.Object([&] { WriteAdapter(adapter); });
        });
        return m_Out.Text();
    }

private:
    void WriteAdapter(const Adapter& adapter)
    {
        WriteOwnMembers(adapter);
        m_Out.Objects("Port", m_Ports.Of(adapter), [&](const Port& port) { WritePort(port); });
        m_Out.Objects("LogicalDrive", m_LogicalDrives.Of(adapter),
                      [&](const LogicalDrive& drive) { WriteLogicalDrive(m_Out, drive, m_Members); });
        m_Out.Objects("Array", m_Arrays.Of(adapter), [&](const Array& array) { WriteArray(m_Out, array, m_Members); });
        m_Out.Array("BBU", [&] { WriteBatteries(adapter); });
    }

    void WriteOwnMembers(const Adapter& adapter)
    {
        Writer& out = m_Out;
        out.Member("AdapterNumber",
                   static_cast<std::uint64_t>(HostUniqueID(adapter, m_State.m_AdapterIDs).value_or(0)));
        out.Member("Name", adapter.m_Name);
        out.Member("Product", adapter.m_ProductID);
        out.Member("Vendor", adapter.m_VendorText);
        out.Member("FirmwareVersion", adapter.m_Firmware.m_Version);
        out.Member("FirmwareBuildTime", adapter.m_Firmware.m_CompileTimeStamp);
        out.Member("FlashROMSize", adapter.m_FlashSizeMB);
        out.Member("Status", kStatusTexts.Find(adapter.m_Status));
        out.Member("SerialNumber", adapter.m_SerialNumber);
        out.Member("PortCount", adapter.m_InternalConnectorCount);
        out.Member("MemorySize", adapter.m_MemorySizeMB);
        out.Member("DriverVersion", adapter.m_DriverVersion);
        out.Member("MaxNumberControlled", Adapter::kMaxPhysicalDevices);
        out.Member("MaxLogicalDrives", kMaxLogicalDrivesSupported);
        out.Member("RebuildPriority", kRebuildPriorityTexts.Find(adapter.m_RebuildPriority));
        out.Member("SurfaceAnalysisPriority", SurfaceScanPriorityText(adapter.m_SurfaceScanPriority));
        WriteDriveWriteCache("DriveWriteCacheConfigured", adapter.m_ConfiguredDriveWriteCache);
        WriteDriveWriteCache("DriveWriteCacheUnconfigured", adapter.m_UnconfiguredDriveWriteCache);
        WriteDriveWriteCache("DriveWriteCacheHBA", adapter.m_HBADriveWriteCache);
        out.Member("Health", kHealthTexts.Find(adapter.m_HealthValue));
        out.Member("HealthRollup", kHealthTexts.Find(adapter.m_HealthRollupValue));
        out.Member("ControllerMode", kModeTexts.Find(adapter.m_CurrentMode));
        out.Member("EncryptionMode", kEncryptionModeTexts.Find(adapter.m_EncryptionMode));
        out.Member("VendorID", PCIIDText(adapter.m_VendorID));
        out.Member("DeviceID", PCIIDText(adapter.m_DeviceID));
        out.Member("SubVendorID", PCIIDText(adapter.m_SubVendorID));
        out.Member("SubDeviceID", PCIIDText(adapter.m_SubDeviceID));
        out.Member("ChipTemperature", adapter.ChipTemperature());
        out.Member("CurrentLogicalDrives", adapter.m_LogicalDriveCount);
        out.Member("ControllerFamily", Adapter::kControllerFamily);
        out.Member("Family", "RarivIDU");
        out.Member("SASAddress", adapter.m_SASAddress);
        out.Member("PCISegment", adapter.m_PCISegment);
        out.Member("PCIBus", adapter.m_PCIBus);
        out.Member("PCIDevice", adapter.m_PCIDevice);
        out.Member("PCIFunction", adapter.m_PCIFunction);
        out.Member("SpareActivationMode", kSpareActivationTexts.Find(adapter.m_SpareActivationModeValue));
        out.Member("ExpandPriority", kExpandPriorityTexts.Find(adapter.m_ExpandPriorityValue));
    }

    void WriteDriveWriteCache(std::string_view key, const Adapter::DriveWriteCache& policy)
    {
        m_Out.Member(key, kDriveWriteCacheTexts.Find(policy.second));
    }

    void WritePort(const Port& port)
    {
        const auto enclosures = m_EnclosuresByPort.Of(port, port.m_ConnectorIndex);
        auto drives = m_DrivesByPort.Of(port, port.m_ConnectorIndex);
        if (!enclosures.empty()) {
            // As in the topology, all the drives of a port hang on its first enclosure.
            m_Out.Objects("Enclosure", enclosures,
                          [&](const Enclosure& enclosure) { WriteEnclosure(enclosure, std::exchange(drives, {})); });
        }
        m_Out.Member("@Nr", port.m_ConnectorIndex);
        if (enclosures.empty()) WriteDrives(drives);
        m_Out.Member("ConnectorMode", kModeTexts.Find(port.m_CurrentMode));
        m_Out.Member("SASAddress", port.SASAddressText());
        m_Out.Member("ExternalConnector", port.m_External);
        m_Out.Member("Name", port.m_Name);
    }

    void WriteEnclosure(const Enclosure& enclosure, Groups<PhysicalDrive>::Group drives)
    {
        m_Out.Member("EnclosureNumber", enclosure.m_Number);
        m_Out.Member("PortNumber", enclosure.m_PortNumber);
        m_Out.Member("Name", enclosure.m_Name);
        m_Out.Member("Status", kStatusTexts.Find(enclosure.m_Status));
        m_Out.Member("HardwareVersion", enclosure.m_FirmwareVersion);
        m_Out.Member("Product", enclosure.m_Model);
        WriteDrives(drives);
    }

    void WriteDrives(Groups<PhysicalDrive>::Group drives)
    {
        m_Out.Objects("PhysicalDrive", drives,
                      [&](const PhysicalDrive& drive) { WritePhysicalDrive(m_Out, drive, m_Members); });
    }

    void WriteBatteries(const Adapter& adapter)
    {
        TraceCall("GetJSON(): Check BBUs");
        for (const auto& battery : m_State.m_BBUs) {
            TraceCall("GetJSON(): Found BBU %d, %s") << battery.m_Number << battery.m_Name;
            if (battery.m_AdapterIndex != adapter.m_AdapterIndex) continue;
            m_Out.Object([&] { WriteBattery(m_Out, battery); });
            TraceCall("GetJSON(): Add BBU %d") << battery.m_Number;
        }
    }

    const PluginState& m_State;
    const Groups<Port> m_Ports{m_State.m_Ports};
    const Groups<LogicalDrive> m_LogicalDrives{m_State.m_LogicalDrives};
    const Groups<Array> m_Arrays{m_State.m_Arrays};
    const Groups<Enclosure> m_EnclosuresByPort{m_State.m_Enclosures, &Enclosure::m_PortNumber};
    const Groups<PhysicalDrive> m_DrivesByPort{m_State.m_PhysicalDrives, &PhysicalDrive::m_ConnectorIndex};
    const ArrayMembers m_Members{m_State};
    Writer m_Out;
};

}  // namespace
}  // namespace json

PI::_ERROR_CODE GetJSON(const PluginState& state, std::string& text)
{
    try {
        TraceCall("GetJSON(): adapters: %d, PDs: %d, LDs: %d, BBUs: %d")
            << state.m_Adapters.size() << state.m_PhysicalDrives.size() << state.m_LogicalDrives.size()
            << state.m_BBUs.size();
        text = json::Document(state).Write();
        return PI::ERR_SUCCESS;
    } catch (...) {
        text.clear();
        TraceCall("GetJSON(): JSON was not created properly");
        return PI::ERR_GENERAL;
    }
}

}  // namespace ESXI_Vaduderez
