// The short records: those of the plug-in, a battery, an enclosure and an array.

#include "database/records.h"
#include "export/records/fields.h"
#include "export/records/texts.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace records;

PI::_ERROR_CODE DatabaseRecords::SetDatabaseObjectProperties(RaidDataModels::Plugin& record,
                                                             const CVizirAzidodaZeviPlugin& plugin)
{
    // Stored records have the range spelt this way, which is not that of GetSettablePropertiesJSON.
    constexpr const char* kSettableProperties =
        R"({""settableProperties"":[{""name"":""pollinterval"",""formatStr"":""<int32>[2..255, 1]""}]})";

    record = {};
    Set(record.ObjectID, plugin.m_ID);
    Set(record.PluginID, CVizirAzidodaZeviPlugin::Location());
    Set(record.Name, CVizirAzidodaZeviPlugin::kName);
    Set(record.Vendor, CVizirAzidodaZeviPlugin::kVendor);
    Set(record.Version, CVizirAzidodaZeviPlugin::kVersion);
    Set(record.PollInterval, m_Source.m_Settings.m_PollInterval);
    Set(record.SettableProperties, kSettableProperties);
    return PI::ERR_SUCCESS;
}

PI::_ERROR_CODE DatabaseRecords::SetDatabaseObjectProperties(RaidDataModels::BBU&, const CVizirAzidodaZeviBBU&)
{
    const TracedCall call("ENTER SetDatabaseObjectProperties (BBU) ()",
                          "LEAVE SetDatabaseObjectProperties (BBU) () -> %d");
    return PI::ERR_SUCCESS;
}

PI::_ERROR_CODE DatabaseRecords::SetDatabaseObjectProperties(RaidDataModels::Enclosure& record,
                                                             const CVizirAzidodaZeviEnclosure& enclosure)
{
    const TracedCall call("ENTER SetDatabaseObjectProperties (Enclosure) ()",
                          "LEAVE SetDatabaseObjectProperties (Enclosure) -> %d");
    Reset(record, enclosure);
    Set(record.EnclosureNumber, enclosure.m_Number);
    Set(record.PortNumber, enclosure.m_PortNumber);
    Set(record.UniqueID, enclosure.m_Location);
    Set(record.Name, enclosure.m_Name);
    Set(record.Product, enclosure.m_Model);
    Set(record.HardwareVersion, enclosure.m_FirmwareVersion);
    Set(record.Status, enclosure.m_Status);
    return PI::ERR_SUCCESS;
}

PI::_ERROR_CODE DatabaseRecords::SetDatabaseObjectProperties(RaidDataModels::Array& record,
                                                             CVizirAzidodaZeviArray& array)
{
    const TracedCall call("ENTER SetDatabaseObjectProperties (Array) ()",
                          "LEAVE SetDatabaseObjectProperties (Array) () -> %d");
    Reset(record, array);
    Set(record.ArrayNumber, array.m_Number);
    Set(record.UniqueID, array.m_Location);
    Set(record.Name, array.m_Name);
    Set(record.DisksInArray, array.m_DriveCounts.data);
    Set(record.VolumesInArray, array.m_LogicalDriveCount);
    Set(record.PhysicalSize, ToMegabytes(array.m_Sizes.total_bytes));
    Set(record.FreeCapacity, ToMegabytes(array.m_Sizes.free_bytes));
    Set(record.BlockSize, array.m_BlockSize);
    Set(record.SpareType, array.m_SpareTypeValue);
    Set(record.Status, array.m_Status);
    Set(record.Health, array.m_HealthValue);
    Set(record.HealthRollup, array.m_HealthRollupValue);
    record.Operations = OperationsText(m_Source, array, Tasks::kOmitted);
    record.SettableProperties = SettablePropertiesText(m_Source, array);
    return PI::ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
