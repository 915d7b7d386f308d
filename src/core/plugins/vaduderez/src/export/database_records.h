#pragma once

#include <string>
#include <vector>

#include "kestplugin/plugin_api.h"
#include "plugin_state.h"

namespace RaidDataModels {
struct Plugin;
struct Adapter;
struct BBU;
struct Enclosure;
struct Array;
struct LD;
struct PD;
}  // namespace RaidDataModels

namespace ESXI_Vaduderez {

/// Describes model objects as records of the database layer. It stores nothing and writes to no controller.
class PLUGIN_API DatabaseRecords {
public:
    explicit DatabaseRecords(PluginState& state) : m_Source(state) {}

    /// Resets the record and fills it with what the last scan read. Always succeeds, but may throw std::bad_alloc.
    /// The caller holds m_DataLock: these read the model, and their checks of operations open editable configurations.
    PI::_ERROR_CODE SetDatabaseObjectProperties(RaidDataModels::Plugin& record, const CVizirAzidodaZeviPlugin& plugin);
    PI::_ERROR_CODE SetDatabaseObjectProperties(RaidDataModels::Adapter& record, CVizirAzidodaZeviAdapter& adapter);
    PI::_ERROR_CODE SetDatabaseObjectProperties(RaidDataModels::Array& record, CVizirAzidodaZeviArray& array);
    PI::_ERROR_CODE SetDatabaseObjectProperties(RaidDataModels::LD& record, CVizirAzidodaZeviLogicalDrive& drive);
    PI::_ERROR_CODE SetDatabaseObjectProperties(RaidDataModels::PD& record, CVizirAzidodaZeviPhysicalDrive& drive);
    static PI::_ERROR_CODE SetDatabaseObjectProperties(RaidDataModels::Enclosure& record,
                                                       const CVizirAzidodaZeviEnclosure& enclosure);
    /// Leaves the record as it is.
    static PI::_ERROR_CODE SetDatabaseObjectProperties(RaidDataModels::BBU&, const CVizirAzidodaZeviBBU&);

    /// The name and the form of value of each property that may be set: compact JSON with every quote written twice.
    static std::string GetSettablePropertiesJSON(const std::vector<PI::CProperty>& properties);

private:
    PluginState& m_Source;
};

}  // namespace ESXI_Vaduderez
